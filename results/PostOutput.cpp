#include "results/PostOutput.h"

#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "results/SectionText.h"

#include <algorithm>
#include <cstdarg>
#include <string>

namespace postProcessor {

using sectionio::ValuesNeeded;

const char* const PostFormatListTexts[kPostFormatCount] = {
    "0. no-result", "1. I-DEAS", "2. NUBRA",      "4. PRELK",
    "5. FEMAP",     "6. VINTA",  "8. HyperView", "12. NUBRA_CSV",
};

int PostFormatIndexToCode(int index) {
    if (index == 7)
        return 12;
    if (index <= 2)
        return index;
    if (index <= 5)
        return index + 1;
    return index + 2;
}

int PostFormatCodeToIndex(int code) {
    if (code < 3)
        return code;
    if (code == 12)
        return 7;
    if (code <= 7)
        return code - 1;
    return code - 2;
}

void CPostOutput::SetDefaults() {
    m_outputMaterialIds.clear();
    m_postFileFormat = 4;
    m_elemOut = 1;
    m_nodeOut = 1;
    m_surfaceOption = 0;
    m_average = 0;
    m_wide = 0;
    m_meshFile = 1;
    m_currentFile = 1;
    m_magneticFile = 1;
    m_forceJBFile = 0;
    m_forceNodalFile = 0;
    m_elementFile = 0;
    m_magnetizationFile = 0;
    m_ironLossFile = 0;
    m_displacementFile = 0;
    m_heatFile = 0;
    m_coilForceFile = 0;
    m_outputA = 0;
    m_outputV = 0;
    m_magneticEnergy = 0;
    m_jouleLoss = 0;
    m_outputMesh = 0;
    m_ironLossKind = 0;
    m_ironLossFrequency = 50.0;
    m_ironLossAlpha = 2.0;
    m_ironLossBeta = 2.0;
    m_ironLossGamma = 2.0;
    m_integral = 0;
    m_integPointChoice = 1;
    m_currentFlux = 0;
    m_magneticFlux = 0;
    m_nodalForce = 0;
    m_lorentzForce = 0;
    m_loops.clear();
    m_loopReadOption = 1;
    m_fluxSurfaces.clear();
    m_symmetryX = 0;
    m_symmetryY = 0;
    m_symmetryZ = 0;
    m_rotation = 1;
    m_integPoints.clear();
    m_integMaterialIds.clear();
    m_integCoilIds.clear();
    m_nodalForceMode = 2;
    m_integOption = 0;
    m_meshInput = 0;
    m_nodalForcePairs.clear();
    m_regionMaterialCounts.clear();
}

namespace {

int Bool01(int v) { return v ? 1 : 0; }
int Stored2AsMinus1(int v) { return v < 2 ? v : -1; }

// Materials per nodal-force region, counted from the materials themselves so that the
// count line always matches the ids written after it.
std::vector<int> RegionCounts(const std::vector<int>& stored,
                              std::span<const CPostOutputMaterialFlags> materials) {
    std::size_t regions = stored.size();
    for (const auto& m : materials)
        if (m.m_nodalForceRegion >= 0)
            regions = std::max(regions, static_cast<std::size_t>(m.m_nodalForceRegion) + 1);
    std::vector<int> counts(regions, 0);
    for (const auto& m : materials)
        if (m.m_nodalForceRegion >= 0)
            ++counts[static_cast<std::size_t>(m.m_nodalForceRegion)];
    return counts;
}

} // namespace

int CPostOutput::NodalForceCode(std::span<const CPostOutputMaterialFlags> materials) const {
    if (m_nodalForce != 1)
        return 0;
    if (m_nodalForceMode == 1)
        return 1;
    if (m_nodalForceMode == 2) {
        for (int count : RegionCounts(m_regionMaterialCounts, materials))
            if (count > 0)
                return 2;
        return 1;
    }
    return 0;
}

int CPostOutput::WriteSection(std::FILE* file, std::span<const CPostOutputMaterialFlags> materials,
                              std::span<const CPostOutputCoilFlags> coils) const {
    SectionWriter w(file);
    const int materialCount = static_cast<int>(materials.size());
    int selected = 0;
    for (const auto& m : materials)
        selected += m.m_outputInPostFile ? 1 : 0;
    const int n = selected == materialCount ? 0 : selected;

    w.Text("* POST_DATA_FILE * ELEM_OUT * NODE_OUT *NUMBER_OUTPUT_MATS * AVERAGE * WIDE * SUF_OPTION *\n");
    w.Format("        %d             %d         %d           %d                %d            %d          %d\n",
             PostFormatIndexToCode(m_postFileFormat), m_elemOut, m_nodeOut, n, m_average, m_wide,
             m_surfaceOption);
    if (n > 0) {
        w.Text("* MATERIAL_ID_NUMBERS *\n");
        for (const auto& m : materials)
            if (m.m_outputInPostFile)
                w.Format("%5d", m.m_id);
        w.Text("\n");
    }
    w.Text("* MESH * CURRENT * MAGNETIC * FORCE_J_B* FORCE_NODAL * DISPLACEMENT * ELEMENT *  HEAT * "
           "MAGNETIZATION * IRON_LOSS * E * COIL_force *\n");
    w.Format("   %d     %d         %d          %d             %d             %d            %d         %d  "
             "      %d         %d        %d        %d\n",
             Bool01(m_meshFile), Bool01(m_currentFile), Stored2AsMinus1(m_magneticFile), m_forceJBFile,
             m_forceNodalFile, Bool01(m_displacementFile), m_elementFile, Bool01(m_heatFile),
             m_magnetizationFile, m_ironLossFile, 0, Bool01(m_coilForceFile));
    w.Text("*   MESH   *   A   *   V   *   B   *   B_INTEG *    J_Q  *\n");
    w.Format("      %2d      %2d    %2d      %2d       %2d        %2d\n", m_outputMesh, m_outputA, m_outputV, 0,
             m_integral, 0);
    w.Text("*  Q_AVERAGE *  HEAT  *  MAG_FLUX  * CUR_FLUX *\n");
    w.Format("       %d          %d        %d          %d\n", 0, m_jouleLoss, m_magneticFlux, m_currentFlux);
    w.Text("* FORCE_J_B * FORCE_NODAL *  MAGNETIC_ENERGY * IRON_LOSS *\n");
    w.Format("    %d           %d         %d         %d\n", m_lorentzForce, NodalForceCode(materials),
             m_magneticEnergy, m_ironLossKind);

    // A block that the flux line announces is written whenever the reader will expect it,
    // empty lists included: the saved file must open again.
    if (m_magneticFlux == 1) {
        w.Text("*  NO_LOOPS *  READ_OPTION *\n");
        w.Format("%d %d\n", static_cast<int>(m_loops.size()), m_loopReadOption);
        for (const auto& loop : m_loops) {
            switch (m_loopReadOption) {
            case 0: {
                const int count = std::clamp(loop.m_nodeCount, 0, CPostOutputLoop::kMaxNodes);
                w.Text("* NO_NODES *\n");
                w.Format("%d\n", count);
                w.Text("* NODE_IDS *\n");
                // No ids, no line: a blank line would be read as the next value line.
                for (int i = 0; i < count; ++i)
                    w.Format("%6d ", loop.m_nodeIds[static_cast<std::size_t>(i)]);
                if (count > 0)
                    w.Text("\n");
                break;
            }
            case 1:
                w.Text("* LINE_MAT_ID *\n");
                w.Format("%6d\n", loop.m_materialId);
                break;
            case 2:
                w.Text("* S_MAT_ID *\n");
                w.Format("%6d\n", loop.m_materialId);
                break;
            default:
                break;
            }
        }
    }

    if (m_currentFlux > 0) {
        w.Text("* NO_SURFACES *\n");
        w.Format("        %d\n", static_cast<int>(m_fluxSurfaces.size()));
        for (int id : m_fluxSurfaces)
            w.Format(" %6d", id);
        if (!m_fluxSurfaces.empty())
            w.Text("\n");
    }

    // COIL_force is written as 0/1, so any nonzero value announces the block.
    if (m_integral > 0 || m_coilForceFile != 0) {
        int m = 0;
        for (const auto& mat : materials)
            m += mat.m_bIntegMaterial ? 1 : 0;
        int c = 0;
        for (const auto& coil : coils)
            c += coil.m_bIntegCoil ? 1 : 0;
        w.Text("* X_SYMMETRY * Y_SYMMETRY * Z_SYMMETRY * ROTATION *\n");
        w.Format("       %d         %d           %d          %d\n", Stored2AsMinus1(m_symmetryX),
                 Stored2AsMinus1(m_symmetryY), Stored2AsMinus1(m_symmetryZ), m_rotation);
        w.Text("* NO_POINTS * NO_MAT_IDS * NO_COIL_SERIES * INTEG_OPT * MESH_INPUT *\n");
        w.Format("       %d         %d           %d     %d     %d\n", static_cast<int>(m_integPoints.size()), m, c,
                 m_integOption, m_meshInput);
        w.Text("*    XP    *    YP    *    ZP    *\n");
        for (const auto& p : m_integPoints) {
            w.Real14_8g(p.m_x);
            w.Text(" ");
            w.Real14_8g(p.m_y);
            w.Text(" ");
            w.Real14_8g(p.m_z);
            w.Text("\n");
        }
        if (m > 0) {
            w.Text("*  MAT_IDS   *\n");
            for (const auto& mat : materials)
                if (mat.m_bIntegMaterial)
                    w.Format("%5d", mat.m_id);
            w.Text("\n");
        }
        if (c > 0) {
            w.Text("*  COIL_SERIES_NOS   *\n");
            for (const auto& coil : coils)
                if (coil.m_bIntegCoil)
                    w.Format("%5d", coil.m_seriesNo);
            w.Text("\n");
        }
    }

    if (m_nodalForce == 1 && m_nodalForceMode == 2 && !materials.empty()) {
        const std::vector<int> counts = RegionCounts(m_regionMaterialCounts, materials);
        const int k = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
        if (k > 0) {
            w.Text("* NO_FORCE_REGIONS *\n");
            w.Format("          %d\n", k);
            for (std::size_t r = 0; r < counts.size(); ++r) {
                if (counts[r] <= 0)
                    continue;
                w.Text("* NO_MAT_IDS *\n");
                w.Format("      %d\n", counts[r]);
                for (const auto& mat : materials)
                    if (mat.m_nodalForceRegion == static_cast<int>(r))
                        w.Format("%5d", mat.m_id);
                w.Text("\n");
            }
        }
    }

    if (m_ironLossKind == 1) {
        w.Text("* IRON_LOSS = 1 *\n");
        w.Text("* FREQUENCY * ALPHA * BETA * GAMMA *\n");
        w.Real14_8g(m_ironLossFrequency);
        w.Text(" ");
        w.Real14_8g(m_ironLossAlpha);
        w.Text(" ");
        w.Real14_8g(m_ironLossBeta);
        w.Text(" ");
        w.Real14_8g(m_ironLossGamma);
        w.Text("\n");
    }
    return w.Ok() ? 1 : 0;
}

std::string PostOutputReadError(const std::string& banner) {
    std::string name = banner;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return "Error reading data file: output requests, the values under \"" + name + "\"";
}

int CPostOutput::ReadSection(std::FILE* file) {
    SectionReader in(file);
    // The banner alone tells the user nothing: say which section and that its values failed.
    auto fail = [](const std::string& what) {
        platform::MessageBox(PostOutputReadError(what), platform::MB_ICONERROR);
        return 0;
    };

    // Format line.
    {
        int v[7] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 7) < ValuesNeeded(3, 7) || v[3] < 0)
            return fail("* POST_DATA_FILE *");
        m_postFileFormat = PostFormatCodeToIndex(v[0]);
        m_elemOut = v[1];
        m_nodeOut = v[2];
        m_average = v[4];
        m_wide = v[5];
        m_surfaceOption = v[6];
        if (v[3] >= 1) {
            m_outputMaterialIds.clear();
            if (!in.ReadIntList(v[3], m_outputMaterialIds))
                return fail("* LIST_OF_OUTPUTTED_MATERIALS *");
        }
    }
    // File line.
    {
        int v[12] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 12) < ValuesNeeded(5, 12))
            return fail("* MESH * CURRENT * MAGNETIC *");
        // MESH, CURRENT, DISPLACEMENT and HEAT are flags, MAGNETIC and COIL_force are read as
        // 0, 1 or -1 and E is always 0: another value would be saved as something else without
        // a word.
        if (v[2] < -1 || v[2] > 1 || v[11] < -1 || v[11] > 1 || v[10] != 0)
            return fail("* MESH * CURRENT * MAGNETIC *");
        for (int flag : {v[0], v[1], v[5], v[7]})
            if (flag < 0 || flag > 1)
                return fail("* MESH * CURRENT * MAGNETIC *");
        m_meshFile = v[0];
        m_currentFile = v[1];
        m_magneticFile = v[2] == -1 ? 2 : v[2];
        m_forceJBFile = v[3];
        m_forceNodalFile = v[4];
        m_displacementFile = v[5];
        m_elementFile = v[6];
        m_heatFile = v[7];
        m_magnetizationFile = v[8];
        m_ironLossFile = v[9];
        m_coilForceFile = v[11];
    }
    // Potential line.
    {
        int v[6] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 6) < ValuesNeeded(2, 6))
            return fail("*   MESH   *   A   * ");
        // B and J_Q are written 0: another value would be dropped on the next save.
        if (v[4] < 0 || v[4] > 3 || v[3] != 0 || v[5] != 0)
            return fail("*   MESH   *   A   * ");
        m_outputMesh = v[0];
        m_outputA = v[1];
        m_outputV = v[2];
        m_integral = v[4];
    }
    // Flux line.
    {
        int v[4] = {};
        // Q_AVERAGE is written 0: another value would be dropped on the next save.
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 4) < 4 || v[0] != 0)
            return fail("*  Q_AVERAGE *  HEAT  *");
        m_jouleLoss = v[1];
        m_magneticFlux = v[2];
        m_currentFlux = v[3];
    }
    // Force line.
    {
        int v[4] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 4) < ValuesNeeded(2, 4))
            return fail("* FORCE_J_B * FORCE_NODAL * ");
        // FORCE_NODAL is written 0, 1 or 2: a negative one would be saved as 0, the nodal force
        // dropped without a word.
        if (v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 2)
            return fail("* FORCE_J_B * FORCE_NODAL * ");
        m_lorentzForce = v[0];
        m_nodalForce = v[1] != 0 ? 1 : 0;
        // Without nodal forces the mode keeps its default, so that the box ticked on the page
        // later is written as set.
        if (v[1] != 0)
            m_nodalForceMode = v[1];
        m_magneticEnergy = v[2];
        m_ironLossKind = v[3];
    }

    if (m_magneticFlux == 1) {
        int v[2] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 2) < ValuesNeeded(0, 2) || v[0] < 0)
            return fail("* LIST_OF_MAGNETIC_LOOPS : NODES * ");
        const int loopCount = v[0];
        m_loopReadOption = v[1];
        if (m_loopReadOption == 1 || m_loopReadOption == 2) {
            const char* error = m_loopReadOption == 1 ? "* LIST_OF_MAGNETIC_LOOPS : LINES * "
                                                      : "* LIST_OF_MAGNETIC_LOOPS : SURFACE * ";
            std::vector<int> ids;
            if (loopCount > 0 && !in.ReadIntList(loopCount, ids))
                return fail(error);
            for (int id : ids) {
                CPostOutputLoop loop;
                loop.m_materialId = id;
                loop.m_name = std::to_string(id);
                m_loops.push_back(loop);
            }
        } else if (m_loopReadOption == 0) {
            const char* error = "* LIST_OF_MAGNETIC_LOOPS : NODES * ";
            for (int i = 0; i < loopCount; ++i) {
                int count[1] = {};
                if (!in.NextLine() || ScanProjectInts(in.Line(), count, 1) < 1)
                    return fail(error);
                // A loop holds at most 100 nodes; a longer one would not fit.
                if (count[0] < 0 || count[0] > CPostOutputLoop::kMaxNodes)
                    return fail(error);
                CPostOutputLoop loop;
                loop.m_nodeCount = count[0];
                loop.m_name = std::to_string(i);
                std::vector<int> ids;
                if (count[0] > 0 && !in.ReadIntList(count[0], ids))
                    return fail(error);
                std::copy(ids.begin(), ids.end(), loop.m_nodeIds.begin());
                m_loops.push_back(loop);
            }
        }
    }

    if (m_currentFlux > 0) {
        const char* error = "* LIST_OF_CURRENT_FLUX_SURFACES * ";
        int count[1] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), count, 1) < 1 || count[0] < 0)
            return fail(error);
        m_fluxSurfaces.clear();
        if (count[0] > 0 && !in.ReadIntList(count[0], m_fluxSurfaces))
            return fail(error);
    }

    if (m_integral > 0 || m_coilForceFile == 1) {
        int sym[4] = {0, 0, 0, 1};
        if (!in.NextLine() || ScanProjectInts(in.Line(), sym, 4) < ValuesNeeded(3, 4))
            return fail("* B_INTEG: SYMMETRIES * ");
        for (int k = 0; k < 3; ++k)
            if (sym[k] < -1 || sym[k] > 1)
                return fail("* B_INTEG: SYMMETRIES * ");
        m_symmetryX = sym[0] == -1 ? 2 : sym[0];
        m_symmetryY = sym[1] == -1 ? 2 : sym[1];
        m_symmetryZ = sym[2] == -1 ? 2 : sym[2];
        m_rotation = sym[3];

        int v[5] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), v, 5) < ValuesNeeded(3, 5) || v[0] < 0 || v[1] < 0 || v[2] < 0)
            return fail("* B_INTEG: POINTS LIST * ");
        m_integOption = v[3];
        m_meshInput = v[4];
        if (v[0] > 0) {
            m_integPoints.clear();
            for (int i = 0; i < v[0]; ++i) {
                m_integPoints.emplace_back();
                double xyz[3] = {};
                if (!in.NextLine() || ScanProjectReals(in.Line(), xyz, 3) < 3)
                    return fail("* B_INTEG: POINTS LIST * ");
                m_integPoints.back().m_x = xyz[0];
                m_integPoints.back().m_y = xyz[1];
                m_integPoints.back().m_z = xyz[2];
            }
        }
        if (v[1] > 0) {
            m_integMaterialIds.clear();
            if (!in.ReadIntList(v[1], m_integMaterialIds))
                return fail("* B_INTEG: MATERIAL PROPERTIES LIST * ");
        }
        if (v[2] > 0) {
            m_integCoilIds.clear();
            if (!in.ReadIntList(v[2], m_integCoilIds))
                return fail("* B_INTEG: COILS LIST * ");
        }
    }

    if (m_nodalForce == 1 && m_nodalForceMode == 2) {
        int regions[1] = {};
        if (!in.NextLine() || ScanProjectInts(in.Line(), regions, 1) < 1 || regions[0] < 0)
            return fail("* NODAL FORCE: NO OF REGIONS * ");
        if (regions[0] > 0) {
            m_nodalForcePairs.clear();
            m_regionMaterialCounts.clear();
            for (int r = 0; r < regions[0]; ++r) {
                int count[1] = {};
                if (!in.NextLine() || ScanProjectInts(in.Line(), count, 1) < 1 || count[0] < 0)
                    return fail("* NODAL FORCE: NO. OF MATERIALS * ");
                m_regionMaterialCounts.push_back(count[0]);
                std::vector<int> ids;
                if (count[0] > 0 && !in.ReadIntList(count[0], ids))
                    return fail("* NODAL FORCE: DOMAIN ID's * ");
                for (int id : ids) {
                    CPairInt pair;
                    pair.m_first = r;
                    pair.m_second = id;
                    m_nodalForcePairs.push_back(pair);
                }
            }
        }
    }

    if (m_ironLossKind == 1) {
        double v[4] = {};
        if (!in.NextLine() || ScanProjectReals(in.Line(), v, 4) < ValuesNeeded(1, 4))
            return fail("* IRON_LOSS: FREQUENCY * ");
        m_ironLossFrequency = v[0];
        m_ironLossAlpha = v[1];
        m_ironLossBeta = v[2];
        m_ironLossGamma = v[3];
    }
    return 1;
}

int CPostOutput::ApplyMaterialLists(std::span<const CPostOutputMaterialRef> materials) {
    auto listed = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (!m_outputMaterialIds.empty()) {
        for (const auto& m : materials)
            if (m.m_outputInPostFile)
                *m.m_outputInPostFile = listed(m_outputMaterialIds, m.m_id) ? 1 : 0;
    }
    m_outputMaterialIds.clear();
    for (const auto& m : materials)
        if (m.m_bIntegMaterial && listed(m_integMaterialIds, m.m_id))
            *m.m_bIntegMaterial = 1;
    m_integMaterialIds.clear();

    if (m_nodalForceMode == 2 && m_nodalForce == 1 && !m_nodalForcePairs.empty()) {
        for (const auto& pair : m_nodalForcePairs) {
            auto it = std::find_if(materials.begin(), materials.end(),
                                   [&](const CPostOutputMaterialRef& m) { return m.m_id == pair.m_second; });
            if (it == materials.end()) {
                const int answer = platform::MessageBox(kNodalForceRegionMismatchText,
                                                        platform::MB_OKCANCEL | platform::MB_ICONERROR);
                if (answer == platform::IDCANCEL)
                    return 0;
                m_nodalForcePairs.clear();
                m_regionMaterialCounts.clear();
                m_nodalForceMode = 1;
                return 1;
            }
            if (it->m_nodalForceRegion)
                *it->m_nodalForceRegion = pair.m_first;
        }
        m_nodalForcePairs.clear();
    }
    return 1;
}

void CPostOutput::ApplyCoilList(std::span<const CPostOutputCoilRef> coils) const {
    if (m_integCoilIds.empty())
        return;
    for (const auto& coil : coils)
        if (coil.m_bIntegCoil &&
            std::find(m_integCoilIds.begin(), m_integCoilIds.end(), coil.m_seriesNo) != m_integCoilIds.end())
            *coil.m_bIntegCoil = 1;
}

} // namespace postProcessor
