// File > Open, Save and Save As of the document, the question before a model is replaced,
// and the command states of these commands.
#include "app/TOLVDoc.h"

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/NewProject.h"
#include "platform/Platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const platform::FileFilter kProjectFilter{"Vendralume Files (*.vdr)", {"*.vdr"}};
const platform::FileFilter kAllFilesFilter{"All Files (*.*)", {"*"}};

std::string FolderWithSeparator(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string() : folder + "/";
}

} // namespace

void CTOLVDoc::RegisterFileCommands() {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnCommand(ID_IMPORT_MESH, [this] { OnImportMeshData(); });
    OnCommand(ID_EXPORT_MESH, [this] { OnExportMeshData(); });
    OnUpdateCommand(ID_FILE_NEW, [this](CCmdUI& ui) { OnUpdateBusyFree(ui); });
    OnUpdateCommand(ID_FILE_OPEN, [this](CCmdUI& ui) { OnUpdateBusyFree(ui); });
    OnUpdateCommand(ID_IMPORT_MESH, [this](CCmdUI& ui) { OnUpdateBusyFree(ui); });
    OnUpdateCommand(ID_FILE_SAVE, [this](CCmdUI& ui) { OnUpdateSaveAndRun(ui); });
    OnUpdateCommand(ID_FILE_SAVE_AS, [this](CCmdUI& ui) { OnUpdateSaveAndRun(ui); });
}

bool CTOLVDoc::IsSaveable() const {
    // An unfinished model is saved too: the save lists what the solver would not take yet.
    return !m_bBusy.IsSet();
}

void CTOLVDoc::OnUpdateBusyFree(CCmdUI& ui) { ui.Enable(!m_bBusy.IsSet()); }

void CTOLVDoc::OnUpdateSaveAndRun(CCmdUI& ui) { ui.Enable(IsSaveable()); }

bool CTOLVDoc::SaveModifiedBeforeReset() {
    // A page's changes not applied yet come first: applied, they are part of what is saved.
    if (m_pViews && !m_pViews->ResolvePendingEdits())
        return false;
    // There is no modified flag: a model that could be saved is worth the question.
    if (!HasTimeEvolution() || !HasMaterial())
        return true;
    switch (platform::MessageBox(kSavePromptText, platform::MB_YESNOCANCEL)) {
    case platform::IDCANCEL:
        return false;
    case platform::IDYES:
        return m_strPathName.empty() ? SaveAsWithDialog() : OnSaveDocument(m_strPathName);
    default:
        return true;
    }
}

void CTOLVDoc::OnFileOpen() {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired() || !SaveModifiedBeforeReset())
        return;

    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Open Vendralume project file(s)";
    request.filters = {kProjectFilter, kAllFilesFilter};
    request.initialPath = platform::Profile().GetString("Recent File List", "File1", "");
    request.defaultSuffix = "vdr";
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;

    ResetForOpen();
    if (!OnOpenDocument(*path))
        return;
    SetPathName(*path);
    SetTitle(*path);
    if (m_pViews)
        m_pViews->TitleChanged();
    // The mesh import starts from the opened project's first mesh.
    const std::string folder = FolderWithSeparator(*path);
    platform::Profile().WriteString("Settings", "FEMAP", folder + "pre_geom2D.neu");
    platform::Profile().WriteString("Settings", "NUBRA", folder + "pre_geom2D");
}

void CTOLVDoc::OnFileSave() {
    if (m_bBusy.IsSet())
        return;
    if (m_strPathName.empty()) {
        OnFileSaveAs();
        return;
    }
    CBusyGuard busy(m_bBusy);
    OnSaveDocument(m_strPathName);
}

void CTOLVDoc::OnFileSaveAs() { SaveAsWithDialog(); }

bool CTOLVDoc::SaveAsWithDialog() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return false;
    platform::FileDialogRequest request;
    request.title = "Save Vendralume project file(s)";
    request.filters = {kProjectFilter};
    request.initialPath = platform::Profile().GetString("Recent File List", "File1", "");
    request.defaultSuffix = "vdr";
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->SaveFile(request);
    if (!path)
        return false;
    platform::Profile().WriteString("Recent File List", "File1", *path);
    if (!OnSaveDocument(*path))
        return false; // the model keeps its old name: a failed write names nothing
    // The project is saved; files that could not go along are said, the save stands.
    CopyProjectFilesTo(fs::path(*path).parent_path());
    SetPathName(*path);
    return true;
}

bool CTOLVDoc::CopyProjectFilesTo(const fs::path& folder) {
    if (m_strPathName.empty())
        return true;
    fs::path from = fs::path(m_strPathName).parent_path();
    if (from.empty())
        from = ".";
    const fs::path to = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    if (fs::equivalent(from, to, ec))
        return true;
    std::vector<fs::path> files;
    if (m_geometry.m_inputMeshFile != MESH_BLOCK) {
        fs::path missing;
        const auto meshes = FindMeshFiles(from, ProjectMeshRequest(), &missing);
        if (!meshes) {
            platform::MessageBox("The mesh files were not copied along: the project names the mesh file " +
                                     missing.string() + ", which is missing.",
                                 platform::MB_ICONWARNING);
            return false;
        }
        for (const MeshFileToRead& mesh : *meshes)
            files.push_back(mesh.path);
    }
    // The save has written a 2D_to_3D file of its own when the model holds the expansion.
    const fs::path expansion = from / "2D_to_3D";
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION && fs::exists(expansion, ec) &&
        !fs::exists(to / "2D_to_3D", ec))
        files.push_back(expansion);
    for (const fs::path& file : files) {
        if (!CopyMeshIntoProject(file, to / file.filename())) {
            platform::MessageBox("Couldn't copy " + file.string() + " to " + to.string(), platform::MB_ICONWARNING);
            return false;
        }
    }
    return true;
}
