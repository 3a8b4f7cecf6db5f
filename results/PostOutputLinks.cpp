/*
 * Walks the material list once to copy each material's id and flags and once to hand out pointers
 * to the flags; null list entries are skipped, so a result can be shorter than the list.
 */
#include "results/PostOutputLinks.h"

#include "sources/MaterialSet.h"

namespace postProcessor {

std::vector<CPostOutputMaterialFlags> MaterialFlagsOf(const CMaterialSet& materials) {
    std::vector<CPostOutputMaterialFlags> out;
    out.reserve(materials.m_materials.size());
    for (const auto& m : materials.m_materials)
        if (m)
            out.push_back({m->m_id, m->m_outputInPostFile, m->m_bIntegMaterial, m->m_nodalForceRegion});
    return out;
}

std::vector<CPostOutputMaterialRef> MaterialRefsOf(CMaterialSet& materials) {
    std::vector<CPostOutputMaterialRef> out;
    out.reserve(materials.m_materials.size());
    // These pointers lead into the material objects themselves, so they dangle once a material is
    // destroyed.
    for (const auto& m : materials.m_materials)
        if (m)
            out.push_back({m->m_id, &m->m_outputInPostFile, &m->m_bIntegMaterial, &m->m_nodalForceRegion});
    return out;
}

} // namespace postProcessor
