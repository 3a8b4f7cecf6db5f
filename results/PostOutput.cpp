/*
 * Turns the output request into its section of the solver input file and back. WriteSection counts
 * the flags on the materials and coils it is given, then writes fixed lines whose values announce
 * optional blocks: loops, flux surfaces, integration, force regions, iron loss. ReadSection
 * expects those blocks by the same announcements and in the same order, so a condition changed on
 * one side must change on the other. Reading cannot set the flags yet; it leaves ids in pending
 * lists, which ApplyMaterialLists and ApplyCoilList match against the real items later.
 */
#include "results/PostOutput.h"

#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "results/SectionText.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <string>

namespace postProcessor {

// The number in each text is the code written to the file, not the position: entry 6 reads "8.
// HyperView". The order must stay in step with the two conversions below.
const char* const PostFormatListTexts[kPostFormatCount] = {
    "0. no-result", "1. I-DEAS", "2. NUBRA",      "4. PRELK",
    "5. FEMAP",     "6. VINTA",  "8. HyperView", "12. NUBRA_CSV",
};

// The codes skip 3, 7 and 9 to 11, hence the steps: indexes 0 to 2 are their own code, 3 to 5 give
// 4 to 6, 6 gives 8 and 7 gives 12. The 7 is tested first because the last rule would make it 9.
int PostFormatIndexToCode(int index) {
    if (index == 7)
        return 12;
    if (index <= 2)
        return index;
    if (index <= 5)
        return index + 1;
    return index + 2;
}

// Undoes PostFormatIndexToCode for the listed codes: 4 gives 3, 8 gives 6, 12 gives 7. A code from
// a gap lands on a neighbour, 3 on index 2 and 7 on index 6; the reader notices this by converting
// back.
int PostFormatCodeToIndex(int code) {
    if (code < 3)
        return code;
    if (code == 12)
        return 7;
    if (code <= 7)
        return code - 1;
    return code - 2;
}

// The constructor runs this but ReadSection does not, so a value whose block is absent from the
// file keeps what it had before, which in a new object is the value set here.
void CPostOutput::SetDefaults() {
    m_outputMaterialIds.clear();
    // An index into PostFormatListTexts, not a file code: 4 is written as 5, FEMAP.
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
// The file marks with -1 what the members hold as 2: 0 and 1 pass unchanged, 2 and above give -1.
// Minus1As2 turns it back on reading.
int Stored2AsMinus1(int v) { return v < 2 ? v : -1; }

// Materials per nodal-force region, counted from the materials themselves so that the
// count line always matches the ids written after it.
std::vector<int> RegionCounts(const std::vector<int>& stored,
                              std::span<const CPostOutputMaterialFlags> materials) {
    // The stored list only gives a least number of regions; its values are not used. With two
    // stored entries and materials in regions 0, 0 and 3, the size grows to 4 and the counts
    // become 2, 0, 0, 1.
    std::size_t regions = stored.size();
    // A material outside the regions holds -1, which must be left out before the cast: as
    // std::size_t it would be a huge number.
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

// Folds two members and the region assignments into one file code: 0 without nodal forces, 1
// without regions, 2 by regions. Code 2 needs at least one material in a region, as the region
// block of WriteSection does, so code and block appear together. Mode 2 with empty regions
// therefore falls back to 1.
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
    // 0 stands for all materials and needs no list. Out of 5 materials, 3 selected write a 3 and
    // their ids, while 5 selected write 0; on reading, a 0 adds nothing to the pending list.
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
    // The arguments follow the banner, not the order of the members, and the reader takes them by
    // position. E has no member behind it, so a 0 holds its place before COIL_force.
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
                // The printed count and the loop over the ids use the same limited value, so they
                // agree and the index keeps to the node limit: 130 becomes 100, -1 becomes 0.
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
        // Both counts are needed before the lists, because the points line carries them ahead of
        // the ids. A count of 0 writes no list, and the reader then asks for none.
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

    // The same test as code 2 of NodalForceCode, split in two: mode and materials here, at least
    // one filled region below.
    if (m_nodalForce == 1 && m_nodalForceMode == 2 && !materials.empty()) {
        const std::vector<int> counts = RegionCounts(m_regionMaterialCounts, materials);
        const int k = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
        if (k > 0) {
            w.Text("* NO_FORCE_REGIONS *\n");
            w.Format("          %d\n", k);
            for (std::size_t r = 0; r < counts.size(); ++r) {
                // Empty regions are passed over, so the numbers close up when the file is read:
                // counts 2, 0, 0, 1 write two regions, which come back as 0 and 1.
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

    // Kind 1 alone carries these four values; the reader looks for them under the same test.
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
    // Many of the labels used for reading end in a blank, which would show before the closing
    // quote: "* IRON_LOSS: FREQUENCY * " is quoted without its last space.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return "Error reading data file: output requests, the values under \"" + name + "\"";
}

namespace {

using sectionio::InRangeOr;
using sectionio::NeedLine;
using sectionio::ReadValues;

// A value written 0 or 1 as "set or not": another one is read as set.
int SetOrNot(int value, const char* name) {
    if (value != 0 && value != 1)
        sectionio::Told(std::string(name) + " " + std::to_string(value), "read as 1");
    return value != 0 ? 1 : 0;
}

// A value whose 2 is written -1: -1 is read as 2, and 2 or more stand for it.
int Minus1As2(int value, const char* name) {
    if (value >= 2)
        sectionio::Told(std::string(name) + " " + std::to_string(value), "read as -1");
    return value == -1 || value >= 2 ? 2 : value;
}

// A count whose list the solver reads only when it is above 0.
int CountOf(int value, const char* name) { return InRangeOr(value, 0, INT_MAX, 0, name); }

// A count of 0 or less must not touch the file: the writer puts no list line there, so a read
// would take the line of the next block.
std::vector<int> IntList(std::FILE* file, int count, const char* label) {
    return count > 0 ? sectionio::ReadIntList(file, count, label) : std::vector<int>();
}

} // namespace

// Members are assigned while the lines are read, so after a failure those of the lines before the
// bad one already hold new values. Only SectionError is caught; another exception goes on to the
// caller.
int CPostOutput::ReadSection(std::FILE* file) {
    try {
        ReadValueLines(file);
    } catch (const sectionio::SectionError& error) {
        // The banner alone tells the user nothing: say which section and that its values failed.
        platform::MessageBox(PostOutputReadError(error.text), platform::MB_ICONERROR);
        return 0;
    }
    return 1;
}

void CPostOutput::ReadValueLines(std::FILE* file) {
    bool integrationBlock = false;
    // Format line.
    {
        const char* label = "* POST_DATA_FILE *";
        int v[7] = {};
        ReadValues(label, 3, 7, NeedLine(file, label), "%d%d%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                   &v[6]);
        m_postFileFormat = PostFormatCodeToIndex(v[0]);
        // A code from a gap in the list does not survive the way there and back: 3 gives index 2
        // and then code 2, so it is reported as read as 2.
        if (PostFormatIndexToCode(m_postFileFormat) != v[0])
            sectionio::Told("POST_DATA_FILE " + std::to_string(v[0]),
                            "read as " + std::to_string(PostFormatIndexToCode(m_postFileFormat)));
        m_elemOut = v[1];
        m_nodeOut = v[2];
        m_average = v[4];
        m_wide = v[5];
        m_surfaceOption = v[6];
        const int n = CountOf(v[3], "NUMBER_OUTPUT_MATS");
        // The ids wait in m_outputMaterialIds for ApplyMaterialLists. With a count of 0 nothing is
        // read, and a list that is empty there changes no output flag.
        if (n >= 1) {
            m_outputMaterialIds.clear();
            const std::vector<int> ids = IntList(file, n, "* LIST_OF_OUTPUTTED_MATERIALS *");
            m_outputMaterialIds.insert(m_outputMaterialIds.end(), ids.begin(), ids.end());
        }
    }
    // File line.
    {
        const char* label = "* MESH * CURRENT * MAGNETIC *";
        int v[12] = {};
        ReadValues(label, 5, 12, NeedLine(file, label), "%d%d%d%d%d%d%d%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                   &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]);
        m_meshFile = SetOrNot(v[0], "MESH");
        m_currentFile = SetOrNot(v[1], "CURRENT");
        m_magneticFile = Minus1As2(v[2], "MAGNETIC");
        m_forceJBFile = v[3];
        m_forceNodalFile = v[4];
        m_displacementFile = SetOrNot(v[5], "DISPLACEMENT");
        m_elementFile = v[6];
        m_heatFile = InRangeOr(v[7], 0, 1, 0, "HEAT");
        m_magnetizationFile = v[8];
        m_ironLossFile = v[9];
        InRangeOr(v[10], 0, 0, 0, "E"); // not used
        // Any value but 0 is written 1, and the integration block goes with it; the solver reads
        // that block only after a 1.
        m_coilForceFile = SetOrNot(v[11], "COIL_force");
        integrationBlock = v[11] == 1;
    }
    // Potential line.
    {
        const char* label = "*   MESH   *   A   * ";
        int v[6] = {};
        ReadValues(label, 2, 6, NeedLine(file, label), "%d%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        m_outputMesh = v[0];
        m_outputA = v[1];
        m_outputV = v[2];
        InRangeOr(v[3], 0, 0, 0, "B"); // not used
        m_integral = InRangeOr(v[4], 0, 3, 0, "B_INTEG");
        InRangeOr(v[5], 0, 0, 0, "J_Q"); // not used
    }
    // Flux line.
    {
        const char* label = "*  Q_AVERAGE *  HEAT  *";
        int v[4] = {};
        sectionio::NeedValues(label, 4, NeedLine(file, label), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
        InRangeOr(v[0], 0, 0, 0, "Q_AVERAGE"); // not used
        m_jouleLoss = v[1];
        m_magneticFlux = v[2];
        m_currentFlux = v[3];
    }
    // Force line.
    {
        const char* label = "* FORCE_J_B * FORCE_NODAL * ";
        int v[4] = {};
        ReadValues(label, 2, 4, NeedLine(file, label), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
        m_lorentzForce = SetOrNot(v[0], "FORCE_J_B");
        // 1 without regions, 2 by regions: another mode is written 0, the nodal force dropped.
        const int nodal = InRangeOr(v[1], 0, 2, 0, "FORCE_NODAL");
        // One file code feeds two members, and the region block below needs both: 1 gives nodal
        // forces in mode 1, 2 gives them in mode 2.
        m_nodalForce = nodal != 0 ? 1 : 0;
        // Without nodal forces the mode keeps its default, so that the box ticked on the page
        // later is written as set.
        if (nodal != 0)
            m_nodalForceMode = nodal;
        m_magneticEnergy = v[2];
        m_ironLossKind = v[3];
    }

    // From here the values read above decide which blocks are expected. The order is that of
    // WriteSection; a block expected but not written would take the lines of the next one.
    if (m_magneticFlux == 1)
        ReadLoops(file);

    if (m_currentFlux > 0) {
        const char* label = "* LIST_OF_CURRENT_FLUX_SURFACES * ";
        int count = 0;
        sectionio::NeedValues(label, 1, NeedLine(file, label), "%d", &count);
        m_fluxSurfaces = IntList(file, CountOf(count, "NO_SURFACES"), label);
    }

    if (m_integral > 0 || integrationBlock) {
        const char* symmetries = "* B_INTEG: SYMMETRIES * ";
        int sym[4] = {0, 0, 0, 1};
        ReadValues(symmetries, 3, 4, NeedLine(file, symmetries), "%d%d%d%d", &sym[0], &sym[1], &sym[2], &sym[3]);
        m_symmetryX = Minus1As2(sym[0], "X_SYMMETRY");
        m_symmetryY = Minus1As2(sym[1], "Y_SYMMETRY");
        m_symmetryZ = Minus1As2(sym[2], "Z_SYMMETRY");
        m_rotation = sym[3];

        const char* points = "* B_INTEG: POINTS LIST * ";
        int v[5] = {};
        ReadValues(points, 3, 5, NeedLine(file, points), "%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
        m_integOption = v[3];
        m_meshInput = v[4];
        const int pointCount = CountOf(v[0], "NO_POINTS");
        const int materialCount = CountOf(v[1], "NO_MAT_IDS");
        const int coilCount = CountOf(v[2], "NO_COIL_SERIES");
        if (pointCount > 0) {
            m_integPoints.clear();
            for (int i = 0; i < pointCount; ++i) {
                // The point is added first so that its coordinates are read straight into the
                // list. The reference is used up before the next emplace_back, which may move the
                // stored points.
                CPoints& p = m_integPoints.emplace_back();
                sectionio::NeedValues(points, 3, NeedLine(file, points), "%lf %lf %lf", &p.m_x, &p.m_y, &p.m_z);
            }
        }
        if (materialCount > 0)
            m_integMaterialIds = IntList(file, materialCount, "* B_INTEG: MATERIAL PROPERTIES LIST * ");
        if (coilCount > 0)
            m_integCoilIds = IntList(file, coilCount, "* B_INTEG: COILS LIST * ");
    }

    if (m_nodalForce == 1 && m_nodalForceMode == 2) {
        const char* label = "* NODAL FORCE: NO OF REGIONS * ";
        int regions = 0;
        sectionio::NeedValues(label, 1, NeedLine(file, label), "%d", &regions);
        regions = CountOf(regions, "NO_FORCE_REGIONS");
        if (regions > 0) {
            m_nodalForcePairs.clear();
            m_regionMaterialCounts.clear();
            // A region's index is its position in the file, counted from 0, and a region without
            // materials still takes one. Counts 2 and 1 with ids 4, 7 and 9 give the pairs (0, 4),
            // (0, 7) and (1, 9).
            for (int r = 0; r < regions; ++r) {
                const char* countLabel = "* NODAL FORCE: NO. OF MATERIALS * ";
                int count = 0;
                sectionio::NeedValues(countLabel, 1, NeedLine(file, countLabel), "%d", &count);
                count = CountOf(count, "NO_MAT_IDS");
                m_regionMaterialCounts.push_back(count);
                for (int id : IntList(file, count, "* NODAL FORCE: DOMAIN ID's * ")) {
                    CPairInt pair;
                    pair.m_first = r;
                    pair.m_second = id;
                    m_nodalForcePairs.push_back(pair);
                }
            }
        }
    }

    if (m_ironLossKind == 1) {
        const char* label = "* IRON_LOSS: FREQUENCY * ";
        double v[4] = {};
        ReadValues(label, 1, 4, NeedLine(file, label), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
        m_ironLossFrequency = v[0];
        m_ironLossAlpha = v[1];
        m_ironLossBeta = v[2];
        m_ironLossGamma = v[3];
    }
}

void CPostOutput::ReadLoops(std::FILE* file) {
    const char* nodesLabel = "* LIST_OF_MAGNETIC_LOOPS : NODES * ";
    int v[2] = {};
    ReadValues(nodesLabel, 0, 2, NeedLine(file, nodesLabel), "%d%d", &v[0], &v[1]);
    const int loopCount = CountOf(v[0], "NO_LOOPS");
    m_loopReadOption = v[1];
    if (m_loopReadOption == 1 || m_loopReadOption == 2) {
        const char* label =
            m_loopReadOption == 1 ? "* LIST_OF_MAGNETIC_LOOPS : LINES * " : "* LIST_OF_MAGNETIC_LOOPS : SURFACE * ";
        // Options 1 and 2 need one id per loop, so the loop count is also the length of the list.
        // The id doubles as the name: ids 12 and 15 give loops named "12" and "15".
        for (int id : IntList(file, loopCount, label)) {
            CPostOutputLoop loop;
            loop.m_materialId = id;
            loop.m_name = std::to_string(id);
            m_loops.push_back(loop);
        }
    } else if (m_loopReadOption == 0) {
        for (int i = 0; i < loopCount; ++i) {
            int count = 0;
            sectionio::NeedValues(nodesLabel, 1, NeedLine(file, nodesLabel), "%d", &count);
            // A loop holds at most 100 nodes; a longer one would not fit.
            count = sectionio::NeedInRange(CountOf(count, "NO_NODES"), 0, CPostOutputLoop::kMaxNodes, nodesLabel);
            CPostOutputLoop loop;
            loop.m_nodeCount = count;
            // Node loops have no single id to be named by, so they take their position, counted
            // from 0.
            loop.m_name = std::to_string(i);
            const std::vector<int> ids = IntList(file, count, nodesLabel);
            // The copy relies on the count checked above, as m_nodeIds does not grow; m_nodeCount
            // tells how many entries are in use.
            std::copy(ids.begin(), ids.end(), loop.m_nodeIds.begin());
            m_loops.push_back(loop);
        }
    } else if (loopCount > 0) {
        // The solver reads no loop of another option.
        sectionio::Told("READ_OPTION " + std::to_string(m_loopReadOption),
                        "no loop is read: NO_LOOPS " + std::to_string(loopCount) + " read as 0");
    }
}

// Works through the three material selections in turn and skips a flag whose pointer is null. The
// first two lists are applied and emptied before the region question, so a cancel there does not
// undo them.
int CPostOutput::ApplyMaterialLists(std::span<const CPostOutputMaterialRef> materials) {
    auto listed = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Without a list the flags stay as they are. With one, each flag is set either way: ids 2 and
    // 5 on materials 1, 2 and 5 give 0, 1, 1.
    if (!m_outputMaterialIds.empty()) {
        for (const auto& m : materials)
            if (m.m_outputInPostFile)
                *m.m_outputInPostFile = listed(m_outputMaterialIds, m.m_id) ? 1 : 0;
    }
    m_outputMaterialIds.clear();
    // Unlike the output flag, this one is set but not cleared here: an unlisted material keeps
    // what it had.
    for (const auto& m : materials)
        if (m.m_bIntegMaterial && listed(m_integMaterialIds, m.m_id))
            *m.m_bIntegMaterial = 1;
    m_integMaterialIds.clear();

    if (m_nodalForceMode == 2 && m_nodalForce == 1 && !m_nodalForcePairs.empty()) {
        // Pairs are taken in file order, so a material listed under two regions ends in the later
        // one.
        for (const auto& pair : m_nodalForcePairs) {
            auto it = std::find_if(materials.begin(), materials.end(),
                                   [&](const CPostOutputMaterialRef& m) { return m.m_id == pair.m_second; });
            // One unknown id is enough to ask. OK drops the pairs and counts, falls back to mode
            // 1, nodal forces without regions, and lets loading go on; Cancel returns 0 with the
            // pairs still held.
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

// Matches on the series number and sets flags without clearing others. Being const, it leaves
// m_integCoilIds in place, unlike the material lists, so a later call applies the same ids again.
void CPostOutput::ApplyCoilList(std::span<const CPostOutputCoilRef> coils) const {
    if (m_integCoilIds.empty())
        return;
    for (const auto& coil : coils)
        if (coil.m_bIntegCoil &&
            std::find(m_integCoilIds.begin(), m_integCoilIds.end(), coil.m_seriesNo) != m_integCoilIds.end())
            *coil.m_bIntegCoil = 1;
}

} // namespace postProcessor
