#include <gtest/gtest.h>

#include "TextFile.h"
#include "common/LineFunctions.h"

using testsupport::StreamWithText;

TEST(ReadDataLine, SkipsOnlyLinesBeginningWithAsterisk)
{
    auto f = StreamWithText("* title\n*\n  * not a comment\n\n12 34\r\n*last\n");
    EXPECT_EQ(ReadDataLine(f.get()), "  * not a comment");
    EXPECT_EQ(ReadDataLine(f.get()), "");
    EXPECT_EQ(ReadDataLine(f.get()), "12 34"); // CR of a CR LF line end is stripped
    EXPECT_EQ(ReadDataLine(f.get()), std::nullopt); // last line a comment: end, no loop
    EXPECT_EQ(ReadDataLine(f.get()), std::nullopt);
}

TEST(ReadDataLine, ReadsLongLinesWholeAndLastLineWithoutNewline)
{
    std::string longComment = "*" + std::string(5000, 'c');
    std::string longData(600, '7');
    auto f = StreamWithText(longComment + "\n" + longData + "\nEND");
    EXPECT_EQ(ReadDataLine(f.get()), longData); // the tail of the comment is no data line
    EXPECT_EQ(ReadDataLine(f.get()), "END");
    EXPECT_EQ(ReadDataLine(f.get()), std::nullopt);
}

TEST(ScanDataLine, TruncatedFileIsNotReadAsThePreviousLine)
{
    auto f = StreamWithText("* A * B\n  3  2.5\n* A * B\n");
    int a = 0;
    double b = 0;
    EXPECT_EQ(ScanDataLine(f.get(), "%d%lf", &a, &b), 2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2.5);
    EXPECT_EQ(ScanDataLine(f.get(), "%d%lf", &a, &b), EOF);

    auto blank = StreamWithText("\n");
    EXPECT_EQ(ScanDataLine(blank.get(), "%d", &a), 0); // a blank line is there but holds nothing
}

TEST(GetNextToken, WalksWordsAndStopsAtLineEnd)
{
    TokenCursor cursor;
    std::string token;
    EXPECT_EQ(GetNextToken(cursor, 1, "  12  34\r\n", token), 1);
    EXPECT_EQ(token, "12");
    EXPECT_EQ(GetNextToken(cursor, 0, "", token), 1);
    EXPECT_EQ(token, "34");
    EXPECT_EQ(GetNextToken(cursor, 0, "", token), 0);
    EXPECT_EQ(GetNextToken(cursor, 0, "", token), 0);

    std::string line = "7 8";
    EXPECT_EQ(GetNextToken(cursor, 1, line, token), 1);
    line = "overwritten"; // the cursor keeps its own copy
    EXPECT_EQ(GetNextToken(cursor, 0, "", token), 1);
    EXPECT_EQ(token, "8");
    EXPECT_EQ(GetNextToken(cursor, 0, "", token), 0);

    std::string huge(10000, 'x');
    EXPECT_EQ(GetNextToken(cursor, 1, huge, token), 1);
    EXPECT_EQ(token.size(), huge.size());
}

TEST(ListReading, RunsOverLinesAndBlankLinesAndReportsMissingItems)
{
    auto f = StreamWithText("1 2 3\n\n* comment\n4 5\n6 x\n");
    TokenCursor cursor;
    for (int expected = 1; expected <= 6; ++expected)
        EXPECT_EQ(NextListInt(f.get(), cursor), expected);
    EXPECT_FALSE(cursor.AtLineEnd()); // "x" still waits on the line
    EXPECT_EQ(NextListInt(f.get(), cursor), std::nullopt); // "x" is no number
    EXPECT_TRUE(cursor.AtLineEnd());
    EXPECT_EQ(NextListInt(f.get(), cursor), std::nullopt); // end of file
}

TEST(EqualsNoCase, ComparesWholeWords)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"end", "END", true},   {"END", "ENDS", false}, {"", "E", false},
        {"", "", true},         {"Coordinate", "COORDINATE", true},
        {"\x83\xb3", "\x83\xb3", true}, {"\x83", "\xa3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(ScanLine, TakesEachValueAsWrittenOrRefusesTheLine)
{
    constexpr int refused = kRefusedLine;
    struct Case {
        const char* text;
        int expected; // values converted of "%d %lf %f"
    } cases[] = {
        {"1 2.5 3", 3},
        {" +1\t-2.5e-3   .5 \r", 3},
        {"1 2.5", 2},                  // values left out at the end: the caller's minimum decides
        {"", 0},
        {"1 abc 3", refused},          // a word where a number stands: the numbers after it are not defaulted
        {"1 2.5 3 abc", refused},      // a word behind the last value, and
        {"1 2.5 3 4", refused},        // a value too many, are damage like a value too few
        {"1x 2.5 3", refused},         // begins as a number, is not one
        {"99999999999 2.5 3", refused}, // does not fit an int
        {"-2147483649 0 0", refused},
        {"1 nan 3", refused},
        {"1 -inf 3", refused},
        {"1 1e400 3", refused},
        {"1 2.5 1e39", refused},       // beyond float
        {"1 2.5 1e38", 3},
        {"1 - 3", refused},            // a lone sign is no number
        {"1 + 3", refused},
        {"- 2.5 3", refused},
        {"1,2 2.5 3", refused},
        {"1.5 2.5 3", refused},        // a real where an int belongs
        {"1-2.5-3", refused},          // a number run into the next one is no number ("1-05" is not 1)
        {"1 1e-400 3", refused},       // too small for a double, and
        {"1 2.5 1e-50", refused},      // too small for a float, are refused alike
        {"1 2.5 1e-40", 3},            // a float can still hold this one
        {"+-1 2 3", refused},
        {"1 +-2.5 3", refused},
        {"1 2.5 -+3", refused},
    };
    for (const Case& c : cases) {
        int i = -7;
        double d = -7;
        float f = -7;
        EXPECT_EQ(ScanLine(c.text, "%d %lf %f", &i, &d, &f), c.expected) << c.text;
    }
    {
        // Files whose columns may join a signed number to the one before read it as two.
        int i = 0;
        double d = 0;
        float f = 0;
        EXPECT_EQ(ScanGluedLine("1-2.5-3", "%d %lf %f", &i, &d, &f), 3);
        EXPECT_EQ(d, -2.5);
        EXPECT_EQ(ScanGluedLine("1 abc 3", "%d %lf %f", &i, &d, &f), kRefusedLine);
        EXPECT_EQ(ScanGluedLine("1-2.5-3-4", "%d %lf %f", &i, &d, &f), kRefusedLine);
    }
    int id = 0;
    char word[8];
    EXPECT_EQ(ScanLine("COIL   12", "%7s %d", word, &id), 2);
    EXPECT_STREQ(word, "COIL");
    EXPECT_EQ(id, 12);
    EXPECT_EQ(ScanLine("COORDINATE 12", "%7s %d", word, &id), kRefusedLine); // the word's tail is no number
    EXPECT_EQ(ToReal("nan"), std::nullopt);
    EXPECT_EQ(ToReal("inf"), std::nullopt);
    EXPECT_EQ(ToReal("1e400"), std::nullopt);
}

TEST(StrictConversions, RefuseGarbage)
{
    EXPECT_EQ(ToInt(" 42 "), 42);
    EXPECT_EQ(ToInt("+7"), 7);
    EXPECT_EQ(ToInt("4x"), std::nullopt);
    EXPECT_EQ(ToInt(""), std::nullopt);
    EXPECT_EQ(ToInt("99999999999"), std::nullopt);
    for (const char* broken : {"+-1", "-+1", "++1", "-", "+", " - "}) {
        EXPECT_EQ(ToInt(broken), std::nullopt) << broken;
        EXPECT_EQ(ToReal(broken), std::nullopt) << broken;
    }
    EXPECT_EQ(ToReal("-1.5e-3"), -1.5e-3);
    EXPECT_EQ(ToReal("1,5"), std::nullopt);
    EXPECT_EQ(FirstWord("  COORDINATE  3"), "COORDINATE");
    EXPECT_EQ(FirstWord("   "), "");
}
