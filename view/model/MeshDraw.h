#pragma once
// Drawing of the mesh and its results. The faces, outlines, nodes and arrows go to OpenGL
// through vertex arrays: positions and normals are built once per mesh (and per result step
// when a deformation is shown), colours again only when the colour map, range, step or a
// property's colour or visibility changes. The arrays are plain data, so what a frame will
// show can be checked without a GL context.

#include "view/model/ColourRamp.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mesh {
class CMeshData;
}
namespace postProcessor {
class CPostData;
}
class CViewOptions;
class CGLText;

// The GL program that draws the element outlines inside the face pass: each fragment of a
// face within half a pixel of one of its element's sides takes the outline colour, so the
// outlines cost no line drawing. The half outside a face is drawn by its neighbour; where
// there is none in view (the mesh's outline), by lines (CMeshDraw::SideLines). One per
// rendering context; not ready where the context has no GLSL.
class CFaceOutlineProgram {
public:
    // With the new context current; false (and not ready) where the program cannot be built.
    bool Create();
    bool Ready() const { return m_program != 0; }
    unsigned Id() const { return m_program; }
    // Location of the outline colours, one per property index.
    int ColoursLocation() const { return m_colours; }
    int SideLocation() const { return m_side; }
    // More properties than this: the outlines are drawn as lines.
    static constexpr int kMaxProperties = 128;

private:
    unsigned m_program = 0;
    int m_colours = -1;
    int m_side = -1;
};

// What one frame of mesh drawing reads.
struct CMeshDrawInput {
    const mesh::CMeshData* mesh = nullptr;
    const postProcessor::CPostData* post = nullptr; // null or without steps: no results
    const CViewOptions* options = nullptr;
    int colourMap = 1;
    double viewScale = 1.0; // the view's scale, for the arrow lengths
    // Null or not ready: the outlines are drawn as lines.
    const CFaceOutlineProgram* outlineProgram = nullptr;
};

namespace meshDraw {

// The current colour (or, with shading, the front material) of a property, with the
// options' transparency as alpha; the inverse colour is 0xFFFFFF minus it. An index outside
// the property list sets nothing. Also used by the previews of other model classes.
void SetPropertyColor(const mesh::CMeshData& mesh, int propertyIndex, const CViewOptions& options);
void SetInversePropertyColor(const mesh::CMeshData& mesh, int propertyIndex, const CViewOptions& options);
// The ramp colour of v in a colour map, and its banded form (levels <= 0: no banding).
void SetRampColor(float v, int colourMap, const CViewOptions& options);
void SetBandedRampColor(float v, int levels, int colourMap, const CViewOptions& options);

} // namespace meshDraw

class CMeshDraw {
public:
    CMeshDraw() = default;
    CMeshDraw(CMeshDraw&&) = default;
    CMeshDraw& operator=(CMeshDraw&&) = default;
    ~CMeshDraw() { m_sidesJob.Discard(); }

    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    // Brings the arrays up to date with the input; cheap when nothing changed.
    void Prepare(const CMeshDrawInput& in);
    // Drops every array, for a mesh that was replaced in place.
    void Invalidate();

    // GL drawing, with the arrays of the last Prepare. The flags are the enable states found
    // at the call; they are restored after the labels.
    void DrawEdges(const CMeshDrawInput& in);
    void DrawElements(const CMeshDrawInput& in, bool lighting, bool depthTest, bool blend, CGLText* text);
    void DrawNodes(const CMeshDrawInput& in, bool lighting, bool depthTest, bool blend, CGLText* text);
    void DrawVectors(const CMeshDrawInput& in);
    // Every k-th node (k = n / 5000, at least 1) as a point, while the mouse drags.
    void DrawNodeCloud(const CMeshDrawInput& in);

    // --- the arrays, for tests and the benchmark
    struct Face {
        int kind = 0;   // 0 free surface, 1 surface element
        int index = 0;  // position in its array
        int property = 0;
        int elementId = 0;
        int firstVertex = 0;  // in the triangle arrays
        int vertexCount = 0;  // 3 x triangles
        bool visible = true;
    };
    const std::vector<Face>& Faces() const { return m_faces; }
    std::span<const float> TrianglePositions() const { return m_triPos; }
    const std::vector<Rgba>& TriangleColours() const { return m_triColour; }
    // Empty unless Shading is on.
    const std::vector<float>& TriangleNormals() const { return m_triNormal; }
    const std::vector<unsigned char>& TriangleEdgeFlags() const { return m_triEdge; }
    // True when the face pass draws the outlines of the faces (filled faces, no Shading, a
    // ready outline program); the outline lines then hold only the edge elements.
    static bool OutlinesInFaces(const CMeshDrawInput& in);
    // Per triangle vertex, for the outlines in the face pass: its barycentric coordinates,
    // each raised by 2 where the side facing that corner is no element side (a fan's
    // diagonal), then the face's property index.
    const std::vector<std::uint8_t>& TriangleSideCoordinates() const { return m_triBary; }
    // Colour of the first vertex of face i (a corner node's colour).
    Rgba FaceColour(int face) const;
    // Colour of the vertex of face i placed at the node position.
    bool FaceNodeColour(int face, int nodePos, Rgba& out) const;
    int VisibleTriangleCount() const;
    // Outlines as node-position pairs, each side once per property, grouped by property so
    // that a group is drawn in one colour straight from the node positions; groups and
    // segments in the order the faces, then the edge elements, first meet them. The sides
    // of the faces are left out while the face pass draws them.
    struct LineGroup {
        int property = 0;
        bool edgeElements = false; // edge elements: always the property colour
        std::vector<std::uint32_t> index;
    };
    const std::vector<LineGroup>& LineGroups() const { return m_lineGroups; }
    // The element sides the face pass outlines only on their inner half, seen from `eye` (the
    // centre of projection in model coordinates, w 0 for a parallel projection): where the
    // visible faces of a property turn away from the eye, and where they end (a side of one
    // face, or of three and more). Grouped by property as LineGroups are, but each index is a
    // triangle vertex (TrianglePositions), and no group is one of edge elements.
    const std::vector<LineGroup>& SideLines(const std::array<double, 4>& eye);
    // Outline segments: each shared side once.
    int LineCount() const;
    int ArrowCount() const { return m_arrowCount; }

    // Ranges of a result (contour or vectors), as the legend labels them.
    static bool ResultsLoaded(const postProcessor::CPostData* post);
    static bool ContourRange(const postProcessor::CPostData& post, int component, colourRamp::Range& out);
    // Legend range (max, min) of the style; false when the style has no range.
    static bool LegendRange(const postProcessor::CPostData& post, int resultStyle, float& max, float& min);

private:
    // A side two faces of one property share, which shows a line where the two turn apart as
    // seen from the eye (or one is seen edge on); or, with `second` -1, a side that always does.
    struct Side {
        std::uint32_t a = 0, b = 0; // triangle vertices at its ends
        int first = 0, second = -1; // faces
        bool sameWay = false;       // both faces run from a to b (or both from b to a)
    };
    // The sides, found on another thread while the first frame of new arrays draws. The job
    // reads the arrays, so whoever is about to change them or needs the sides claims the work:
    // when the job has not begun it yet (a busy machine may not have run it), it never will
    // and nobody waits for it; else they wait for its end. It is the first member, so that a
    // move has settled both jobs before any array moves.
    class CSidesJob {
    public:
        CSidesJob() = default;
        CSidesJob(CSidesJob&& other) noexcept { *this = std::move(other); }
        CSidesJob& operator=(CSidesJob&& other) noexcept {
            Settle();
            other.Settle();
            m_result = std::move(other.m_result);
            return *this;
        }
        ~CSidesJob() { Settle(); }
        // Where no thread can be had, nothing starts: the sides are found when asked.
        void Start(std::function<std::vector<Side>()> work);
        bool Pending() const { return m_claimed != nullptr || m_result.valid(); } // started, not yet taken
        // The job's sides; none when it had not begun them (the caller finds them itself).
        std::optional<std::vector<Side>> Take();
        // Once this returns the job no longer reads the arrays; what it found is dropped.
        void Discard() {
            Settle();
            m_result = {};
        }

    private:
        // Claims the work or waits for the job that has it; keeps a result it left.
        void Settle();
        std::shared_ptr<std::atomic<bool>> m_claimed; // null when no job is out
        std::future<std::vector<Side>> m_job;
        std::future<std::vector<Side>> m_result; // a job's ended work, not yet taken
    };
    CSidesJob m_sidesJob;

    struct GeometryKey {
        const void* mesh = nullptr;
        const void* nodes = nullptr;
        const void* freeSurfaces = nullptr;
        const void* surfaces = nullptr;
        const void* edges = nullptr;
        int nodeCount = -1, freeSurfaceCount = -1, surfaceCount = -1, edgeCount = -1;
        const void* post = nullptr;
        const void* components = nullptr;
        int componentCount = -1, dispX = -1, dispY = -1, dispZ = -1;
        bool operator==(const GeometryKey&) const = default;
    };

    void BuildGeometry(const CMeshDrawInput& in);
    // m_nodePos, for what draws from the nodes (lines, points, arrows).
    void BuildNodePositions(const CMeshDrawInput& in);
    // The outline segments: those of the edge elements, and with `faceSides` the faces' too.
    void BuildOutlines(const CMeshDrawInput& in, bool faceSides);
    void BuildSideCoordinates();
    // The four values of each vertex of the triangle starting at vertex t.
    void WriteSideCoordinates(size_t t, int property);
    // The element sides of the faces that can need a line, each once per property. Reads only
    // the faces' places, property and nodes, the triangle nodes and positions.
    std::vector<Side> FindSides() const;
    // The normal of a face's first triangle, unnormalised: which way the face turns.
    std::array<double, 3> FaceNormal(std::uint32_t face) const;
    // The lines of SideLines for the current GL matrices.
    void DrawSideLines(const CMeshDrawInput& in);
    // The face normals per triangle vertex, which only the lighting of Shading reads.
    void BuildNormals(const CMeshDrawInput& in);
    void FindDisplacement(const CMeshDrawInput& in, int leading, int& dx, int& dy, int& dz) const;
    void ApplyDisplacement(const CMeshDrawInput& in, int dx, int dy, int dz);
    void BuildColours(const CMeshDrawInput& in);
    void BuildVisibility(const CMeshDrawInput& in);
    // The nodes DrawNodes shows, when nodes are shown.
    void BuildVisibleNodes(const CMeshDrawInput& in);
    void BuildVectors(const CMeshDrawInput& in);
    std::uint64_t ColourKey(const CMeshDrawInput& in) const;
    std::uint64_t VectorKey(const CMeshDrawInput& in) const;
    Rgba ToRgba(const colourRamp::Rgb& c, float alpha) const;

    GeometryKey m_geometryKey;
    bool m_geometryValid = false;
    std::uint64_t m_colourKey = 0;
    bool m_coloursValid = false;
    std::uint64_t m_vectorKey = 0;
    bool m_vectorsValid = false;

    int m_nodeCount = 0;
    std::vector<float> m_nodePos;   // undisplaced, 3 per node; empty until needed
    std::vector<float> m_drawPos;   // displaced when a deformation is shown, else empty
    std::vector<Face> m_faces;
    std::vector<int> m_triNode;     // node position of each triangle vertex
    std::vector<unsigned char> m_triEdge; // GL edge flag of each triangle vertex: an element side starts there
    std::vector<float> m_triPos;    // 3 per triangle vertex
    std::vector<float> m_triNormal;
    std::vector<Rgba> m_triColour;
    std::vector<std::uint32_t> m_visibleTriIndex; // used when some faces are hidden
    bool m_allVisible = true;

    class COutlineBuilder;
    std::vector<LineGroup> m_lineGroups;
    enum class Outlines { None, EdgeElements, All };
    Outlines m_outlines = Outlines::None; // what m_lineGroups holds
    std::vector<std::uint8_t> m_triBary;

    std::vector<Side> m_sides;
    bool m_sidesValid = false;
    std::vector<LineGroup> m_sideLines;
    std::array<double, 4> m_sideLinesEye{};
    bool m_sideLinesValid = false; // for m_sideLinesEye and the faces' visibility

    std::vector<std::uint32_t> m_visibleNodes; // node positions used by visible elements
    bool m_visibleNodesValid = false;
    bool m_hasElements = false;

    // Arrows: four line sets of widths 4, 3, 2, 1.
    std::vector<float> m_arrowPos[4];
    std::vector<Rgba> m_arrowColour[4];
    int m_arrowCount = 0;
};
