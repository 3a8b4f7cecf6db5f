/*
 * Checks the parallel runner and the cutting of work and files that goes with it. Run carries out
 * independent tasks, while RunInOrder lets works run ahead by a limited window and takes their
 * results one by one on the calling thread. CutIndexRange splits index spans, and
 * SplitAtRecordStarts splits a file so that block readers on the ranges together give the same
 * lines as one pass. Tests repeat with several thread or part counts, since the outcome must not
 * depend on them.
 */
#include <gtest/gtest.h>

#include "common/BlockLineReader.h"
#include "common/ParallelRun.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The rewind leaves the position at 0, which the last test checks again after its range reads. The
// caller closes the file.
std::FILE* TempFile(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    std::rewind(f);
    return f;
}

std::vector<std::string> Lines(CBlockLineReader& reader) {
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line);
    return lines;
}

} // namespace

TEST(ParallelRun, EveryTaskRunsOnceAndTheLowestFaultIsThrown) {
    for (int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        // Each task touches its own slot, so the counts need no lock, and a task run twice would
        // show as 2.
        std::vector<int> runs(50, 0);
        std::vector<long long> ticks;
        const std::thread::id caller = std::this_thread::get_id();
        CParallelRun run([&](long long done) {
            EXPECT_EQ(std::this_thread::get_id(), caller); // progress only from the calling thread
            ticks.push_back(done);
        });
        run.Run(runs.size(), [&](std::size_t t) { ++runs[t]; run.Add(2); }, threads);
        EXPECT_EQ(runs, std::vector<int>(50, 1));
        EXPECT_EQ(run.Done(), 100);

        // tasks 7 and 30 fail: the fault of 7 is the one a single pass would have met first
        CParallelRun failing;
        try {
            failing.Run(40, [&](std::size_t t) {
                if (t == 7 || t == 30)
                    throw std::runtime_error("task " + std::to_string(t));
            }, threads);
            ADD_FAILURE() << "no fault thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "task 7");
        }
    }
}

TEST(ParallelRun, InOrderTakesEachTaskInTurnWithinItsWindow) {
    for (int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        const std::size_t window = 3;
        const std::thread::id caller = std::this_thread::get_id();
        std::mutex mutex;
        std::vector<int> worked(60, 0);
        std::vector<std::size_t> takes;
        std::size_t highestStarted = 0;
        CParallelRun run;
        auto work = [&](std::size_t t) {
            std::lock_guard<std::mutex> lock(mutex);
            ++worked[t];
            highestStarted = std::max(highestStarted, t);
        };
        auto take = [&](std::size_t t) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(worked[t], 1);
            // the places of tasks not taken yet are not reused
            EXPECT_LT(highestStarted, takes.size() + window);
            // Pushed after the check above, so takes.size() is still t there: with a window of 3,
            // no work beyond 12 may have begun while 10 is taken.
            takes.push_back(t);
            return t != 41; // stops the run
        };
        run.RunInOrder(worked.size(), window, work, take, threads);
        // Task 41 is still taken before its false ends the run, so 0 to 41 make 42 entries. With
        // the window, works up to 44 may have started by then.
        std::vector<std::size_t> expected(42);
        for (std::size_t t = 0; t < expected.size(); ++t)
            expected[t] = t;
        EXPECT_EQ(takes, expected);
        EXPECT_LT(highestStarted, 42 + window);

        // works 7 and 30 fail: the run ends where 7 would be taken, with its fault
        std::vector<std::size_t> taken;
        try {
            CParallelRun failing;
            failing.RunInOrder(40, window, [](std::size_t t) {
                if (t == 7 || t == 30)
                    throw std::runtime_error("task " + std::to_string(t));
            }, [&](std::size_t t) { return taken.push_back(t), true; }, threads);
            ADD_FAILURE() << "no fault thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "task 7");
        }
        // Tasks 0 to 6 are taken first, even if the work of 7 fails long before its turn.
        EXPECT_EQ(taken.size(), 7u);
        // a take that throws ends the run too
        EXPECT_THROW(
            CParallelRun().RunInOrder(20, window, [](std::size_t) {}, [](std::size_t t) -> bool {
                if (t == 4)
                    throw std::runtime_error("take");
                return true;
            }, threads), std::runtime_error);
    }
}

TEST(ParallelRun, WorkIsCutIntoWholePiecesInOrder) {
    struct Case {
        std::size_t from, to, piece;
        std::vector<std::size_t> limits; // from, each cut, to; none for an empty span
    };
    // Cuts are counted from the start of the span, not at multiples of the piece: 3 to 12 by 4
    // gives 7 and 11, and the last piece holds just one index.
    for (const Case& c : {Case{0, 0, 4, {}}, Case{5, 5, 4, {}}, Case{0, 8, 4, {0, 4, 8}}, Case{3, 12, 4, {3, 7, 11, 12}},
                          Case{0, 3, 10, {0, 3}}, Case{2, 5, 1, {2, 3, 4, 5}}}) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " by " + std::to_string(c.piece));
        std::vector<std::size_t> limits;
        for (const CIndexRange& r : CutIndexRange(c.from, c.to, c.piece)) {
            // The first piece sets the start; each later one must begin where the last ended, so
            // gaps and overlaps fail. An empty span gives no piece and the list stays empty.
            if (limits.empty())
                limits.push_back(r.from);
            EXPECT_EQ(r.from, limits.back());
            limits.push_back(r.to);
        }
        EXPECT_EQ(limits, c.limits);
    }
    // a file is cut into pieces of the range size; a ranged pass on one thread keeps it whole,
    // on several takes a piece each, at most four a thread
    SetRangeBytes(100);
    EXPECT_EQ(RangeBytes(), 100);
    // Rounds up, so 101 bytes at 100 a piece make 2, and an empty file still counts as one piece.
    for (auto [bytes, pieces] : {std::pair{0LL, 1LL}, std::pair{1LL, 1LL}, std::pair{100LL, 1LL}, std::pair{101LL, 2LL},
                                 std::pair{1000LL, 10LL}})
        EXPECT_EQ(PieceCount(bytes), pieces) << bytes;
    SetThreadCount(1);
    EXPECT_EQ(RangeCount(10000), 1);
    SetThreadCount(2);
    // 350 bytes round up to 4 pieces, within the limit of 4 x 2 threads; 10000 bytes would be 100
    // pieces and are held to 8.
    EXPECT_EQ(RangeCount(350), 4);
    EXPECT_EQ(RangeCount(10000), 8);
    // Both settings live outside the test and would carry over into later ones; 0 brings the range
    // size back to 1 MiB.
    SetThreadCount(0);
    SetRangeBytes(0);
    EXPECT_EQ(RangeBytes(), 1024 * 1024);
}

TEST(ParallelRun, RangesCutAtRecordStartsReadTheWholeFile) {
    // records are lines that do not begin with '+'; CRLF ends, a last line without its end
    std::string bytes;
    std::vector<std::string> expected;
    for (int r = 0; r < 40; ++r) {
        expected.push_back("REC " + std::to_string(r));
        bytes += expected.back() + (r % 3 ? "\n" : "\r\n");
        for (int c = 0; c < r % 4; ++c) {
            expected.push_back("+cont " + std::to_string(c));
            bytes += expected.back() + "\n";
        }
    }
    bytes += "REC last";
    expected.push_back("REC last");
    std::FILE* f = TempFile(bytes);
    std::int64_t begin = -1, end = -1;
    ASSERT_TRUE(ByteRangeOf(f, begin, end));
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, static_cast<std::int64_t>(bytes.size()));
    auto isRecord = [](std::string_view line) { return !line.empty() && line[0] != '+'; };
    // 1000 parts are more than the 41 records, so fewer ranges come back; that is why only an
    // upper bound on the limits is checked.
    for (int parts : {1, 2, 7, 64, 1000}) {
        SCOPED_TRACE(parts);
        const std::vector<std::int64_t> limits = SplitAtRecordStarts(f, begin, end, parts, isRecord);
        ASSERT_GE(limits.size(), 2u);
        EXPECT_LE(limits.size(), static_cast<std::size_t>(parts) + 1);
        EXPECT_EQ(limits.front(), begin);
        EXPECT_EQ(limits.back(), end);
        std::vector<std::string> all;
        for (std::size_t r = 0; r + 1 < limits.size(); ++r) {
            ASSERT_LT(limits[r], limits[r + 1]);
            // Blocks of 5 bytes are shorter than any line here with its end, so lines run over
            // block borders.
            CBlockLineReader reader(f, limits[r], limits[r + 1], 5);
            const std::vector<std::string> lines = Lines(reader);
            ASSERT_FALSE(lines.empty());
            EXPECT_TRUE(isRecord(lines.front())) << lines.front(); // continuations stay with their record
            EXPECT_EQ(reader.Consumed(), limits[r + 1] - limits[r]);
            all.insert(all.end(), lines.begin(), lines.end());
        }
        EXPECT_EQ(all, expected);
    }
    // range readers leave the file's position alone
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}
