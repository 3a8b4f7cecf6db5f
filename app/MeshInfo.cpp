/*
 * Formats the counts and bounds stored in the mesh as label and text pairs, in display order,
 * without computing any of them.
 */
#include "app/MeshInfo.h"

#include "common/CLocale.h"

#include <cstdio>

std::vector<std::pair<std::string, std::string>> MeshInfoRows(const mesh::CMeshData& mesh) {
    // Must live until the rows are built, because snprintf takes its decimal mark from the numeric
    // locale; 0.5 becomes "5.000000e-01".
    ScopedCNumericLocale cLocale;
    auto real = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6e", v);
        return std::string(buf);
    };
    return {
        {"Nodes", std::to_string(mesh.m_nodeCount)},
        {"Volume elements", std::to_string(mesh.m_volumeCount)},
        {"Surface elements", std::to_string(mesh.m_surfaceCount)},
        {"Line elements", std::to_string(mesh.m_edgeCount)},
        {"Min X [m]:", real(mesh.m_minX)},
        {"Min Y [m]:", real(mesh.m_minY)},
        {"Min Z [m]:", real(mesh.m_minZ)},
        {"Max X [m]:", real(mesh.m_maxX)},
        {"Max Y [m]:", real(mesh.m_maxY)},
        {"Max Z [m]:", real(mesh.m_maxZ)},
    };
}
