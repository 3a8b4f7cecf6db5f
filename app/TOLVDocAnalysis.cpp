// The document's part of the analysis sections: the time-evolution count block, the motion
// section with the materials and meshes it refers to, and the checks a save runs first so
// that what it writes can be read back.
#include "app/TOLVDoc.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
// Handed to both NeedLine and NeedValues, so the two steps of reading the count line name the
// section alike.
const char* const kTimeEvolutionCountText = "TIME EVOL.";
}

namespace {
// Ids of the volume materials whose `flag` is set, in list order.
std::vector<int> MarkedVolumeMaterials(const CMaterialSet& materials, int CMaterialPropertyVolume::*flag) {
    // The member pointer picks the flag, so one scan serves the dynamic force, rigid and
    // deformable lists. Null entries are skipped.
    std::vector<int> ids;
    for (int n = 0; n < materials.GetVolumeMaterialCount(); ++n)
        if (const CMaterialPropertyVolume* material = materials.GetVolumeMaterial(n); material && material->*flag)
            ids.push_back(material->m_id);
    return ids;
}

// Sets `flag` of every volume material whose id is listed. Reading only sets flags, never clears
// them. An id that names no volume material marks nothing, as in the solver; it is dropped from
// the next save, so the line `line` that held it is told.
void MarkVolumeMaterials(CMaterialSet& materials, const std::vector<int>& ids, int CMaterialPropertyVolume::*flag,
                         const char* list, long line) {
    // Collects the ids that found a material, so that the second loop can tell the rest. With ids
    // 3 and 7 and volume materials 3 and 5, material 3 is flagged and 7 is told as not used.
    std::vector<int> marked;
    for (int n = 0; n < materials.GetVolumeMaterialCount(); ++n)
        if (CMaterialPropertyVolume* material = materials.GetVolumeMaterial(n))
            if (std::find(ids.begin(), ids.end(), material->m_id) != ids.end()) {
                material->*flag = 1;
                marked.push_back(material->m_id);
            }
    for (int id : ids)
        if (std::find(marked.begin(), marked.end(), id) == marked.end())
            readnotes::Tell(line, std::string(list) + " " + std::to_string(id),
                            "names no volume material: not used");
}

// The line number is taken at the moment of the call, so this has to run straight after the
// evolution's block is read, before the reader moves on.
void MarkDynamicForceMaterials(CTOLVDoc& doc, const std::vector<int>& ids) {
    MarkVolumeMaterials(doc.m_materials, ids, &CMaterialPropertyVolume::m_dynamicForce, "MAT_IDS",
                        readnotes::CurrentLine());
}
// Two lists come out of one section, so each brings its own line number in the context instead of
// using the reader's current line.
void MarkMotionMaterials(CTOLVDoc& doc, const MotionModelContext& context) {
    MarkVolumeMaterials(doc.m_materials, context.rigidMaterialIds, &CMaterialPropertyVolume::m_rigid, "RIGID_MAT_IDS",
                        context.rigidIdsLine);
    MarkVolumeMaterials(doc.m_materials, context.deformMaterialIds, &CMaterialPropertyVolume::m_deformable,
                        "DEFORM_MAT_IDS", context.deformIdsLine);
}
} // namespace

// Writing, the check before a save and the save warning all take their ids from here, so they
// judge the same list that goes into the file.
std::vector<int> CTOLVDoc::DynamicForceMaterialIds() const {
    return MarkedVolumeMaterials(m_materials, &CMaterialPropertyVolume::m_dynamicForce);
}

namespace {
// The model geometry's number of meshes, once the geometry is a document member.
int NoMeshes(const CTOLVDoc& doc) { return doc.m_geometry.m_noMeshes; }
void SetNoMeshes(CTOLVDoc& doc, int noMeshes) { doc.m_geometry.m_noMeshes = noMeshes; }
} // namespace

double CTOLVDoc::NetworkTheta() const { return m_network.m_theta; }

void CTOLVDoc::SetNetworkTheta(double theta) { m_network.m_theta = theta; }

void CTOLVDoc::ApplyOldReleaseFrequency() {
    if (m_timeEvolutions.empty())
        return;
    const CTimeEvolution& first = *m_timeEvolutions.front();
    if (first.m_option == TIME_EVOLUTION_HARMONIC && first.m_period != 0.0 && m_simulation.m_fileRelease < 8.0 &&
        m_simulation.m_analysisType == analysis::ANALYSIS_AC)
        m_stepAndInit.m_frequency = 1.0 / first.m_period;
}

int CTOLVDoc::WriteTimeEvolutionSection(std::FILE* file) {
    const std::vector<int> forceIds = DynamicForceMaterialIds();
    std::fprintf(file, "* NO_DATA *\n");
    // The reader loops by this count, so it must equal the number of blocks written after it.
    std::fprintf(file, "\t%3d\n", static_cast<int>(m_timeEvolutions.size()));
    for (const auto& te : m_timeEvolutions)
        te->WriteTimeEvolution(file, m_dynamicTimeEvolution, forceIds);
    return 1;
}

int CTOLVDoc::ReadTimeEvolutionSection(std::FILE* file) {
    int count = 0;
    {
        try {
            const std::string line = sectionio::NeedLine(file, kTimeEvolutionCountText);
            int second = 0;
            // A second value is not used; no time evolution for a count below 0.
            if (sectionio::NeedValues(kTimeEvolutionCountText, 1, line, "%d %d", &count, &second) > 1)
                sectionio::Told(line, "the second value " + std::to_string(second) + " is not used");
            count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "NO_DATA");
        } catch (const sectionio::SectionError& error) {
            sectionio::ShowSectionError("Error reading file: %s", error.text, platform::MB_ICONERROR);
            return 0;
        }
    }
    // Blocks are appended to the list, so it has to be empty beforehand. When a block fails, the
    // evolutions read before it stay in the list.
    for (int i = 0; i < count; ++i) {
        auto te = std::make_unique<CTimeEvolution>();
        std::vector<int> forceIds;
        if (!te->ReadTimeEvolution(file, m_dynamicTimeEvolution, forceIds))
            return 0;
        // Ids are matched against the materials already in the model, so the materials must be
        // read before this section; otherwise every id would be told as unused.
        if (te->m_option == TIME_EVOLUTION_DYNAMIC) {
            m_simulation.m_dynamicMotion = 1;
            MarkDynamicForceMaterials(*this, forceIds);
        }
        // Moving the pointer leaves the object at its address, even when the vector grows later.
        m_timeEvolutions.push_back(std::move(te));
    }
    return 1;
}

// The context is a copy: what a reader changes in it reaches the model only when the caller takes
// it back, as ReadMotionSection does.
MotionModelContext CTOLVDoc::MakeMotionContext() const {
    MotionModelContext context;
    context.motionType = m_simulation.m_motionType;
    context.noMeshes = NoMeshes(*this);
    context.fileRelease = m_simulation.m_fileRelease;
    context.rigidMaterialIds = MarkedVolumeMaterials(m_materials, &CMaterialPropertyVolume::m_rigid);
    context.deformMaterialIds = MarkedVolumeMaterials(m_materials, &CMaterialPropertyVolume::m_deformable);
    return context;
}

int CTOLVDoc::WriteMotionSection(std::FILE* file) {
    if (m_simulation.m_motionType == 0)
        return 1;
    return m_motions.WriteMotion(file, MakeMotionContext());
}

int CTOLVDoc::ReadMotionSection(std::FILE* file) {
    // Mirrors the test in WriteMotionSection, so the motion type must be known before this point,
    // or the reader would lose its place in the file.
    if (m_simulation.m_motionType == 0)
        return 1;
    MotionModelContext context = MakeMotionContext();
    // Emptied so that the marking afterwards works on the ids the file lists, not on materials
    // flagged earlier.
    context.rigidMaterialIds.clear();
    context.deformMaterialIds.clear();
    const int ok = m_motions.ReadMotion(file, context);
    // The mesh count is taken back even when the read failed, while the material flags are set
    // only after a success.
    SetNoMeshes(*this, context.noMeshes);
    if (ok)
        MarkMotionMaterials(*this, context);
    return ok;
}

// The first reason found is returned: time evolutions in list order, then motion, then steady
// current. Evolutions of other kinds than handwritten and dynamic have nothing checked here.
std::string CTOLVDoc::CheckAnalysisBeforeSave() const {
    for (const auto& te : m_timeEvolutions) {
        std::string reason;
        if (te->m_option == TIME_EVOLUTION_HANDWRITTEN)
            reason = CheckHandWrittenLines(te->m_lines);
        else if (te->m_option == TIME_EVOLUTION_DYNAMIC)
            reason = m_dynamicTimeEvolution.CheckBeforeSave(DynamicForceMaterialIds());
        if (!reason.empty())
            return "Time evolution " + std::to_string(te->m_timeId) + ": " + reason;
    }
    std::string reason = m_motions.CheckBeforeSave(m_simulation.m_motionType, NoMeshes(*this));
    if (reason.empty())
        reason = m_steadyCurrent.CheckBeforeSave(m_simulation.m_analysisType);
    return reason;
}

std::string CTOLVDoc::AnalysisSaveWarning() const {
    // Stops at the first dynamic evolution, since all of them share the one m_dynamicTimeEvolution
    // and a further one would ask the same question again.
    for (const auto& te : m_timeEvolutions)
        if (te->m_option == TIME_EVOLUTION_DYNAMIC)
            return m_dynamicTimeEvolution.SaveWarning(DynamicForceMaterialIds());
    return {};
}
