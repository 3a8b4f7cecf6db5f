#pragma once
// Names of the mesh files of a project folder: "pre_geom" (or "B_integ_mesh"), then
// "rotor_mesh", "rotor_mesh2", ... for a model of several meshes, with "2D" for the 2D geometry
// kinds and the extension of the mesh format.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Mesh format codes of the input file.
enum MeshFileFormat {
    MESH_FORMAT_NONE = 0,
    MESH_FORMAT_IDEAS = 1,
    MESH_FORMAT_NUBRA = 2,
    MESH_FORMAT_NASTRAN = 3,
    MESH_FORMAT_FEMAP = 5,
    MESH_FORMAT_VINTA = 6,
    MESH_FORMAT_NUBRA_CSV = 12,
};

// The format's name as messages give it ("FEMAP neutral").
std::string MeshFormatName(int format);

// Extension of a format; NASTRAN files may also end in ".bdf" (the second try).
std::string MeshFileExtension(int format, bool secondTry = false);

struct MeshFileRequest {
    int geometryKind = 0;    // 1 to 4 are 2D kinds ("2D" in the names)
    int format = 0;          // MeshFileFormat
    int noMeshes = 1;        // meshes of the model
    bool bIntegMesh = false; // B-integral mesh of a meshless model in place of "pre_geom"
    bool slideMotion = false;
};

struct MeshFileToRead {
    std::filesystem::path path;
    bool append = false; // the second and later meshes are added to the first
    bool last = false;   // the reader finishes the mesh after this one
    bool found = true;   // false: the file is missing; `path` is where it was looked for
};

// Every file the request names, first to last, each as FindMeshFiles looks for it.
std::vector<MeshFileToRead> ProjectMeshFiles(const std::filesystem::path& folder, const MeshFileRequest& request);

// The files to read, first to last, each found in `folder`: the exact name, the ".bdf" name of a
// NASTRAN mesh, or a name that differs only in letter case (projects made on Windows).
// std::nullopt when one of them is missing; `missing` then receives the path it was looked for at.
std::optional<std::vector<MeshFileToRead>> FindMeshFiles(const std::filesystem::path& folder,
                                                         const MeshFileRequest& request,
                                                         std::filesystem::path* missing = nullptr);

// `name` when it exists, else the one entry of its folder whose name equals it without regard to
// letter case (the first in name order when there are several).
std::optional<std::filesystem::path> FindProjectFile(const std::filesystem::path& name);
