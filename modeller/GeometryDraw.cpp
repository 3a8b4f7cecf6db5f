// OpenGL drawing of the geometry model: points, curves with their division points, and
// surfaces with the grid preview of a parametric surface. Entities that name a missing point
// or curve are skipped: drawing runs inside a paint and never throws.
#include "modeller/GeometryModel.h"

#include "common/ValueTypes.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace geometryModel {

namespace {

using Vec = std::array<double, 3>;

// Both arc loops run from 0 to this value inclusive, so a strip has 33 vertices and reaches both
// ends of the arc.
constexpr int kArcSteps = 32;

// Gives null for an unknown id where GetById would throw, which lets drawing skip broken
// references. The pointer leads into m_array, so it holds only while the set is unchanged.
const CGeometryPoint* FindPoint(const CGeometryPointSet& points, int id) {
    const int i = points.FindIndex(id);
    return i < 0 ? nullptr : &points.m_array[static_cast<std::size_t>(i)];
}

const CGeometryLine* FindLine(const CGeometryLineSet& lines, int id) {
    const int i = lines.FindIndex(id);
    return i < 0 ? nullptr : &lines.m_array[static_cast<std::size_t>(i)];
}

// A curve with its points resolved: the position at q in [0, 1] from its start.
struct Curve {
    // Not owned: it points at the curve passed to Of, which must outlive this object.
    const CGeometryLine* line = nullptr;
    Vec from{}, to{}, centre{};

    // Resolves the two end ids, and for an arc the centre id as well. One missing point gives
    // nullopt, so a Curve returned from here can be evaluated without further checks.
    static std::optional<Curve> Of(const CGeometryLine& l, const CGeometryPointSet& points) {
        const CGeometryPoint* a = FindPoint(points, l.m_nFrom);
        const CGeometryPoint* b = FindPoint(points, l.m_nTo);
        if (!a || !b)
            return std::nullopt;
        Curve c{&l, {a->m_x, a->m_y, a->m_z}, {b->m_x, b->m_y, b->m_z}, {}};
        if (l.m_nKind == kArc) {
            const CGeometryPoint* m = FindPoint(points, l.m_nCentre);
            if (!m)
                return std::nullopt;
            c.centre = {m->m_x, m->m_y, m->m_z};
        }
        return c;
    }
    bool IsArc() const { return line->m_nKind == kArc; }
    // Linear in q, so equal steps in q cover equal lengths of arc. From -pi/2 to pi/2, q = 0.25
    // gives -pi/4.
    double AngleAt(double q) const { return line->m_dStartAngle + q * (line->m_dEndAngle - line->m_dStartAngle); }
    // An arc is computed from its stored radius and angles, not from its end points, and lies flat
    // at the centre's z.
    Vec At(double q) const {
        if (IsArc()) {
            const double a = AngleAt(q);
            return {centre[0] + line->m_dRadius * std::cos(a), centre[1] + line->m_dRadius * std::sin(a), centre[2]};
        }
        return {from[0] + q * (to[0] - from[0]), from[1] + q * (to[1] - from[1]), from[2] + q * (to[2] - from[2])};
    }
    // Uses the current colour and line width, so callers set both beforehand.
    void Vertices() const {
        if (IsArc()) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= kArcSteps; ++i) {
                const Vec p = At(static_cast<double>(i) / kArcSteps);
                glVertex3d(p[0], p[1], p[2]);
            }
        } else {
            glBegin(GL_LINES);
            glVertex3d(from[0], from[1], from[2]);
            glVertex3d(to[0], to[1], to[2]);
        }
        glEnd();
    }
};

void Colour(double r, double g, double b) { glColor3d(r, g, b); }
void Contrast(bool whiteBackground) { whiteBackground ? Colour(0, 0, 0) : Colour(1, 1, 1); }

// An edge of a surface followed in the loop's direction: the point at t from its start in
// that direction, or from its end.
struct LoopEdge {
    Curve curve;
    int orientation = 1;
    // A reversed edge is followed by mirroring the parameter: with orientation -1, t = 0.25 reads
    // the curve at 0.75. Orientation 0 counts as forward.
    Vec FromStart(double t) const { return curve.At(orientation >= 0 ? t : 1.0 - t); }
    // Facing edges of a loop run in opposite directions, so measuring one from its start and the
    // other from its end pairs points that lie across from each other.
    Vec FromEnd(double t) const { return FromStart(1.0 - t); }
};

Vec Blend(const Vec& a, const Vec& b, double f) {
    return {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
}

// Draws at z = 0 whatever z the two points carry.
void StraightLine(Vec a, Vec b) {
    glBegin(GL_LINES);
    glVertex3d(a[0], a[1], 0.0);
    glVertex3d(b[0], b[1], 0.0);
    glEnd();
}

// The three-by-three grid of a parametric surface, in its own colour.
void DrawParametricGrid(const std::vector<LoopEdge>& e) {
    // The edges must come in loop order, each starting where the one before ends, as CheckEdgeLoop
    // arranges them. Cuts at one third and two thirds give three parts; loops of other than three
    // or four edges get no grid.
    for (double f : {1.0 / 3.0, 2.0 / 3.0}) {
        if (e.size() == 4) {
            const bool arc2 = e[1].curve.IsArc(), arc4 = e[3].curve.IsArc();
            if (!arc2 && !arc4) {
                StraightLine(e[0].FromStart(f), e[2].FromEnd(f));
            } else if (arc2 && arc4) {
                // Between the two side arcs: the blend of their points at every step.
                glBegin(GL_LINE_STRIP);
                for (int i = 0; i <= kArcSteps; ++i) {
                    const double t = static_cast<double>(i) / kArcSteps;
                    // The fourth edge is followed from its end so that t = 0 lies next to the
                    // first edge on both arcs. With f = 1/3 the curve runs a third of the way from
                    // the fourth edge to the second.
                    const Vec p = Blend(e[3].FromEnd(t), e[1].FromStart(t), f);
                    glVertex3d(p[0], p[1], p[2]);
                }
                glEnd();
            }
            StraightLine(e[1].FromStart(f), e[3].FromEnd(f));
        } else if (e.size() == 3) {
            // The first and third edges meet here, opposite the second edge; the grid of a
            // three-sided surface fans out from this corner.
            const Vec corner = e[0].FromStart(0.0);
            if (e[1].curve.IsArc()) {
                const CGeometryLine& arc = *e[1].curve.line;
                // Scales the arc towards the corner, centre and radius by the same factor. With
                // corner (0, 0), centre (3, 0), radius 3 and f = 1/3 the result has centre (1, 0)
                // and radius 1.
                const Vec c = Blend(corner, e[1].curve.centre, f);
                glBegin(GL_LINE_STRIP);
                for (int i = 0; i <= kArcSteps; ++i) {
                    const double a = arc.m_dStartAngle + (arc.m_dEndAngle - arc.m_dStartAngle) * i / kArcSteps;
                    glVertex3d(c[0] + f * arc.m_dRadius * std::cos(a), c[1] + f * arc.m_dRadius * std::sin(a),
                               e[1].curve.centre[2]);
                }
                glEnd();
            } else {
                StraightLine(e[0].FromStart(f), e[2].FromEnd(f));
            }
            StraightLine(e[1].FromStart(f), corner);
        }
    }
}

} // namespace

void CGeometryPoint::Draw(bool whiteBackground) const {
    // The size is set before glBegin because OpenGL does not accept glPointSize between glBegin
    // and glEnd.
    if (m_bSelected) {
        glPointSize(4.f);
        Colour(1, 0, 0);
    } else {
        glPointSize(3.f);
        whiteBackground ? Colour(0, 1, 0) : Colour(1, 1, 0);
    }
    glBegin(GL_POINTS);
    glVertex3d(m_x, m_y, m_z);
    glEnd();
    glPointSize(1.f);
}

void CGeometryLine::Draw(const CGeometryPointSet& points, bool whiteBackground) const {
    const std::optional<Curve> c = Curve::Of(*this, points);
    if (!c)
        return;
    m_bSelected ? Colour(0, 0, 1) : Colour(1, 0, 0);
    c->Vertices();
    // A curve with a single division has no inner points to show.
    if (m_nDivisions <= 1)
        return;
    // The concentration picks the sign of the ratio: 0 passes m_dRatio, 1 passes its negative.
    const std::vector<double> q = DivideSegment(0.0, 1.0, m_nDivisions, (1 - 2 * m_nConcentration) * m_dRatio);
    Contrast(whiteBackground);
    glPointSize(4.f);
    glBegin(GL_POINTS);
    // Leaves out the first and last values, the curve's own ends. Writing i + 1 < size avoids the
    // unsigned wrap that size - 1 would give on an empty list.
    for (std::size_t i = 1; i + 1 < q.size(); ++i) {
        const Vec p = c->At(q[i]);
        glVertex3d(p[0], p[1], p[2]);
    }
    glEnd();
    glPointSize(1.f);
}

void CGeometrySurface::Draw(const CGeometryLineSet& lines, const CGeometryPointSet& points,
                            bool whiteBackground) const {
    // All edges are resolved before anything is drawn, so one broken reference leaves the whole
    // surface undrawn instead of showing part of its outline.
    std::vector<LoopEdge> edges;
    const int count = std::clamp(m_nEdgeCount, 0, kMaxSurfaceEdges);
    for (int i = 0; i < count; ++i) {
        const CGeometryLine* l = FindLine(lines, m_edges[i].m_nLineId);
        std::optional<Curve> c = l ? Curve::Of(*l, points) : std::nullopt;
        if (!c)
            return;
        edges.push_back({*c, m_edges[i].m_nOrientation});
    }
    if (m_bSelected) {
        glLineWidth(5.f);
        Contrast(whiteBackground);
    } else {
        glLineWidth(3.f);
        m_nKind == kBoundarySurface ? Colour(0, 1, 0) : Colour(0.55, 0.75, 0);
    }
    for (const LoopEdge& e : edges)
        e.curve.Vertices();
    // Back to the normal width before the grid, which would otherwise be as thick as the edges.
    glLineWidth(1.f);
    if (m_nKind == kParametricSurface) {
        // Set again because a selected surface has just drawn its edges in the contrast colour.
        Colour(0.55, 0.75, 0);
        DrawParametricGrid(edges);
    }
}

void DrawGeometryModel(const CGeometryPointSet& points, const CGeometryLineSet& lines,
                       const CGeometrySurfaceSet& surfaces, const CViewOptions& options) {
    const bool white = options.m_whiteBackground != 0;
    if (options.m_showLines)
        for (const CGeometryLine& l : lines.m_array)
            l.Draw(points, white);
    if (options.m_showPoints)
        for (const CGeometryPoint& p : points.m_array)
            p.Draw(white);
    if (options.m_showSurfaces)
        for (const CGeometrySurface& s : surfaces.m_array)
            s.Draw(lines, points, white);
}

} // namespace geometryModel
