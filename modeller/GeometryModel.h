#pragma once
// modeller/: the geometry modeller: its model, the model file, their drawing and the internal
// mesher's data file; modeller/gui/ its creation and selection dialogs and the 3D view's edit
// modes.
//
// The geometry modeller's model: points, curves (straight lines and arcs about a centre
// point) and surfaces bounded by closed loops of curves, in the X-Y plane. The document owns
// one set of each; the model file (*.vdm) holds the three sets as three blocks.
//
// Entities refer to each other by id, never by position. A look-up by an id or an index
// that nothing has throws std::invalid_argument; the command during which it happens ends
// there, with what it had changed so far kept.
//
// Record and block readers return 1 when they read a record or a block, 0 when a line was
// malformed (after their message "Error reading file: ..."), and -1 (record readers only)
// when the file ended before the record.

#include <cstdio>
#include <string>
#include <vector>

namespace mesh {
class CMeshData;
}
class CViewOptions;

// Values of the 3D view's edit mode: 0 none, then one per modeller command.
enum GeometryEditMode : int {
    kEditNone = 0,
    kEditAddPoint = 1,
    kEditDeletePoints = 2,
    kEditRotatePoints = 3,
    kEditTranslatePoints = 4,
    kEditDragPoint = 7,
    kEditAddLine = 11,
    kEditDeleteCurves = 12,
    kEditAddArc = 13,
    kEditBoundarySurface = 101,
    kEditDeleteSurfaces = 102,
    kEditAssignMaterial = 103,
    kEditParametricSurface = 104,
    kEditMeshDensity = 200,
    kEditStructuredMesh = 301,
    kEditUnstructuredMesh = 302,
};

namespace geometryModel {

constexpr int kMaxSurfaceEdges = 50;

class CGeometryPoint {
public:
    CGeometryPoint() = default;
    CGeometryPoint(double x, double y, double z, int id) : m_x(x), m_y(y), m_z(z), m_nId(id) {}
    virtual ~CGeometryPoint() = default;
    CGeometryPoint(const CGeometryPoint&) = default;
    CGeometryPoint& operator=(const CGeometryPoint&) = default;

    double DistanceTo(const CGeometryPoint& other) const;
    // Angle of `point` about this centre in the X-Y plane, in [0, 2pi); 0 for the centre itself.
    double PolarAngle(const CGeometryPoint& point) const;
    // Turns x and y about the origin / about the centre's x and y, by degrees.
    void Rotate(double degrees);
    void RotateAbout(const CGeometryPoint& centre, double degrees);
    void Translate(double dx, double dy, double dz);
    void SetCoordinates(double x, double y, double z);

    int Read(std::FILE* file);
    int Write(std::FILE* file) const;
    // A GL point: red when selected, else green on white and yellow on black.
    void Draw(bool whiteBackground) const;

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    int m_nId = 1;
    int m_bSelected = 0;
};

// `point` turned about the centre's x and y by radians; z 0 and id 1 like a default point.
CGeometryPoint RotatePointAbout(const CGeometryPoint& centre, const CGeometryPoint& point, double radians);

class CGeometryPointSet;

enum CurveKind : int { kStraightLine = 0, kArc = 1 };

class CGeometryLine {
public:
    CGeometryLine() = default;
    CGeometryLine(int from, int to) : m_nFrom(from), m_nTo(to) {}
    // An arc about `centre` from `from` anticlockwise to `to`, its points taken from `points`.
    // An end point off the circle is replaced by its projection onto it, added to `points`
    // (or the point already standing there).
    CGeometryLine(int from, int to, int centre, CGeometryPointSet& points);
    virtual ~CGeometryLine() = default;
    CGeometryLine(const CGeometryLine&) = default;
    CGeometryLine& operator=(const CGeometryLine&) = default;

    // The ratio is kept only for a geometric progression (1), else it becomes 1.0.
    void SetMeshDensity(int divisions, int progression, int concentration, double ratio);

    int Read(std::FILE* file);
    int Write(std::FILE* file) const;
    // The curve (blue when selected, else red) and its division points. Ends that name no
    // point leave the curve undrawn.
    void Draw(const CGeometryPointSet& points, bool whiteBackground) const;

    int m_nFrom = -1;
    int m_nTo = -1;
    int m_nId = -1;
    int m_nKind = kStraightLine;
    int m_nDivisions = 1;
    int m_nProgression = 0;
    int m_nConcentration = 0;
    double m_dRatio = 1.0;
    int m_nCentre = 0;
    int m_nAux = 0; // carried with the curve and its record, not interpreted
    double m_dStartAngle = 0.0;
    double m_dEndAngle = 0.0;
    double m_dRadius = 0.0;
    int m_bSelected = 0;
};

// Never built by the program: arcs are CGeometryLine entities of kind 1.
class CGeometryArc : public CGeometryLine {
public:
    CGeometryArc(int from, int to, int centre, const CGeometryPointSet& points);

    int m_nArcCentre = 0;
    double m_dArcStartAngle = 0.0;
    double m_dArcEndAngle = 0.0;
    double m_dArcRadius = 0.0;
};

struct CGeometryEdge {
    int m_nLineId = 0; // 0: empty entry
    int m_nOrientation = 0;
};

enum SurfaceKind : int { kParametricSurface = 0, kBoundarySurface = 1 };

class CGeometryLineSet;

class CGeometrySurface {
public:
    CGeometrySurface() = default;
    virtual ~CGeometrySurface() = default;
    CGeometrySurface(const CGeometrySurface&) = default;
    CGeometrySurface& operator=(const CGeometrySurface&) = default;

    int GetEdgeCount() const { return m_nEdgeCount; }
    void SetMaterial(int propertyIndex) { m_nProperty = propertyIndex; }
    // The number of leading edge entries that name a curve.
    void RecountEdges();
    // A parametric surface whose opposite curves have equal division counts; 0 for any
    // other kind. Throws when an edge names no curve of `lines`.
    int IsParametricValid(const CGeometryLineSet& lines) const;
    // The loop's point ids in order, the first repeated at the end. Stops at a gap.
    void BuildBoundaryPoints(const CGeometryLineSet& lines);

    // The property is written as the id of mesh property m_nProperty (1 for none) and read
    // back as the index of that id in the mesh's list, which the read adds when missing.
    int Read(std::FILE* file, mesh::CMeshData& mesh);
    int Write(std::FILE* file, const mesh::CMeshData& mesh) const;
    // Its edges as wide lines; a parametric surface also shows a three-by-three grid.
    void Draw(const CGeometryLineSet& lines, const CGeometryPointSet& points, bool whiteBackground) const;

    int m_nId = -1;
    int m_nKind = kBoundarySurface;
    int m_nEdgeCount = 0;
    CGeometryEdge m_edges[kMaxSurfaceEdges] = {};
    int m_nProperty = -1;
    int m_bSelected = 0;
    std::vector<int> m_pBoundaryPoints;
    int m_nBoundaryPoints = 0; // stored in the model file, with or without the list
};

// The common part of the three sets: the entities by value, the next id and the count.
template <class T>
class CGeometrySetBase {
public:
    virtual ~CGeometrySetBase() = default;

    int GetCount() {
        m_nCount = static_cast<int>(m_array.size());
        return m_nCount;
    }
    int GetCount() const { return static_cast<int>(m_array.size()); }
    int GetNextId() const { return m_nNextId; }
    T GetAt(int index) const;
    T GetById(int id) const;
    void RemoveAt(int index);
    void ClearSelection() {
        for (T& e : m_array)
            e.m_bSelected = 0;
    }
    // Empties the array; the next id stays (a new project goes on counting).
    void RemoveAll() {
        m_array.clear();
        m_nCount = 0;
    }
    // Position of the first entity with the id; -1 when none has it.
    int FindIndex(int id) const;

    int m_nNextId = 1;
    int m_nCount = 0;
    std::vector<T> m_array;

protected:
    // Reads a block: banner lines are skipped, the header gives the count and the next id.
    template <class ReadRecord>
    int ReadBlock(std::FILE* file, const char* className, ReadRecord readRecord);
    template <class WriteRecord>
    int WriteBlock(std::FILE* file, const char* title, WriteRecord writeRecord) const;
    // The next id after a read: the file's value (1 when below 1), raised above every id held.
    void SetNextIdAfterRead(int fileNextId);
};

class CGeometryPointSet : public CGeometrySetBase<CGeometryPoint> {
public:
    // 0 and nothing stored when a point stands at exactly the same place.
    int Add(const CGeometryPoint& point);
    // Removes the first point with the id unless a curve of `lines` starts or ends there.
    void Delete(int id, const CGeometryLineSet& lines);
    // The nearest point not yet selected becomes selected; its id, or -1.
    int PickNearest(const CGeometryPoint& position);
    int Contains(int id) const { return FindIndex(id) >= 0 ? 1 : 0; }
    int ContainsPosition(const CGeometryPoint& point) const;
    void MovePoint(int id, const CGeometryPoint& position);

    int Read(std::FILE* file);
    int Write(std::FILE* file) const;
};

class CGeometryLineSet : public CGeometrySetBase<CGeometryLine> {
public:
    // 0 and nothing stored when a curve already joins the same two points.
    int Add(const CGeometryLine& line);
    // Removes the first curve with the id unless it is an edge of a surface of `surfaces`.
    void Delete(int id, const class CGeometrySurfaceSet& surfaces);
    int PickNearest(const CGeometryPoint& position, const CGeometryPointSet& points);
    int ContainsLine(const CGeometryLine& line) const;
    int UsesPoint(int pointId) const;
    int SetMeshDensity(int id, int divisions, int progression, int concentration, double ratio);

    int Read(std::FILE* file);
    int Write(std::FILE* file) const;
};

class CGeometrySurfaceSet : public CGeometrySetBase<CGeometrySurface> {
public:
    void Add(const CGeometrySurface& surface);
    // Removes the last surface with the id.
    void Delete(int id);
    int PickNearest(const CGeometryPoint& position, const CGeometryLineSet& lines, const CGeometryPointSet& points);
    int UsesLine(int lineId) const;
    void SetMaterial(int id, int propertyIndex);
    // "Surface: %d not valid\nfor parametric mesh generation." for each such surface.
    void ReportParametricValidity(int id, const CGeometryLineSet& lines) const;
    void ReportAllParametricValidity(const CGeometryLineSet& lines) const;

    int Read(std::FILE* file, mesh::CMeshData& mesh);
    int Write(std::FILE* file, const mesh::CMeshData& mesh) const;
};

// Chains the surface's edges end to end and rewrites them in loop order with their
// orientation; 1 when they form one closed loop. Edges that do not all join stay as they were.
int CheckEdgeLoop(CGeometrySurface& surface, const CGeometryLineSet& lines);
// Distance from P to the segment AB; -1 when P's projection falls outside it. A = B gives
// the distance to A.
double PointToSegmentDistance(const CGeometryPoint& p, const CGeometryPoint& a, const CGeometryPoint& b);
// Mean over the edges of the mean distance to the curve's two ends; -1 without edges.
double SurfacePickDistance(const CGeometryPoint& p, const CGeometrySurface& surface, const CGeometryLineSet& lines,
                           const CGeometryPointSet& points);

// Curves, then points, then surfaces, each as the options' Lines, Points and Surfaces say.
// Draws into the current GL context; never throws.
void DrawGeometryModel(const CGeometryPointSet& points, const CGeometryLineSet& lines,
                       const CGeometrySurfaceSet& surfaces, const CViewOptions& options);

// The model file: the point, curve and surface blocks in this order. Write: 1 when every
// write succeeded. Read stops at the first block that fails.
int WriteModelFile(std::FILE* file, const CGeometryPointSet& points, const CGeometryLineSet& lines,
                   const CGeometrySurfaceSet& surfaces, const mesh::CMeshData& mesh);
int ReadModelFile(std::FILE* file, CGeometryPointSet& points, CGeometryLineSet& lines, CGeometrySurfaceSet& surfaces,
                  mesh::CMeshData& mesh);

} // namespace geometryModel
