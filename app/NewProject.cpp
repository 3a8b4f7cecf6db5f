/*
 * Checks whether the choices for a new project are complete, and names, copies and compares its
 * mesh files. NewProjectOkAllowed builds on the file name and format checks, while the row
 * functions translate between list positions and format codes. ProjectMeshFileName has to agree
 * with ProjectMeshFiles, or a copied mesh is not found when the project is opened. File system
 * errors come back as false.
 */
#include "app/NewProject.h"

#include "analysis/AnalysisSimulation.h"
#include "app/MeshFileNames.h"
#include "meshsetup/ModelGeometry.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

int MeshFormatOfRow(int row) { return row == 7 ? MESH_FORMAT_NUBRA_CSV : row; }

int RowOfMeshFormat(int code) {
    if (code == MESH_FORMAT_NUBRA_CSV)
        return 7;
    // Code 7 gives -1, since row 7 belongs to code 12; code 4 has a row although
    // IsNewProjectFormat refuses it.
    return code >= 0 && code <= 6 ? code : -1;
}

bool IsNewProjectFormat(int code) {
    switch (code) {
    case MESH_BLOCK:
    case MESH_FORMAT_IDEAS:
    case MESH_FORMAT_NUBRA:
    case MESH_FORMAT_NASTRAN:
    case MESH_FORMAT_FEMAP:
    case MESH_FORMAT_VINTA:
    case MESH_FORMAT_NUBRA_CSV:
        return true;
    default:
        return false;
    }
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

int NewProjectMeshCount(int motionType, int noMeshesRow) {
    if (motionType == analysis::MOTION_NONE)
        return 1;
    // Row 0 means two meshes, row 2 means four.
    return noMeshesRow + 2;
}

bool NewProjectOkAllowed(const NewProjectChoice& c) {
    if (c.projectPath.empty() || !IsPlainFileName(c.fileName) || !IsNewProjectFormat(c.inputMeshFile))
        return false;
    // A block mesh has no source file, so this has to come before the mesh path checks.
    if (c.inputMeshFile == MESH_BLOCK)
        return true;
    if (c.meshFile.empty())
        return false;
    if (c.motionType == analysis::MOTION_SLIDE)
        for (int i = 0; i + 1 < c.noMeshes && i < int(c.meshFiles.size()); ++i)
            if (c.meshFiles[i].empty())
                return false;
    return true;
}

std::string ProjectMeshFileName(int geometryKind, int format, int index) {
    const std::string d = geometryKind >= 1 && geometryKind <= 4 ? "2D" : "";
    const std::string e = MeshFileExtension(format);
    if (index == 0)
        return "pre_geom" + d + e;
    return "rotor_mesh" + d + (index >= 2 ? std::to_string(index) : std::string()) + e;
}

bool CopyMeshIntoProject(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    if (fs::exists(copy, ec) && fs::equivalent(source, copy, ec))
        return true;
    // A failed probe decides nothing; a missing source, for instance, is left for copy_file to
    // report.
    ec.clear();
    return fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool SameFileContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    // The first error is tested before the second call overwrites `ec`.
    if (ec || fs::file_size(b, ec) != size || ec)
        return false;
    std::ifstream in1(a, std::ios::binary), in2(b, std::ios::binary);
    std::vector<char> buf1(1 << 16), buf2(1 << 16);
    while (in1 && in2) {
        in1.read(buf1.data(), static_cast<std::streamsize>(buf1.size()));
        in2.read(buf2.data(), static_cast<std::streamsize>(buf2.size()));
        // The last block is usually short: 70000 bytes compare as 65536, then 4464. Only the bytes
        // just read count, as the rest of the buffer is stale.
        if (in1.gcount() != in2.gcount() || !std::equal(buf1.begin(), buf1.begin() + in1.gcount(), buf2.begin()))
            return false;
    }
    // A failed open or a read error stops the loop without end of file, and so gives false.
    return in1.eof() && in2.eof();
}
