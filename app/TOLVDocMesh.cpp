// File > Import > Mesh data and File > Export > Mesh data.
#include "app/TOLVDoc.h"

#include "common/AtomicFile.h"

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "common/LineFunctions.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/Platform.h"

#include <filesystem>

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
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION && GetTitle() == "Untitled") {
        platform::MessageBox("For expandable geometries, an active document is required", platform::MB_ICONERROR);
        return;
    }
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Open mesh file";
    for (const MeshImportRow& row : kImportRows)
        request.filters.push_back(row.filter);
    request.initialPath = platform::Profile().GetString("Settings", RowOf(format)->profileValue, "");
    request.mustExist = true;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;

    // The file's extension names its format; a file without a known one is read as the
    // format last used.
    const MeshImportRow& row = *RowOf(MeshFormatOfFileName(*path, format));
    const std::string folder = fs::path(*path).parent_path().string() + "/";
    SetTitle(folder);
    if (m_pViews)
        m_pViews->TitleChanged();
    platform::Profile().WriteString("Settings", row.profileValue, *path);
    platform::Profile().WriteString("Settings", row.postProfileValue, folder + row.postFile);
    platform::Profile().WriteInt("Settings", "FileFormat", row.code);
    m_geometry.m_inputMeshFile = row.code;

    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        platform::MessageBox("Couldn't open input file", platform::MB_ICONWARNING);
        return;
    }
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION)
        m_pMesh->FreeMesh();
    else
        m_pMesh->ResetMesh();
    platform::PumpPendingMessages();
    // A reader that fails has shown its message and left the mesh as it was.
    parsers::LoadMeshFile(*m_pMesh, row.code, *path, this, true);

    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION) {
        m_pMesh->ExtractFreeEdges();
        if (m_pViews)
            m_pViews->RefreshCommandState();
    }
    ShowLoadedMesh();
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
    request.initialPath = platform::Profile().GetString("Settings", "NUBRA", "");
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
