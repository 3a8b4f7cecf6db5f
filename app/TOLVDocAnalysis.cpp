// The document's part of the analysis sections: the time-evolution count block, the motion
// section with the materials and meshes it refers to, and the checks a save runs first so
// that what it writes can be read back.
#include "app/TOLVDoc.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

namespace {
const char* const kTimeEvolutionCountText = "TIME EVOL.";
}

namespace {
// Ids of the volume materials whose `flag` is set, in list order.
std::vector<int> MarkedVolumeMaterials(const CMaterialSet& materials, int CMaterialPropertyVolume::*flag) {
    std::vector<int> ids;
    for (int n = 0; n < materials.GetVolumeMaterialCount(); ++n)
        if (const CMaterialPropertyVolume* material = materials.GetVolumeMaterial(n); material && material->*flag)
            ids.push_back(material->m_id);
    return ids;
}

// Sets `flag` of every volume material whose id is listed. Reading only sets flags, never clears
// them. Returns the first id that names no volume material (0 when every one does): it would be
// dropped from the next save without a word.
int MarkVolumeMaterials(CMaterialSet& materials, const std::vector<int>& ids, int CMaterialPropertyVolume::*flag) {
    std::vector<int> marked;
    for (int n = 0; n < materials.GetVolumeMaterialCount(); ++n)
        if (CMaterialPropertyVolume* material = materials.GetVolumeMaterial(n))
            if (std::find(ids.begin(), ids.end(), material->m_id) != ids.end()) {
                material->*flag = 1;
                marked.push_back(material->m_id);
            }
    for (int id : ids)
        if (std::find(marked.begin(), marked.end(), id) == marked.end())
            return id;
    return 0;
}

// The message of a material list naming an id that is no volume material of the model.
int RefuseUnknownMaterial(const char* list, int id) {
    platform::MessageBox(sectionio::Format("Error reading file: %s: material %d is no volume material of the model.", list,
                                           id),
                         platform::MB_ICONERROR);
    return 0;
}

int MarkDynamicForceMaterials(CTOLVDoc& doc, const std::vector<int>& ids) {
    if (const int unknown = MarkVolumeMaterials(doc.m_materials, ids, &CMaterialPropertyVolume::m_dynamicForce))
        return RefuseUnknownMaterial("DYNAMIC: FORCE_TYPE MAT_IDS", unknown);
    return 1;
}
int MarkMotionMaterials(CTOLVDoc& doc, const MotionModelContext& context) {
    if (const int unknown =
            MarkVolumeMaterials(doc.m_materials, context.rigidMaterialIds, &CMaterialPropertyVolume::m_rigid))
        return RefuseUnknownMaterial("MOTION: RIGID_MAT_IDS", unknown);
    if (const int unknown =
            MarkVolumeMaterials(doc.m_materials, context.deformMaterialIds, &CMaterialPropertyVolume::m_deformable))
        return RefuseUnknownMaterial("MOTION: DEFORM_MAT_IDS", unknown);
    return 1;
}
} // namespace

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
    std::fprintf(file, "\t%3d\n", static_cast<int>(m_timeEvolutions.size()));
    for (const auto& te : m_timeEvolutions)
        te->WriteTimeEvolution(file, m_dynamicTimeEvolution, forceIds);
    return 1;
}

int CTOLVDoc::ReadTimeEvolutionSection(std::FILE* file) {
    int count = 0;
    {
        auto line = ReadDataLine(file);
        int second = 0;
        const int values = line ? ScanLine(line->c_str(), "%d %d", &count, &second) : 0;
        if (values < 1 || count < 0 || (values > 1 && sectionio::AllValuesNeeded())) {
            platform::MessageBox(std::string("Error reading file: ") + kTimeEvolutionCountText,
                                 platform::MB_ICONERROR);
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        auto te = std::make_unique<CTimeEvolution>();
        std::vector<int> forceIds;
        if (!te->ReadTimeEvolution(file, m_dynamicTimeEvolution, forceIds))
            return 0;
        if (te->m_option == TIME_EVOLUTION_DYNAMIC) {
            m_simulation.m_dynamicMotion = 1;
            if (!MarkDynamicForceMaterials(*this, forceIds))
                return 0;
        }
        m_timeEvolutions.push_back(std::move(te));
    }
    return 1;
}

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
    if (m_simulation.m_motionType == 0)
        return 1;
    MotionModelContext context = MakeMotionContext();
    context.rigidMaterialIds.clear();
    context.deformMaterialIds.clear();
    const int ok = m_motions.ReadMotion(file, context);
    SetNoMeshes(*this, context.noMeshes);
    if (ok && !MarkMotionMaterials(*this, context))
        return 0;
    return ok;
}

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
    for (const auto& te : m_timeEvolutions)
        if (te->m_option == TIME_EVOLUTION_DYNAMIC)
            return m_dynamicTimeEvolution.SaveWarning(DynamicForceMaterialIds());
    return {};
}
