/*
 * Checks the arithmetic behind the view with no window: colours of result values, option resets,
 * and the view transform. On the colour side, a range turns a value into a fraction of its width,
 * banding steps such a fraction, and a map number and fraction give the colour. On the transform
 * side, FitBox sets the start angles, pan and scale, commands and drags change that state, Project
 * takes a model point to window pixels, and ScreenToModel takes a pixel back. Table rows hold
 * hand-worked results, while the projection tests derive theirs from the scale.
 */
#include "view/ColourRamp.h"
#include "view/ViewOptions.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

// A negative map asks for the same map in 20 discrete levels. For example, map -1 at 0.0 is
// coloured as 0.05, a quarter of the way from blue 0.25 to 1, which gives 0.4375.
struct RampCase {
    int map;
    float v;
    float r, g, b;
};

TEST(ColourRamp, MapsGiveTheirColoursAcrossTheRange) {
    const RampCase cases[] = {
        {1, 0.0f, 0, 0, 0.25f},  {1, 0.2f, 0, 0, 1},   {1, 0.4f, 0, 1, 1},     {1, 0.6f, 0, 1, 0},
        {1, 0.8f, 1, 1, 0},      {1, 1.0f, 1, 0, 0},   {1, 1.5f, 1, 0, 0},     {1, -0.1f, 1, 0, 1},
        {1, 0.1f, 0, 0, 0.625f}, {1, 0.9f, 1, 0.5f, 0},
        {2, 0.0f, 1, 0, 1},      {2, 0.1f, 0.5f, 0, 1}, {2, 0.5f, 0, 1, 0.5f}, {2, 2.0f, 1, 0, 0},
        {3, 0.19f, 0.114f, 0.114f, 0.114f}, {3, 0.2f, 0.14f, 0.14f, 0.14f},     {3, 1.0f, 1, 1, 1},
        {3, 1.5f, 1, 1, 1},      {3, -1.0f, 0, 0, 0},
        // 20 levels: the next multiple of 0.05 above v, 1 at v = 1.
        {-1, 0.05f, 0, 0, 0.625f}, {-1, 0.0f, 0, 0, 0.4375f}, {-1, 1.0f, 1, 0, 0}, {-3, 0.19f, 0.14f, 0.14f, 0.14f},
        {-1, 1.2f, 1, 0, 0},
        // An unknown map shows map 1; NaN shows the underflow colour.
        {7, 0.0f, 0, 0, 0.25f},  {1, NAN, 1, 0, 1},
    };
    for (const RampCase& c : cases) {
        const colourRamp::Rgb rgb = colourRamp::Colour(c.map, c.v);
        // The checks in this loop share their source lines, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(testing::Message() << "map " << c.map << " v " << c.v);
        EXPECT_NEAR(rgb.r, c.r, 1e-5);
        EXPECT_NEAR(rgb.g, c.g, 1e-5);
        EXPECT_NEAR(rgb.b, c.b, 1e-5);
    }
}

// Banded gives floor(v * levels) / (levels - 1): 0.99 with 20 levels is 19 / 19. Negative
// fractions and a negative level count come back unchanged, so the underflow colour can still be
// reached.
TEST(ColourRamp, BandingAndEmptyRange) {
    EXPECT_FLOAT_EQ(colourRamp::Banded(0.0f, 20), 0.0f);
    EXPECT_FLOAT_EQ(colourRamp::Banded(0.99f, 20), 19.0f / 19.0f);
    EXPECT_FLOAT_EQ(colourRamp::Banded(1.0f, 20), 20.0f / 19.0f); // the top band overshoots the range
    EXPECT_FLOAT_EQ(colourRamp::Banded(0.5f, -1), 0.5f);
    EXPECT_FLOAT_EQ(colourRamp::Banded(-0.5f, 20), -0.5f);
    // With one level the divisor levels - 1 would be zero, yet the result has to stay finite.
    EXPECT_TRUE(std::isfinite(colourRamp::Banded(0.5f, 1)));
    // Discrete colours at the range maximum show red for map 1 and white for map 3.
    const colourRamp::Rgb top = colourRamp::Colour(1, colourRamp::Banded(1.0f, 20));
    // The banded maximum is 20 / 19, about 1.053, so exact red depends on Colour holding its end
    // colour above 1.
    EXPECT_EQ(top.r, 1.0f);
    EXPECT_EQ(top.g, 0.0f);
    EXPECT_EQ(colourRamp::Colour(3, colourRamp::Banded(1.0f, 20)).g, 1.0f);

    // The second member is the width of the range, not its maximum: (4 - 2) / 4 = 0.5. A width of
    // zero maps to 0 instead of dividing.
    colourRamp::Range range{2.0f, 4.0f};
    EXPECT_FLOAT_EQ(range.Map(4.0f), 0.5f);
    const colourRamp::Range empty{3.0f, 0.0f};
    EXPECT_EQ(empty.Map(3.0f), 0.0f);
    EXPECT_EQ(empty.Map(7.0f), 0.0f);
}

// Fields start away from the values expected later, so a reset that skips one shows up. The two
// resets are not interchangeable: ResetForNewMesh turns the expansion on, Reset turns it off.
TEST(ViewOptions, ResetAndResetForNewMesh) {
    CViewOptions o;
    o.m_showEdges = 0;
    o.m_showExpansion = 0;
    o.m_transparency = 0.2f;
    o.m_perspective = 1;
    o.m_shading = 1;
    o.m_showBoundary = 1;
    o.m_whiteBackground = 0;
    o.m_showAxes = 0;
    o.ResetForNewMesh();
    EXPECT_EQ(o.m_showEdges, 1);
    EXPECT_EQ(o.m_showExpansion, 1);
    EXPECT_EQ(o.m_whiteBackground, 1);
    EXPECT_EQ(o.m_perspective, 0);
    EXPECT_EQ(o.m_shading, 0);
    EXPECT_EQ(o.m_showBoundary, 0);
    EXPECT_FLOAT_EQ(o.m_transparency, 0.2f); // not listed: kept
    EXPECT_EQ(o.m_showAxes, 0);
    o.m_resultStyle = ResultStyleVectors;
    o.m_animationStopped = 0;
    o.Reset();
    EXPECT_FLOAT_EQ(o.m_transparency, 0.5f);
    EXPECT_EQ(o.m_showExpansion, 0);
    EXPECT_EQ(o.m_showAxes, 1);
    EXPECT_EQ(o.m_resultStyle, ResultStyleNone);
    EXPECT_EQ(o.m_animationStopped, 1);
    EXPECT_FLOAT_EQ(o.m_frameDelay, 0.1f);
}

// The box lists its three minima, then its three maxima. The angles are in degrees about X and Y,
// and the scale is in model units.
struct FitCase {
    ViewBox box;
    int plane;
    double ax, ay, panX, panY, scale;
};

// The view looks along the smallest extent: plane 0 along Z, 1 along X, 2 along Y. The pan is
// minus the box centre in screen axes, and the scale is half the largest extent times 1.21550625,
// even when that extent is the depth, as in the last row. In the first row the extents are 0, 2
// and 4, so plane 1 is chosen and the centre's Z = 4 and Y = 2 give the pan (-4, -2).
TEST(ViewTransform, FitChoosesStartPlaneAngleAndScale) {
    const FitCase cases[] = {
        // Flat in X: seen along X, Z to the right and Y up, centred.
        {{5, 1, 2, 5, 3, 6}, 1, 0, 90, -4, -2, 0.5 * 1.21550625 * 4},
        {{0, 0, 0, 10, 1, 2}, 2, -90, 0, -5, -1, 0.5 * 1.21550625 * 10},
        {{-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0, 0, 1.21550625},
        // dx = dy < dz: equal extents are not smaller, so plane 0.
        {{0, 0, 0, 2, 2, 4}, 0, 0, 0, -1, -1, 0.5 * 1.21550625 * 4},
    };
    for (const FitCase& c : cases) {
        CViewTransform t;
        // Leftover drag amounts must be cleared by the fit, or they would add to the new start
        // view.
        t.m_dragAngleX = 30;
        t.m_dragPanY = 3;
        t.FitBox(c.box);
        EXPECT_EQ(t.m_startPlane, c.plane);
        EXPECT_DOUBLE_EQ(t.m_angles[0], c.ax);
        EXPECT_DOUBLE_EQ(t.m_angles[1], c.ay);
        EXPECT_DOUBLE_EQ(t.m_panX, c.panX);
        EXPECT_DOUBLE_EQ(t.m_panY, c.panY);
        EXPECT_DOUBLE_EQ(t.m_scale, c.scale);
        EXPECT_DOUBLE_EQ(t.m_initialScale, c.scale);
        EXPECT_EQ(t.m_dragAngleX, 0);
        EXPECT_EQ(t.m_dragPanY, 0);
    }
    // A single point has no extent, but pixels per unit divide by the scale, so it must stay above
    // zero.
    CViewTransform point;
    point.FitBox({1, 1, 1, 1, 1, 1});
    EXPECT_GT(point.m_scale, 0.0);
}

TEST(ViewTransform, FittedBoxLiesInsideTheFrame) {
    const ViewBox boxes[] = {{0, 0, 0, 10, 1, 2}, {-3, -1, 5, 4, 8, 6}, {0, 0, 0, 0, 2, 7}, {1, 1, 1, 2, 2, 2}};
    // Width 300 is narrower than the height and 800 is twice it, so the fit has to respect the
    // aspect ratio as well as the height.
    for (const ViewBox& b : boxes)
        for (bool perspective : {false, true})
            for (int w : {300, 800}) {
                CViewTransform t;
                const int h = 400;
                t.FitBox(b, static_cast<double>(w) / h);
                // The bits of the corner number choose the maxima: corner 5 is maximum X, minimum
                // Y, maximum Z.
                for (int corner = 0; corner < 8; ++corner) {
                    const std::array<double, 3> p{corner & 1 ? b.maxX : b.minX, corner & 2 ? b.maxY : b.minY,
                                                  corner & 4 ? b.maxZ : b.minZ};
                    const auto win = t.Project(p, w, h, perspective);
                    EXPECT_GE(win[0], 0.0);
                    EXPECT_LE(win[0], w);
                    EXPECT_GE(win[1], 0.0);
                    EXPECT_LE(win[1], h);
                }
                const auto c = t.Project({t.m_centre[0], t.m_centre[1], t.m_centre[2]}, w, h, perspective);
                EXPECT_NEAR(c[0], w / 2.0, 1e-3);
                EXPECT_NEAR(c[1], h / 2.0, 1e-3);
            }
}

TEST(ViewTransform, CommandsMoveAProjectedNodeAsTheFormulasSay) {
    const int w = 600, h = 400;
    CViewTransform t;
    t.FitBox({0, 0, 0, 4, 2, 2}); // plane 0, centre (2, 1, 1)
    const double s = t.m_scale;
    const std::array<double, 3> node{3, 1, 1}; // one unit right of the centre
    // Half the window height spans one scale, here 0.5 * 1.21550625 * 4 = 2.431 units, so a unit
    // is about 82.3 pixels. A pan of scale / 4 is therefore h / 8 = 50 pixels at any zoom.
    const double pxPerUnit = h / 2.0 / s;
    auto at = [&] { return t.Project(node, w, h, false); };
    EXPECT_NEAR(at()[0], w / 2.0 + pxPerUnit, 1e-3);

    t.PanRight(); // the model moves right by scale / 4
    EXPECT_NEAR(at()[0], w / 2.0 + pxPerUnit + h / 8.0, 1e-3);
    t.PanLeft();
    t.PanUp();
    // Window y grows downwards, so moving the model up lowers its y.
    EXPECT_NEAR(at()[1], h / 2.0 - h / 8.0, 1e-3);
    t.PanDown();

    t.ZoomIn();
    EXPECT_NEAR(at()[0] - w / 2.0, pxPerUnit * 1.25, 1e-3);
    t.ZoomOut();
    t.Wheel(-120);
    EXPECT_NEAR(at()[0] - w / 2.0, pxPerUnit * 1.05, 1e-3);
    t.Wheel(120);
    t.Wheel(0);
    EXPECT_NEAR(t.m_scale, s, 1e-12);

    // Rotation about Z by the step turns the node about the model origin.
    t.m_panX = t.m_panY = 0;
    // With the pan at zero the model origin lies at the window centre, so offsets from there are
    // the rotated coordinates alone.
    const std::array<double, 3> onX{1, 0, 0};
    t.Rotate(2);
    auto p = t.Project(onX, w, h, false);
    const double a = 5.0 * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(p[0], w / 2.0 + std::cos(a) * pxPerUnit, 1e-3);
    EXPECT_NEAR(p[1], h / 2.0 - std::sin(a) * pxPerUnit, 1e-3);
    // Switching reverses the sign of later steps, so the same command undoes the 5 degree turn.
    t.SwitchRotation();
    t.Rotate(2);
    EXPECT_NEAR(t.m_angles[2], 0.0, 1e-12);
    // Rotation about Y by 90 degrees takes +X to -Z: the node projects onto the centre.
    t.m_rotationStep = 90;
    t.SwitchRotation();
    t.Rotate(1);
    p = t.Project(onX, w, h, false);
    EXPECT_NEAR(p[0], w / 2.0, 1e-3);

    // Projection commands keep the pan, reset the scale; Reset restores the start.
    t.m_panX = 7;
    // Zooming first makes the scale differ from the initial one, so the projection command's reset
    // can be seen.
    t.ZoomIn();
    t.SetProjectionPlane(2);
    EXPECT_DOUBLE_EQ(t.m_angles[0], -90);
    EXPECT_DOUBLE_EQ(t.m_panX, 7);
    EXPECT_DOUBLE_EQ(t.m_scale, t.m_initialScale);
    t.ResetToStart();
    EXPECT_DOUBLE_EQ(t.m_panX, -2);
    EXPECT_DOUBLE_EQ(t.m_angles[0], 0);
}

TEST(ViewTransform, MouseDragsRotatePanAndZoom) {
    const int w = 400, h = 400;
    CViewTransform t;
    t.m_scale = 2.0;
    t.LeftPress({200, 300}, w, h); // 100 px from the centre
    // 36 pixels of travel make 10 degrees: horizontal travel turns about Y, vertical about X.
    EXPECT_TRUE(t.Move({236, 318}, w, h));
    EXPECT_DOUBLE_EQ(t.m_dragAngleY, 10.0);
    EXPECT_DOUBLE_EQ(t.m_dragAngleX, 5.0);
    // With both buttons down, moves zoom. The scale is the one at the press times the left press's
    // distance from the centre over the current distance: 2 * 100 / 50 = 4.
    t.RightPress({236, 318});
    t.Move({200, 250}, w, h); // 50 px from the centre: twice the scale of the press... halved
    EXPECT_DOUBLE_EQ(t.m_scale, 4.0);
    // Only the right button is left, so the next move pans, measured from the last position (200,
    // 250). It goes 10 pixels right and 10 up, and upward travel counts as positive.
    t.LeftRelease();
    t.Move({210, 240}, w, h);
    EXPECT_DOUBLE_EQ(t.m_dragPanX, 0.005 * 10 * 4.0);
    EXPECT_DOUBLE_EQ(t.m_dragPanY, 0.005 * 10 * 4.0);
    t.RightRelease();
    EXPECT_FALSE(t.Move({0, 0}, w, h));
    EXPECT_DOUBLE_EQ(t.m_dragAngleX, 5.0); // drags stay after the release

    // Zoom with a press and moves at the exact centre keeps a finite, positive scale.
    CViewTransform z;
    z.m_scale = 3.0;
    z.LeftPress({200, 200}, w, h);
    z.RightPress({200, 200});
    z.Move({200, 200}, w, h);
    EXPECT_TRUE(std::isfinite(z.m_scale));
    EXPECT_GT(z.m_scale, 0.0);
    z.Move({210, 200}, w, h);
    // A press distance of zero counts as one pixel, so 10 pixels out gives 3 * 1 / 10.
    EXPECT_DOUBLE_EQ(z.m_scale, 0.3);
}

// Picking finds the model point drawn under the mouse after every way of moving the view:
// the commands, a rotation about the view axis, the wheel and both drags' pans.
TEST(ViewTransform, ScreenToModelInvertsTheXYProjection) {
    {
        CViewTransform t;
        EXPECT_EQ(t.ScreenToModel({10, 10}, 0, 0)[0], 0.0); // no viewport yet: no division by zero
    }
    const int w = 600, h = 400;
    struct Case {
        const char* name;
        std::function<void(CViewTransform&)> move;
    };
    const Case cases[] = {
        {"fitted", [](CViewTransform&) {}},
        {"pan right", [](CViewTransform& t) { t.PanRight(); }},
        {"pan left and up", [](CViewTransform& t) { t.PanLeft(); t.PanUp(); }},
        {"pan down", [](CViewTransform& t) { t.PanDown(); }},
        {"zoom in", [](CViewTransform& t) { t.ZoomIn(); }},
        {"wheel out", [](CViewTransform& t) { t.Wheel(1); }},
        {"turned about Z", [](CViewTransform& t) { t.Rotate(2); t.Rotate(2); }},
        {"right drag across", [&](CViewTransform& t) { t.RightPress({300, 200}); t.Move({380, 200}, w, h); t.RightRelease(); }},
        {"right drag down", [&](CViewTransform& t) { t.RightPress({300, 200}); t.Move({300, 260}, w, h); t.RightRelease(); }},
        {"right drag aslant, then a command", [&](CViewTransform& t) {
             // Two moves in one drag must add up, and the drag's pan must still count once a
             // command changes the pan too.
             t.RightPress({300, 200});
             t.Move({250, 150}, w, h);
             t.Move({240, 120}, w, h);
             t.RightRelease();
             t.PanRight();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewTransform t;
        t.FitBox({0, 0, 0, 4, 2, 2});
        t.m_viewportWidth = w;
        t.m_viewportHeight = h;
        c.move(t);
        // Model units per pixel, taken after the move because zooming changes the scale. Rounding
        // to whole pixels costs up to half a pixel, so one pixel of tolerance is enough.
        const double pixel = 2.0 * t.m_scale / h;
        // The points lie at z = 0 and only X and Y are compared, since a pixel carries no depth.
        for (const std::array<double, 3>& p : {std::array<double, 3>{3.5, 0.25, 0}, {0.5, 1.75, 0}, {2, 1, 0}}) {
            const auto win = t.Project(p, w, h, false);
            const auto m = t.ScreenToModel({static_cast<int>(std::lround(win[0])), static_cast<int>(std::lround(win[1]))}, w, h);
            EXPECT_NEAR(m[0], p[0], pixel) << p[0] << ", " << p[1];
            EXPECT_NEAR(m[1], p[1], pixel) << p[0] << ", " << p[1];
        }
    }
}

} // namespace
