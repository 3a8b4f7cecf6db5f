#pragma once
// view/: the 3D view's drawing core: mesh and result drawing, transform, colour ramps, view
// options, result animation, boundary planes and text; view/gui/ the GL base, the 3D view and
// its dialogs.
//
// Drawing of the mesh and its results. The faces, outlines, nodes and arrows go to OpenGL
// through vertex arrays: positions and normals are built once per mesh (and per result step
// when a deformation is shown), colours again only when the colour map, range, step or a
// property's colour or visibility changes. The arrays are plain data, so what a frame will
// show can be checked without a GL context.

#include "view/ColourRamp.h"
#include "view/Matrix4.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace mesh {
class CMeshData;
}
namespace postProcessor {
class CPostData;
}
class CViewOptions;
class CGLText;

// What one frame of mesh drawing reads.
struct CMeshDrawInput {
    const mesh::CMeshData* mesh = nullptr;
    const postProcessor::CPostData* post = nullptr; // null or without steps: no results
    const CViewOptions* options = nullptr;
    int colourMap = 1;
    double viewScale = 1.0; // the view's scale, for the arrow lengths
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
    ~CMeshDraw() { m_outlineJob.Wait(); }

    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    // Brings the arrays up to date with the input; cheap when nothing changed. Outlines are
    // built on a thread of their own while the faces are drawn; what reads them waits.
    void Prepare(const CMeshDrawInput& in);
    // True while the outlines are still being built; WaitOutlines ends that, before the input
    // of the Prepare may change.
    bool OutlinesPending() const { return m_outlineJob.Running(); }
    void WaitOutlines() const { m_outlineJob.Wait(); }
    // Whether opaque faces drawn under the depth test hide the outlines (GL state at the call).
    static bool FacesHideOutlines(const CViewOptions& options);
    // Drops every array, for a mesh that was replaced in place.
    void Invalidate();

    // GL drawing, with the arrays of the last Prepare. The flags are the enable states found
    // at the call; they are restored after the labels.
    // `overFaces`: the opaque faces were drawn first (pushed back as usual); the pixels come
    // out as with the outlines drawn first.
    void DrawEdges(const CMeshDrawInput& in, bool overFaces = false);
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
    // Colour of the first vertex of face i (a corner node's colour).
    Rgba FaceColour(int face) const;
    // Colour of the vertex of face i placed at the node position.
    bool FaceNodeColour(int face, int nodePos, Rgba& out) const;
    int VisibleTriangleCount() const;
    // Outlines as node-position pairs, each side once per property, grouped by property so
    // that a group is drawn in one colour straight from the node positions; groups and
    // segments in the order the faces, then the edge elements, first meet them.
    struct LineGroup {
        int property = 0;
        bool edgeElements = false; // edge elements: always the property colour
        std::vector<std::uint32_t> index;
    };
    const std::vector<LineGroup>& LineGroups() const {
        m_outlineJob.Wait();
        return m_lineGroups;
    }
    // Outline segments: each shared side once.
    int LineCount() const;
    // The outline segments of one frame as end positions, in runs of one group each. `clip`
    // maps model to clip coordinates (projection times model-view). With `facesHide` (opaque
    // faces shown under a depth test) a segment is left out when it cannot show: every face
    // of a closed surface next to it turns away from the eye or lies between two shown
    // domains, and no part of the mesh reaches past the near or far plane.
    struct SeenLines {
        struct Run {
            int group = 0;
            int firstVertex = 0;
            int vertexCount = 0;
        };
        std::vector<float> positions; // 3 per vertex, 2 vertices per segment; only the first
        int vertexCount = 0;          // vertexCount are this frame's
        std::vector<Run> runs;
        int SegmentCount() const { return vertexCount / 2; }
    };
    const SeenLines& LinesSeen(const CMeshDrawInput& in, const viewMath::Matrix4& clip, bool facesHide);
    int ArrowCount() const { return m_arrowCount; }
    // An arrow line set as handed to GL (0 widest): tail and tip of each line, 3 floats a vertex.
    const std::vector<float>& ArrowLines(int set) const { return m_arrowPos[set]; }

    // Ranges of a result (contour or vectors), as the legend labels them.
    static bool ResultsLoaded(const postProcessor::CPostData* post);
    static bool ContourRange(const postProcessor::CPostData& post, int component, colourRamp::Range& out);
    // Legend range (max, min) of the style; false when the style has no range.
    static bool LegendRange(const postProcessor::CPostData& post, int resultStyle, float& max, float& min);

private:
    // One task on a thread of its own, and what is handed to it while it runs; waited for
    // before it starts again, before its owner moves and when it ends.
    class CBackgroundJob {
    public:
        CBackgroundJob() = default;
        CBackgroundJob(CBackgroundJob&& other) noexcept { other.Wait(); }
        CBackgroundJob& operator=(CBackgroundJob&& other) noexcept {
            Wait();
            other.Wait();
            return *this;
        }
        ~CBackgroundJob() { Wait(); }
        void Start(const std::function<void()>& task);
        // Runs `next` on the job's thread after what it has; false when the job has ended or
        // is ending (then nothing runs).
        bool Then(std::function<void()> next);
        void Wait() const {
            if (m_thread.joinable())
                m_thread.join();
        }
        bool Running() const { return m_thread.joinable(); }

    private:
        struct Queue {
            std::mutex mutex;
            std::function<void()> next;
            bool ended = true;
        };
        std::unique_ptr<Queue> m_queue = std::make_unique<Queue>();
        mutable std::thread m_thread;
    };
    // First of the members, so that a move waits for it before it moves any array.
    mutable CBackgroundJob m_outlineJob;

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
    // m_nodePos, for what draws from the nodes (points, arrows).
    void BuildNodePositions(const CMeshDrawInput& in);
    // The outline segments of the faces and the edge elements.
    void BuildOutlines(const CMeshDrawInput& in);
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
    bool m_outlinesValid = false;
    // What hides outlines, built with them: the faces beside each segment of a group (-1: an
    // edge element, always drawn), and per face its plane turned out of its volume, its
    // closed surface (-1 none: its sides always drawn) and the face with the same corners in
    // another group (-1 none).
    struct SideFaces {
        int face[2] = {-1, -1};
    };
    std::vector<std::vector<SideFaces>> m_sideFaces;
    std::vector<float> m_facePlane; // 4 per face: unit normal, offset
    std::vector<int> m_faceSurface;
    std::vector<int> m_facePartner;
    float m_outlineBox[6] = {0, 0, 0, 0, 0, 0}; // min and max of the face positions
    // Per face, from the visibility: 0 its sides always drawn, 1 drawn when it turns to the
    // eye, 2 never shows (between two shown domains).
    std::vector<unsigned char> m_faceRole;
    bool m_faceRolesValid = false;
    void BuildFaceRoles();
    const SeenLines& SeeLines(const CMeshDrawInput& in, const viewMath::Matrix4& clip, bool facesHide);
    std::vector<unsigned char> m_faceFront; // per face, in the last frame culled
    SeenLines m_seen;
    std::array<double, 16> m_seenClip{};
    bool m_seenHide = false, m_seenValid = false;

    std::vector<std::uint32_t> m_visibleNodes; // node positions used by visible elements
    bool m_visibleNodesValid = false;
    bool m_hasElements = false;

    // Arrows: four line sets of widths 4, 3, 2, 1.
    std::vector<float> m_arrowPos[4];
    std::vector<Rgba> m_arrowColour[4];
    int m_arrowCount = 0;
};
