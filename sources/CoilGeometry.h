#pragma once
// The shapes of coil elements, computed apart from the drawing so they can be checked
// without a display.

#include "common/Coord.h"
#include "common/ValueTypes.h"

#include <array>
#include <optional>
#include <vector>

namespace fieldSource {

class CCoilElem;

// Degrees to radians as the drawing has always used it (single precision).
inline constexpr float kDegToRad = 0.017453292f;

// The element's frame: the coordinate system at `index`, or the global one when the index is
// outside the list or the system's axes are degenerate.
CCoord ElementFrame(const std::vector<CCoord>* coords, int index);

struct ArcDivision {
    int count = 0;
    double step = 0.0;
};
// 32 segments per full turn, at least 4; a negative span gives a negative step.
ArcDivision DivideArc(double phi1, double phi2);

// A solid straight conductor: the four corners at the tail and at the head (tail + A + B,
// tail - A + B, tail - A - B, tail + A - B), the unit axis and the face directions.
struct Brick {
    CPoints tail, head;
    std::array<CPoints, 4> tailCorners, headCorners;
    CPoints axis, aDir, bDir;
};
// The current runs from tail to head: from start to end when it is above 0, else reversed.
Brick MakeBrick(const CPoints& start, const CPoints& end, const CPoints& a, const CPoints& b, double current);

struct StraightSide {
    CPoints start, end, a, b;
};
struct ArcPiece {
    CPoints centre;
    double phi1 = 0.0, phi2 = 0.0;
};
// RECT and RACE as the straight sides and arcs they are drawn from.
void RectPieces(const CCoilElem& e, std::vector<StraightSide>& sides, std::vector<ArcPiece>& arcs);

// Unit direction of a line from start to end; nothing when the points coincide.
std::optional<CPoints> LineDirection(const CPoints& start, const CPoints& end);

} // namespace fieldSource
