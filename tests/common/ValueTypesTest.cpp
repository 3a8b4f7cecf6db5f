/*
 * Checks the small value types for their start values and display texts, and DivideSegment for the
 * points it spreads over an interval. FormatText builds m_text from the members, so these must be
 * set before it is called.
 */
#include <gtest/gtest.h>

#include "common/ValueTypes.h"

#include <cmath>

TEST(ValueTypes, StartValues)
{
    CPoints p;
    EXPECT_EQ(p.m_x, 0.0);
    EXPECT_EQ(p.m_z, 0.0);
    CThreeInt t;
    // Here -1 is the start value, unlike the 0 of CPairInt.
    EXPECT_EQ(t.m_first, -1);
    EXPECT_EQ(t.m_third, -1);
    CPairInt pair;
    EXPECT_EQ(pair.m_first, 0);
    CPlane plane;
    EXPECT_EQ(plane.m_cx, 0.0);
    EXPECT_EQ(plane.m_c, 0.0);
}

TEST(ValueTypes, LineAndPlaneTexts)
{
    CLine line;
    line.m_start = {};
    line.m_start.m_x = 1, line.m_start.m_y = 2, line.m_start.m_z = 3;
    line.m_end.m_x = 4.5, line.m_end.m_y = 5, line.m_end.m_z = 6;
    line.FormatText();
    EXPECT_EQ(line.m_text, "(1.00, 2.00, 3.00)-(4.50, 5.00, 6.00)");

    // A zero coefficient leaves its term out but keeps a blank, and a leading X term carries no
    // plus sign.
    struct Case {
        double cx, cy, cz, c;
        const char* text;
    } cases[] = {
        {1, 0, -2, 3, "1.00 X -2.00 Z= 3.00"},
        {0, 1, 0, 0, " +1.00 Y = 0.00"},
        {0, 0, 1, 0, "  +1.00 Z= 0.00"},
        {-1.5, -2, 0.25, -4, "-1.50 X-2.00 Y+0.25 Z= -4.00"},
    };
    for (const auto& c : cases) {
        CPlane plane;
        plane.m_cx = c.cx, plane.m_cy = c.cy, plane.m_cz = c.cz, plane.m_c = c.c;
        plane.FormatText();
        EXPECT_EQ(plane.m_text, c.text);
    }
}

TEST(DivideSegment, GradedDivisions)
{
    // Each part is ratio times the one before: for 2 the parts are 1, 2, 4 and 8 fifteenths,
    // giving points at 1, 3 and 7 fifteenths. A negative ratio runs the same parts backwards, and
    // 0 divides evenly like 1.
    struct Case {
        double ratio;
        std::vector<double> expected;
    } cases[] = {
        {0, {0, 0.25, 0.5, 0.75, 1}},
        {1, {0, 0.25, 0.5, 0.75, 1}},
        {2, {0, 1.0 / 15, 3.0 / 15, 7.0 / 15, 1}},
        {-2, {0, 8.0 / 15, 12.0 / 15, 14.0 / 15, 1}},
    };
    for (const auto& c : cases) {
        auto out = DivideSegment(0, 1, 4, c.ratio);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-12) << "ratio " << c.ratio << " at " << i;
    }
    // No divisions leave just the start point; a negative count gives no points.
    EXPECT_EQ(DivideSegment(2, 5, 0, 1), std::vector<double>{2});
    EXPECT_TRUE(DivideSegment(2, 5, -1, 1).empty());
}

TEST(DivideSegment, LargeRatiosAndCountsStayFinite)
{
    // Even 50 to the power 2000 overflows a double, so summing plain powers would give infinities
    // or NaN.
    for (double ratio : {1e300, -1e300, 1e-300, 50.0}) {
        auto out = DivideSegment(-1, 3, 2000, ratio);
        ASSERT_EQ(out.size(), 2001u);
        for (double v : out)
            ASSERT_TRUE(std::isfinite(v)) << ratio;
        EXPECT_NEAR(out.back(), 3.0, 1e-9) << ratio;
        EXPECT_EQ(out.front(), -1.0);
    }
}
