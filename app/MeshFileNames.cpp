#include "app/MeshFileNames.h"

#include "common/LineFunctions.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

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
    if (folder.empty())
        folder = ".";
    const std::string wanted = name.filename().string();
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), wanted) && fs::is_regular_file(it->path(), ec))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::optional<std::vector<MeshFileToRead>> FindMeshFiles(const fs::path& folder, const MeshFileRequest& request,
                                                         fs::path* missing)
{
    const std::string d = request.geometryKind >= 1 && request.geometryKind <= 4 ? "2D" : "";
    const std::string e = MeshFileExtension(request.format);
    std::vector<MeshFileToRead> files;

    std::optional<fs::path> first;
    if (request.bIntegMesh) {
        first = FindProjectFile(folder / ("B_integ_mesh" + e));
    } else {
        first = FindProjectFile(folder / ("pre_geom" + d + e));
        if (!first && request.format == MESH_FORMAT_NASTRAN)
            first = FindProjectFile(folder / ("pre_geom" + d + MeshFileExtension(request.format, true)));
    }
    if (!first) {
        if (missing)
            *missing = folder / (request.bIntegMesh ? "B_integ_mesh" + e : "pre_geom" + d + e);
        return std::nullopt;
    }
    files.push_back({*first, false, request.noMeshes <= 1 && !request.slideMotion});

    for (int i = 1; i < request.noMeshes; ++i) {
        std::string name = "rotor_mesh" + d + (i >= 2 ? std::to_string(i) : std::string()) + e;
        auto further = FindProjectFile(folder / name);
        if (!further) {
            if (missing)
                *missing = folder / name;
            return std::nullopt;
        }
        files.push_back({*further, true, i == request.noMeshes - 1});
    }
    return files;
}
