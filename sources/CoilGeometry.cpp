/*
 * Turns coil element parameters into plain geometry: a frame, arc steps, brick corners, and the
 * sides and arcs of RECT and RACE. No state is kept between calls. A zero-length brick direction
 * or a degenerate frame gets a fallback, while LineDirection returns nothing and leaves that case
 * to its caller.
 */
#include "sources/CoilGeometry.h"

#include "sources/CoilFieldSource.h"

#include <cmath>

namespace fieldSource {

namespace {
CPoints Add(const CPoints& p, const CPoints& q) { return Pt(p.m_x + q.m_x, p.m_y + q.m_y, p.m_z + q.m_z); }
CPoints Sub(const CPoints& p, const CPoints& q) { return Pt(p.m_x - q.m_x, p.m_y - q.m_y, p.m_z - q.m_z); }
double Length(const CPoints& p) { return std::sqrt(p.m_x * p.m_x + p.m_y * p.m_y + p.m_z * p.m_z); }
CPoints UnitOr(const CPoints& p, const CPoints& fallback) {
    const double l = Length(p);
    // The negated test also catches NaN, which a plain l <= 0 would let through to the division.
    if (!(l > 0.0) || !std::isfinite(l))
        return fallback;
    return Pt(p.m_x / l, p.m_y / l, p.m_z / l);
}
} // namespace

CCoord ElementFrame(const std::vector<CCoord>* coords, int index) {
    CCoord frame;
    if (coords && index >= 0 && index < static_cast<int>(coords->size()))
        frame = (*coords)[static_cast<std::size_t>(index)];
    if (!frame.Orthonormalize()) {
        // A degenerate system draws in the global frame rather than with NaN axes.
        frame = CCoord();
        frame.Orthonormalize();
    }
    return frame;
}

ArcDivision DivideArc(double phi1, double phi2) {
    const double span = phi2 - phi1;
    // The cast truncates: 90 degrees gives 8 steps of 11.25, while 30 degrees gives 2, raised to 4
    // steps of 7.5.
    int n = static_cast<int>(span * 32.0 / 360.0);
    if (n < 4)
        n = 4;
    return {n, span / n};
}

Brick MakeBrick(const CPoints& start, const CPoints& end, const CPoints& a, const CPoints& b, double current) {
    Brick brick;
    brick.tail = current > 0 ? start : end;
    brick.head = current > 0 ? end : start;
    brick.axis = UnitOr(Sub(brick.head, brick.tail), Pt(1, 0, 0));
    brick.aDir = UnitOr(a, Pt(0, 1, 0));
    brick.bDir = UnitOr(b, Pt(0, 0, 1));
    const CPoints na = Pt(-a.m_x, -a.m_y, -a.m_z), nb = Pt(-b.m_x, -b.m_y, -b.m_z);
    // Uses a and b at full length, not aDir and bDir, so they act as half-widths of the section.
    // The order walks round the face, so neighbouring indices share an edge.
    const std::array<CPoints, 4> offsets = {Add(a, b), Add(na, b), Add(na, nb), Add(a, nb)};
    for (std::size_t i = 0; i < 4; ++i) {
        brick.tailCorners[i] = Add(brick.tail, offsets[i]);
        brick.headCorners[i] = Add(brick.head, offsets[i]);
    }
    return brick;
}

void RectPieces(const CCoilElem& e, std::vector<StraightSide>& sides, std::vector<ArcPiece>& arcs) {
    sides.clear();
    arcs.clear();
    const CPoints c = Pt(e.m_rectCentre[0], e.m_rectCentre[1], e.m_rectCentre[2]);
    const double A = e.m_rectA, B = e.m_rectB, R = e.m_rectR, W = e.m_rectW, H = e.m_rectH;
    // W and H are full sizes, halved here because the sides take half-extents like MakeBrick's a
    // and b.
    const CPoints up = Pt(0, 0, H / 2), wy = Pt(0, W / 2, 0), wx = Pt(W / 2, 0, 0);
    auto at = [&](double x, double y) { return Add(c, Pt(x, y, 0)); };
    if (e.m_kind == COIL_RECT) {
        // Sides and arcs join end to end, counterclockwise. With centre 0, A=3, B=2, R=1, this
        // side ends at (-3, 3), where the arc about (-3, 2) starts at 90 degrees; that arc ends at
        // (-4, 2), the start of the next side.
        sides.push_back({at(A, B + R), at(-A, B + R), up, wy});
        sides.push_back({at(-A - R, B), at(-A - R, -B), up, wx});
        sides.push_back({at(-A, -B - R), at(A, -B - R), up, wy});
        sides.push_back({at(A + R, -B), at(A + R, B), up, wx});
        arcs.push_back({at(A, B), 0, 90});
        arcs.push_back({at(-A, B), 90, 180});
        arcs.push_back({at(-A, -B), 180, 270});
        arcs.push_back({at(A, -B), 270, 360});
    } else if (e.m_kind == COIL_RACE) {
        sides.push_back({at(A, R), at(-A, R), up, wy});
        sides.push_back({at(-A, -R), at(A, -R), up, wy});
        arcs.push_back({at(A, 0), -90, 90});
        arcs.push_back({at(-A, 0), 90, 270});
    }
}

std::optional<CPoints> LineDirection(const CPoints& start, const CPoints& end) {
    const CPoints d = Sub(end, start);
    const double l = Length(d);
    if (!(l > 0.0))
        return std::nullopt;
    return Pt(d.m_x / l, d.m_y / l, d.m_z / l);
}

} // namespace fieldSource
