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
    // A fresh window has nothing worth a file; once a model has these, an unfinished one is
    // saved too and the save lists what the solver would not take yet.
    return HasTimeEvolution() && (HasMaterial() || m_geometry.m_meshless != 0) && !m_bBusy.IsSet();
}

void CTOLVDoc::OnUpdateBusyFree(CCmdUI& ui) { ui.Enable(!m_bBusy.IsSet()); }

std::string CTOLVDoc::WhyNotSaveable() const {
    if (m_bBusy.IsSet())
        return "Wait until the command or the solver run under way has ended.";
    // An empty window: nothing of a model yet, not even an imported mesh.
    if (m_strPathName.empty() && !HasTimeEvolution() && !HasMaterial() && m_pMesh->HasNoElements())
        return kNoProjectOpenText;
    if (!HasTimeEvolution())
        return "The model has no time evolution: add one on the Time evolutions page.";
    if (!HasMaterial() && m_geometry.m_meshless == 0)
        return m_pMesh->HasNoElements()
                   ? "The model has no material: read its mesh on the Mesh > File page, or add a material on the "
                     "Materials page."
                   : "The model has no material: add one of the mesh's domains on the Materials page, or choose "
                     "the model's kind on the Geometry page.";
    return {};
}

void CTOLVDoc::OnUpdateSaveAndRun(CCmdUI& ui) {
    ui.Enable(IsSaveable());
    ui.SetWhy(WhyNotSaveable());
}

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
    // With a project open the dialog starts at it, not at a project opened before.
    request.initialPath =
        m_strPathName.empty() ? platform::Profile().GetString("Recent File List", "File1", "") : m_strPathName;
    request.defaultSuffix = "vdr";
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;

    // The open resets the model itself, once the file is known to read: a file that cannot be
    // read leaves the project as it was.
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
    if (!IsSaveable())
        return;
    if (m_strPathName.empty()) {
        OnFileSaveAs();
        return;
    }
    CBusyGuard busy(m_bBusy);
    OnSaveDocument(m_strPathName);
}

void CTOLVDoc::OnFileSaveAs() {
    // Runs while a command is under way, as the menu allows, but never for an empty model.
    if (HasTimeEvolution() && (HasMaterial() || m_geometry.m_meshless != 0))
        SaveAsWithDialog();
}

bool CTOLVDoc::SaveAsWithDialog() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return false;
    platform::FileDialogRequest request;
    request.title = "Save Vendralume project file(s)";
    request.filters = {kProjectFilter};
    // A project saves under its own name by default: Enter never replaces another project.
    request.initialPath =
        m_strPathName.empty() ? platform::Profile().GetString("Recent File List", "File1", "") : m_strPathName;
    request.defaultSuffix = "vdr";
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->SaveFile(request);
    if (!path)
        return false;
    platform::Profile().WriteString("Recent File List", "File1", *path);
    // The save takes the mesh along into the new folder.
    if (!OnSaveDocument(*path))
        return false; // the model keeps its old name: a failed write names nothing
    SetPathName(*path);
    return true;
}
