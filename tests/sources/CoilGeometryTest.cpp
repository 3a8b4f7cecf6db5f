/*
 * Checks the coil geometry helpers against numbers worked out by hand: the division of arcs,
 * bricks along a straight conductor, the sides and arcs of rectangles and racetracks, and local
 * frames. Degenerate input belongs to the contract and must still give usable axes or an empty
 * result. The last test instead sends values through an element's fields for each kind. The tests
 * share no state, just the point comparison.
 */
#include <gtest/gtest.h>

#include "sources/CoilElementFields.h"
#include "sources/CoilFieldSource.h"
#include "sources/CoilGeometry.h"

using namespace fieldSource;

namespace {
void ExpectPoint(const CPoints& p, double x, double y, double z) {
    EXPECT_NEAR(p.m_x, x, 1e-12);
    EXPECT_NEAR(p.m_y, y, 1e-12);
    EXPECT_NEAR(p.m_z, z, 1e-12);
}
} // namespace

// The step keeps the sign of the sweep: 90 to 0 gives four steps of -22.5. A full turn gives 360 /
// 32 = 11.25, and a sweep of 20 degrees still gets four steps.
TEST(CoilGeometry, ArcDivision) {
    struct Case {
        double phi1, phi2;
        int count;
        double step;
    } cases[] = {{0, 360, 32, 11.25}, {0, 20, 4, 5}, {90, 0, 4, -22.5}, {0, 180, 16, 11.25}, {-90, 90, 16, 11.25}};
    for (const Case& c : cases) {
        const ArcDivision d = DivideArc(c.phi1, c.phi2);
        EXPECT_EQ(d.count, c.count) << c.phi1 << " " << c.phi2;
        EXPECT_DOUBLE_EQ(d.step, c.step) << c.phi1 << " " << c.phi2;
    }
}

TEST(CoilGeometry, BrickFollowsTheCurrent) {
    const CPoints start = Pt(0, 0, 0), end = Pt(0, 0, 2), a = Pt(0.5, 0, 0), b = Pt(0, 0.25, 0);
    const Brick forward = MakeBrick(start, end, a, b, 10);
    ExpectPoint(forward.tail, 0, 0, 0);
    ExpectPoint(forward.axis, 0, 0, 1);
    ExpectPoint(forward.tailCorners[0], 0.5, 0.25, 0);
    ExpectPoint(forward.headCorners[2], -0.5, -0.25, 2);
    // A negative current swaps the ends: the tail moves to z = 2 and the axis points down, so a
    // brick's axis is the direction of flow.
    const Brick back = MakeBrick(start, end, a, b, -10);
    ExpectPoint(back.tail, 0, 0, 2);
    ExpectPoint(back.axis, 0, 0, -1);
    // Degenerate bricks still have face directions.
    const Brick flat = MakeBrick(start, start, Pt(0, 0, 0), Pt(0, 0, 0), 1);
    ExpectPoint(flat.axis, 1, 0, 0);
    ExpectPoint(flat.aDir, 0, 1, 0);
    ExpectPoint(flat.bDir, 0, 0, 1);
}

TEST(CoilGeometry, RectangleAndRacetrackPieces) {
    CCoilElem rect(COIL_RECT);
    rect.m_rectCentre = {1, 2, 3};
    rect.m_rectA = 0.5;
    rect.m_rectB = 0.25;
    rect.m_rectR = 0.1;
    rect.m_rectW = 0.02;
    rect.m_rectH = 0.04;
    std::vector<StraightSide> sides;
    std::vector<ArcPiece> arcs;
    RectPieces(rect, sides, arcs);
    ASSERT_EQ(sides.size(), 4u);
    ASSERT_EQ(arcs.size(), 4u);
    // Half-width plus corner radius places the side: y = 2 + 0.25 + 0.1 = 2.35, with x from 1 +
    // 0.5 to 1 - 0.5. The section vectors below are half-sizes, 0.04 / 2 and 0.02 / 2.
    ExpectPoint(sides[0].start, 1.5, 2.35, 3);   // top side runs towards -x
    ExpectPoint(sides[0].end, 0.5, 2.35, 3);
    ExpectPoint(sides[0].a, 0, 0, 0.02);
    ExpectPoint(sides[1].b, 0.01, 0, 0);
    ExpectPoint(arcs[2].centre, 0.5, 1.75, 3);
    EXPECT_EQ(arcs[3].phi1, 270);

    CCoilElem race(COIL_RACE);
    race.m_rectA = 1;
    race.m_rectR = 0.5;
    // The vectors still hold the four rectangle pieces here, so a count of 2 also shows that
    // earlier contents are dropped.
    RectPieces(race, sides, arcs);
    ASSERT_EQ(sides.size(), 2u);
    ExpectPoint(sides[1].start, -1, -0.5, 0);
    EXPECT_EQ(arcs[0].phi1, -90);
    EXPECT_EQ(arcs[1].phi2, 270);
}

TEST(CoilGeometry, FramesFallBackToTheGlobalSystem) {
    std::vector<CCoord> coords(2);
    coords[1].m_origin = Pt(1, 2, 3);
    coords[1].m_ex = Pt(0, 1, 0);
    coords[1].m_ez = Pt(0, 0, 2);
    const CCoord local = ElementFrame(&coords, 1);
    ExpectPoint(local.m_origin, 1, 2, 3);
    ExpectPoint(local.m_ez, 0, 0, 1);
    // The y axis is ez x ex, (0,0,1) x (0,1,0) = (-1,0,0), after ez has been scaled to length 1.
    ExpectPoint(local.m_ey, -1, 0, 0);
    // Both indexes lie just outside the two entries.
    for (int index : {-1, 2}) {
        const CCoord global = ElementFrame(&coords, index);
        ExpectPoint(global.m_ex, 1, 0, 0);
    }
    coords[1].m_ez = Pt(0, 0, 0); // degenerate: no NaN axes
    ExpectPoint(ElementFrame(&coords, 1).m_ez, 0, 0, 1);
    EXPECT_FALSE(LineDirection(Pt(1, 1, 1), Pt(1, 1, 1)).has_value());
    ExpectPoint(*LineDirection(Pt(0, 0, 0), Pt(0, 3, 4)), 0, 0.6, 0.8);
}

// Every field a kind shows keeps its own value when stored into an element and shown again:
// distinct values in all seventeen, so a field stored from its neighbour shows. Whole-number
// fields (integration points, symmetries, divisions) keep the whole part.
TEST(CoilElementFields, EveryShownFieldOfEveryKindReadsBackAsStored) {
    for (int kind = 0; kind < kCoilElementKindCount; ++kind) {
        const bool rect = kind == COIL_RECT || kind == COIL_RACE;
        CoilFields in{};
        for (int i = 0; i < kCoilFieldCount; ++i)
            in[static_cast<std::size_t>(i)] = i + 1.5;
        CCoilElem e(kind);
        SetCoilFields(e, kind, in);
        const CoilFields out = GetCoilFields(e);
        int shown = 0;
        for (int i = 0; i < kCoilFieldCount; ++i) {
            if (!CoilFieldShown(kind, i))
                continue;
            ++shown;
            // The whole-number indexes depend on the kind; index 1 of a rectangle stores 2.5 and
            // shows 2.
            const bool whole = rect ? (i >= 1 && i <= 6) || i == 15 : i >= 13;
            EXPECT_EQ(out[static_cast<std::size_t>(i)], whole ? i + 1.0 : i + 1.5)
                << "kind " << kind << ", field " << i << " " << CoilFieldLabel(kind, i);
        }
        // Without this, a kind that shows no field would pass with nothing compared.
        EXPECT_GT(shown, 0) << "kind " << kind;
    }
}
