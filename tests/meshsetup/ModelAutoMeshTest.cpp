/*
 * Checks how CModelAutoMesh turns the limits, division counts and ratios of three axes into grid
 * positions, and how its section is written and read. Tests either set the fields and call
 * ComputeBlockGrid, or feed text to ReadAutoMesh, which also leaves the grid computed. A read
 * returns 1 on success and 0 on failure, and a RecordingPlatform catches the message that a
 * failure shows. Surplus ratios don't fail the read but end up in a notes collector.
 */
#include <gtest/gtest.h>

#include "SectionTestUtil.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "meshsetup/ModelAutoMesh.h"
#include "platform/RecordingPlatform.h"

using sectiontest::Rest;
using sectiontest::Written;
using testsupport::StreamWithText;

namespace {

// The size assertion comes first because the loop indexes both vectors by the length of grid. A
// failed ASSERT leaves this helper only, so the calling test goes on.
void ExpectPositions(const std::vector<double>& grid, const std::vector<double>& expected) {
    ASSERT_EQ(grid.size(), expected.size());
    for (size_t i = 0; i < grid.size(); ++i)
        EXPECT_NEAR(grid[i], expected[i], 1e-12) << "position " << i;
}

// Compared byte for byte, so column widths and the trailing blank after the division counts
// matter. There is no DIVISION RATIO block because no default count is negative.
const char* const kDefaultSection = "* AUTOMATIC MESH GENERATOR *\n"
                                    "* ELEMENT_TYPE *\n"
                                    "  0\n"
                                    "* X_AIR_LOWER * X_MAT_LOWER * X_MAT_UPPER * X_AIR_UPPER *\n"
                                    "             0              0            0.1            0.2\n"
                                    "* Y_AIR_LOWER * Y_MAT_LOWER * Y_MAT_UPPER * Y_AIR_UPPER *\n"
                                    "             0              0            0.1            0.2\n"
                                    "* Z_AIR_LOWER * Z_MAT_LOWER * Z_MAT_UPPER * Z_AIR_UPPER *\n"
                                    "             0              0            0.1            0.2\n"
                                    "* XDIV_AIR_LOWER * XDIV_MAT * XDIV_AIR_UPPER *\n"
                                    "    0     3     3 \n"
                                    "* YDIV_AIR_LOWER * YDIV_MAT * YDIV_AIR_UPPER *\n"
                                    "    0     3     3 \n"
                                    "* ZDIV_AIR_LOWER * ZDIV_MAT * ZDIV_AIR_UPPER *\n"
                                    "    0     3     3 \n";

} // namespace

TEST(ModelAutoMesh, DefaultsGiveSixPositionsPerAxisAndTheirSection) {
    CModelAutoMesh m;
    for (int a = 0; a < 3; ++a) {
        // Each axis has limits 0, 0, 0.1, 0.2 and counts 0, 3, 3, so 0 + 3 + 3 gives six
        // positions. A position is the lower edge of its division, which is why 0.2 itself isn't
        // listed.
        ExpectPositions(m.Grid(a), {0, 0.1 / 3, 0.2 / 3, 0.1, 0.1 + 0.1 / 3, 0.1 + 0.2 / 3});
        EXPECT_EQ(m.m_gridCount[a], 6);
    }
    EXPECT_EQ(Written([&](std::FILE* f) { m.WriteAutoMesh(f); }), kDefaultSection);
}

TEST(ModelAutoMesh, GridFollowsCountsAndRatiosSegmentBySegment) {
    CModelAutoMesh m;
    m.m_limits[0] = {0, 1, 2, 3};
    m.m_divisions[0] = {-2, 1, 0};      // lower air split 1 : 3, material whole, upper air none
    m.m_limits[1] = {-1, 0, 4, 5};
    m.m_divisions[1] = {1, -3, -1};     // material split 1 : 2 : 1, a lone ratio has no effect
    m.m_limits[2] = {0, 0, 1, 1};
    m.m_divisions[2] = {0, 4, 0};
    // One list serves the axes in order, and a negative count takes as many ratios as its size: 1,
    // 3 for X, then 1, 2, 1 and the lone 7 for Y. The X air from 0 to 1 is cut at 1 / (1 + 3) =
    // 0.25, and the Y material from 0 to 4 at 1 and 3.
    m.m_ratios = {1, 3, 1, 2, 1, 7};
    m.ComputeBlockGrid();
    ExpectPositions(m.m_gridX, {0, 0.25, 1});
    ExpectPositions(m.m_gridY, {-1, 0, 1, 3, 4});
    ExpectPositions(m.m_gridZ, {0, 0.25, 0.5, 0.75});
    EXPECT_EQ(m.m_gridCount[1], 5);
    EXPECT_EQ(m.m_gridLimits[1][3], 5);

    // The ratios asked for by the counts beyond the list count as 1, and the section
    // stays readable: the writer pads it.
    m.m_ratios = {1, 3};
    m.ComputeBlockGrid();
    ExpectPositions(m.m_gridY, {-1, 0, 4.0 / 3, 8.0 / 3, 4});
    const std::string text = Written([&](std::FILE* f) { m.WriteAutoMesh(f); });
    EXPECT_NE(text.find("* DIVISION RATIO *\n             1              3 \n"
                        "* DIVISION RATIO *\n             1              1              1 \n"
                        "* DIVISION RATIO *\n             1 \n"),
              std::string::npos);

    platform::RecordingPlatform rec;
    CModelAutoMesh back;
    auto f = StreamWithText(text);
    ASSERT_EQ(back.ReadAutoMesh(f.get()), 1) << rec.LastText();
    // The padding becomes real entries: 2 + 3 + 1 ratios are read back where the model held two,
    // yet the section written from them is the same text.
    EXPECT_EQ(back.m_ratios, (std::vector<double>{1, 3, 1, 1, 1, 1}));
    EXPECT_EQ(Written([&](std::FILE* f2) { back.WriteAutoMesh(f2); }), text);
}

TEST(ModelAutoMesh, RatiosRunOverSeveralLines) {
    platform::RecordingPlatform rec;
    CModelAutoMesh m;
    // The counts -2 and -3 ask for 2 + 3 ratios, which are found past two titles, an empty line
    // and a line break within the second group. Reading stops after the fifth, leaving NEXT
    // unread.
    auto f = StreamWithText("  1\n 0 1 2 3\n 0 1 2 3\n 0 1 2 3\n -2 -3 1\n 1 1 1\n 2 2 2\n"
                            "* DIVISION RATIO *\n 1 2\n* DIVISION RATIO *\n\n 1\n 1 1\nNEXT\n");
    ASSERT_EQ(m.ReadAutoMesh(f.get()), 1) << rec.LastText();
    EXPECT_EQ(Rest(f.get()), "NEXT\n");
    EXPECT_EQ(m.m_elementType, 1);
    EXPECT_EQ(m.m_ratios, (std::vector<double>{1, 2, 1, 1, 1}));
    ExpectPositions(m.m_gridX, {0, 1.0 / 3, 1, 4.0 / 3, 5.0 / 3, 2});
    EXPECT_EQ(m.m_gridCount[2], 6);
}

TEST(ModelAutoMesh, BrokenSectionsFailWithTheirMessageAndKeepTheModel) {
    const std::string limits = " 0 1 2 3\n 0 1 2 3\n 0 1 2 3\n";
    // The count -2147483648 has no positive counterpart in a 32-bit int, so it can't be turned
    // into a number of divisions and must be refused.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "* AUTO MESH *"},
        {" x\n", "* AUTO MESH *"},
        {" 0\n 0 1 2\n", "* AUTO MESH : GEOM *"},
        {" 0\n" + limits, "* AUTO MESH : DIVISIONS *"},
        {" 0\n" + limits + " 1 1\n", "* AUTO MESH : DIVISIONS *"},
        {" 0\n" + limits + " 1 1 1\n 1 20000 1\n 1 1 1\n", "* AUTO MESH : DIVISIONS *"},
        {" 0\n" + limits + " 1 1 1\n 1 -2147483648 1\n 1 1 1\n", "* AUTO MESH : DIVISIONS *"},
        {" 0\n" + limits + " -2 1 1\n 1 1 1\n 1 1 1\n 1\n", "* AUTO MESH : RATIO *"},
        {" 0\n" + limits + " -2 1 1\n 1 1 1\n 1 1 1\n 1 abc\n", "* AUTO MESH : RATIO *"},
        // A value too many on a line; a ratio too many behind the last one.
        {" 0 0\n", "* AUTO MESH *"},
        {" 0\n 0 1 2 3 4\n", "* AUTO MESH : GEOM *"},
        {" 0\n" + limits + " 1 1 1 1\n", "* AUTO MESH : DIVISIONS *"},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        CModelAutoMesh m;
        auto f = StreamWithText(c.text);
        EXPECT_EQ(m.ReadAutoMesh(f.get()), 0) << c.text;
        EXPECT_EQ(rec.LastText(), "Error reading data file: " + c.message) << c.text;
        // 3 and 6 are the defaults. The ratio cases fail after an X material count of 1 has been
        // read, so these checks show that a partly read section isn't stored in the model.
        EXPECT_EQ(m.m_divisions[0][1], 3) << c.text;
        EXPECT_EQ(m.m_gridCount[0], 6) << c.text;
    }
    // The ratios run over lines as the solver reads them; a ratio after the last one is passed
    // over, and told.
    struct Told {
        std::string text;
        std::string note;
    } told[] = {
        {" 0\n" + limits + " -2 1 1\n 1 1 1\n 1 1 1\n 1 2 3\n", "line 8: \"3\": passed over: after the 2 division ratios"},
        {" 0\n" + limits + " -2 1 1\n 1 1 1\n 1 1 1\n 1\n 2 3\n", "line 9: \"3\": passed over"},
        {" 0\n" + limits + " -2 -1 1\n 1 1 1\n 1 1 1\n 1 1 1\n", ""},
    };
    for (const Told& c : told) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded all(true);
        CModelAutoMesh m;
        auto f = StreamWithText(c.text);
        readnotes::CReadNotes notes;
        {
            readnotes::ScopedNotes collecting(notes, f.get());
            ASSERT_EQ(m.ReadAutoMesh(f.get()), 1) << rec.LastText();
        }
        // The empty note marks the case without a surplus: -2 and -1 take 2 + 1 = 3 ratios, so a
        // lone ratio is still read from the file although it doesn't shape the grid.
        EXPECT_EQ(m.m_ratios.size(), c.note.empty() ? 3u : 2u);
        if (c.note.empty())
            EXPECT_TRUE(notes.Empty()) << notes.Message("f");
        else
            EXPECT_NE(notes.Message("f").find(c.note), std::string::npos) << notes.Message("f");
    }
}
