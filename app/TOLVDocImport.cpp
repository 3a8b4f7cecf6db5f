// File > Import of results from anywhere: a post data file, the solver's 'output' file and
// its 'motion' file. Every read goes into data of its own first, so a file that fails shows
// its message and the results held before stay as they were.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "common/LineFunctions.h"
#include "platform/Platform.h"
#include "results/FEMAPPostReader.h"
#include "results/IDEASPostReader.h"
#include "results/NUBRAPostReader.h"
#include "results/OutputReader.h"
#include "results/PostMeshView.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kNoMesh = "Mesh data not initialized.\nPlease load first a mesh data file.";
constexpr const char* kNoOutputFile = "Couldn't open output file.";
constexpr const char* kNoMotionFile = "Couldn't open motion file.";

// The rows of the post import dialog, in their order, with the format code each stands for.
struct PostImportRow {
    int code;
    const char* profileValue;
    platform::FileFilter filter;
};
const PostImportRow kPostRows[] = {
    {mesh::MFF_IDEAS, "IDEAS-Post", {"I-DEAS Universal format (*.unv,*.UNV,*.ids)", {"*.unv", "*.ids", "*"}}},
    {mesh::MFF_NUBRA, "NUBRA-Post", {"NUBRA format (*.nbl,*.)", {"*.nbl", "*"}}},
    {mesh::MFF_NUBRA_CSV, "NUBRA_CSV-Post", {"NUBRA_CSV format (*.csv,*.)", {"*.csv", "*"}}},
    {mesh::MFF_FEMAP, "FEMAP-Post", {"FEMAP Neutral format (*.neu)", {"*.neu", "*"}}},
};

const PostImportRow* PostRowOf(int code) {
    for (const PostImportRow& row : kPostRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The row a chosen file stands for: its extension names the format; a file without one (the
// solver's own "magnetic", "current", ...) is read in the project's post format when it has one;
// any other file as the row the dialog started on. Null for a mesh format without post reader.
const PostImportRow* PostRowOfFile(const std::string& path, int startCode, int projectCode) {
    const std::string ext = fs::path(path).extension().string();
    struct Known {
        const char* ext;
        int code;
    };
    static const Known known[] = {{".unv", mesh::MFF_IDEAS},     {".ids", mesh::MFF_IDEAS},
                                  {".nbl", mesh::MFF_NUBRA},     {".csv", mesh::MFF_NUBRA_CSV},
                                  {".neu", mesh::MFF_FEMAP},     {".nas", mesh::MFF_NASTRAN},
                                  {".bdf", mesh::MFF_NASTRAN},   {".vtn", mesh::MFF_VINTA}};
    for (const Known& k : known)
        if (EqualsNoCase(ext, k.ext))
            return PostRowOf(k.code);
    if (ext.empty() && PostRowOf(projectCode))
        return PostRowOf(projectCode);
    return PostRowOf(startCode);
}

// The format code of the post files a run of the project writes (its output request's index).
int PostCodeOfRequest(int postFileFormat) {
    switch (postFileFormat) {
    case 1: return mesh::MFF_IDEAS;
    case 2:
    case 7: return mesh::MFF_NUBRA;
    case 4: return mesh::MFF_FEMAP;
    default: return 0;
    }
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string() : folder + "/";
}

// The 'output' and 'motion' dialogs: any file, starting from the one last chosen for the
// purpose, which is remembered again on OK.
std::optional<std::string> AskResultFile(const char* title, const char* profileValue) {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return std::nullopt;
    platform::FileDialogRequest request;
    request.title = title;
    request.filters = {{"All files  (*.*)", {"*"}}};
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Settings", profileValue, ""));
    request.mustExist = true;
    std::optional<std::string> path = dialogs->OpenFile(request);
    if (path)
        platform::Profile().WriteString("Settings", profileValue, *path);
    return path;
}

} // namespace

void CTOLVDoc::RegisterImportCommands() {
    OnCommand(ID_IMPORT_POST, [this] { OnImportPostData(); });
    OnCommand(ID_IMPORT_OUTPUT, [this] { OnImportOutputData(); });
    OnCommand(ID_IMPORT_MOTION, [this] { OnImportMotionData(); });
    OnUpdateCommand(ID_IMPORT_POST,
                    [this](CCmdUI& ui) { ui.Enable(!m_bBusy.IsSet() && !m_pMesh->HasNoElements()); });
}

void CTOLVDoc::OnImportPostData() {
    if (m_pMesh->m_nodeCount <= 0) {
        platform::MessageBox(kNoMesh, platform::MB_ICONINFORMATION);
        return;
    }
    if (m_pViews)
        m_pViews->Redraw3DView();
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    const int format = platform::Profile().GetInt("Settings", "FileFormat", 0);
    const PostImportRow* start = PostRowOf(format);
    platform::FileDialogRequest request;
    request.title = "Open Post data file";
    for (const PostImportRow& row : kPostRows) {
        if (start && start->code == row.code)
            request.selectedFilter = static_cast<int>(request.filters.size());
        request.filters.push_back(row.filter);
    }
    request.initialPath = platform::ProjectDialogStart(
        platform::Profile().GetString("Settings", start ? start->profileValue : "FEMAP-Post", ""));
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;

    // A window without a project is named after the folder of the results; a project keeps its name.
    if (m_strPathName.empty()) {
        SetTitle(FolderOf(*path));
        if (m_pViews)
            m_pViews->TitleChanged();
    }
    const PostImportRow* row = PostRowOfFile(*path, start ? start->code : mesh::MFF_IDEAS,
                                             PostCodeOfRequest(m_postOutput.m_postFileFormat));
    if (!row) {
        platform::MessageBox("File extension error.", platform::MB_OK);
        return;
    }
    platform::Profile().WriteString("Settings", row->profileValue, *path);
    platform::Profile().WriteInt("Settings", "FileFormat", row->code);
    bool read = false;
    const unsigned shownBefore = platform::MessagesShown();
    // The readers append what they read: a file that brings no component brought nothing.
    const int componentsBefore = m_pPostData->m_componentCount;
    switch (row->code) {
    case mesh::MFF_IDEAS: read = ImportIDEASPost(*path); break;
    case mesh::MFF_FEMAP: read = ImportFEMAPPost(*path); break;
    default: read = ImportNUBRAPost(*path); break;
    }
    // A read that brought nothing, or failed without a word, is said.
    if (read && (m_pPostData->m_stepCount <= 0 || m_pPostData->m_componentCount <= componentsBefore))
        read = false;
    if (!read && platform::MessagesShown() == shownBefore)
        platform::MessageBox("No post data was read from " + *path + ".", platform::MB_ICONWARNING);
    // The result items appear only for results that arrived.
    if (read && m_pViews) {
        m_pViews->Redraw3DView();
        m_pViews->AddPostPlotItems();
    }
}

bool CTOLVDoc::ImportNUBRAPost(const std::string& path) { return ImportPost(path, mesh::MFF_NUBRA); }
bool CTOLVDoc::ImportFEMAPPost(const std::string& path) { return ImportPost(path, mesh::MFF_FEMAP); }
bool CTOLVDoc::ImportIDEASPost(const std::string& path) { return ImportPost(path, mesh::MFF_IDEAS); }

bool CTOLVDoc::ImportPost(const std::string& path, int format) {
    if (m_pMesh->m_nodeCount <= 0) {
        platform::MessageBox(kNoMesh, platform::MB_ICONINFORMATION);
        return false;
    }
    if (m_pViews)
        m_pViews->Redraw3DView();
    // An empty file reads as a file without records, which the readers take without a word.
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
        platform::MessageBox("The file " + path + " is empty: no post data was read.", platform::MB_ICONWARNING);
        return false;
    }
    // Read only: a file the user may not write is still imported.
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) {
        const char* text = format == mesh::MFF_FEMAP  ? "Couldn't open FEMAP type post-processing file"
                           : format == mesh::MFF_IDEAS ? "Couldn't open IDEAS type post-processing data file"
                                                       : "Couldn't open NUBRA type post-processing data file";
        platform::MessageBox(text, platform::MB_ICONWARNING);
        return false;
    }
    postProcessor::SetPostMeshFromMesh(*m_pPostData, *m_pMesh);
    // The readers merge into the post data only when the whole file was read.
    int read = 0;
    switch (format) {
    case mesh::MFF_FEMAP: {
        parsers::CFEMAPPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    case mesh::MFF_IDEAS: {
        parsers::CIDEASPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    default: {
        parsers::CNUBRAPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    }
    if (!read) {
        m_viewOptions.Reset();
        if (m_pViews)
            m_pViews->RefreshCommandState();
        return false;
    }
    if (m_pViews)
        m_pViews->RefreshCommandState();
    SetResultDisplay(m_pPostData->ResetAnimationRange() == 1);
    return true;
}

void CTOLVDoc::OnImportOutputData() {
    if (m_pViews)
        m_pViews->Redraw3DView();
    const std::optional<std::string> path = AskResultFile("Open Vendralume 'output' file", "Post-output");
    if (!path)
        return;
    // A window without a project is named after the folder of the results; a project keeps its name.
    if (m_strPathName.empty()) {
        SetTitle(FolderOf(*path));
        if (m_pViews)
            m_pViews->TitleChanged();
    }

    FilePtr file(std::fopen(path->c_str(), "r"));
    if (!file) {
        platform::MessageBox(kNoOutputFile, platform::MB_ICONWARNING);
        return;
    }
    postProcessor::CPostOutputData output;
    postProcessor::CConvergenceData convergence;
    parsers::COutputReader reader;
    if (!reader.ReadOutputFile(&output, &convergence, file.get(), *path)) {
        m_viewOptions.Reset();
        return;
    }
    // The reader skips the lines it does not know, so a file of another kind reads as nothing.
    if (output.m_steps.empty() && convergence.m_steps.empty()) {
        platform::MessageBox("No results found in the 'output' file.", platform::MB_ICONWARNING);
        return;
    }
    *m_pPostOutputData = std::move(output);
    *m_pConvergence = std::move(convergence);
    if (m_pViews)
        m_pViews->AddOutputPlotItems();
}

void CTOLVDoc::OnImportMotionData() {
    if (m_pViews)
        m_pViews->Redraw3DView();
    const std::optional<std::string> path = AskResultFile("Open Vendralume 'motion' file", "Post-motion");
    if (!path)
        return;

    FilePtr file(std::fopen(path->c_str(), "r"));
    if (!file) {
        platform::MessageBox(kNoMotionFile, platform::MB_ICONWARNING);
        return;
    }
    postProcessor::CPostMotionData motion;
    parsers::CMotionReader reader;
    if (!reader.ReadMotionFile(&motion, file.get(), *path)) {
        m_viewOptions.Reset();
        return;
    }
    // A file without a step would replace the motion held by nothing.
    if (motion.m_steps.empty()) {
        platform::MessageBox("No results found in the 'motion' file.", platform::MB_ICONWARNING);
        return;
    }
    *m_pPostMotionData = std::move(motion);
    if (m_pViews)
        m_pViews->AddMotionPlotItems();
}
