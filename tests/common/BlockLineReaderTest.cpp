#include <gtest/gtest.h>

#include "common/BlockLineReader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;
    bool nul;
    bool operator==(const Line&) const = default;
};

// Every line of `bytes` read with blocks of `block` bytes.
std::vector<Line> ReadAll(const std::string& bytes, std::size_t block) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    CBlockLineReader reader(f, block);
    std::vector<Line> lines;
    std::string_view line;
    while (reader.Next(line)) {
        lines.push_back({std::string(line), reader.LineHasNul()});
        EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
    }
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(reader.Good());
    std::fclose(f);
    return lines;
}

} // namespace

TEST(BlockLineReader, LinesAreTheSameWhateverTheBlockSize) {
    // CRLF and LF ends, an empty line, a line longer than the block, NUL bytes, a last line
    // without its end
    const std::string bytes = std::string("ab\r\n\ncd\n") + std::string(37, 'x') + "\n" +
                              std::string("n\0l\n\0\nplain\r\n", 13) + "last";
    const std::vector<Line> expected = {{"ab", false},        {"", false},      {"cd", false}, {std::string(37, 'x'), false},
                                        {std::string("n\0l", 3), true}, {std::string(1, '\0'), true},
                                        {"plain", false},     {"last", false}};
    for (std::size_t block : {1u, 3u, 8u, 4096u}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(ReadAll(bytes, block), expected);
    }
    EXPECT_TRUE(ReadAll("", 8).empty());
    EXPECT_EQ(ReadAll("one\n", 8), (std::vector<Line>{{"one", false}}));
}

TEST(BlockLineReader, PeekShowsTheNextLineOnlyWhenTheBlockHoldsIt) {
    const std::string bytes = std::string("ab\ncd\r\nxy\n") + std::string(20, 'l') + std::string("\nn\0l\nlast", 9);
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    CBlockLineReader reader(f, 16);
    std::string_view line, peeked;
    ASSERT_TRUE(reader.Next(line));
    ASSERT_TRUE(reader.PeekBuffered(peeked));
    EXPECT_EQ(peeked, "cd"); // without its CR
    EXPECT_EQ(line, "ab");   // the last line stays
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "cd");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "xy");
    EXPECT_FALSE(reader.PeekBuffered(peeked)); // the long line runs past the block
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, std::string(20, 'l'));
    EXPECT_FALSE(reader.PeekBuffered(peeked)); // a NUL byte is left to Next
    ASSERT_TRUE(reader.Next(line));
    EXPECT_TRUE(reader.LineHasNul());
    EXPECT_FALSE(reader.PeekBuffered(peeked)); // no line end
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.PeekBuffered(peeked));
    std::fclose(f);
}
