/*
 * Fills a mesh in memory from point coordinates and element records, so a test can start from
 * known tables without loading a file. Build numbers nodes and elements from 1 in input order but
 * stores node positions, counted from 0, in the node lists. The grid helpers share one numbering,
 * so corners from CubeCorners index the points from GridPoints, and CubeTets splits such corners
 * into node lists for Build.
 */
#pragma once
// Hand-made meshes for the tests: nodes numbered 1..N, elements given by node positions.

#include "mesh/MeshData.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace meshtest {

struct Elem {
    int code;
    int property;
    std::vector<int> nodes; // positions
};

inline mesh::CMeshData Build(const std::vector<std::array<float, 3>>& points, const std::vector<Elem>& elems) {
    mesh::CMeshData m;
    m.m_nodeCount = static_cast<int>(points.size());
    m.m_maxNodeId = m.m_nodeCount;
    m.m_pNodes.resize(points.size());
    m.m_pNodePosById.resize(points.size());
    m.m_pNodeIdByPos.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        m.m_pNodes[i].m_nodeId = static_cast<int>(i + 1);
        m.m_pNodes[i].m_x = points[i][0];
        m.m_pNodes[i].m_y = points[i][1];
        m.m_pNodes[i].m_z = points[i][2];
        m.m_pNodePosById[i] = static_cast<int>(i);
        m.m_pNodeIdByPos[i] = static_cast<int>(i + 1);
    }
    m.m_maxElementId = static_cast<int>(elems.size());
    // Element tables are indexed by id - 1. The kind stays MEK_NONE for edges and volumes, since
    // the loop below sets it for surfaces alone.
    m.m_pElemSeqById.assign(elems.size(), -1);
    m.m_pElemPosById.assign(elems.size(), -1);
    m.m_pElemKindById.assign(elems.size(), mesh::MEK_NONE);
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const Elem& e = elems[i];
        mesh::CMeshElement el;
        el.m_type = e.code;
        el.m_elementId = static_cast<int>(i + 1);
        el.m_propertyId = e.property;
        el.m_propertyIndex = m.FindOrAddProperty(e.property, mesh::ElementDimension(e.code));
        el.AllocateNodeList();
        // The list length comes from the type code, set before AllocateNodeList. Surplus nodes in
        // the record are dropped.
        for (std::size_t k = 0; k < e.nodes.size() && k < static_cast<std::size_t>(el.m_pNodeList.size()); ++k)
            el.m_pNodeList[static_cast<int>(k)] = e.nodes[k];
        m.m_pElemSeqById[i] = static_cast<int>(i);
        mesh::CMeshArray<mesh::CMeshElement>* target = nullptr;
        switch (mesh::ElementDimension(e.code)) {
        case 1: target = &m.m_pEdges; ++m.m_edgeCount; break;
        case 2:
            target = &m.m_pSurfaces;
            ++m.m_surfaceCount;
            m.m_pElemKindById[i] = mesh::MEK_SURFACE;
            break;
        default: target = &m.m_pVolumes; ++m.m_volumeCount; break;
        }
        // The position counts within the element's own kind, so it is read before push_back makes
        // the array longer.
        m.m_pElemPosById[i] = static_cast<int>(target->size());
        target->push_back(el);
    }
    return m;
}

// A block of nx x ny x nz unit cubes, nodes numbered x fastest.
inline std::vector<std::array<float, 3>> GridPoints(int nx, int ny, int nz) {
    std::vector<std::array<float, 3>> p;
    // The bounds are inclusive because n cubes in a row need n + 1 nodes. The loop nesting must
    // match GridNode.
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                p.push_back({float(i), float(j), float(k)});
    return p;
}

// With nx = 2 and ny = 1, node (1, 1, 1) is 1 + 3 * (1 + 2 * 1) = 10.
inline int GridNode(int nx, int ny, int i, int j, int k) { return i + (nx + 1) * (j + (ny + 1) * k); }

// The eight corners of cube (i, j, k) in hexahedron order: bottom 0-3, top 4-7.
inline std::array<int, 8> CubeCorners(int nx, int ny, int i, int j, int k) {
    // For a single cube (nx = ny = 1) this gives 0, 1, 3, 2, 4, 5, 7, 6: each ring runs around its
    // face, not in grid order.
    return {GridNode(nx, ny, i, j, k),         GridNode(nx, ny, i + 1, j, k),
            GridNode(nx, ny, i + 1, j + 1, k), GridNode(nx, ny, i, j + 1, k),
            GridNode(nx, ny, i, j, k + 1),     GridNode(nx, ny, i + 1, j, k + 1),
            GridNode(nx, ny, i + 1, j + 1, k + 1), GridNode(nx, ny, i, j + 1, k + 1)};
}

// Six tetrahedra filling a cube, all sharing the diagonal 0-6, each positively oriented.
inline std::vector<std::array<int, 4>> CubeTets(const std::array<int, 8>& c) {
    // The tetrahedra fan around the diagonal through the ring 1, 2, 3, 7, 4, 5. Opposite cube
    // faces are cut along parallel diagonals, so the triangles of neighbouring cubes in a grid
    // match.
    return {{c[0], c[1], c[2], c[6]}, {c[0], c[2], c[3], c[6]}, {c[0], c[3], c[7], c[6]},
            {c[0], c[7], c[4], c[6]}, {c[0], c[4], c[5], c[6]}, {c[0], c[5], c[1], c[6]}};
}

} // namespace meshtest
