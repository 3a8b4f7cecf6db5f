#pragma once
// Work split over threads for the long loads (mesh files, their topology), with the progress
// shown from the calling thread only, since the progress bar and the window belong to it.
//
//     CParallelRun run([&](long long done) { progress.Step(done, total, ...); });
//     run.Run(ranges.size(), [&](std::size_t r) {   // on up to ThreadCount() threads
//         ... work on range r ...; run.Add(bytes);    // Add: from any thread
//     });
//
// Tasks are handed out in order to whichever thread is free; results must not depend on which
// thread ran a task (write each task's results to places of its own, merge them in task order
// afterwards). With one thread the tasks run on the calling thread, one after the other.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

// Threads for such work, the one setting of every thread of a load: TOLV_READER_THREADS when set
// (1 to 64), else the machine's hardware threads, at most 8. SetThreadCount overrides it (tests);
// 0 returns to it.
int ThreadCount();
void SetThreadCount(int count);
// The one way a load cuts its work: a file into pieces of RangeBytes() (1 MiB; tests lower it
// to cut small files everywhere), an array into pieces of kIndexPiece items. SetRangeBytes(0)
// returns to 1 MiB.
long long RangeBytes();
void SetRangeBytes(long long bytes);
// Pieces of RangeBytes() in `bytes` (at least 1).
long long PieceCount(long long bytes);
// Ranges a ranged pass cuts `bytes` of a file into: 1 on one thread, where nothing is gained by
// cutting; else a piece each, at most four per thread, since a pass holds what every range
// found until all have run.
int RangeCount(long long bytes);

constexpr std::size_t kIndexPiece = std::size_t(1) << 16;
struct CIndexRange {
    std::size_t from, to;
};
// [from, to) in pieces of `piece` items, in order.
std::vector<CIndexRange> CutIndexRange(std::size_t from, std::size_t to, std::size_t piece = kIndexPiece);

class CParallelRun {
public:
    explicit CParallelRun(std::function<void(long long done)> tick = {}) : m_tick(std::move(tick)) {}
    CParallelRun(const CParallelRun&) = delete;
    CParallelRun& operator=(const CParallelRun&) = delete;

    // Runs work(0) .. work(count - 1) on up to `threads` threads (never more than count). While
    // they run, the calling thread calls the tick about every 40 ms with the units added so far.
    // When tasks throw, every thread still ends first; then the exception of the lowest task
    // that threw is thrown again.
    void Run(std::size_t count, const std::function<void(std::size_t task)>& work, int threads = ThreadCount());
    // Runs work(0) .. work(count - 1) on up to `threads` threads while the calling thread takes
    // the tasks in order: take(t) once work(t) has ended and take(t - 1) has returned true. A
    // task starts once the task `window` places before it was taken, so that tasks may share
    // task % window places. A take that returns false or throws ends the run: no task starts
    // after it, the running ones end first. When work(t) throws, the run ends where take(t)
    // would come and the exception is thrown again; so the fault met first is the one a single
    // thread would meet. With one thread each work is taken at once, on the calling thread.
    void RunInOrder(std::size_t count, std::size_t window, const std::function<void(std::size_t task)>& work,
                    const std::function<bool(std::size_t task)>& take, int threads = ThreadCount());
    // Units of work done (bytes read, say), from any thread.
    void Add(long long units);
    long long Done() const { return m_done.load(std::memory_order_relaxed); }
    // Index of the thread that runs the current task (0 .. threads - 1), so that a task may use
    // scratch memory of its thread; 0 on a thread that runs no tasks.
    static int Worker();
    // True on a thread that runs tasks of some CParallelRun with several threads.
    static bool InWorker();

private:
    void Tick();

    std::function<void(long long)> m_tick;
    std::atomic<long long> m_done{0};
    std::thread::id m_caller = std::this_thread::get_id();
    std::chrono::steady_clock::time_point m_lastTick{};
};
