#include <gtest/gtest.h>

#include "common/BlockLineReader.h"
#include "common/ParallelRun.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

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
