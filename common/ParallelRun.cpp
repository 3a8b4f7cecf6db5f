#include "common/ParallelRun.h"

#include "common/ChunkedText.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace {
std::atomic<int> g_threadCount{0};
constexpr auto kTickEvery = std::chrono::milliseconds(40);
thread_local int t_worker = 0;
thread_local bool t_inWorker = false;
} // namespace

int CParallelRun::Worker() { return t_worker; }
bool CParallelRun::InWorker() { return t_inWorker; }

int ThreadCount() {
    if (const int set = g_threadCount.load())
        return set;
    return parsers::ReaderThreadCount(); // one setting for every thread of a load
}

void SetThreadCount(int count) { g_threadCount = std::clamp(count, 0, 64); }

namespace {
constexpr long long kLeastRangeBytes = 256 * 1024;
std::atomic<long long> g_leastRangeBytes{kLeastRangeBytes};
} // namespace

int RangeCount(long long bytes) {
    const int threads = ThreadCount();
    if (threads <= 1)
        return 1;
    const long long least = std::max(1LL, g_leastRangeBytes.load());
    return static_cast<int>(std::clamp(bytes / least, 1LL, 4LL * threads));
}

void SetLeastRangeBytes(long long bytes) { g_leastRangeBytes = bytes > 0 ? bytes : kLeastRangeBytes; }

void CParallelRun::Add(long long units) {
    m_done.fetch_add(units, std::memory_order_relaxed);
    // on one thread nobody else shows the progress
    if (std::this_thread::get_id() == m_caller)
        Tick();
}

void CParallelRun::Tick() {
    if (!m_tick)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastTick < kTickEvery)
        return;
    m_lastTick = now;
    m_tick(Done());
}

void CParallelRun::Run(std::size_t count, const std::function<void(std::size_t)>& work, int threads) {
    m_caller = std::this_thread::get_id();
    const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, threads)));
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
        auto loop = [&](int worker) {
            t_worker = worker;
            t_inWorker = true;
            for (;;) {
                const std::size_t t = next.fetch_add(1);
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
        std::vector<std::thread> pool;
        pool.reserve(workers);
        try {
            for (std::size_t w = 0; w < workers; ++w)
                pool.emplace_back(loop, static_cast<int>(w));
        } catch (...) {
            // fewer threads than asked for: the ones started share the tasks
            std::lock_guard<std::mutex> lock(mutex);
            running -= workers - pool.size();
            if (pool.empty())
                throw;
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (running > 0) {
                ended.wait_for(lock, kTickEvery);
                if (running == 0)
                    break;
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
