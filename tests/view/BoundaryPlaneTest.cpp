/*
 * Checks the square that BoundaryPlaneQuad lays on the plane ax + by + cz = d to show it beside a
 * model's box. The square is rebuilt from its centre, two directions and half size, and its
 * corners are put back into the plane equation.
 */
#include "view/BoundaryPlane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double PlaneValue(const std::array<double, 3>& p, double a, double b, double c) {
    return a * p[0] + b * p[1] + c * p[2];
}

TEST(BoundaryPlane, CornersLieOnThePlane) {
    struct Case {
        double a, b, c, d;
    };
    const Case cases[] = {{1, 0, 0, 0}, {0, 1, 0, 2}, {0, 0, 3, 6}, {1, 1, 0, 1}, {1, 2, 3, 4}, {0, 1, 1, -2}, {-2, 0, 1, 5}};
    const ViewBox box{0, 0, 0, 2, 4, 1};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << "x + " << k.b << "y + " << k.c << "z = " << k.d);
        const CPlaneQuad q = BoundaryPlaneQuad(k.a, k.b, k.c, k.d, box);
        ASSERT_TRUE(q.valid);
        // The box reaches 4 at most, and 1.25 * 4 = 5.
        EXPECT_DOUBLE_EQ(q.halfSize, 5.0);
        for (int su : {-1, 1})
            for (int sv : {-1, 1}) {
                std::array<double, 3> p;
                // The signs su and sv pick one of the four corners.
                for (int i = 0; i < 3; ++i) p[i] = q.centre[i] + q.halfSize * (su * q.u[i] + sv * q.v[i]);
                EXPECT_NEAR(PlaneValue(p, k.a, k.b, k.c), k.d, 1e-9);
            }
        EXPECT_NEAR(q.u[0] * q.v[0] + q.u[1] * q.v[1] + q.u[2] * q.v[2], 0.0, 1e-12);
    }
}

TEST(BoundaryPlane, AxisPlanesKeepTheirSquareAndNegativeModelsShowIt) {
    // x = 0: a square in the Y-Z plane through the origin.
    CPlaneQuad q = BoundaryPlaneQuad(1, 0, 0, 0, {0, 0, 0, 1, 2, 3});
    ASSERT_TRUE(q.valid);
    EXPECT_NEAR(q.u[0], 0.0, 1e-12);
    EXPECT_NEAR(q.v[0], 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(q.halfSize, 1.25 * 3);
    EXPECT_EQ(q.centre, (std::array<double, 3>{0, 0, 0}));
    // A model in the negative octant.
    q = BoundaryPlaneQuad(0, 0, 1, -1, {-4, -3, -2, -1, -1, -1});
    // The sides are at most 3 long, yet 5 is 1.25 * 4: the size follows the coordinate furthest
    // from zero, here -4.
    EXPECT_DOUBLE_EQ(q.halfSize, 5.0);
    EXPECT_DOUBLE_EQ(q.centre[2], -1.0);
    // With a, b and c all zero there is no normal, hence no plane.
    EXPECT_FALSE(BoundaryPlaneQuad(0, 0, 0, 1, {}).valid);
}

} // namespace
