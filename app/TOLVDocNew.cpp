// File > New: the new-project dialog's choice becomes a fresh model, its mesh copied into the
// project folder under the names File > Open reads, saved there as the first input file.
#include "app/TOLVDoc.h"

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/NewProject.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/Platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
constexpr const char* kCopyMeshFailed = "Error: copy mesh file.";
constexpr const char* kCopySecondMeshFailed = "Error: copy 2nd mesh file.";
} // namespace

void CTOLVDoc::OnFileNew() {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired() || !m_newProjectDialog || !SaveModifiedBeforeReset())
        return;
    // Cancel leaves the model as it was: nothing is reset before OK.
    const std::optional<NewProjectChoice> choice = m_newProjectDialog(*this);
    if (!choice)
        return;
    const fs::path input = fs::path(choice->projectPath) / choice->fileName;
    std::error_code ec;
    if (fs::exists(input, ec)) {
        const std::string text = "The file\n\n" + input.string() + "\n\nalready exists. Replace it ?";
        if (platform::MessageBox(text, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return;
    }
    BuildNewProject(*choice);
}

bool CTOLVDoc::BuildNewProject(const NewProjectChoice& choice) {
    OnNewDocument();
    m_simulation.m_analysisType = choice.analysisType;
    m_simulation.m_motionType = choice.motionType;
    m_simulation.m_externalConnection = choice.externalConnection;
    m_nonlinear.m_nonLinear = choice.nonLinear;
    m_geometry.m_geometryKind = choice.geometryKind;
    m_geometry.m_inputMeshFile = choice.inputMeshFile;
    m_geometry.m_noMeshes = choice.noMeshes;
    m_geometry.m_meshFiles = choice.meshFiles;

    RebuildCommandTree();
    const fs::path folder = choice.projectPath;
    const fs::path input = folder / choice.fileName;

    m_pMesh->ResetMesh();
    platform::PumpPendingMessages();
    m_stepAndInit.SetStep(0, 1, 0.001);

    const int format = m_geometry.m_inputMeshFile;
    const int motion = m_simulation.m_motionType;
    std::string held;
    if (format != MESH_BLOCK) {
        if (motion == analysis::MOTION_SLIDE && m_geometry.m_noMeshes < 2)
            m_geometry.m_noMeshes = 2;
        const int noMeshes = m_geometry.m_noMeshes;
        const bool further = motion == analysis::MOTION_SLIDE && noMeshes >= 2;
        if (motion == analysis::MOTION_SOURCE || motion == analysis::MOTION_MESH_DEFORM) {
            CMotion m;
            m.m_motionId = 1;
            m_motions.m_motions.push_back(m);
            CMotionGlobal g;
            g.m_id = 1;
            m_motions.m_globalMotions.push_back(g);
        }
        // The first mesh goes in as "pre_geom…" whatever its own name, so the project opens again.
        const fs::path first = folder / ProjectMeshFileName(m_geometry.m_geometryKind, format, 0);
        if (!CopyMeshIntoProject(choice.meshFile, first)) {
            platform::MessageBox(kCopyMeshFailed);
            return false;
        }
        if (further) {
            for (int i = 1; i < noMeshes; ++i) {
                CMotion m;
                m.m_motionId = i;
                m_motions.m_motions.push_back(m);
                CMotionGlobal g;
                g.m_id = i;
                m_motions.m_globalMotions.push_back(g);
            }
            for (int i = 1; i < noMeshes; ++i) {
                const fs::path copy = folder / ProjectMeshFileName(m_geometry.m_geometryKind, format, i);
                if (!CopyMeshIntoProject(m_geometry.m_meshFiles[i - 1], copy)) {
                    platform::MessageBox(kCopySecondMeshFailed);
                    return false;
                }
            }
        }
        // Read as File > Open reads them. A mesh that cannot be read in the chosen format still
        // gives the project, with an empty mesh, to be mended on the Mesh > File page.
        SetPathName(input.string());
        MeshFileRequest request = ProjectMeshRequest();
        if (!further)
            request.noMeshes = 1;
        // What the reader says goes into the one box of the first save, whose list tells where
        // to mend the mesh.
        platform::CMessageCollector collected;
        if (!LoadMeshFiles(request, {}, {})) {
            for (const MeshFileToRead& entry : ProjectMeshFiles(folder, request))
                m_meshSources.push_back(entry.found ? entry.path.string() : std::string());
        }
        for (const std::string& text : collected.texts)
            held += (held.empty() ? "" : "\n\n") + text;
    }
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION)
        m_pMesh->ExtractFreeEdges();

    CreateDefaultMaterials();
    m_potentialIds.clear();
    m_iccg.m_accelFactor = m_simulation.m_analysisType == analysis::ANALYSIS_AC ? 1.2 : 1.02;
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = 1;
    m_timeEvolutions.push_back(std::move(te));

    ShowLoadedMesh();
    SetPathName(input.string());
    // The circuit or network the dialog asked for is defined later; the user's own saves check it.
    return SaveDocument(input.string(), false, held);
}
