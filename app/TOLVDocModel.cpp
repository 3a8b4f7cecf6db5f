// File > Import > Model and File > Export > Model (the geometry model's file), File > Export >
// Output data, Model > Check > Coincident Nodes, and the states of View > Color option and
// Export > Output data.
#include "app/TOLVDoc.h"

#include "common/AtomicFile.h"
#include "app/CommandIds.h"
#include "common/CLocale.h"
#include "platform/Platform.h"
#include "results/OutputExport.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const platform::FileFilter kModelFilter{"Vendralume Model Files (*.vdm)", {"*.vdm"}};
const platform::FileFilter kAllFilesFilter{"All Files (*.*)", {"*"}};
constexpr const char* kCouldNotReadModel = "Couldn't read from specified file (model)";
constexpr const char* kCouldNotWriteModel = "Couldn't write to specified file (model)";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

void CTOLVDoc::RegisterModelCommands() {
    OnCommand(ID_IMPORT_MODEL, [this] { OnImportModel(); });
    OnCommand(ID_EXPORT_MODEL, [this] { OnExportModel(); });
    OnCommand(ID_EXPORT_OUTPUT, [this] { OnExportOutputData(); });
    OnCommand(ID_CHECK_COINCIDENT_NODES, [this] { OnCheckCoincidentNodes(); });
    OnUpdateCommand(ID_COLOR_OPTION, [this](CCmdUI& ui) { OnUpdateColorOption(ui); });
    OnUpdateCommand(ID_EXPORT_OUTPUT, [this](CCmdUI& ui) { OnUpdateExportOutputData(ui); });
}

void CTOLVDoc::OnUpdateColorOption(CCmdUI& ui) { ui.Enable(!m_pMesh->HasNoElements()); }

void CTOLVDoc::OnUpdateExportOutputData(CCmdUI& ui) { ui.Enable(postProcessor::HasResultShape(*m_pPostOutputData)); }

void CTOLVDoc::OnImportModel() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Import model file";
    request.filters = {kModelFilter};
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Recent File List", "FileMod", ""));
    request.defaultSuffix = "vdm";
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;
    platform::Profile().WriteString("Recent File List", "FileMod", *path);
    std::error_code ec;
    std::unique_ptr<std::FILE, FileCloser> file(fs::is_regular_file(*path, ec) ? std::fopen(path->c_str(), "r")
                                                                                : nullptr);
    if (!file) {
        platform::MessageBox(kCouldNotReadModel, platform::MB_ICONERROR);
        return;
    }
    // The mesh is not drawn while the surfaces add their properties to it. A block that
    // fails has said why; what was read before it stays.
    m_pMesh->m_ready = 0;
    {
        ScopedCNumericLocale cLocale;
        geometryModel::ReadModelFile(file.get(), m_points, m_lines, m_surfaces, *m_pMesh);
    }
    m_pMesh->m_ready = 1;
    file.reset();
    if (m_pViews) {
        m_pViews->RefreshCommandState();
        m_pViews->Redraw3DView();
    }
}

void CTOLVDoc::OnExportModel() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Export model file";
    request.filters = {kModelFilter, kAllFilesFilter};
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Recent File List", "FileMod", ""));
    request.defaultSuffix = "vdm";
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->SaveFile(request);
    if (!path)
        return;
    platform::Profile().WriteString("Recent File List", "FileMod", *path);
    if (!MayReplaceFile(*path))
        return;
    // A failed write leaves the previous model file whole: one cut short would import as a
    // different model.
    CAtomicFile file(*path);
    bool ok = static_cast<bool>(file);
    if (ok) {
        ScopedCNumericLocale cLocale;
        ok = file.Commit(geometryModel::WriteModelFile(file.Get(), m_points, m_lines, m_surfaces, *m_pMesh) != 0);
    }
    if (!ok)
        platform::MessageBox(kCouldNotWriteModel, platform::MB_ICONERROR);
}

void CTOLVDoc::OnExportOutputData() {
    // Nothing to write: say so instead of leaving an empty file behind.
    if (!postProcessor::HasResultShape(*m_pPostOutputData)) {
        platform::MessageBox(postProcessor::kNoOutputToExportText, platform::MB_ICONWARNING);
        return;
    }
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Save Vendralume 'output' file as xls format";
    request.filters = {{"Excel  files  (*.xls)", {"*.xls"}}};
    request.defaultSuffix = "xls";
    request.initialPath = platform::ProjectDialogStart("");
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->SaveFile(request);
    if (!path)
        return;
    // The export shows its own message when the file cannot be opened or written.
    postProcessor::ExportXls(*m_pPostOutputData, *path);
}

void CTOLVDoc::OnCheckCoincidentNodes() {
    m_pMesh->CheckCoincidentNodes();
    if (m_pViews) {
        m_pViews->RefreshCommandState();
        m_pViews->Redraw3DView();
    }
}
