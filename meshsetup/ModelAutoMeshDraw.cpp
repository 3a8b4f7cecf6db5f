// OpenGL preview of the block mesh.
#include "meshsetup/ModelAutoMesh.h"

#include "mesh/MeshData.h"
#include "view/MeshDraw.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>
#include <cstdlib>

namespace {

using Limits = std::array<std::array<double, 4>, 3>;

// Takes a position in the property list. One outside the list counts as hidden, so the drawing
// code can pass an index on without checking it first.
bool Visible(const mesh::CMeshData& mesh, int index) {
    return index >= 0 && index < static_cast<int>(mesh.m_properties.size()) &&
           mesh.m_properties[static_cast<size_t>(index)].m_visible;
}

void Vertex(double x, double y, double z) {
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// The rectangle of the grid plane at `value` across axis `axis`, bounded by [lo, hi] of the
// two other axes.
void PlaneOutline(int axis, double value, const Limits& l, int lo, int hi) {
    // The two other axes follow cyclically: for axis 1 they are 2 and 0. Filling p by axis number
    // puts each value back in x, y, z order whichever axis is cut.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    double p[3];
    const double corners[4][2] = {{l[a][lo], l[b][lo]}, {l[a][hi], l[b][lo]}, {l[a][hi], l[b][hi]}, {l[a][lo], l[b][hi]}};
    glBegin(GL_LINE_LOOP);
    for (const auto& c : corners) {
        p[axis] = value;
        p[a] = c[0];
        p[b] = c[1];
        Vertex(p[0], p[1], p[2]);
    }
    glEnd();
}

void Box(double xa, double xb, double ya, double yb, double za, double zb) {
    // Two equal limits mean an empty segment, which has no volume to show. With the default limits
    // all lower air boxes drop out here, leaving seven air boxes around the material.
    if (xa == xb || ya == yb || za == zb)
        return;
    glBegin(GL_QUADS);
    // With ascending limits the corners of each face run counter-clockwise seen from outside, in
    // agreement with the normal given for it.
    glNormal3f(0, 0, -1);
    Vertex(xa, ya, za), Vertex(xa, yb, za), Vertex(xb, yb, za), Vertex(xb, ya, za);
    glNormal3f(0, 0, 1);
    Vertex(xa, ya, zb), Vertex(xb, ya, zb), Vertex(xb, yb, zb), Vertex(xa, yb, zb);
    glNormal3f(-1, 0, 0);
    Vertex(xa, ya, za), Vertex(xa, ya, zb), Vertex(xa, yb, zb), Vertex(xa, yb, za);
    glNormal3f(1, 0, 0);
    Vertex(xb, ya, za), Vertex(xb, yb, za), Vertex(xb, yb, zb), Vertex(xb, ya, zb);
    glNormal3f(0, -1, 0);
    Vertex(xa, ya, za), Vertex(xb, ya, za), Vertex(xb, ya, zb), Vertex(xa, ya, zb);
    glNormal3f(0, 1, 0);
    Vertex(xa, yb, za), Vertex(xa, yb, zb), Vertex(xb, yb, zb), Vertex(xb, yb, za);
    glEnd();
}

} // namespace

void CModelAutoMesh::DrawBlockMesh(mesh::CMeshData& mesh, const CViewOptions& options) const {
    if (!m_showInMeshView)
        return;
    // Known to the property list even without a mesh file; visibility stays the user's.
    const int material = mesh.FindOrAddProperty(1, 3);
    const int air = mesh.FindOrAddProperty(2, 3);
    const Limits& l = m_gridLimits;

    if (Visible(mesh, air)) {
        if (options.m_showEdges) {
            meshDraw::SetInversePropertyColor(mesh, air, options);
            glBegin(GL_LINES);
            // The grid does not contain the upper limit of an axis, so the outlines below miss the
            // three edges that meet at the upper corner. These lines supply them.
            Vertex(l[0][0], l[1][3], l[2][3]), Vertex(l[0][3], l[1][3], l[2][3]);
            Vertex(l[0][3], l[1][0], l[2][3]), Vertex(l[0][3], l[1][3], l[2][3]);
            Vertex(l[0][3], l[1][3], l[2][0]), Vertex(l[0][3], l[1][3], l[2][3]);
            glEnd();
            // PlaneOutline opens its own glBegin, which OpenGL does not allow inside another, so
            // the line list has to be closed before this loop.
            for (int axis = 0; axis < 3; ++axis)
                for (double v : Grid(axis))
                    PlaneOutline(axis, v, l, 0, 3);
        }
        if (options.m_showElements) {
            glEnable(GL_NORMALIZE);
            meshDraw::SetPropertyColor(mesh, air, options);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k)
                        if (i != 1 || j != 1 || k != 1)
                            Box(l[0][i], l[0][i + 1], l[1][j], l[1][j + 1], l[2][k], l[2][k + 1]);
        }
    }
    if (Visible(mesh, material)) {
        if (options.m_showEdges) {
            meshDraw::SetInversePropertyColor(mesh, material, options);
            for (int axis = 0; axis < 3; ++axis) {
                const std::vector<double>& grid = Grid(axis);
                const size_t first = static_cast<size_t>(std::abs(m_divisions[axis][0]));
                const size_t count = static_cast<size_t>(std::abs(m_divisions[axis][1]));
                // With counts 2, 3, 4 the material owns positions 2 to 4. The size check keeps the
                // index in range when the counts were changed after the grid was last computed.
                for (size_t i = first; i < first + count && i < grid.size(); ++i)
                    PlaneOutline(axis, grid[i], l, 1, 2);
            }
        }
        if (options.m_showElements) {
            // Scaling in the view transformation would change the length of the normals and with
            // it the lighting, so OpenGL is told to restore unit length.
            glEnable(GL_NORMALIZE);
            meshDraw::SetPropertyColor(mesh, material, options);
            Box(l[0][1], l[0][2], l[1][1], l[1][2], l[2][1], l[2][2]);
        }
    }
}
