// The shared pieces of the section readers: what they take and what they refuse.

#include <gtest/gtest.h>

#include "TextFile.h"
#include "common/SectionReading.h"

using sectionio::SectionError;

namespace {

// The label raised by `read`, or "" when it read without one.
template <typename Read>
std::string Raised(Read read) {
    try {
        read();
    } catch (const SectionError& error) {
        return error.text;
    }
    return "";
}

} // namespace

TEST(SectionReading, IdListsRunOverLinesButEndWithTheirLine) {
    struct Case {
        const char* text;
        int count;
        bool refused;
        std::vector<int> ids = {1, 2, 3};
    } cases[] = {
        {"1 2 3\n", 3, false},
        {"1\n* comment\n\n2 3\n", 3, false},
        {"1 2 3 4\n", 3, true}, // a value too many, or a count one too small
        {"1 2\n", 3, true},     // a count one too large: the file ends first
        {"1 2\nEND\n", 3, true},
        {"1 x 3\n", 3, true},
        {"1 2 3\n4\n", 3, false}, // the next line is the next record's
        {"-5 6 +7\n", 3, false, {-5, 6, 7}}, // signed ids, as surface orientations are written
        {"  -5\n+6 -7\n", 3, false, {-5, 6, -7}},
    };
    for (const Case& c : cases) {
        auto f = testsupport::StreamWithText(c.text);
        std::vector<int> ids;
        const std::string label = Raised([&] { ids = sectionio::ReadIntList(f.get(), c.count, "* IDS *"); });
        EXPECT_EQ(label, c.refused ? "* IDS *" : "") << c.text;
        if (!c.refused) {
            EXPECT_EQ(ids, c.ids) << c.text;
        }
    }
}

TEST(SectionReading, ValueLinesHoldTheirLayoutFlagsTheirRange) {
    int a = 7, b = 7;
    double x = 7;
    EXPECT_EQ(sectionio::NeedValues("L", 2, "1 2 3.5", "%d%d%lf", &a, &b, &x), 3);
    EXPECT_EQ(sectionio::NeedValues("L", 2, "4 5", "%d%d%lf", &a, &b, &x), 2);
    EXPECT_EQ(x, 3.5); // left out: the caller's value stays
    for (const char* line : {"1", "1 2 3 4", "1 x 3", "", "1 2 nan"})
        EXPECT_EQ(Raised([&] { sectionio::NeedValues("L", 2, line, "%d%d%lf", &a, &b, &x); }), "L") << line;
    // Even a minimum of 0 (an old release that may leave every value out) refuses a damaged line.
    EXPECT_EQ(Raised([&] { sectionio::NeedValues("L", 0, "x", "%d", &a); }), "L");

    EXPECT_EQ(sectionio::NeedFlag(1, "F"), 1);
    EXPECT_EQ(Raised([] { sectionio::NeedFlag(-1, "F"); }), "F");
    EXPECT_EQ(Raised([] { sectionio::NeedFlag(2, "F"); }), "F");
    EXPECT_EQ(Raised([] { sectionio::NeedInRange(1.5, 0.0, 1.0, "R"); }), "R");
    EXPECT_EQ(sectionio::NeedInRange(1.0, 0.0, 1.0, "R"), 1.0);
}

TEST(SectionReading, AKeywordTwiceInOneBlockIsRefused) {
    sectionio::COnceEach block;
    block.See("DELTA", "* DELTA *");
    block.See("COORDID", "* COORDID *");
    EXPECT_EQ(Raised([&] { block.See("delta", "* DELTA *"); }), "* DELTA *");
    block.Clear();
    EXPECT_EQ(Raised([&] { block.See("DELTA", "* DELTA *"); }), "");
}

// The empty line written for a list of no ids is passed over; older files leave it out, and then
// the line there is the next record's and stays for the reader after.
TEST(SectionReading, AnEmptyListLineIsPassedOverAndAnythingElseKept) {
    const struct {
        const char* text;
        const char* next;
    } cases[] = {{"\nNEXT 1\n", "NEXT 1\n"}, {"   \nNEXT 1\n", "NEXT 1\n"}, {"NEXT 1\nAFTER\n", "NEXT 1\n"}};
    for (const auto& c : cases) {
        auto f = testsupport::StreamWithText(c.text);
        sectionio::SkipEmptyListLine(f.get());
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, f.get()), nullptr) << c.text;
        EXPECT_STREQ(line, c.next) << c.text;
    }
}
