/*
 * Implements the geometry and editing rules of the modeller: rotation and polar angles, arc
 * construction, loop checks, picking, and the sets that store entities by value. Entities refer to
 * each other by id, and GetById resolves an id to a copy or throws when nothing matches. Adding
 * takes two steps: the caller gives the new entity the value of GetNextId, then Add stores it and
 * moves the counter on. Deletion first asks the dependent set, points asking curves and curves
 * asking surfaces. Picking goes through one shared search that marks its winner as selected, so
 * repeated picks reach further entities.
 */
#include "modeller/GeometryModel.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace geometryModel {

namespace {
constexpr double kPi = std::numbers::pi;
} // namespace

// ---- points

double CGeometryPoint::DistanceTo(const CGeometryPoint& other) const {
    const double dx = other.m_x - m_x;
    const double dy = other.m_y - m_y;
    const double dz = other.m_z - m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CGeometryPoint::PolarAngle(const CGeometryPoint& point) const {
    const double d = DistanceTo(point);
    if (d == 0.0)
        return 0.0; // the centre itself has no angle
    // Rounding can push the cosine a hair past 1.
    const double a = std::acos(std::clamp((point.m_x - m_x) / d, -1.0, 1.0));
    // acos covers only the upper half turn, so a point below the centre takes the mirrored angle.
    // For centre (0, 0) and point (0, -1), acos(0) is pi/2 and the result is 3pi/2.
    return point.m_y < m_y ? 2.0 * kPi - a : a;
}

void CGeometryPoint::Rotate(double degrees) {
    const double a = degrees * kPi / 180.0;
    // Both results are computed before either member is written; assigning m_x first would feed
    // the turned x into the formula for y.
    const double x = m_x * std::cos(a) - m_y * std::sin(a);
    const double y = m_x * std::sin(a) + m_y * std::cos(a);
    m_x = x;
    m_y = y;
}

void CGeometryPoint::RotateAbout(const CGeometryPoint& centre, double degrees) {
    const double a = degrees * kPi / 180.0;
    // The offsets are taken before m_x and m_y change, so the two assignments below can write
    // straight into the members.
    const double dx = m_x - centre.m_x;
    const double dy = m_y - centre.m_y;
    m_x = centre.m_x + dx * std::cos(a) - dy * std::sin(a);
    m_y = centre.m_y + dx * std::sin(a) + dy * std::cos(a);
}

void CGeometryPoint::Translate(double dx, double dy, double dz) {
    m_x += dx;
    m_y += dy;
    m_z += dz;
}

void CGeometryPoint::SetCoordinates(double x, double y, double z) {
    m_x = x;
    m_y = y;
    m_z = z;
}

CGeometryPoint RotatePointAbout(const CGeometryPoint& centre, const CGeometryPoint& point, double radians) {
    const double dx = point.m_x - centre.m_x;
    const double dy = point.m_y - centre.m_y;
    CGeometryPoint r;
    r.m_x = centre.m_x + dx * std::cos(radians) - dy * std::sin(radians);
    r.m_y = centre.m_y + dx * std::sin(radians) + dy * std::cos(radians);
    return r;
}

// ---- curves

CGeometryLine::CGeometryLine(int from, int to, int centre, CGeometryPointSet& points)
    : m_nFrom(from), m_nTo(to), m_nKind(kArc), m_nCentre(centre) {
    // Copies, not references: points.Add below may reallocate the array while these are still in
    // use. An unknown id throws here.
    const CGeometryPoint c = points.GetById(centre);
    const CGeometryPoint start = points.GetById(from);
    const CGeometryPoint end = points.GetById(to);
    // The start point alone fixes the radius; the end point contributes only its angle.
    m_dRadius = c.DistanceTo(start);
    m_dStartAngle = c.PolarAngle(start);
    m_dEndAngle = c.PolarAngle(end);
    // The start point turned to the end's angle is where the arc really ends. With centre (0, 0),
    // start (1, 0) and end (0, 2) this gives (0, 1), at distance 1 from the given end, so the
    // branch below replaces that end.
    CGeometryPoint r = RotatePointAbout(c, start, m_dEndAngle - m_dStartAngle);
    // The tolerance is relative to the radius, so rounding in the rotation does not create a new
    // point at any model size.
    if (r.DistanceTo(end) > m_dRadius / 10000.0) {
        // The end point is off the circle: the arc ends at its projection onto it. When a
        // point already stands there, that point is the end.
        r.m_nId = points.GetNextId();
        // Add refuses a point at an occupied position. The search that follows uses the same exact
        // comparison, so it finds the point that caused the refusal.
        if (points.Add(r))
            m_nTo = r.m_nId;
        else
            for (const CGeometryPoint& p : points.m_array)
                if (p.m_x == r.m_x && p.m_y == r.m_y && p.m_z == r.m_z) {
                    m_nTo = p.m_nId;
                    break;
                }
    }
    // Keeps the sweep anticlockwise, with the start angle not above the end angle. An arc from
    // 3pi/2 to pi/2 is stored as -pi/2 to pi/2, which interpolates through 0 and not back through
    // pi.
    if (m_dStartAngle > m_dEndAngle)
        m_dStartAngle -= 2.0 * kPi;
}

void CGeometryLine::SetMeshDensity(int divisions, int progression, int concentration, double ratio) {
    m_nDivisions = divisions;
    m_nProgression = progression;
    m_nConcentration = concentration;
    // Any progression other than 1 stores a neutral ratio, so an old value cannot linger on the
    // curve.
    m_dRatio = progression == 1 ? ratio : 1.0;
}

CGeometryArc::CGeometryArc(int from, int to, int centre, const CGeometryPointSet& points)
    : CGeometryLine(from, to), m_nArcCentre(centre) {
    const CGeometryPoint c = points.GetById(centre);
    const CGeometryPoint start = points.GetById(from);
    const CGeometryPoint end = points.GetById(to);
    // Angles stay as PolarAngle returns them, in [0, 2pi), so the end may be below the start here,
    // unlike in a CGeometryLine arc.
    m_dArcRadius = c.DistanceTo(start);
    m_dArcStartAngle = c.PolarAngle(start);
    m_dArcEndAngle = c.PolarAngle(end);
}

// ---- surfaces

void CGeometrySurface::RecountEdges() {
    int n = 0;
    // Stops at the first empty entry: line ids 4, 7, 0, 9 count as 2. The bound is tested first so
    // that a full array is not read past its end.
    while (n < kMaxSurfaceEdges && m_edges[n].m_nLineId != 0)
        ++n;
    m_nEdgeCount = n;
}

int CGeometrySurface::IsParametricValid(const CGeometryLineSet& lines) const {
    if (m_nKind != kParametricSurface)
        return 0;
    // GetById throws when the edge names no curve, and that passes on to the caller.
    auto divisions = [&](int edge) { return lines.GetById(m_edges[edge].m_nLineId).m_nDivisions; };
    if (m_nEdgeCount == 4) {
        const int n1 = divisions(0), n2 = divisions(1), n3 = divisions(2), n4 = divisions(3);
        // Facing edges must match: divisions 10, 5, 10, 5 are valid, while 10, 5, 8, 5 are not.
        return n1 == n3 && n2 == n4 && n1 > 0 && n2 > 0 && n3 > 0 && n4 > 0 ? 1 : 0;
    }
    if (m_nEdgeCount == 3) {
        const int n1 = divisions(0), n2 = divisions(1), n3 = divisions(2);
        // The first and third edges meet at the corner opposite the second, so these two must
        // match; the second needs only a positive count.
        return n1 == n3 && n1 > 0 && n2 > 0 && n3 > 0 ? 1 : 0;
    }
    return 1;
}

void CGeometrySurface::BuildBoundaryPoints(const CGeometryLineSet& lines) {
    // Working copies, from which each curve is erased once used, so no curve is walked twice.
    std::vector<CGeometryLine> work;
    const int count = std::clamp(m_nEdgeCount, 0, kMaxSurfaceEdges);
    for (int i = 0; i < count; ++i)
        work.push_back(lines.GetById(m_edges[i].m_nLineId));
    m_pBoundaryPoints.clear();
    if (!work.empty()) {
        // The first curve sets the direction of the walk, from its start to its end.
        m_pBoundaryPoints = {work.front().m_nFrom, work.front().m_nTo};
        work.erase(work.begin());
    }
    while (!work.empty()) {
        const int last = m_pBoundaryPoints.back();
        auto it = std::find_if(work.begin(), work.end(),
                               [last](const CGeometryLine& l) { return l.m_nFrom == last || l.m_nTo == last; });
        if (it == work.end())
            break; // a gap: the list ends at the last point reached
        // Takes the curve's other end whichever way it was drawn. Curves 1-2, 3-2 and 3-1 give the
        // list 1, 2, 3, 1.
        m_pBoundaryPoints.push_back(it->m_nFrom == last ? it->m_nTo : it->m_nFrom);
        work.erase(it);
    }
    m_nBoundaryPoints = static_cast<int>(m_pBoundaryPoints.size());
}

int CheckEdgeLoop(CGeometrySurface& surface, const CGeometryLineSet& lines) {
    const int count = std::clamp(surface.m_nEdgeCount, 0, kMaxSurfaceEdges);
    if (count == 0)
        return 0;
    std::vector<CGeometryLine> work;
    for (int i = 0; i < count; ++i)
        work.push_back(lines.GetById(surface.m_edges[i].m_nLineId));

    // Holds signed ids: positive when the curve is followed from start to end, negative when
    // reversed. This relies on curve ids being above zero.
    std::vector<int> recorded{work.front().m_nId};
    const int chainStart = work.front().m_nFrom;
    int chainEnd = work.front().m_nTo;
    work.erase(work.begin());
    // A pass records at least one curve whenever some remaining curve joins the chain, so as many
    // passes as there are edges are enough.
    for (int pass = 0; pass < count; ++pass) {
        // A curve recorded leaves its place to the next one, which waits for the next pass.
        for (std::size_t i = 0; i < work.size(); ++i) {
            const CGeometryLine& c = work[i];
            // The curve ends where the chain ends, so it is followed backwards. Curves 1 (1 to 2),
            // 2 (3 to 2) and 3 (3 to 1) are recorded as 1, -2, 3, and the chain closes at point 1.
            if (c.m_nTo == chainEnd) {
                recorded.push_back(-c.m_nId);
                chainEnd = c.m_nFrom;
            } else if (c.m_nFrom == chainEnd) {
                recorded.push_back(c.m_nId);
                chainEnd = c.m_nTo;
            } else {
                continue;
            }
            // Comes last in the step because c refers into work and is no longer valid once the
            // element is erased.
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The surface is rewritten only when every edge found its place, so a failed chain leaves it
    // untouched. An open chain of joined edges is still rewritten, but the result is 0.
    const bool all = static_cast<int>(recorded.size()) == count;
    if (all)
        for (int i = 0; i < count; ++i) {
            surface.m_edges[i].m_nLineId = std::abs(recorded[static_cast<std::size_t>(i)]);
            surface.m_edges[i].m_nOrientation = recorded[static_cast<std::size_t>(i)] > 0 ? 1 : -1;
        }
    return all && chainEnd == chainStart ? 1 : 0;
}

double PointToSegmentDistance(const CGeometryPoint& p, const CGeometryPoint& a, const CGeometryPoint& b) {
    const double bx = b.m_x - a.m_x, by = b.m_y - a.m_y, bz = b.m_z - a.m_z;
    const double len2 = bx * bx + by * by + bz * bz;
    if (len2 == 0.0)
        return p.DistanceTo(a); // a curve whose ends were moved together
    // Position of the projection along AB, 0 at A and 1 at B. For A (0, 0), B (4, 0) and P (1, 3)
    // this is 4 / 16 = 0.25, and the distance is 3.
    const double t = ((p.m_x - a.m_x) * bx + (p.m_y - a.m_y) * by + (p.m_z - a.m_z) * bz) / len2;
    if (t < 0.0 || t > 1.0)
        return -1.0;
    return p.DistanceTo(CGeometryPoint(a.m_x + t * bx, a.m_y + t * by, a.m_z + t * bz, 1));
}

double SurfacePickDistance(const CGeometryPoint& p, const CGeometrySurface& surface, const CGeometryLineSet& lines,
                           const CGeometryPointSet& points) {
    const int count = std::clamp(surface.m_nEdgeCount, 0, kMaxSurfaceEdges);
    if (count == 0)
        return -1.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const CGeometryLine line = lines.GetById(surface.m_edges[i].m_nLineId);
        // Uses the curves' end points only, so in a closed loop each corner is counted through
        // both curves that meet there.
        sum += (p.DistanceTo(points.GetById(line.m_nFrom)) + p.DistanceTo(points.GetById(line.m_nTo))) / 2.0;
    }
    return sum / count;
}

// ---- sets

template <class T>
T CGeometrySetBase<T>::GetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_array.size()))
        throw std::invalid_argument("geometry entity index out of range");
    return m_array[static_cast<std::size_t>(index)];
}

template <class T>
int CGeometrySetBase<T>::FindIndex(int id) const {
    // Linear search; when ids repeat, the first entity wins, and GetById follows the same rule.
    for (std::size_t i = 0; i < m_array.size(); ++i)
        if (m_array[i].m_nId == id)
            return static_cast<int>(i);
    return -1;
}

template <class T>
T CGeometrySetBase<T>::GetById(int id) const {
    const int index = FindIndex(id);
    if (index < 0)
        throw std::invalid_argument("no geometry entity has id " + std::to_string(id));
    return m_array[static_cast<std::size_t>(index)];
}

template <class T>
void CGeometrySetBase<T>::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_array.size()))
        throw std::invalid_argument("geometry entity index out of range");
    m_array.erase(m_array.begin() + index);
    // m_nCount is a stored copy of the size and must be refreshed after the array changes. Later
    // entities move down one place, so indices held by a caller no longer fit.
    m_nCount = static_cast<int>(m_array.size());
}

template <class T>
void CGeometrySetBase<T>::SetNextIdAfterRead(int fileNextId) {
    // A file value of 3 with ids 1, 2 and 7 held gives 8; a file value of 0 with nothing held
    // gives 1.
    int next = fileNextId < 1 ? 1 : fileNextId;
    // Entities already held (or read) keep their ids: a new one must not take one of them.
    for (const T& e : m_array)
        next = std::max(next, e.m_nId + 1);
    m_nNextId = next;
}

// The member templates are defined in this source file, so these instantiations provide the code
// other sources link against. A set of a new entity type needs its own line here.
template class CGeometrySetBase<CGeometryPoint>;
template class CGeometrySetBase<CGeometryLine>;
template class CGeometrySetBase<CGeometrySurface>;

namespace {

// Shared by the three sets, which supply their own distance function. It changes the array only by
// setting the winner's selection flag, so the winner pointer stays valid during the loop.
template <class T, class Distance>
int PickNearestOf(std::vector<T>& array, Distance distance, bool positiveOnly) {
    double best = 1e20;
    T* winner = nullptr;
    for (T& e : array) {
        // Skipping selected entities lets repeated picks at one position move on to the next
        // nearest until the selection is cleared.
        if (e.m_bSelected)
            continue;
        const double d = distance(e);
        // Filters out the -1 with which the distance functions say that an entity cannot be
        // picked. Points need no filter, as their distance is never negative.
        if (positiveOnly && !(d > 0.0))
            continue;
        // A strict comparison, so the earlier entity wins a tie.
        if (d < best) {
            best = d;
            winner = &e;
        }
    }
    if (!winner)
        return -1;
    winner->m_bSelected = 1;
    return winner->m_nId;
}

} // namespace

int CGeometryPointSet::Add(const CGeometryPoint& point) {
    if (ContainsPosition(point))
        return 0;
    // The id is not assigned here: the point must already carry it, normally from GetNextId. A
    // refused point uses up no id.
    ++m_nNextId;
    m_array.push_back(point);
    // Called for its side effect: the non-const overload refreshes m_nCount.
    GetCount();
    return 1;
}

void CGeometryPointSet::Delete(int id, const CGeometryLineSet& lines) {
    if (lines.UsesPoint(id))
        return;
    const int index = FindIndex(id);
    if (index >= 0)
        RemoveAt(index);
}

int CGeometryPointSet::PickNearest(const CGeometryPoint& position) {
    return PickNearestOf(m_array, [&](const CGeometryPoint& p) { return p.DistanceTo(position); }, false);
}

int CGeometryPointSet::ContainsPosition(const CGeometryPoint& point) const {
    // Exact comparison without tolerance, so points a rounding error apart count as different.
    for (const CGeometryPoint& p : m_array)
        if (p.m_x == point.m_x && p.m_y == point.m_y && p.m_z == point.m_z)
            return 1;
    return 0;
}

void CGeometryPointSet::MovePoint(int id, const CGeometryPoint& position) {
    const int index = FindIndex(id);
    if (index < 0)
        throw std::invalid_argument("no geometry point has id " + std::to_string(id));
    // Only the coordinates change; the id stays, so curves that refer to the point still find it.
    m_array[static_cast<std::size_t>(index)].SetCoordinates(position.m_x, position.m_y, position.m_z);
}

int CGeometryLineSet::Add(const CGeometryLine& line) {
    if (ContainsLine(line))
        return 0;
    ++m_nNextId;
    m_array.push_back(line);
    GetCount();
    return 1;
}

void CGeometryLineSet::Delete(int id, const CGeometrySurfaceSet& surfaces) {
    if (surfaces.UsesLine(id))
        return;
    const int index = FindIndex(id);
    if (index >= 0)
        RemoveAt(index);
}

int CGeometryLineSet::PickNearest(const CGeometryPoint& position, const CGeometryPointSet& points) {
    return PickNearestOf(
        m_array,
        [&](const CGeometryLine& l) {
            // Every curve is measured along the straight line between its ends, arcs included. An
            // end id that names no point throws and ends the pick.
            return PointToSegmentDistance(position, points.GetById(l.m_nFrom), points.GetById(l.m_nTo));
        },
        true);
}

int CGeometryLineSet::ContainsLine(const CGeometryLine& line) const {
    // Direction and kind are ignored: a curve from 2 to 1 counts as already present when one from
    // 1 to 2 exists.
    for (const CGeometryLine& l : m_array)
        if ((l.m_nFrom == line.m_nFrom && l.m_nTo == line.m_nTo) ||
            (l.m_nFrom == line.m_nTo && l.m_nTo == line.m_nFrom))
            return 1;
    return 0;
}

int CGeometryLineSet::UsesPoint(int pointId) const {
    for (const CGeometryLine& l : m_array)
        if (l.m_nFrom == pointId || l.m_nTo == pointId)
            return 1;
    return 0;
}

int CGeometryLineSet::SetMeshDensity(int id, int divisions, int progression, int concentration, double ratio) {
    // Does not stop at the first match: each curve with the id gets the new density. The result is
    // 1 even when none has it.
    for (CGeometryLine& l : m_array)
        if (l.m_nId == id)
            l.SetMeshDensity(divisions, progression, concentration, ratio);
    return 1;
}

void CGeometrySurfaceSet::Add(const CGeometrySurface& surface) {
    // Unlike points and curves, surfaces are stored without a check for duplicates.
    ++m_nNextId;
    m_array.push_back(surface);
    GetCount();
}

void CGeometrySurfaceSet::Delete(int id) {
    // Runs from the back with an unsigned index; testing before decrementing ends the loop at 0
    // without wrapping.
    for (std::size_t i = m_array.size(); i-- > 0;)
        if (m_array[i].m_nId == id) {
            RemoveAt(static_cast<int>(i));
            return;
        }
}

int CGeometrySurfaceSet::PickNearest(const CGeometryPoint& position, const CGeometryLineSet& lines,
                                     const CGeometryPointSet& points) {
    return PickNearestOf(
        m_array, [&](const CGeometrySurface& s) { return SurfacePickDistance(position, s, lines, points); }, true);
}

int CGeometrySurfaceSet::UsesLine(int lineId) const {
    for (const CGeometrySurface& s : m_array) {
        // The clamp keeps a stored count outside the valid range from reading beyond the fixed
        // edge array.
        const int count = std::clamp(s.m_nEdgeCount, 0, kMaxSurfaceEdges);
        for (int i = 0; i < count; ++i)
            if (s.m_edges[i].m_nLineId == lineId)
                return 1;
    }
    return 0;
}

void CGeometrySurfaceSet::SetMaterial(int id, int propertyIndex) {
    for (CGeometrySurface& s : m_array)
        if (s.m_nId == id)
            s.SetMaterial(propertyIndex);
}

void CGeometrySurfaceSet::ReportParametricValidity(int id, const CGeometryLineSet& lines) const {
    for (const CGeometrySurface& s : m_array)
        if (s.m_nId == id && !(s.m_nKind == kParametricSurface && s.IsParametricValid(lines)))
            platform::MessageBox("Surface: " + std::to_string(s.m_nId) + " not valid\nfor parametric mesh generation.",
                                 platform::MB_ICONERROR);
}

void CGeometrySurfaceSet::ReportAllParametricValidity(const CGeometryLineSet& lines) const {
    // Shows one message box for each failing surface. An edge that names no curve can throw from
    // IsParametricValid, and the surfaces after it are then not checked.
    for (const CGeometrySurface& s : m_array)
        if (!(s.m_nKind == kParametricSurface && s.IsParametricValid(lines)))
            platform::MessageBox("Surface: " + std::to_string(s.m_nId) + " not valid\nfor parametric mesh generation.",
                                 platform::MB_ICONERROR);
}

} // namespace geometryModel
