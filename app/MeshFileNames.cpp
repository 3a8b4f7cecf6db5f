/*
 * Turns a mesh request into an ordered list of paths and checks them against the disk.
 * FindMeshFiles calls ProjectMeshFiles, which builds each name from a prefix, the 2D mark, a mesh
 * number and the extension, and resolves it through FindProjectFile. Nothing is kept between
 * calls, so each call looks at the folder afresh. A missing file is reported in the result.
 */
#include "app/MeshFileNames.h"

#include "common/LineFunctions.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

std::string MeshFormatName(int format)
{
    switch (format) {
    case MESH_FORMAT_IDEAS:
        return "I-DEAS universal";
    case MESH_FORMAT_NUBRA:
        return "NUBRA";
    case MESH_FORMAT_NASTRAN:
        return "NASTRAN";
    case MESH_FORMAT_FEMAP:
        return "FEMAP neutral";
    case MESH_FORMAT_VINTA:
        return "VINTA";
    case MESH_FORMAT_NUBRA_CSV:
        return "NUBRA_CSV";
    default:
        return "format " + std::to_string(format);
    }
}

std::string MeshFileExtension(int format, bool secondTry)
{
    switch (format) {
    case MESH_FORMAT_IDEAS:
        return ".unv";
    case MESH_FORMAT_NASTRAN:
        return secondTry ? ".bdf" : ".nas";
    case MESH_FORMAT_FEMAP:
        return ".neu";
    case MESH_FORMAT_VINTA:
        return ".vtn";
    case MESH_FORMAT_NUBRA_CSV:
        return ".csv";
    // NUBRA lands here too, so its files carry no extension: format 2 with geometry kind 1 looks
    // for "pre_geom2D".
    default:
        return "";
    }
}

std::optional<fs::path> FindProjectFile(const fs::path& name)
{
    std::error_code ec;
    if (fs::is_regular_file(name, ec))
        return name;
    fs::path folder = name.parent_path();
    // A bare name has an empty parent path, which cannot be listed; "." stands for the current
    // folder.
    if (folder.empty())
        folder = ".";
    const std::string wanted = name.filename().string();
    std::vector<fs::path> matches;
    // A folder that cannot be listed sets `ec` and ends the loop, so the caller gets std::nullopt
    // and not an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), wanted) && fs::is_regular_file(it->path(), ec))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return std::nullopt;
    // Folder order is unspecified; sorting makes the choice repeatable when several names match.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::vector<MeshFileToRead> ProjectMeshFiles(const fs::path& folder, const MeshFileRequest& request)
{
    const std::string d = request.geometryKind >= 1 && request.geometryKind <= 4 ? "2D" : "";
    const std::string e = MeshFileExtension(request.format);
    std::vector<MeshFileToRead> files;
    auto add = [&](const std::string& name, const std::string& alternative, bool append, bool last) {
        std::optional<fs::path> found = FindProjectFile(folder / name);
        // The alternative counts only after the first name has failed in every letter case, so
        // "PRE_GEOM.NAS" wins over "pre_geom.bdf".
        if (!found && !alternative.empty())
            found = FindProjectFile(folder / alternative);
        files.push_back({found ? *found : folder / name, append, last, found.has_value()});
    };
    if (request.bIntegMesh)
        add("B_integ_mesh" + e, "", false, request.noMeshes <= 1 && !request.slideMotion);
    else
        add("pre_geom" + d + e,
            request.format == MESH_FORMAT_NASTRAN ? "pre_geom" + d + MeshFileExtension(request.format, true) : "",
            false, request.noMeshes <= 1 && !request.slideMotion);
    // The first rotor mesh has no number. With noMeshes 3, kind 1 and FEMAP this adds
    // "rotor_mesh2D.neu", then "rotor_mesh2D2.neu" marked as last.
    for (int i = 1; i < request.noMeshes; ++i)
        add("rotor_mesh" + d + (i >= 2 ? std::to_string(i) : std::string()) + e, "", true, i == request.noMeshes - 1);
    return files;
}

std::optional<std::vector<MeshFileToRead>> FindMeshFiles(const fs::path& folder, const MeshFileRequest& request,
                                                         fs::path* missing)
{
    std::vector<MeshFileToRead> files = ProjectMeshFiles(folder, request);
    for (const MeshFileToRead& file : files)
        if (!file.found) {
            // Only the first missing file in reading order is reported; on success `missing` is
            // left untouched.
            if (missing)
                *missing = file.path;
            return std::nullopt;
        }
    return files;
}
