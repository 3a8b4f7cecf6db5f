/*
 * Turns the geometry model into the text input of a triangle mesher, which knows node numbers and
 * no model ids. CheckModel has to run first: the writer's map lookups throw on an id that the
 * model does not have. WriteMesherData builds one Numbering and takes both the boundary lists and
 * the order of the coordinates from it, so the two parts of the file agree. WriteMesherDataFile
 * runs the same writer inside an atomic write.
 */
#include "modeller/MesherData.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "common/ValueTypes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace internalMesher {

using namespace geometryModel;

namespace {

// Keeps loops over m_edges inside the array; a stored count of -2 gives no edges.
int EdgeCount(const CGeometrySurface& s) { return std::clamp(s.m_nEdgeCount, 0, kMaxSurfaceEdges); }

// Node numbers: points by position, the interior nodes of line j after first[j].
struct Numbering {
    std::unordered_map<int, int> pointNumber; // point id -> 1-based position (the first of an id)
    std::unordered_map<int, int> lineIndex;   // line id -> index (the first of an id)
    std::vector<int> first;                   // S(j)
    int nodes = 0;

    // emplace keeps the first entry of a repeated id, but the repeated point still uses up a
    // number. With 4 points and curves of 3 and 2 divisions, first becomes {4, 6}: the curves own
    // nodes 5 and 6, then node 7, and nodes ends at 7.
    Numbering(const CGeometryPointSet& points, const CGeometryLineSet& lines) {
        for (std::size_t i = 0; i < points.m_array.size(); ++i)
            pointNumber.emplace(points.m_array[i].m_nId, static_cast<int>(i) + 1);
        int s = static_cast<int>(points.m_array.size());
        for (std::size_t j = 0; j < lines.m_array.size(); ++j) {
            lineIndex.emplace(lines.m_array[j].m_nId, static_cast<int>(j));
            first.push_back(s);
            s += std::max(lines.m_array[j].m_nDivisions - 1, 0);
        }
        nodes = s;
    }
};

// An edge counts its starting point and its interior nodes; its end is the start of the next edge
// in the loop. Four edges of 3 divisions give 4 + 4 * 2 = 12, the length of the list written
// later.
int BoundaryCount(const CGeometrySurface& s, const CGeometryLineSet& lines, const Numbering& n) {
    int count = EdgeCount(s);
    for (int e = 0; e < EdgeCount(s); ++e)
        count += std::max(lines.m_array[static_cast<std::size_t>(n.lineIndex.at(s.m_edges[e].m_nLineId))].m_nDivisions - 1, 0);
    return count;
}

// The way through float rounds to single precision before the four decimals are printed:
// 123456.789 comes out as 123456.7891.
void PutXY(std::FILE* file, double x, double y) {
    std::fprintf(file, "%11.4f%11.4f\n", static_cast<double>(static_cast<float>(x)),
                 static_cast<double>(static_cast<float>(y)));
}

} // namespace

std::string CheckModel(const CGeometryPointSet& points, const CGeometryLineSet& lines,
                       const CGeometrySurfaceSet& surfaces) {
    for (const CGeometryLine& l : lines.m_array) {
        for (int id : {l.m_nFrom, l.m_nTo})
            if (points.FindIndex(id) < 0)
                return "Line " + std::to_string(l.m_nId) + " ends at point " + std::to_string(id) +
                       ", which the model does not have.";
        if (l.m_nKind == kArc && points.FindIndex(l.m_nCentre) < 0)
            return "Arc " + std::to_string(l.m_nId) + " has its centre at point " + std::to_string(l.m_nCentre) +
                   ", which the model does not have.";
    }
    for (const CGeometrySurface& s : surfaces.m_array)
        for (int e = 0; e < EdgeCount(s); ++e)
            if (lines.FindIndex(s.m_edges[e].m_nLineId) < 0)
                return "Surface " + std::to_string(s.m_nId) + " has the edge " + std::to_string(s.m_edges[e].m_nLineId) +
                       ", which is no line of the model.";
    return {};
}

bool WriteMesherData(std::FILE* file, const CGeometryPointSet& points, const CGeometryLineSet& lines,
                     const CGeometrySurfaceSet& surfaces) {
    const Numbering n(points, lines);
    const std::vector<CGeometrySurface>& ss = surfaces.m_array;

    std::fprintf(file, "%5d%5d\n", static_cast<int>(ss.size()), 0);
    for (std::size_t j = 0; j < ss.size(); ++j) {
        std::fprintf(file, "%5d", BoundaryCount(ss[j], lines, n));
        if ((j > 0 && j % 10 == 0) || j + 1 == ss.size())
            std::fputc('\n', file);
    }
    std::fprintf(file, "%5d\n", 0);

    for (const CGeometrySurface& s : ss) {
        std::vector<int> list;
        for (int e = 0; e < EdgeCount(s); ++e) {
            const int j = n.lineIndex.at(s.m_edges[e].m_nLineId);
            const CGeometryLine& l = lines.m_array[static_cast<std::size_t>(j)];
            // An orientation of 0 or more walks the edge from m_nFrom to m_nTo, a negative one
            // backwards. With base 10 and 4 divisions the interior nodes are 11, 12, 13 or 13, 12,
            // 11; the far end is left to the next edge.
            const bool forward = s.m_edges[e].m_nOrientation >= 0;
            list.push_back(n.pointNumber.at(forward ? l.m_nFrom : l.m_nTo));
            const int base = n.first[static_cast<std::size_t>(j)];
            for (int i = 1; i < l.m_nDivisions; ++i)
                list.push_back(forward ? base + i : base + l.m_nDivisions - i);
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::fprintf(file, "%5d", list[i]);
            if (i % 10 == 9 && i + 1 < list.size())
                std::fputc('\n', file);
        }
        std::fputc('\n', file);
    }

    std::fprintf(file, "%5d%5d\n", n.nodes, 0);
    // Coordinates are written without their numbers, so their order must be that of Numbering: the
    // points, then the interior nodes curve by curve.
    for (const CGeometryPoint& p : points.m_array)
        PutXY(file, p.m_x, p.m_y);
    for (const CGeometryLine& l : lines.m_array) {
        if (l.m_nDivisions <= 1)
            continue;
        const CGeometryPoint a = points.GetById(l.m_nFrom);
        const CGeometryPoint b = points.GetById(l.m_nTo);
        if (l.m_nKind == kArc) {
            const CGeometryPoint c = points.GetById(l.m_nCentre);
            // Angles are in radians. From 0 to 1.5 in 3 divisions gives nodes at 0.5 and 1.0; the
            // two ends are model points and already written.
            const double step = (l.m_dEndAngle - l.m_dStartAngle) / l.m_nDivisions;
            for (int i = 1; i < l.m_nDivisions; ++i) {
                const double angle = l.m_dStartAngle + i * step;
                PutXY(file, std::cos(angle) * l.m_dRadius + c.m_x, std::sin(angle) * l.m_dRadius + c.m_y);
            }
        } else {
            // A concentration of 0 keeps the sign of the ratio and 1 turns it, so 2.0 becomes
            // -2.0.
            const double ratio = l.m_dRatio * (1 - 2 * l.m_nConcentration);
            const std::vector<double> xs = DivideSegment(a.m_x, b.m_x, l.m_nDivisions, ratio);
            const std::vector<double> ys = DivideSegment(a.m_y, b.m_y, l.m_nDivisions, ratio);
            for (int i = 1; i < l.m_nDivisions; ++i)
                PutXY(file, xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
        }
    }
    // A last surface with 40 boundary nodes gives 1600 / 3 = 533; without surfaces the node total
    // is used. The product needs long long because it leaves the int range from m = 46341 on.
    const int m = ss.empty() ? n.nodes : BoundaryCount(ss.back(), lines, n);
    std::fprintf(file, "%4d", static_cast<int>(static_cast<long long>(m) * m / 3));
    return std::ferror(file) == 0;
}

bool WriteMesherDataFile(const std::filesystem::path& path, const CGeometryPointSet& points,
                         const CGeometryLineSet& lines, const CGeometrySurfaceSet& surfaces) {
    return WriteFileAtomically(path, [&](std::FILE* file) {
        ScopedCNumericLocale cLocale;
        return WriteMesherData(file, points, lines, surfaces);
    });
}

} // namespace internalMesher
