#pragma once
// Where a boundary plane a x + b y + c z = d is drawn: a square on the plane, centred at the
// point of the plane nearest the origin, large enough to cross the model.

#include "view/ViewTransform.h"

#include <array>

struct CPlaneQuad {
    bool valid = false;
    std::array<double, 3> centre{};
    std::array<double, 3> u{}; // unit vectors spanning the plane
    std::array<double, 3> v{};
    double halfSize = 0.0;
};

// A plane with a zero normal gives an invalid quad. Planes normal to an axis keep the square
// and grid orientation they always had.
CPlaneQuad BoundaryPlaneQuad(double a, double b, double c, double d, const ViewBox& box);
