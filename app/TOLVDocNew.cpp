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
    // The mesh files go into the new folder first: one that cannot be copied leaves the project
    // open as it was.
    const fs::path folder = choice.projectPath;
    const int format = choice.inputMeshFile;
    const int motion = choice.motionType;
    const int noMeshes = motion == analysis::MOTION_SLIDE && choice.noMeshes < 2 ? 2 : choice.noMeshes;
    const bool further = format != MESH_BLOCK && motion == analysis::MOTION_SLIDE && noMeshes >= 2;
    if (format != MESH_BLOCK) {
        // The first mesh goes in as "pre_geom…" whatever its own name, so the project opens again.
        if (!CopyMeshIntoProject(choice.meshFile, folder / ProjectMeshFileName(choice.geometryKind, format, 0))) {
            platform::MessageBox(kCopyMeshFailed);
            return false;
        }
        for (int i = 1; further && i < noMeshes; ++i)
            if (!CopyMeshIntoProject(choice.meshFiles[static_cast<std::size_t>(i - 1)],
                                     folder / ProjectMeshFileName(choice.geometryKind, format, i))) {
                platform::MessageBox(kCopySecondMeshFailed);
                return false;
            }
    }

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
    const fs::path input = folder / choice.fileName;

    m_pMesh->ResetMesh();
    platform::PumpPendingMessages();
    m_stepAndInit.SetStep(0, 1, 0.001);

    std::string held;
    if (format != MESH_BLOCK) {
        m_geometry.m_noMeshes = noMeshes;
        if (motion == analysis::MOTION_SOURCE || motion == analysis::MOTION_MESH_DEFORM) {
            CMotion m;
            m.m_motionId = 1;
            m_motions.m_motions.push_back(m);
            CMotionGlobal g;
            g.m_id = 1;
            m_motions.m_globalMotions.push_back(g);
        }
        for (int i = 1; further && i < noMeshes; ++i) {
            CMotion m;
            m.m_motionId = i;
            m_motions.m_motions.push_back(m);
            CMotionGlobal g;
            g.m_id = i;
            m_motions.m_globalMotions.push_back(g);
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
