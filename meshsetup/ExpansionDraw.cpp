// OpenGL preview of the 2D-to-3D expansion, drawn in the expansion's coordinate system.
#include "meshsetup/Expansion.h"

#include "mesh/MeshData.h"
#include "view/MeshDraw.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace expansion {

namespace {

// Helper for one preview draw. It borrows the expansion, mesh and view options by reference, so it
// must not outlive the call that builds it. Its drawing methods set colours and line width without
// restoring them.
struct Preview {
    const CExpansion& e;
    const mesh::CMeshData& mesh;
    const CViewOptions& options;

    // Takes a position in the property list, not a property id. The range test also rejects -1, so
    // unassigned materials and failed lookups count as hidden.
    bool VisibleProperty(int index) const {
        return index >= 0 && index < static_cast<int>(mesh.m_properties.size()) &&
               mesh.m_properties[static_cast<size_t>(index)].m_visible;
    }

    bool ValidNode(int pos) const { return pos >= 0 && pos < static_cast<int>(mesh.m_pNodes.size()); }

    // A node of the 2D mesh at height (or angle) h.
    void Vertex(int pos, double h) const {
        // Does no bounds check of its own; callers run ElementNodesValid on the nodes first.
        const mesh::CMeshNode& n = mesh.m_pNodes[static_cast<size_t>(pos)];
        if (e.m_rotation) {
            // In a rotation h is in degrees and is converted to radians here. The node's x acts as
            // the radius and z is kept: x = 2, y = 0, z = 5 at h = 90 lands at about (0, 2, 5).
            const float t = static_cast<float>(h) * 0.017453292f;
            glVertex3f(n.m_x * std::cos(t), n.m_x * std::sin(t) + n.m_y, n.m_z);
        } else {
            glVertex3f(n.m_x, n.m_y, n.m_z + static_cast<float>(h));
        }
    }

    // Maps a property id to its column in m_materialIndex, or -1. Ids listed at or beyond
    // kMaxBaseMaterials are refused because callers index the fixed-size array with the result.
    int BaseColumn(int propertyId) const {
        auto it = std::find(e.m_baseMaterialIds.begin(), e.m_baseMaterialIds.end(), propertyId);
        if (it == e.m_baseMaterialIds.end() || it - e.m_baseMaterialIds.begin() >= kMaxBaseMaterials)
            return -1;
        return static_cast<int>(it - e.m_baseMaterialIds.begin());
    }

    // The corner nodes of a surface element: quadratic elements are drawn through them.
    static int Corners(const mesh::CMeshElement& el) {
        // The last two digits of the type are taken as the node count, capped by the list's real
        // length so later reads stay inside it. Eight nodes give 4 corners and six give 3; a
        // result below 3 makes the callers skip the element.
        const int n = std::min(el.m_type % 100, el.m_pNodeList.size());
        if (n == 6)
            return 3;
        return std::min(n, 4);
    }

    // The count must not exceed the node list's length, since the list is read here without a
    // check.
    bool ElementNodesValid(const mesh::CMeshElement& el, int count) const {
        for (int k = 0; k < count; ++k)
            if (!ValidNode(el.m_pNodeList.data()[k]))
                return false;
        return true;
    }

    void Polygon(const mesh::CMeshElement& el, int corners, double h, GLenum mode) const {
        glBegin(mode);
        for (int k = 0; k < corners; ++k)
            Vertex(el.m_pNodeList.data()[k], h);
        glEnd();
    }

    // Draws the flat 2D mesh at its own coordinates, bypassing Vertex, so neither height nor
    // rotation applies. Visibility follows the edge's own property here, whereas Walls tests the
    // material the edge becomes.
    void BaseEdges(const mesh::CMeshArray<mesh::CMeshElement>& edges, float width, bool white) const {
        glLineWidth(width);
        for (const mesh::CMeshElement& el : edges) {
            // The size test has to come first, because ElementNodesValid then reads two entries.
            if (el.m_pNodeList.size() < 2 || !VisibleProperty(el.m_propertyIndex) || !ElementNodesValid(el, 2))
                continue;
            if (white)
                glColor3f(1.f, 1.f, 1.f);
            else
                meshDraw::SetPropertyColor(mesh, el.m_propertyIndex, options);
            glBegin(GL_LINES);
            for (int k = 0; k < 2; ++k) {
                const mesh::CMeshNode& n = mesh.m_pNodes[static_cast<size_t>(el.m_pNodeList.data()[k])];
                glVertex3f(n.m_x, n.m_y, n.m_z);
            }
            glEnd();
        }
    }

    // Raises each edge into a quad between b and t, which are angles in a rotation. The quad is
    // flat, so a 90 degree division shows as a straight chord rather than an arc.
    void Walls(const mesh::CMeshArray<mesh::CMeshElement>& edges, const CExpansionLayer& row, double b, double t) const {
        for (const mesh::CMeshElement& el : edges) {
            if (el.m_pNodeList.size() < 2 || !ElementNodesValid(el, 2))
                continue;
            const int column = BaseColumn(el.m_propertyId);
            if (column < 0)
                continue;
            // The column comes from a property id, but the value stored there is a position in the
            // mesh property list, hence the range check in VisibleProperty.
            const int m = row.m_materialIndex[static_cast<size_t>(column)];
            if (m < 0 || !VisibleProperty(m))
                continue;
            const int n0 = el.m_pNodeList.data()[0], n1 = el.m_pNodeList.data()[1];
            for (GLenum mode : {GLenum(GL_LINE_LOOP), GLenum(GL_QUADS)}) {
                if (mode == GL_LINE_LOOP)
                    meshDraw::SetInversePropertyColor(mesh, m, options);
                else
                    meshDraw::SetPropertyColor(mesh, m, options);
                glBegin(mode);
                // The corners run around the quad, up at n0 and down at n1; swapping two of them
                // would make the outline and the fill cross themselves.
                Vertex(n0, b), Vertex(n0, t), Vertex(n1, t), Vertex(n1, b);
                glEnd();
            }
        }
    }
};

} // namespace

void CExpansion::DrawExpansionPreview(const mesh::CMeshData& mesh, const CViewOptions& options,
                                      bool resultsLoaded) const {
    if (resultsLoaded)
        return;
    const Preview p{*this, mesh, options};

    p.BaseEdges(mesh.m_pFreeEdges, 2.f, options.m_showElements != 0);
    p.BaseEdges(mesh.m_pEdges, 1.f, false);
    glLineWidth(1.f);

    // Side walls: every division of every interval that a visible layer row covers.
    for (int i = 0; i < static_cast<int>(m_zDivisions.size()); ++i) {
        const std::vector<double> planes = IntervalPlanes(i);
        const int divisions = m_zDivisions[static_cast<size_t>(i)].m_divisions;
        // An interval with 3 divisions has 4 planes, so j + 1 stays valid for every division; the
        // second test guards against a shorter list.
        for (int j = 0; j < divisions && j + 1 < static_cast<int>(planes.size()); ++j) {
            const int row = FindLayerRow(i, j);
            if (row < 0)
                continue;
            const double b = planes[static_cast<size_t>(j)];
            // The last division ends on the stored interval end instead of the computed plane, so
            // rounding in the planes cannot shift the top edge.
            const double t = j + 1 == divisions ? m_zDivisions[static_cast<size_t>(i)].m_zEnd : planes[static_cast<size_t>(j) + 1];
            p.Walls(mesh.m_pFreeEdges, m_layers[static_cast<size_t>(row)], b, t);
            p.Walls(mesh.m_pEdges, m_layers[static_cast<size_t>(row)], b, t);
        }
    }

    // Layer caps: the 2D elements at the bottom and the top of every visible row.
    for (int row = 0; row < static_cast<int>(m_layers.size()); ++row) {
        const CExpansionLayer& layer = m_layers[static_cast<size_t>(row)];
        if (!layer.m_visible)
            continue;
        // Caps are drawn only at the row's two outer planes: a row of 4 layers gets 2 caps, not 5.
        const double b = GetLayerRowZ(row, 0), t = GetLayerRowZ(row, 1);
        for (const mesh::CMeshElement& el : mesh.m_pSurfaces) {
            const int column = p.BaseColumn(el.m_propertyId);
            if (column < 0)
                continue;
            const int m = layer.m_materialIndex[static_cast<size_t>(column)];
            const int corners = Preview::Corners(el);
            // Corners below 3 must be rejected before drawing, as they cannot form a face.
            if (m < 0 || !p.VisibleProperty(m) || corners < 3 || !p.ElementNodesValid(el, corners))
                continue;
            meshDraw::SetInversePropertyColor(mesh, m, options);
            p.Polygon(el, corners, b, GL_LINE_LOOP);
            p.Polygon(el, corners, t, GL_LINE_LOOP);
            meshDraw::SetPropertyColor(mesh, m, options);
            p.Polygon(el, corners, b, GL_POLYGON);
            p.Polygon(el, corners, t, GL_POLYGON);
        }
    }

    // Copy surfaces: the base material's elements copied into a layer plane (1 = base plane).
    const int total = GetTotalLayers();
    for (const CExpansionCopySurface& s : m_copySurfaces) {
        // Positions count from 1 while planes count from 0. With 5 layers in total there are 6
        // planes, so positions 1 to 6 pass and position 6 uses plane 5.
        if (s.m_layerPosition < 1 || s.m_layerPosition - 1 > total)
            continue;
        const double h = GetLayerPlaneZ(s.m_layerPosition - 1);
        // Copy surfaces store property ids, unlike layer entries, so both are looked up on each
        // draw. Only the target material's visibility matters; a hidden base material does not
        // suppress the copy.
        const int base = mesh.FindPropertyIndex(s.m_baseMaterialId);
        const int m = mesh.FindPropertyIndex(s.m_materialId);
        if (base < 0 || !p.VisibleProperty(m))
            continue;
        for (const mesh::CMeshElement& el : mesh.m_pSurfaces) {
            const int corners = Preview::Corners(el);
            if (el.m_propertyIndex != base || corners < 3 || !p.ElementNodesValid(el, corners))
                continue;
            meshDraw::SetInversePropertyColor(mesh, m, options);
            p.Polygon(el, corners, h, GL_LINE_LOOP);
            meshDraw::SetPropertyColor(mesh, m, options);
            p.Polygon(el, corners, h, GL_POLYGON);
        }
    }
}

} // namespace expansion
