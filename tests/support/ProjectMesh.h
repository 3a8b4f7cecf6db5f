#pragma once
// A small NUBRA mesh as the first mesh of a project folder, so that a model saved there with the
// NUBRA mesh format opens with its mesh.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

// Mesh format code of the file PutProjectMesh writes (the NUBRA format of the input file).
constexpr int kProjectMeshFormat = 2;

inline void PutProjectMesh(const std::filesystem::path& folder) {
    std::ifstream in(std::filesystem::path(TOLV_FIXTURES) / "mesh" / "all_codes.nbl", std::ios::binary);
    std::ofstream out(folder / "pre_geom", std::ios::binary);
    out << std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace testsupport
