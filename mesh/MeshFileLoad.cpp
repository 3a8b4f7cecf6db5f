// Chooses the reader of a mesh file by its format code.

#include "mesh/MeshLoadFrame.h"
#include "mesh/NUBRAMeshReader.h"
#include "platform/Platform.h"

#include <cstdio>
#include <memory>

namespace parsers {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

int LoadMeshFile(mesh::CMeshData& mesh, int format, const std::string& path, CTOLVDoc* doc, bool extract,
                 bool append) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file) {
        platform::MessageBox("Couldn't open mesh file", platform::MB_ICONERROR);
        return 0;
    }
    switch (format) {
    case mesh::MFF_NUBRA:
    case mesh::MFF_NUBRA_CSV: {
        CNUBRAMeshReader reader;
        return append ? reader.AddMesh(mesh, file.get(), doc, extract) : reader.LoadMesh(mesh, file.get(), doc, extract);
    }
    default:
        platform::MessageBox("The mesh file format " + std::to_string(format) + " cannot be read.",
                             platform::MB_ICONERROR);
        return 0;
    }
}

} // namespace parsers
