// Frame time of the 3D view on a generated mesh of 1,500,000 tetrahedra (its free surface),
// rotating, against the floor of this renderer: the same triangles drawn from one plain
// vertex array with no state changes. Prints one line of key=value pairs.

#include "mesh/MeshData.h"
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

    double TimeFrames(int count) {
        makeCurrent();
        glFinish();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) {
            OnRotateY();
            paintGL();
            glFinish();
        }
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / count;
        doneCurrent();
        return ms;
    }

    // The same triangles from one plain vertex array: clear, draw, finish.
    double TimeFloor(int count) {
        const std::vector<float>& positions = MeshDraw().TrianglePositions();
        const GLsizei vertices = static_cast<GLsizei>(positions.size() / 3);
        makeCurrent();
        const qreal dpr = devicePixelRatioF();
        glViewport(0, 0, static_cast<GLint>(width() * dpr), static_cast<GLint>(height() * dpr));
        glEnable(GL_DEPTH_TEST);
        glColor3f(0.5f, 0.5f, 0.9f);
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glFinish();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) {
            Rotate(1);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixd(ProjectionMatrix(m_aspect, false).Data());
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixd(ModelMatrix().Data());
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, vertices);
            glFinish();
        }
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / count;
        glDisableClientState(GL_VERTEX_ARRAY);
        doneCurrent();
        return ms;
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

    CViewOptions options;
    options.Reset();
    options.ResetForNewMesh();
    int colourMap = 1;
    CBenchView view(nullptr);
    view.SetScene({&m, nullptr, &options, &colourMap});
    view.resize(1024, 768);
    view.show();
    QApplication::processEvents();
    for (int i = 0; i < 50 && !view.isValid(); ++i) QApplication::processEvents();
    if (view.GLFailed() || !view.isValid()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    view.FitView();

    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    view.TimeFrames(2); // builds the arrays once
    const double frame = view.TimeFrames(frames);
    view.TimeFloor(2);
    const double floor = view.TimeFloor(frames);
    std::printf("triangles=%d frame_ms=%.2f floor_ms=%.2f ratio=%.2f\n", view.MeshDraw().VisibleTriangleCount(), frame,
                floor, floor > 0 ? frame / floor : 0.0);
    return 0;
}
