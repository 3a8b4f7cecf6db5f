// OpenGL drawing of the mesh and its results from the arrays of CMeshDraw.

#include "view/MeshDraw.h"

#include "mesh/MeshData.h"
#include "results/PostData.h"
#include "view/GLText.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Of the depth range -1..1 after projection: some thousand steps of a 24-bit depth buffer.
constexpr double kNodeDepthBias = 1e-4;

void SetColour(float r, float g, float b, const CViewOptions& o, bool whiteSpecular = false) {
    const float a = o.m_transparency;
    if (o.m_shading) {
        const GLfloat c[4] = {r, g, b, a};
        const GLfloat white[4] = {1.f, 1.f, 1.f, 1.f};
        glMaterialfv(GL_FRONT, GL_SPECULAR, whiteSpecular ? white : c);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, c);
        glMaterialfv(GL_FRONT, GL_AMBIENT, c);
        glMaterialf(GL_FRONT, GL_SHININESS, 75.f);
    } else {
        glColor4f(r, g, b, a);
    }
}

void SetPropertyRgb(const mesh::CMeshData& m, int index, const CViewOptions& o, bool inverse) {
    if (index < 0 || index >= static_cast<int>(m.m_properties.size())) return;
    mesh::COLORREF c = m.m_properties[index].m_colour & 0xFFFFFFu;
    if (inverse) c = 0xFFFFFFu - c;
    SetColour(static_cast<float>(c & 0xFF) / 255.f, static_cast<float>((c >> 8) & 0xFF) / 255.f,
              static_cast<float>((c >> 16) & 0xFF) / 255.f, o, inverse);
}

// Colours of the arrays: plain colours without shading, the front material with it.
void BeginColourArrays(const CViewOptions& o) {
    if (o.m_shading) {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.f};
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, 75.f);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

void EndColourArrays(const CViewOptions& o) {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (o.m_shading) glDisable(GL_COLOR_MATERIAL);
}

void LabelColour(const CViewOptions& o) {
    if (o.m_whiteBackground) glColor4f(0.f, 0.f, 0.f, 1.f);
    else glColor4f(1.f, 1.f, 1.f, 1.f);
}

void Reenable(bool lighting, bool depthTest, bool blend) {
    if (lighting) glEnable(GL_LIGHTING);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
}

} // namespace

namespace meshDraw {

void SetPropertyColor(const mesh::CMeshData& m, int index, const CViewOptions& o) {
    SetPropertyRgb(m, index, o, false);
}

void SetInversePropertyColor(const mesh::CMeshData& m, int index, const CViewOptions& o) {
    SetPropertyRgb(m, index, o, true);
}

void SetRampColor(float v, int colourMap, const CViewOptions& o) {
    const colourRamp::Rgb c = colourRamp::Colour(colourMap, v);
    SetColour(c.r, c.g, c.b, o);
}

void SetBandedRampColor(float v, int levels, int colourMap, const CViewOptions& o) {
    SetRampColor(colourRamp::Banded(v, levels), colourMap, o);
}

} // namespace meshDraw

bool CMeshDraw::FacesHideOutlines(const CViewOptions& o) {
    return o.m_showElements && o.m_renderMode == RenderModeRender && glIsEnabled(GL_DEPTH_TEST) &&
           !glIsEnabled(GL_BLEND);
}

namespace {

viewMath::Matrix4 CurrentClip() {
    viewMath::Matrix4 projection, modelView;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.m.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m.data());
    return projection * modelView;
}

} // namespace

void CMeshDraw::DrawEdges(const CMeshDrawInput& in, bool overFaces) {
    m_outlineJob.Wait();
    if (!in.mesh || !in.options || !m_geometryValid) return;
    const CViewOptions& o = *in.options;
    if (!ResultsLoaded(in.post) && o.m_resultStyle > 0) return;
    if (m_lineGroups.empty()) return;
    const mesh::CMeshData& m = *in.mesh;
    // Opaque faces under the depth test hide what lies behind them.
    const SeenLines& seen = LinesSeen(in, CurrentClip(), FacesHideOutlines(o));
    if (seen.runs.empty()) return;
    // Drawn over the faces, an outline takes a pixel at the depth of a face turned to the eye
    // (whose push back is below the depth steps) as it did when drawn first; and where two
    // outlines lie on one another the first run keeps the pixel, as it did then.
    GLint depthFunc = GL_LESS;
    if (overFaces) {
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glDepthFunc(GL_LEQUAL);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, seen.positions.data());
    const size_t runs = seen.runs.size();
    for (size_t r = 0; r < runs; ++r) {
        const SeenLines::Run& run = seen.runs[overFaces ? runs - 1 - r : r];
        const LineGroup& g = m_lineGroups[static_cast<size_t>(run.group)];
        // Outlines over filled faces in the inverse colour, else in the property colour.
        if (!g.edgeElements && o.m_showElements) meshDraw::SetInversePropertyColor(m, g.property, o);
        else meshDraw::SetPropertyColor(m, g.property, o);
        glDrawArrays(GL_LINES, run.firstVertex, run.vertexCount);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (overFaces)
        glDepthFunc(static_cast<GLenum>(depthFunc));
}

void CMeshDraw::DrawElements(const CMeshDrawInput& in, bool lighting, bool depthTest, bool blend, CGLText* text) {
    if (!in.mesh || !in.options || !m_geometryValid) return;
    const CViewOptions& o = *in.options;
    if (!ResultsLoaded(in.post) && o.m_resultStyle > 0) return;
    glEnable(GL_NORMALIZE);
    if (o.m_showElements && !m_triNode.empty()) {
        BeginColourArrays(o);
        // The normals matter only to the lighting of Shading.
        if (o.m_shading && m_triNormal.size() == 3 * m_triNode.size()) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, m_triNormal.data());
        }
        glVertexPointer(3, GL_FLOAT, 0, m_triPos.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_triColour.data());
        // Wireframe lines follow the element sides, not the triangles; filled faces need no
        // flags, and the renderer is spared reading them.
        GLint polygonMode[2] = {GL_FILL, GL_FILL};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        const bool edgeFlags = m_triEdge.size() == m_triNode.size() &&
                               (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL);
        if (edgeFlags) {
            glEnableClientState(GL_EDGE_FLAG_ARRAY);
            glEdgeFlagPointer(0, m_triEdge.data());
        }
        if (m_allVisible)
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_triNode.size()));
        else if (!m_visibleTriIndex.empty())
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_visibleTriIndex.size()), GL_UNSIGNED_INT,
                           m_visibleTriIndex.data());
        if (edgeFlags)
            glDisableClientState(GL_EDGE_FLAG_ARRAY);
        EndColourArrays(o);
        // Outlines still being built are drawn next, in this place: what of them shows is
        // found on their thread too, while the renderer draws the faces.
        if (OutlinesPending()) {
            const viewMath::Matrix4 clip = CurrentClip();
            const bool facesHide = FacesHideOutlines(o);
            m_outlineJob.Then([this, in, clip, facesHide] { SeeLines(in, clip, facesHide); });
            glFlush();
        }
    }
    if (o.m_showElementLabels && text) {
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        LabelColour(o);
        char buf[32];
        for (const Face& f : m_faces) {
            if (!f.visible || f.vertexCount < 3) continue;
            float c[3] = {0, 0, 0};
            for (int v = 0; v < 3; ++v)
                for (int a = 0; a < 3; ++a) c[a] += m_triPos[3 * (f.firstVertex + v) + a] / 3.f;
            glRasterPos3f(c[0], c[1], c[2]);
            std::snprintf(buf, sizeof buf, "%d", f.elementId);
            text->DrawBitmapText(buf);
        }
        Reenable(lighting, depthTest, blend);
    }
}

void CMeshDraw::DrawNodes(const CMeshDrawInput& in, bool lighting, bool depthTest, bool blend, CGLText* text) {
    if (!in.mesh || !in.options || !m_geometryValid || m_visibleNodes.empty() ||
        m_nodePos.size() < 3 * static_cast<size_t>(m_nodeCount))
        return;
    const CViewOptions& o = *in.options;
    if (o.m_shading) {
        const GLfloat green[4] = {0.f, 1.f, 0.f, o.m_transparency};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
        glMaterialfv(GL_FRONT, GL_AMBIENT, green);
        glMaterialfv(GL_FRONT, GL_SPECULAR, green);
    } else {
        glColor4f(0.f, 1.f, 0.f, o.m_transparency);
    }
    // A node lies on the outlines drawn before it, at their depth: drawn a hair nearer the eye,
    // it shows over them and stays behind any face in front of it.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    for (int column = 0; column < 4; ++column)
        projection[4 * column + 2] -= kNodeDepthBias * projection[4 * column + 3];
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_nodePos.data());
    glDrawElements(GL_POINTS, static_cast<GLsizei>(m_visibleNodes.size()), GL_UNSIGNED_INT, m_visibleNodes.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (o.m_showNodeLabels && text) {
        LabelColour(o);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        const auto& ids = in.mesh->m_pNodeIdByPos;
        char buf[32];
        for (std::uint32_t p : m_visibleNodes) {
            if (p >= ids.size()) continue;
            glRasterPos3f(m_nodePos[3 * p], m_nodePos[3 * p + 1], m_nodePos[3 * p + 2]);
            std::snprintf(buf, sizeof buf, "%d", ids[p]);
            text->DrawBitmapText(buf);
        }
        Reenable(lighting, depthTest, blend);
    }
}

void CMeshDraw::DrawVectors(const CMeshDrawInput& in) {
    if (!in.options || !m_vectorsValid || m_arrowCount == 0 || in.options->m_resultStyle != 2) return;
    const CViewOptions& o = *in.options;
    BeginColourArrays(o);
    const float widths[4] = {4.f, 3.f, 2.f, 1.f};
    for (int w = 0; w < 4; ++w) {
        glLineWidth(widths[w]);
        glVertexPointer(3, GL_FLOAT, 0, m_arrowPos[w].data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_arrowColour[w].data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_arrowColour[w].size()));
    }
    glLineWidth(1.f);
    EndColourArrays(o);
}

void CMeshDraw::DrawNodeCloud(const CMeshDrawInput& in) {
    if (!in.options || !in.mesh || !m_geometryValid) return;
    BuildNodePositions(in);
    const int n = static_cast<int>(m_nodePos.size() / 3);
    if (n == 0) return;
    const int k = n <= 5000 ? 1 : n / 5000;
    if (in.options->m_whiteBackground) glColor4f(0.f, 0.f, 0.f, 0.5f);
    else glColor4f(1.f, 1.f, 1.f, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(3 * sizeof(float) * k), m_nodePos.data());
    glDrawArrays(GL_POINTS, 0, (n + k - 1) / k);
    glDisableClientState(GL_VERTEX_ARRAY);
}
