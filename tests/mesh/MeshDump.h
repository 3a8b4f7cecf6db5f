/*
 * Writes a mesh as text: one line of counts and limits, then a line for each node, element,
 * property and lookup table. Arrays are written in their stored order, so the same elements in
 * another order give another text, and a failed comparison shows the first line that differs.
 */
#pragma once
// A canonical text of everything a mesh holds, to compare meshes in one assertion.

#include "mesh/MeshData.h"

#include <sstream>
#include <string>

namespace meshtest {

inline std::string Dump(const mesh::CMeshData& m) {
    // The stream keeps its default six significant digits, so values that differ only beyond them,
    // such as 1.0000001 and 1.0000002, come out alike.
    std::ostringstream s;
    s << "ready " << m.m_ready << " counts " << m.m_nodeCount << ' ' << m.m_volumeCount << ' ' << m.m_surfaceCount
      << ' ' << m.m_edgeCount << ' ' << m.m_freeSurfaceCount << ' ' << m.m_freeEdgeCount << " prev "
      << m.m_prevNodeCount << ' ' << m.m_prevVolumeCount << ' ' << m.m_prevSurfaceCount << ' ' << m.m_prevEdgeCount
      << " scale " << m.m_unitScale << " max " << m.m_maxNodeId << ' ' << m.m_maxElementId << " box " << m.m_minX
      << ' ' << m.m_minY << ' ' << m.m_minZ << ' ' << m.m_maxX << ' ' << m.m_maxY << ' ' << m.m_maxZ << '\n';
    for (const auto& n : m.m_pNodes) {
        s << "N " << n.m_nodeId << ' ' << n.m_x << ' ' << n.m_y << ' ' << n.m_z << " [";
        for (int p : n.m_pPropertyIds)
            s << ' ' << p;
        s << " ]\n";
    }
    auto elems = [&](const char* tag, const mesh::CMeshArray<mesh::CMeshElement>& v) {
        for (const auto& e : v) {
            s << tag << ' ' << e.m_elementId << ' ' << e.m_type << ' ' << e.m_propertyId << ' ' << e.m_propertyIndex
              << " :";
            for (int n : e.m_pNodeList)
                s << ' ' << n;
            s << '\n';
        }
    };
    elems("V", m.m_pVolumes);
    elems("S", m.m_pSurfaces);
    elems("E", m.m_pEdges);
    elems("FS", m.m_pFreeSurfaces);
    elems("FE", m.m_pFreeEdges);
    for (const auto& p : m.m_properties)
        s << "P " << p.m_propId << ' ' << p.m_colour << ' ' << p.m_visible << ' ' << p.m_dimension << ' '
          << p.m_meshNumber << '\n';
    // An empty table still writes its tag and a line end, so the lines after it keep their places.
    auto table = [&](const char* tag, const auto& v) {
        s << tag;
        for (int x : v)
            s << ' ' << x;
        s << '\n';
    };
    table("posById", m.m_pNodePosById);
    table("idByPos", m.m_pNodeIdByPos);
    table("seqById", m.m_pElemSeqById);
    table("elemPosById", m.m_pElemPosById);
    table("kindById", m.m_pElemKindById);
    // For normals and incidence lists the sizes alone go in, which tells whether they were built
    // but not what they contain.
    s << "normals " << m.m_pNormals.size() << " incidence " << m.m_ppNodeIncidence.size() << '\n';
    return s.str();
}

} // namespace meshtest
