#include "view/BoundaryPlane.h"

#include <algorithm>
#include <cmath>

CPlaneQuad BoundaryPlaneQuad(double a, double b, double c, double d, const ViewBox& box) {
    CPlaneQuad q;
    const double n2 = a * a + b * b + c * c;
    if (!(n2 > 0.0) || !std::isfinite(n2) || !std::isfinite(d))
        return q;
    const double n = std::sqrt(n2);
    const std::array<double, 3> normal{a / n, b / n, c / n};
    q.centre = {d * a / n2, d * b / n2, d * c / n2};

    // The turn of 90 degrees about (b, -a, c) / n that earlier drawings used; it brings the
    // square's normal onto the plane's normal only for some planes, and is kept where it does.
    const viewMath::Matrix4 turn = viewMath::Matrix4::Rotation(90.0, b / n, -a / n, c / n);
    const viewMath::Vec4 z = turn * viewMath::Vec4{0, 0, 1, 0};
    const double alignment = z.x * normal[0] + z.y * normal[1] + z.z * normal[2];
    if (std::fabs(std::fabs(alignment) - 1.0) < 1e-9) {
        const viewMath::Vec4 x = turn * viewMath::Vec4{1, 0, 0, 0};
        const viewMath::Vec4 y = turn * viewMath::Vec4{0, 1, 0, 0};
        q.u = {x.x, x.y, x.z};
        q.v = {y.x, y.y, y.z};
    } else {
        // Any other plane: an orthonormal basis built from the normal.
        std::array<double, 3> e{0, 0, 0};
        const double ax = std::fabs(normal[0]), ay = std::fabs(normal[1]), az = std::fabs(normal[2]);
        e[ax <= ay && ax <= az ? 0 : (ay <= az ? 1 : 2)] = 1.0;
        std::array<double, 3> u{normal[1] * e[2] - normal[2] * e[1], normal[2] * e[0] - normal[0] * e[2],
                                normal[0] * e[1] - normal[1] * e[0]};
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& x : u) x /= lu;
        q.u = u;
        q.v = {normal[1] * u[2] - normal[2] * u[1], normal[2] * u[0] - normal[0] * u[2],
               normal[0] * u[1] - normal[1] * u[0]};
    }
    // 1.25 x the largest coordinate of the box, in size: a model in the negative octant
    // gets a visible square too.
    const double largest = std::max({std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.minZ),
                                     std::fabs(box.maxX), std::fabs(box.maxY), std::fabs(box.maxZ)});
    q.halfSize = largest > 0.0 ? 1.25 * largest : 1.0;
    q.valid = true;
    return q;
}
