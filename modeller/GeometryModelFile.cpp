// The model file (*.vdm): three blocks (points, curves, surfaces), each of three banner lines,
// a header "count next-id" and the records. Lines beginning with "*" are never parsed.
#include "modeller/GeometryModel.h"

#include "common/LineFunctions.h"
#include "mesh/MeshData.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace geometryModel {

namespace {

constexpr const char* kBanner = "*********************";

void ShowReadError(const std::string& what) {
    platform::MessageBox("Error reading file: " + what, platform::MB_ICONERROR);
}

// A real of the curve records, "%12.9f". A value of 12 characters or more would run into the
// number before it and be misread, so it gets a blank in front; a value that fits keeps the
// layout to the byte.
void PutReal(std::FILE* file, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%12.9f", value);
    if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')
        std::fputc(' ', file);
    std::fputs(text, file);
}

bool NextLine(std::FILE* file, std::string& line) { return ReadDataLine(file, line); }

} // namespace

// ---- records

int CGeometryPoint::Read(std::FILE* file) {
    std::string line;
    if (!NextLine(file, line))
        return -1;
    int id = 0;
    int ignored = 0;
    double x = 0, y = 0, z = 0;
    if (ScanGluedLine(line.c_str(), "%d %d %lf %lf %lf", &id, &ignored, &x, &y, &z) < 5) {
        ShowReadError("read points");
        return 0;
    }
    m_nId = id;
    m_x = x;
    m_y = y;
    m_z = z;
    m_bSelected = 0;
    return 1;
}

int CGeometryPoint::Write(std::FILE* file) const {
    std::fprintf(file, "%8d %8d %12.9f %12.9f %12.9f\n", m_nId, 0, m_x, m_y, m_z);
    return std::ferror(file) ? 0 : 1;
}

int CGeometryLine::Read(std::FILE* file) {
    // Both lines belong to the record: the second is taken even when the first is bad, so
    // that the next record starts where it should.
    std::string first;
    std::string second;
    if (!NextLine(file, first) || !NextLine(file, second))
        return -1;
    CGeometryLine l;
    if (ScanGluedLine(first.c_str(), "%d %d %d %d %d %d %d %lf", &l.m_nId, &l.m_nKind, &l.m_nTo, &l.m_nFrom,
                    &l.m_nDivisions, &l.m_nProgression, &l.m_nConcentration, &l.m_dRatio) < 8) {
        ShowReadError("read line-1");
        return 0;
    }
    if (ScanGluedLine(second.c_str(), "%d %d %lf %lf %lf %d", &l.m_nCentre, &l.m_nAux, &l.m_dStartAngle,
                    &l.m_dEndAngle, &l.m_dRadius, &l.m_bSelected) < 6) {
        ShowReadError("read line-2");
        return 0;
    }
    *this = l;
    return 1;
}

int CGeometryLine::Write(std::FILE* file) const {
    // The end point's id comes before the start point's.
    std::fprintf(file, "%8d%8d%8d%8d%8d%8d%8d", m_nId, m_nKind, m_nTo, m_nFrom, m_nDivisions, m_nProgression,
                 m_nConcentration);
    PutReal(file, m_dRatio);
    std::fprintf(file, "\n%8d%8d", m_nCentre, m_nAux);
    PutReal(file, m_dStartAngle);
    PutReal(file, m_dEndAngle);
    PutReal(file, m_dRadius);
    std::fprintf(file, "%8d\n", m_bSelected);
    return std::ferror(file) ? 0 : 1;
}

int CGeometrySurface::Read(std::FILE* file, mesh::CMeshData& mesh) {
    std::string line;
    if (!NextLine(file, line))
        return -1;
    int id = 0, kind = 0, property = 0, edges = 0, boundaryPoints = 0;
    if (ScanGluedLine(line.c_str(), "%d %d %d %d %d", &id, &kind, &property, &edges, &boundaryPoints) < 5) {
        ShowReadError("read surfaces");
        return 0;
    }
    // The edge lines are taken in every case, so the next record starts where it should.
    bool good = edges >= 0 && edges <= kMaxSurfaceEdges;
    CGeometrySurface s;
    for (int i = 0; i < std::max(edges, 0); ++i) {
        if (!NextLine(file, line))
            return -1;
        int lineId = 0, orientation = 0;
        if (ScanGluedLine(line.c_str(), "%d %d", &lineId, &orientation) < 2)
            good = false;
        else if (i < kMaxSurfaceEdges)
            s.m_edges[i] = {lineId, orientation};
    }
    if (!good) {
        ShowReadError("read surfaces");
        return 0;
    }
    s.m_nId = id;
    s.m_nKind = kind;
    s.m_nEdgeCount = edges;
    s.m_nBoundaryPoints = boundaryPoints;
    s.m_nProperty = mesh.FindOrAddProperty(property, 2);
    *this = s;
    return 1;
}

int CGeometrySurface::Write(std::FILE* file, const mesh::CMeshData& mesh) const {
    // The index can be stale after another mesh was loaded: such a surface has no property.
    int property = 1;
    if (m_nProperty >= 0 && static_cast<std::size_t>(m_nProperty) < mesh.m_properties.size())
        property = mesh.m_properties[static_cast<std::size_t>(m_nProperty)].m_propId;
    std::fprintf(file, "*Start surface %8d\n", m_nId);
    std::fprintf(file, "%8d%8d%8d%8d%8d\n", m_nId, m_nKind, property, m_nEdgeCount, m_nBoundaryPoints);
    const int count = std::clamp(m_nEdgeCount, 0, kMaxSurfaceEdges);
    for (int i = 0; i < count; ++i)
        std::fprintf(file, "%8d%8d\n", m_edges[i].m_nLineId, m_edges[i].m_nOrientation);
    std::fputs("*end surface*\n", file);
    return std::ferror(file) ? 0 : 1;
}

// ---- blocks

template <class T>
template <class WriteRecord>
int CGeometrySetBase<T>::WriteBlock(std::FILE* file, const char* title, WriteRecord writeRecord) const {
    std::fprintf(file, "%s\n%s\n%s\n", kBanner, title, kBanner);
    std::fprintf(file, "%d %d\n", static_cast<int>(m_array.size()), m_nNextId);
    for (const T& e : m_array)
        writeRecord(e);
    return std::ferror(file) ? 0 : 1;
}

template <class T>
template <class ReadRecord>
int CGeometrySetBase<T>::ReadBlock(std::FILE* file, const char* className, ReadRecord readRecord) {
    std::string line;
    int count = 0;
    int nextId = 0;
    if (!NextLine(file, line) || ScanGluedLine(line.c_str(), "%d %d", &count, &nextId) < 2) {
        ShowReadError(className);
        GetCount();
        return 0;
    }
    int result = 1;
    for (int i = 0; i < count; ++i) {
        T e;
        const int r = readRecord(e);
        if (r < 0) {
            // The file ends before the count it declared: what was read stays.
            ShowReadError(className);
            result = 0;
            break;
        }
        if (r == 1)
            m_array.push_back(e);
    }
    SetNextIdAfterRead(nextId);
    GetCount();
    return result;
}

int CGeometryPointSet::Write(std::FILE* file) const {
    return WriteBlock(file, "*      Points       *", [file](const CGeometryPoint& p) { p.Write(file); });
}

int CGeometryPointSet::Read(std::FILE* file) {
    return ReadBlock(file, "CGeometryPointSet", [file](CGeometryPoint& p) { return p.Read(file); });
}

int CGeometryLineSet::Write(std::FILE* file) const {
    return WriteBlock(file, "*      Lines       *", [file](const CGeometryLine& l) { l.Write(file); });
}

int CGeometryLineSet::Read(std::FILE* file) {
    return ReadBlock(file, "CGeometryLineSet", [file](CGeometryLine& l) { return l.Read(file); });
}

int CGeometrySurfaceSet::Write(std::FILE* file, const mesh::CMeshData& mesh) const {
    return WriteBlock(file, "*      Surfaces      *", [&](const CGeometrySurface& s) { s.Write(file, mesh); });
}

int CGeometrySurfaceSet::Read(std::FILE* file, mesh::CMeshData& mesh) {
    return ReadBlock(file, "CGeometrySurfaceSet", [&](CGeometrySurface& s) { return s.Read(file, mesh); });
}

int WriteModelFile(std::FILE* file, const CGeometryPointSet& points, const CGeometryLineSet& lines,
                   const CGeometrySurfaceSet& surfaces, const mesh::CMeshData& mesh) {
    const int a = points.Write(file);
    const int b = lines.Write(file);
    const int c = surfaces.Write(file, mesh);
    return a && b && c ? 1 : 0;
}

int ReadModelFile(std::FILE* file, CGeometryPointSet& points, CGeometryLineSet& lines, CGeometrySurfaceSet& surfaces,
                  mesh::CMeshData& mesh) {
    // A block that failed leaves the file somewhere inside it: the next block cannot be found.
    return points.Read(file) && lines.Read(file) && surfaces.Read(file, mesh) ? 1 : 0;
}

} // namespace geometryModel
