// File > Import > Mesh data and File > Export > Mesh data.
#include "app/TOLVDoc.h"

#include "common/AtomicFile.h"

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/NewProject.h"
#include "common/LineFunctions.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/Platform.h"

#include <filesystem>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct MeshImportRow {
    int code;
    const char* profileValue;
    const char* postFile;
    const char* postProfileValue;
    platform::FileFilter filter;
};

// The rows of the mesh import dialog, in their order.
const MeshImportRow kImportRows[] = {
    {MESH_FORMAT_IDEAS, "IDEAS", "magnetic.unv", "IDEAS-Post",
     {"IDEAS Universal format (*.unv,*.ids)", {"*.unv", "*.ids", "*"}}},
    {MESH_FORMAT_NUBRA, "NUBRA", "magnetic", "NUBRA-Post", {"NUBRA format (*.nbl,*.msh,*.)", {"*.nbl", "*.msh", "*"}}},
    {MESH_FORMAT_NASTRAN, "NASTRAN", "magnetic.nas", "NASTRAN-Post",
     {"MSC.NASTRAN format (*.nas,*.bdf)", {"*.nas", "*.bdf", "*"}}},
    {MESH_FORMAT_FEMAP, "FEMAP", "magnetic.neu", "FEMAP-Post", {"FEMAP Neutral format (*.neu)", {"*.neu", "*"}}},
    {MESH_FORMAT_VINTA, "VINTA", "post.vtn", "VINTA-Post", {"VINTA format (*.vtn)", {"*.vtn", "*"}}},
    {MESH_FORMAT_NUBRA_CSV, "NUBRA_CSV", "post.vtn", "NUBRA_CSV-Post", {"NUBRA CSV format(*.csv *.)", {"*.csv", "*"}}},
};

const MeshImportRow* RowOf(int code) {
    for (const MeshImportRow& row : kImportRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace

int MeshFormatOfFileName(const std::string& path, int fallback) {
    const std::string ext = fs::path(path).extension().string();
    struct Known {
        const char* ext;
        int code;
    };
    static const Known known[] = {{".unv", MESH_FORMAT_IDEAS},    {".ids", MESH_FORMAT_IDEAS},
                                  {".nbl", MESH_FORMAT_NUBRA},    {".msh", MESH_FORMAT_NUBRA},
                                  {".nas", MESH_FORMAT_NASTRAN},  {".bdf", MESH_FORMAT_NASTRAN},
                                  {".neu", MESH_FORMAT_FEMAP},    {".vtn", MESH_FORMAT_VINTA},
                                  {".csv", MESH_FORMAT_NUBRA_CSV}};
    for (const Known& k : known)
        if (EqualsNoCase(ext, k.ext))
            return k.code;
    return fallback;
}

void CTOLVDoc::OnImportMeshData() {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired())
        return;
    int format = platform::Profile().GetInt("Settings", "FileFormat", 0);
    if (format == 0)
        format = m_geometry.m_inputMeshFile;
    if (!RowOf(format)) {
        platform::MessageBox("Valid only for NUBRA,\n IDEAS,\n MSC.NASTRAN and\n FEMAP-type\n VINTA-type\n input files",
                             platform::MB_ICONERROR);
        return;
    }
    // The expansion belongs to a project's folder.
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION && m_strPathName.empty()) {
        platform::MessageBox("For expandable geometries, an active document is required", platform::MB_ICONERROR);
        return;
    }
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Open mesh file";
    for (const MeshImportRow& row : kImportRows) {
        if (row.code == format)
            request.selectedFilter = static_cast<int>(request.filters.size());
        request.filters.push_back(row.filter);
    }
    int chosenRow = request.selectedFilter;
    request.chosenFilter = &chosenRow;
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Settings", RowOf(format)->profileValue, ""));
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;

    // The file is read in the format of the row the user chose, whatever its name.
    const MeshImportRow& row =
        chosenRow >= 0 && chosenRow < static_cast<int>(std::size(kImportRows)) ? kImportRows[chosenRow] : *RowOf(format);
    const std::string folder = fs::path(*path).parent_path().string() + "/";
    platform::Profile().WriteString("Settings", row.profileValue, *path);
    platform::Profile().WriteString("Settings", row.postProfileValue, folder + row.postFile);
    platform::Profile().WriteInt("Settings", "FileFormat", row.code);

    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        platform::MessageBox("Couldn't open input file", platform::MB_ICONWARNING);
        return;
    }
    platform::PumpPendingMessages();
    if (!ReplaceProjectMesh(*path, row.code))
        return;
    // A window without a project is named after the mesh's folder, once the mesh is read; a
    // project keeps its name.
    if (m_strPathName.empty()) {
        SetTitle(folder);
        if (m_pViews)
            m_pViews->TitleChanged();
    }
    // A mesh in a window without a project starts one, as File > New would from that mesh:
    // its materials, a time evolution and the command tree, so that it can be defined and
    // saved; the save copies the mesh along.
    if (m_strPathName.empty() && !HasTimeEvolution()) {
        m_stepAndInit.SetStep(0, 1, 0.001);
        m_iccg.m_accelFactor = m_simulation.m_analysisType == analysis::ANALYSIS_AC ? 1.2 : 1.02;
        auto te = std::make_unique<CTimeEvolution>();
        te->m_timeId = 1;
        m_timeEvolutions.push_back(std::move(te));
        RebuildCommandTree();
    }
}

bool CTOLVDoc::ReplaceProjectMesh(const std::string& file, int format) {
    MeshFileRequest request = ProjectMeshRequest();
    request.format = format;
    // Read first: a file that cannot be read changes nothing, the problem list included, and
    // asks nothing.
    mesh::CMeshData work;
    std::vector<std::string> paths;
    if (!ReadMeshFiles(request, file, "The mesh is left as it was.", work, paths).empty())
        return false;
    fs::path target;
    if (!m_strPathName.empty()) {
        const fs::path folder = fs::path(m_strPathName).parent_path();
        target = ProjectMeshFiles(folder.empty() ? fs::path(".") : folder, request).front().path;
        std::error_code ec;
        if (fs::exists(target, ec) && !fs::equivalent(file, target, ec) && !SameFileContent(file, target)) {
            const std::string question = "The project folder already holds the mesh file\n\n" + target.string() +
                                         "\n\nReplace it with " + file + " ?";
            if (platform::MessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                return false;
        }
    }
    TakeMesh(std::move(work), std::move(paths));
    m_geometry.m_inputMeshFile = format;
    // Copied under the name the project reads, so the project opens again with it; a copy
    // that fails is said, and the next save tries again.
    if (!target.empty()) {
        if (CopyMeshIntoProject(file, target))
            m_meshSources.front() = target.string();
        else
            platform::MessageBox("Couldn't copy " + file + " to " + target.string() +
                                     "\nThe project's next save copies it.",
                                 platform::MB_ICONWARNING);
    }
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION) {
        m_pMesh->ExtractFreeEdges();
        if (m_pViews)
            m_pViews->RefreshCommandState();
    }
    // A model without materials (a project whose mesh was never read) gets the mesh's own.
    MakeMaterialsFromMesh(false);
    ShowLoadedMesh();
    if (m_pViews)
        m_pViews->SetMeshItem(true);
    return true;
}

void CTOLVDoc::ShowLoadedMesh() {
    m_pMesh->ShowAllProperties();
    m_viewOptions.ResetForNewMesh();
    if (m_pViews && m_pViews->Has3DView()) {
        m_pViews->FitView();
        m_pViews->SetupGLState();
        m_pViews->Redraw3DView();
        m_pViews->RefreshCommandState();
    }
}

void CTOLVDoc::OnExportMeshData() {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired())
        return;
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Export mesh file";
    request.filters = {{"Vendralume Mesh Files (*.nbl,*.msh,*.) NUBRA format  (*.nbl,*.msh,*.)", {"*.nbl", "*.msh", "*"}}};
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Settings", "NUBRA", ""));
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->SaveFile(request);
    if (!path)
        return;
    platform::Profile().WriteString("Settings", "NUBRA", *path);
    if (!MayReplaceFile(*path))
        return;
    if (!m_pMesh->WriteMeshFile(fs::path(*path)))
        platform::MessageBox("Couldn't write to specified file (model)", platform::MB_ICONERROR);
}
