/*
 * Splits numbered tasks over short-lived threads while the calling thread waits and reports
 * progress. The sizing functions turn a byte or item count into tasks, and both run methods hand
 * those out from a rising counter to whichever worker is free. Run collects exceptions until its
 * workers have ended; RunInOrder also lets the caller consume results in sequence, holding workers
 * back with a sliding window. Workers add to an atomic total, and the progress callback is called
 * from the thread that started the run.
 */
#include "common/ParallelRun.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace {
// 0 means no override, so ThreadCount goes on to the environment and then the hardware.
std::atomic<int> g_threadCount{0};
constexpr auto kTickEvery = std::chrono::milliseconds(40);
// Set once by each pool thread. A run on one thread leaves both as they are, so a one-thread run
// started inside a task keeps the outer worker's index.
thread_local int t_worker = 0;
thread_local bool t_inWorker = false;
} // namespace

int CParallelRun::Worker() { return t_worker; }
bool CParallelRun::InWorker() { return t_inWorker; }

int ThreadCount() {
    if (const int set = g_threadCount.load())
        return set;
    // Text that is no number gives 0 from atoi and, like 65, falls through to the hardware count.
    // That count may be 0 when unknown, which the clamp raises to 1.
    if (const char* text = std::getenv("TOLV_READER_THREADS")) {
        const int n = std::atoi(text);
        if (n >= 1 && n <= 64)
            return n;
    }
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void SetThreadCount(int count) { g_threadCount = std::clamp(count, 0, 64); }

namespace {
constexpr long long kRangeBytes = 1024 * 1024;
std::atomic<long long> g_rangeBytes{kRangeBytes};
} // namespace

long long RangeBytes() { return g_rangeBytes.load(); }

void SetRangeBytes(long long bytes) { g_rangeBytes = bytes > 0 ? bytes : kRangeBytes; }

long long PieceCount(long long bytes) {
    const long long piece = RangeBytes();
    // Rounds up: with 1 MiB pieces, 2.5 MiB gives 3, and 0 bytes still give 1.
    return std::max(1LL, (bytes + piece - 1) / piece);
}

int RangeCount(long long bytes) {
    const int threads = ThreadCount();
    if (threads <= 1)
        return 1;
    // With 8 threads and 1 MiB pieces, 100 MiB is capped at 32 ranges, while 10 MiB gives 10.
    return static_cast<int>(std::min(PieceCount(bytes), 4LL * threads));
}

std::vector<CIndexRange> CutIndexRange(std::size_t from, std::size_t to, std::size_t piece) {
    std::vector<CIndexRange> ranges;
    // A piece of 0 would never advance the loop. Cutting 0 to 150000 by 65536 gives ranges
    // starting at 0, 65536 and 131072, the last one shorter; an empty interval gives no ranges.
    piece = std::max<std::size_t>(1, piece);
    for (std::size_t k = from; k < to; k += std::min(piece, to - k))
        ranges.push_back({k, std::min(to, k + piece)});
    return ranges;
}

void CParallelRun::Add(long long units) {
    m_done.fetch_add(units, std::memory_order_relaxed);
    // on one thread nobody else shows the progress
    if (std::this_thread::get_id() == m_caller)
        Tick();
}

// Needs no lock for m_lastTick because only the calling thread gets here. Calls less than 40 ms
// after the last report are dropped, so the final total may go unreported; Done() still has it.
void CParallelRun::Tick() {
    if (!m_tick)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastTick < kTickEvery)
        return;
    m_lastTick = now;
    m_tick(Done());
}

namespace {
// Starts `workers` threads that run loop(); fewer when the system refuses more (none: throws).
// The threads hold `loop` by reference: it must outlive them.
template <class Loop> std::vector<std::thread> StartWorkers(std::size_t workers, const Loop& loop) {
    std::vector<std::thread> pool;
    pool.reserve(workers);
    try {
        for (std::size_t w = 0; w < workers; ++w)
            pool.emplace_back([&loop, w] {
                t_worker = static_cast<int>(w);
                t_inWorker = true;
                loop();
            });
    } catch (...) {
        // With at least one thread started the run can go on, so the failure is swallowed and the
        // caller must look at the pool's size.
        if (pool.empty())
            throw;
    }
    return pool;
}
} // namespace

void CParallelRun::Run(std::size_t count, const std::function<void(std::size_t)>& work, int threads) {
    m_caller = std::this_thread::get_id();
    const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, threads)));
    // One slot per task, so workers store exceptions without a lock; the slots are read after the
    // joins.
    std::vector<std::exception_ptr> errors(count);
    if (workers <= 1) {
        for (std::size_t t = 0; t < count; ++t) {
            try {
                work(t);
            } catch (...) {
                errors[t] = std::current_exception();
                break; // the tasks after it would have run after the error
            }
            Tick();
        }
    } else {
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        std::mutex mutex;
        std::condition_variable ended;
        std::size_t running = workers;
        auto loop = [&] {
            for (;;) {
                const std::size_t t = next.fetch_add(1);
                // A failure stops further tasks from starting, but tasks already running finish.
                if (t >= count || failed.load())
                    break;
                try {
                    work(t);
                } catch (...) {
                    errors[t] = std::current_exception();
                    failed = true;
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (--running == 0)
                ended.notify_one();
        };
        std::vector<std::thread> pool = StartWorkers(workers, loop);
        {
            // fewer threads than asked for: the ones started share the tasks
            std::lock_guard<std::mutex> lock(mutex);
            // If 8 were asked for and 5 started, 3 are taken off. The started ones may have
            // finished already, which brings the count to 0 here and skips the wait below.
            running -= workers - pool.size();
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (running > 0) {
                ended.wait_for(lock, kTickEvery);
                if (running == 0)
                    break;
                // The callback runs unlocked, so a slow one does not hold up workers that are
                // finishing.
                lock.unlock();
                Tick();
                lock.lock();
            }
        }
        for (std::thread& t : pool)
            t.join();
    }
    for (std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void CParallelRun::RunInOrder(std::size_t count, std::size_t window, const std::function<void(std::size_t)>& work,
                              const std::function<bool(std::size_t)>& take, int threads) {
    m_caller = std::this_thread::get_id();
    window = std::max<std::size_t>(1, window);
    const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, threads)));
    if (workers <= 1) {
        for (std::size_t t = 0; t < count; ++t) {
            work(t);
            if (!take(t))
                return;
            Tick();
        }
        return;
    }
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;          // the next task a worker starts
    std::size_t taken = 0;         // tasks the calling thread has taken
    std::size_t failed = kNone;    // the lowest task that threw
    bool stop = false;
    // Holds task numbers rather than flags, so a place still marked by the task one window earlier
    // is not mistaken for the current one.
    std::vector<std::size_t> ended(window, kNone); // the task that ended last in each place
    std::vector<std::exception_ptr> errors(window);
    auto loop = [&] {
        for (;;) {
            std::size_t t = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // With a window of 4, tasks 0 to 3 may start at once; task 4 shares place 0 and
                // waits until task 0 is taken.
                changed.wait(lock, [&] { return stop || next >= count || next - taken < window; });
                // nothing after a fault is needed: the run ends there
                if (stop || next >= count || next > failed)
                    return;
                t = next++;
            }
            std::exception_ptr error;
            try {
                work(t);
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ended[t % window] = t;
                errors[t % window] = error;
                if (error)
                    failed = std::min(failed, t);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool = StartWorkers(workers, loop);
    // Stops and joins the workers however the taking ends (take may throw).
    struct Joiner {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        std::vector<std::thread>& pool;
        // Destroying a thread that is still joinable ends the program, so this must run before the
        // pool goes. Setting stop wakes workers waiting for the window to move.
        ~Joiner() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& t : pool)
                t.join();
        }
    } joiner{mutex, changed, stop, pool};
    for (std::size_t t = 0; t < count; ++t) {
        const std::size_t place = t % window;
        std::exception_ptr error;
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (ended[place] != t) {
                changed.wait_for(lock, kTickEvery);
                if (ended[place] == t)
                    break;
                lock.unlock();
                Tick();
                lock.lock();
            }
            error = errors[place];
        }
        // Every earlier task has been taken by now, and the workers are joined as the exception
        // leaves.
        if (error)
            std::rethrow_exception(error);
        const bool more = take(t);
        {
            // the place is handed back only now: take may still read what work left there
            std::lock_guard<std::mutex> lock(mutex);
            // Lets task t + window start, the next user of this place.
            taken = t + 1;
            stop = !more;
        }
        changed.notify_all();
        if (!more)
            return;
        Tick();
    }
}
