// Frame time of the 3D view on a generated mesh of 1,500,000 tetrahedra (its free surface)
// with a contour result, rotating, against the floor of this renderer: the same triangles
// drawn from one plain vertex array with no state changes. Prints one line of key=value pairs.

#include "mesh/MeshData.h"
#include "results/PostData.h"
#include "view/TOLVView.h"
#include "view/model/ViewOptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A block of nx x ny x nz cubes, six tetrahedra each, with two properties.
mesh::CMeshData MakeTetBlock(int nx, int ny, int nz) {
    mesh::CMeshData m;
    const int nodes = (nx + 1) * (ny + 1) * (nz + 1);
    auto node = [&](int i, int j, int k) { return i + (nx + 1) * (j + (ny + 1) * k); };
    m.m_nodeCount = nodes;
    m.m_maxNodeId = nodes;
    m.m_pNodes.resize(static_cast<size_t>(nodes));
    m.m_pNodePosById.resize(static_cast<size_t>(nodes));
    m.m_pNodeIdByPos.resize(static_cast<size_t>(nodes));
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                const int p = node(i, j, k);
                m.m_pNodes[p].m_nodeId = p + 1;
                m.m_pNodes[p].m_x = static_cast<float>(i) * 0.01f;
                m.m_pNodes[p].m_y = static_cast<float>(j) * 0.01f;
                m.m_pNodes[p].m_z = static_cast<float>(k) * 0.01f;
                m.m_pNodePosById[p] = p;
                m.m_pNodeIdByPos[p] = p + 1;
            }
    const int elements = nx * ny * nz * 6;
    m.m_maxElementId = elements;
    m.m_pElemSeqById.resize(static_cast<size_t>(elements));
    m.m_pElemPosById.assign(static_cast<size_t>(elements), -1);
    m.m_pElemKindById.assign(static_cast<size_t>(elements), mesh::MEK_NONE);
    m.m_pVolumes.reserve(static_cast<size_t>(elements));
    const int inner = m.FindOrAddProperty(1, 3);
    const int outer = m.FindOrAddProperty(2, 3);
    int id = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const std::array<int, 8> c = {node(i, j, k),         node(i + 1, j, k),     node(i + 1, j + 1, k),
                                              node(i, j + 1, k),     node(i, j, k + 1),     node(i + 1, j, k + 1),
                                              node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                const int tets[6][4] = {{c[0], c[1], c[2], c[6]}, {c[0], c[2], c[3], c[6]}, {c[0], c[3], c[7], c[6]},
                                        {c[0], c[7], c[4], c[6]}, {c[0], c[4], c[5], c[6]}, {c[0], c[5], c[1], c[6]}};
                const bool isInner = k < nz / 2;
                for (const auto& t : tets) {
                    mesh::CMeshElement e;
                    e.m_type = mesh::ME_TETRA4;
                    e.m_elementId = ++id;
                    e.m_propertyId = isInner ? 1 : 2;
                    e.m_propertyIndex = isInner ? inner : outer;
                    e.AllocateNodeList();
                    for (int n = 0; n < 4; ++n) e.m_pNodeList[n] = t[n];
                    m.m_pElemSeqById[id - 1] = id - 1;
                    m.m_pElemPosById[id - 1] = static_cast<int>(m.m_pVolumes.size());
                    m.m_pVolumes.push_back(std::move(e));
                }
            }
    m.m_volumeCount = elements;
    return m;
}

// The view with its frame made callable: one paint, finished, in the view's own context.
class CBenchView : public CTOLVView {
public:
    using CTOLVView::CTOLVView;

    // One rotate step and one frame of the view.
    double Frame() {
        QElapsedTimer t;
        t.start();
        OnRotateY();
        paintGL();
        glFinish();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }

    // The same triangles from one plain vertex array: clear, draw, finish.
    double Floor() {
        const std::vector<float>& positions = MeshDraw().TrianglePositions();
        const GLsizei vertices = static_cast<GLsizei>(positions.size() / 3);
        QElapsedTimer t;
        t.start();
        Rotate(1);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(ProjectionMatrix(m_aspect, false).Data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(ModelMatrix().Data());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }

    // The floor in the state a frame leaves.
    double FloorAfterFrame() {
        const qreal dpr = devicePixelRatioF();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, static_cast<GLint>(width() * dpr), static_cast<GLint>(height() * dpr));
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor3f(0.5f, 0.5f, 0.9f);
        const double ms = Floor();
        glPopAttrib();
        return ms;
    }

    // Frames and floors taken in turns, so that a change of the machine's load meets both;
    // the medians of each. With `fresh`, every frame is the first of a new mesh: the drawing
    // starts from nothing and builds all its arrays (the outlines too, when shown).
    void Measure(int count, bool fresh, double& frameMs, double& floorMs) {
        makeCurrent();
        Frame(); // builds the arrays once
        std::vector<double> frames, floors;
        for (int i = 0; i < count; ++i) {
            if (fresh) MeshDraw() = CMeshDraw();
            frames.push_back(Frame());
            floors.push_back(FloorAfterFrame());
        }
        doneCurrent();
        frameMs = Median(frames);
        floorMs = Median(floors);
    }

    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // 50 x 50 x 100 cubes of six tetrahedra: 1,500,000 elements.
    mesh::CMeshData m = MakeTetBlock(50, 50, 100);
    if (m.ExtractFreeSurfaces() != 1) {
        std::fprintf(stderr, "free surface extraction failed\n");
        return 1;
    }
    m.PrepareNormals();
    m.ComputeBoundingBox();

    // Results on it: one node value per node (the height), shown as a contour.
    postProcessor::CPostData post;
    post.AddStep({"Step 1", 1, 0.0});
    postProcessor::CPostComponentData height;
    height.m_location = 0;
    height.m_code = 1;
    height.m_stepNumber = 1;
    height.m_name = "Height";
    height.m_valueCount = m.m_nodeCount;
    height.m_values.resize(static_cast<size_t>(m.m_nodeCount) + 1, 0.f);
    for (int p = 0; p < m.m_nodeCount; ++p) height.m_values[p] = m.m_pNodes[p].m_z;
    height.m_min = static_cast<float>(m.m_minZ);
    height.m_max = static_cast<float>(m.m_maxZ);
    post.m_components.push_back(std::move(height));
    post.m_componentCount = 1;
    post.m_contourComponent = 0;
    post.m_userRange = 0;
    post.m_visibleMaterialRange = 0;

    // The options a result load leaves on a mesh of more than 1,000,000 elements: faces with
    // the contour, legend, title and axes; no nodes and no element outlines.
    CViewOptions options;
    options.Reset();
    options.m_showNodes = 0;
    options.m_showCoils = 0;
    options.m_resultStyle = ResultStyleContour;
    options.m_showEdges = 0;
    int colourMap = 1;
    CBenchView view(nullptr);
    view.SetScene({&m, &post, &options, &colourMap});
    view.resize(1024, 768);
    view.show();
    QApplication::processEvents();
    for (int i = 0; i < 50 && !view.isValid(); ++i) QApplication::processEvents();
    if (view.GLFailed() || !view.isValid()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    view.FitView();

    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    double frame = 0, floor = 0;
    view.Measure(frames, false, frame, floor);
    // Element outlines shown over the faces of a mesh drawn for the first time.
    options.m_showEdges = 1;
    double outlineFrame = 0, outlineFloor = 0;
    view.Measure(std::max(3, frames / 3), true, outlineFrame, outlineFloor);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("triangles=%d frame_ms=%.2f floor_ms=%.2f ratio=%.2f lines=%d outline_frame_ms=%.2f "
                "outline_floor_ms=%.2f outline_ratio=%.2f\n",
                view.MeshDraw().VisibleTriangleCount(), frame, floor, ratio(frame, floor), view.MeshDraw().LineCount(),
                outlineFrame, outlineFloor, ratio(outlineFrame, outlineFloor));
    return 0;
}
