/*
 * Gives tests a scratch directory, text files in it and a short call to load a mesh: the path
 * WriteText returns goes straight into Load.
 */
#pragma once
// Scratch files and loads for the mesh reader tests.

#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace meshfiles {

namespace fs = std::filesystem;

inline const fs::path kFixtures = fs::path(TOLV_FIXTURES) / "mesh";

inline fs::path TempDir() {
    // Made once, at the first call; the process id in the name keeps test programs running side by
    // side out of each other's files.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tolv_meshreaders_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

inline fs::path WriteText(const std::string& name, const std::string& text) {
    const fs::path p = TempDir() / name;
    // Binary mode keeps line ends such as \r\n as given, and the unnamed stream closes at the end
    // of this statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int Load(mesh::CMeshData& m, int format, const fs::path& p, bool extract = false, bool append = false,
                int unit = 0) {
    return parsers::LoadMeshFile(m, format, p.string(), nullptr, extract, append, unit);
}

inline double CoordinateSum(const mesh::CMeshData& m) {
    double s = 0;
    // The first term is a double, so each addition is done in double.
    for (const auto& n : m.m_pNodes)
        s += double(n.m_x) + n.m_y + n.m_z;
    return s;
}

// One element record of a FEMAP neutral file's element block, nodes padded to the record's twenty.
inline std::string FemapElement(int id, int property, int topology, std::vector<int> nodes) {
    nodes.resize(20, 0);
    std::string s = std::to_string(id) + ",124," + std::to_string(property) + ",25," + std::to_string(topology) +
                    ",1,0,0,0,0,0,0,0,\n";
    // Ten nodes a line: i == 9 and i == 19 end one.
    for (int i = 0; i < 20; ++i)
        s += std::to_string(nodes[static_cast<std::size_t>(i)]) + (i == 9 || i == 19 ? ",\n" : ",");
    return s + "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,\n";
}

} // namespace meshfiles
