/*
 * Checks the number parsers and the two line readers by feeding them short texts and comparing
 * value, position and verdict. Number fields are tried alone first, then through CFreeFormat,
 * whose tokens run on over line ends, and CFixedFormat, whose fields are cut by column. A reader
 * must be attached to a stream before it reads, and it keeps its own line, position, counters and
 * bad-number state between calls. The last test holds the quick number readers against the slower
 * token route from every start position in many random lines.
 */
#include <gtest/gtest.h>

#include "TextFile.h"
#include "common/FixedFormat.h"
#include "common/FreeFormat.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace parsers;
using testsupport::StreamWithText;

TEST(ParseRealNotation, NotationOfTheOutsideFormats)
{
    // A refused text still has a defined value, that of the part read before the trouble: "1-2-3"
    // gives 1e-2 and "1E5-3" gives 1e5, both with ok false. Where no usable number was read, as in
    // "abc" or the overflowing "1e400", the value is 0. Blank and empty text count as a good 0.
    struct Case {
        const char* text;
        double value;
        bool ok;
    } cases[] = {
        {"1.5-3", 1.5e-3, true},   {"-2.0+1", -20.0, true},  {"1.0D+03", 1000.0, true},
        {"1.0d3", 1000.0, true},   {"7.25E-2", 0.0725, true}, {"- 1.5", -1.5, true},
        {"-.5", -0.5, true},       {"+3.", 3.0, true},        {"   ", 0.0, true},
        {"", 0.0, true},           {"1.234-5", 1.234e-5, true}, {"1-2-3", 0.01, false},
        {"abc", 0.0, false},       {"1.5x", 1.5, false},
        // plain forms, converted without a copy
        {"+0.00E+00", 0.0, true},  {"-2.5e-3", -2.5e-3, true}, {"7", 7.0, true},
        {"1E5-3", 1e5, false},     {"+-1", 0.0, false},       {"1e400", 0.0, false},
        // one D exponent, converted from a copy on the stack; two letters or a long text compact
        {"-1.0000000000000000D-02", -0.01, true}, {"1D5e3", 1e5, false}, {"1.5D+3D1", 1500.0, false},
        {"+1.000000000000000000000000000000000000000000000000000000000000000000000D+00", 1.0, true},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected verdict makes a call that never writes ok
        // fail the check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ParseRealNotation(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// Short decimals take a quicker road than the full conversion; both must give the same double to
// the last bit, and the same verdict on the text.
TEST(ParseRealNotation, ShortDecimalsConvertAsTheFullConversion)
{
    // The yardstick is std::from_chars, which ignores the locale. It does not accept a leading
    // plus, so that sign is stepped over first; otherwise "+2.5" would leave value at 0.
    auto reference = [](const std::string& text) {
        double value = 0.0;
        const char* begin = text.c_str() + (text[0] == '+' ? 1 : 0);
        std::from_chars(begin, text.c_str() + text.size(), value);
        return value;
    };
    // These sit on the edges of exact conversion: 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, and 1e22 is the largest power of ten a double holds exactly, so 1e23 must be
    // rounded.
    std::vector<std::string> texts = {"-0.0", "0", "123456789012345", "1234567890123456", "9007199254740993",
                                      "1e22", "1e23", "1e-22", "4.5e-23", "0.000000000000000000001", "-7.000000e+00",
                                      "+2.5", "1.7976931348623157e308", "3.4028235e38",
                                      "0.1", "0.3", "2.2250738585072014e-308", "-1.000000e-22", "8.888888888888888e-01"};
    // The fixed seed gives the same texts on every run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        char text[64];
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        // The three formats take turns. The longest result is a "%.9f" of nearly 1e31, about 42
        // characters with sign and decimals, which fits the 64.
        std::snprintf(text, sizeof text, i % 3 == 0 ? "%14.6e" : i % 3 == 1 ? "%.15g" : "%.9f", v);
        std::string t = text;
        // "%14.6e" pads on the left, and std::from_chars does not skip blanks, so the reference
        // would read nothing from a padded text.
        t.erase(0, t.find_first_not_of(' '));
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        bool ok = false;
        const double value = ParseRealNotation(t, &ok);
        const double expected = reference(t);
        EXPECT_TRUE(ok) << t;
        // Comparing bytes rather than values also tells -0.0 from 0.0, which compare equal as
        // numbers.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << t << ": " << value << " against " << expected;
    }
    // Integers follow the same rule: "12x" keeps 12 but is refused, and 99999999999, too large for
    // an int, gives 0 and is refused.
    struct Case {
        const char* text;
        int value;
        bool ok;
    } ints[] = {{"42", 42, true},     {"-0", 0, true},           {"007", 7, true},      {"-123456789", -123456789, true},
                {"+5", 5, true},      {"2147483647", 2147483647, true}, {"12x", 12, false}, {"-", 0, false},
                {" 3 ", 3, true},     {"99999999999", 0, false}};
    for (const Case& c : ints) {
        bool ok = !c.ok;
        EXPECT_EQ(ParseIntField(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(ParseRealNotation, IgnoresTheUserLocale)
{
    // A null locale only asks for the current name. The text is copied because a later setlocale
    // call may overwrite it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // The first call that succeeds has already switched the locale. If both fail nothing has
    // changed, so skipping here leaves nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_DOUBLE_EQ(ParseRealNotation("2.5-1"), 0.25);
    // The locale belongs to the whole process, so later tests would inherit the decimal comma. The
    // check above is an EXPECT, which lets a failing run still get here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FreeFormat, TokensRunOverLinesAndSkipComments)
{
    auto f = StreamWithText("12, 34  \r\n* comment\n56\t7,8\n");
    CFreeFormat reader;
    reader.Attach(f.get());
    ASSERT_NE(reader.ReadLine(), nullptr);
    EXPECT_STREQ(reader.NextToken(), "12");
    EXPECT_STREQ(reader.NextToken(), "34");
    EXPECT_STREQ(reader.NextToken(), "56");
    // Three lines have been read from the stream by now, but the comment line is not counted.
    EXPECT_EQ(reader.m_lineCount, 2);
    EXPECT_EQ(reader.NextInt(), 7); // tab separates in free format
    EXPECT_DOUBLE_EQ(reader.NextReal(), 8.0);
    // Having taken the last token is not yet the end: AtEnd turns true only once a search for
    // another token has failed.
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.NextToken(), nullptr); // end of file ends the search
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextToken(), nullptr);
    EXPECT_FALSE(reader.BadNumber());
}

TEST(FreeFormat, TokensBelongToTheirReader)
{
    auto f1 = StreamWithText("aaa bbb\n");
    auto f2 = StreamWithText("ccc\n");
    CFreeFormat r1, r2;
    r1.Attach(f1.get());
    r2.Attach(f2.get());
    // The token is compared only after the other reader has read one of its own; with a buffer
    // shared between readers it would hold "ccc" by then.
    const char* a = r1.NextToken();
    r2.NextToken();
    EXPECT_STREQ(a, "aaa");
    // A word of 100 characters and a real with 28 decimals must both come through whole, so token
    // length may not be capped at a short buffer.
    std::string longWord(100, 'w');
    auto f3 = StreamWithText(longWord + " 1.0000000000000000000000000001D+00\n");
    CFreeFormat r3;
    r3.Attach(f3.get());
    EXPECT_EQ(r3.NextToken(), longWord);
    EXPECT_DOUBLE_EQ(r3.NextReal(), 1.0);
}

TEST(FreeFormat, CountTokensFixedIntAndGarbage)
{
    auto f = StreamWithText("1, 2\t3  4\n      42 rest\n12x\n");
    CFreeFormat reader;
    reader.Attach(f.get());
    reader.ReadLine();
    EXPECT_EQ(reader.CountTokens(), 4);
    // Reset goes back to the start of the line, so the tokens just counted can be read from the
    // first one again.
    reader.Reset();
    EXPECT_STREQ(reader.NextToken(), "1");

    const char* line = reader.ReadLine();
    // A field starting past the end of its text is an empty one: it gives 0, leaves the position
    // alone and is not reported as a bad number.
    EXPECT_EQ(reader.FixedInt("abc", 5, 8), 0);
    EXPECT_EQ(reader.m_pos, 0u);
    // Columns 0 to 7 hold "      42". Reading them moves the position to 8, so token reading
    // carries on behind the field with "rest".
    EXPECT_EQ(reader.FixedInt(line, 0, 8), 42);
    EXPECT_EQ(reader.m_pos, 8u);
    EXPECT_STREQ(reader.NextToken(), "rest");
    EXPECT_FALSE(reader.BadNumber());
    EXPECT_EQ(reader.NextInt(), 12);
    EXPECT_TRUE(reader.BadNumber()); // "12x" is reported, not silently taken
}

TEST(FixedFormat, FieldsTokensAndLongLines)
{
    // The first six fields fill 48 columns and the nines bring the line to 248, well past the 99
    // that are kept.
    std::string wide = "GRID    1       0       1.0D+03 -.5     1.234-5 " + std::string(200, '9') + "\n";
    auto f = StreamWithText(wide + "a\tb,c\n");
    CFixedFormat reader;
    reader.Attach(f.get());
    const char* line = reader.ReadLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(reader.m_line.size(), 99u); // one line, columns past 99 ignored
    EXPECT_EQ(reader.IntField(line, 8, 8), 1);
    EXPECT_DOUBLE_EQ(reader.RealField(line, 24, 8), 1000.0); // D exponent in fixed format too
    EXPECT_DOUBLE_EQ(reader.RealField(line, 32, 8), -0.5);
    EXPECT_DOUBLE_EQ(reader.RealField(line, 40, 8), 1.234e-5);
    // A field wholly beyond the line end reads as 0 without complaint, since trailing fields may
    // be left blank. Letters inside a field, as with "GRID" below, do set BadNumber.
    EXPECT_EQ(reader.IntField("12", 8, 8), 0);
    EXPECT_EQ(reader.IntField("        123", 8, 8), 123); // field cut by the line end
    EXPECT_DOUBLE_EQ(reader.RealField("1.0", 30, 8), 0.0);
    EXPECT_FALSE(reader.BadNumber());
    EXPECT_EQ(reader.IntField("GRID", 0, 8), 0);
    EXPECT_TRUE(reader.BadNumber());

    // The next read starts at the next line of the file; the cut-off tail of the long line is not
    // handed out as a line of its own.
    ASSERT_NE(reader.ReadLine(), nullptr);
    EXPECT_STREQ(reader.NextToken(), "a\tb"); // a tab is token text here
    EXPECT_STREQ(reader.NextToken(), "c");
    EXPECT_EQ(reader.NextToken(), nullptr);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FixedFormat, ReadLinePassesOverCommentLines)
{
    // comments at the start, two in a row between data lines, one last; '*' only in column 1
    auto f = StreamWithText("* title\n*\nGRID    1\n* a\n* b\n *       2\n* last\n");
    CFixedFormat reader;
    reader.Attach(f.get());
    ASSERT_NE(reader.ReadLine(), nullptr);
    EXPECT_EQ(reader.m_line, "GRID    1");
    EXPECT_EQ(reader.FileLine(), 3);
    ASSERT_NE(reader.ReadLine(), nullptr);
    EXPECT_EQ(reader.m_line, " *       2");
    EXPECT_EQ(reader.FileLine(), 6);
    EXPECT_EQ(reader.m_lineCount, 2);
    EXPECT_EQ(reader.ReadLine(), nullptr);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.m_line, " *       2"); // the last data line stays
}

TEST(FixedFormat, ContinuationMarkers)
{
    // The name of the continuation starts at index 72, behind the data columns.
    std::string first = std::string(72, ' ') + "+G1";
    // Result 0 means the next line continues this one, 1 that it does not. A '+' sets width 8 and
    // a '*' sets 16. With a name present the next line must repeat it, whatever its case; with
    // none, as in the 60 blanks, either marker will do.
    struct Case {
        std::string current;
        const char* next; // nullptr: end of file
        int result;
        int width;
    } cases[] = {
        {first, "+G1     1.0", 0, 8},
        {first, "*G1     1.0", 0, 16},
        {first, "+g1\r", 0, 8},
        {first, "+G2     1.0", 1, -1},
        {first, "GRID    2", 1, -1},
        {first, nullptr, 1, -1},
        {std::string(60, ' '), "+anything", 0, 8},
        {std::string(60, ' '), "*x", 0, 16},
        {std::string(60, ' '), "GRID", 1, -1},
    };
    for (const auto& c : cases) {
        auto f = StreamWithText(c.next ? std::string(c.next) + "\n" : std::string());
        CFixedFormat reader;
        reader.Attach(f.get());
        std::string line = c.current;
        // The -1 shows that width is left untouched when no continuation follows.
        int width = -1;
        EXPECT_EQ(reader.ReadContinuation(line, width), c.result) << (c.next ? c.next : "EOF");
        EXPECT_EQ(width, c.width) << (c.next ? c.next : "EOF");
        // A continuation belongs to the line before it, so even one that was taken does not raise
        // m_lineCount.
        EXPECT_EQ(reader.m_lineCount, 0);
    }
}

// The fast roads' token readers answer as the token-by-token reading does, whatever stands
// around the number (the word-at-a-time integer scan looks eight bytes ahead).
TEST(FreeFormat, LineNumbersReadAsTheirTokens)
{
    std::mt19937 random(7);
    // The byte 0xb9 is '9' (0x39) with its top bit set, so a digit test that drops that bit would
    // wrongly accept it.
    const std::string intChars = "0123456789999  ,\t-+x\xb9";
    const std::string realChars = "0123456789 .-+eEdDx";
    auto randomLine = [&](const std::string& chars) {
        std::string line(random() % 30, ' ');
        for (char& c : line)
            c = chars[random() % chars.size()];
        return line;
    };
    // The fixed lines hold both int limits with their neighbours one beyond, and numbers of 7 to
    // 10 digits, on either side of an eight-byte word.
    std::vector<std::string> lines = {"       1     304       1      12", "2147483647 2147483648 -2147483648 -2147483649",
                                      "1234567 12345678 123456789 1234567890", "+7,-0\t00000001", "12x 1-2 -",
                                      "1.5D+03 -2.5e-1 +1. 1e999 .5 1E-005 -1.234560e+01 0.1D0 1+5"};
    for (int i = 0; i < 20000; ++i)
        lines.push_back(randomLine(i % 2 ? intChars : realChars));
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Starting at each index also begins in the middle of numbers and, at line.size(), with
        // nothing left to read.
        for (std::size_t start = 0; start <= line.size(); ++start) {
            std::size_t pos = start, tokenPos = start;
            int value = 0, tokenValue = 0;
            std::string_view token;
            const bool expected = LineToken(line, tokenPos, token) && PlainInt(token, tokenValue);
            ASSERT_EQ(LineInt(line, pos, value), expected) << "from " << start;
            // After a refusal only the verdict has to agree; value and position are compared on
            // success alone.
            if (expected) {
                EXPECT_EQ(value, tokenValue);
                EXPECT_EQ(pos, tokenPos);
            }
            std::size_t realPos = start, checkedPos = start;
            double real = 0;
            const bool read = LineReal(line, realPos, real);
            // LineRealChecked hands back no value but must accept the same texts as LineReal and
            // stop at the same place, so that either can stand in for the other while walking a
            // line.
            ASSERT_EQ(LineRealChecked(line, checkedPos), read) << "from " << start;
            if (read) {
                EXPECT_EQ(checkedPos, realPos);
            }
        }
    }
}
