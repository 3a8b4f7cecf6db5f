// Plot points of the time functions against hand-computed values, and the graph drawn through
// points given in any order, with repeated abscissae or values that are not numbers.
#include "analysis/TimeEvolution.h"
#include "analysis/TimeFunctionPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(TimeFunctionPlot, PointsOfEachKind) {
    CTimeEvolution eq;
    eq.m_option = TIME_EVOLUTION_EQUATION;
    eq.m_c = {2, 3, 0, 0, 0, 0, 0}; // TEXP and TCYCLE 0: span 1, only C0 and C1 used
    auto p = TimeEvolutionPoints(eq);
    // The span is cut into 50 equal steps and its end is left out: with span 1 the last point is
    // 49 * 1 / 50 = 0.98.
    ASSERT_EQ(p.size(), 50u);
    EXPECT_DOUBLE_EQ(p[0].m_y, 2);
    EXPECT_DOUBLE_EQ(p[49].m_x, 0.98);
    EXPECT_DOUBLE_EQ(p[49].m_y, 2 + 3 * 0.98);

    eq.m_c = {0, 0, 1, 0, 0, 0, 1};
    eq.m_texp = 0.5;
    eq.m_tcycle = 0.25; // span 4 * 0.5 = 2
    p = TimeEvolutionPoints(eq);
    // Point 10 of 50 on a span of 2 lies at 10 * 2 / 50 = 0.4.
    const double t = 10 * 2.0 / 50;
    EXPECT_DOUBLE_EQ(p[10].m_x, t);
    EXPECT_NEAR(p[10].m_y, std::exp(-t / 0.5) + std::exp(-t / 0.5) * std::cos(2 * kPi * t / 0.25), 1e-12);

    CTimeEvolution harmonic;
    harmonic.m_option = TIME_EVOLUTION_HARMONIC;
    harmonic.m_amplitude = 2;
    harmonic.m_period = 0.02;
    harmonic.m_phase = 90;
    p = TimeEvolutionPoints(harmonic);
    ASSERT_EQ(p.size(), 50u);
    // 49 / 50 of the span is 0.0784, so the span is 0.08, four periods of 0.02.
    EXPECT_NEAR(p[49].m_x, 0.0784, 1e-15);
    // Point 5 lies at 5 * 0.08 / 50 = 0.008. The phase is given in degrees, so 90 enters the
    // cosine as pi / 2.
    EXPECT_NEAR(p[5].m_y, 2 * std::cos(2 * kPi * 0.008 / 0.02 + kPi / 2), 1e-12);

    CTimeEvolution table;
    table.m_option = TIME_EVOLUTION_TABLE;
    p = TimeEvolutionPoints(table); // no table: the single point (0, 0)
    ASSERT_EQ(p.size(), 1u);
    table.SetPoint(0, 0.1, 5);
    table.SetPoint(1, 0.2, 7);
    p = TimeEvolutionPoints(table);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].m_y, 7);

    CTimeEvolution hand;
    hand.m_option = TIME_EVOLUTION_HANDWRITTEN;
    p = TimeEvolutionPoints(hand);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].m_x, 0.5);
}

TEST(TimeFunctionPlot, ZeroTimeConstantGivesNoNumberThatIsDrawn) {
    CTimeEvolution eq;
    eq.m_option = TIME_EVOLUTION_EQUATION;
    eq.m_c = {0, 0, 1, 0, 0, 0, 0}; // C2 with TEXP 0: exp(-0/0) at t = 0
    const PlotPoints clean = CleanPlotPoints(TimeEvolutionPoints(eq));
    // Only t = 0 gives 0/0. Each later point has exp(-t/0) = exp(-infinity) = 0, which is finite
    // and stays, so 49 of 50 remain.
    EXPECT_EQ(clean.skipped, 1);
    EXPECT_EQ(clean.points.size(), 49u);
    const GraphData g = PlotGraph(clean.points, "t [s]", "F [ ]");
    for (const auto& row : g.rows)
        EXPECT_TRUE(std::isfinite(row[1]));
}

TEST(TimeFunctionPlot, UnsortedAndRepeatedAbscissae) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sorted, the points are (0, 0), (1, 10), (1, 30), (2, 20). The two at x = 1 keep the order
    // they were given in; the NaN abscissa and the infinite value are dropped.
    const PlotPoints clean = CleanPlotPoints({{2, 20}, {0, 0}, {1, 10}, {1, 30}, {nan, 1}, {3, INFINITY}});
    ASSERT_EQ(clean.points.size(), 4u);
    EXPECT_EQ(clean.skipped, 2);
    EXPECT_EQ(clean.points[0].m_x, 0);
    EXPECT_EQ(clean.points[3].m_x, 2);
    const auto& s = clean.points;
    EXPECT_DOUBLE_EQ(InterpolateValue(s, 0.5), 5);
    EXPECT_DOUBLE_EQ(InterpolateValue(s, 1), 10); // the first interval reaching x decides
    // Just right of the jump the line runs from 30 at x = 1 down to 20 at x = 2, a slope of -10.
    EXPECT_NEAR(InterpolateValue(s, 1.0000001), 30 - 10 * 0.0000001, 1e-12);
    EXPECT_DOUBLE_EQ(InterpolateValue(s, 1.5), 25);
    // Outside the points the nearest end value holds: 20 to the right, 0 to the left.
    EXPECT_DOUBLE_EQ(InterpolateValue(s, 9), 20);
    EXPECT_DOUBLE_EQ(InterpolateValue(s, -1), 0);
    const GraphData g = PlotGraph(s, "x", "y");
    // 101 rows make 100 intervals from the first abscissa to the last; the four markers are the
    // points themselves.
    ASSERT_EQ(g.RowCount(), 101);
    EXPECT_EQ(g.rows[0][0], 0);
    EXPECT_EQ(g.rows[100][0], 2);
    EXPECT_EQ(g.MarkerCount(), 4);
}

} // namespace
