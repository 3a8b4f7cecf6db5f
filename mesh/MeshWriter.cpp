// Export of the mesh in the NUBRA layout: the nodes numbered 1 to N in node order, then the
// surface and line elements. Volume elements, free surfaces and free edges are not written.

#include "mesh/MeshData.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"

#include <cstdio>
#include <memory>

namespace mesh {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The records, on a file the caller closes.
bool WriteMeshRecords(const CMeshData& mesh, std::FILE* file) {
    ScopedCNumericLocale cLocale;
    bool ok = true;
    auto put = [&](int written) {
        if (written < 0)
            ok = false;
    };

    put(std::fprintf(file, "GRID    (I8,3E14.5)\n"));
    for (std::size_t p = 0; p < mesh.m_pNodes.size() && ok; ++p) {
        const CMeshNode& n = mesh.m_pNodes[p];
        put(std::fprintf(file, "%8d%14.5e%14.5e%14.5e\n", static_cast<int>(p + 1), static_cast<double>(n.m_x),
                         static_cast<double>(n.m_y), static_cast<double>(n.m_z)));
    }
    put(std::fprintf(file, "%8d\n", -1));
    put(std::fprintf(file, "CONC    (8I8)\n"));

    // Eight values to a line; a record that does not fill its last line ends it early.
    auto writeElement = [&](const CMeshElement& e) {
        int propertyId = 1;
        if (!mesh.m_properties.empty() && e.m_propertyIndex >= 0 &&
            static_cast<std::size_t>(e.m_propertyIndex) < mesh.m_properties.size())
            propertyId = mesh.m_properties[static_cast<std::size_t>(e.m_propertyIndex)].m_propId;
        put(std::fprintf(file, "%8d%8d%8d", e.m_elementId, e.m_type, propertyId));
        int column = 3;
        for (int n : e.m_pNodeList) {
            if (column == 8) {
                put(std::fputc('\n', file) == EOF ? -1 : 1);
                column = 0;
            }
            put(std::fprintf(file, "%8d", n + 1));
            ++column;
        }
        put(std::fputc('\n', file) == EOF ? -1 : 1);
    };
    for (std::size_t i = 0; i < mesh.m_pSurfaces.size() && ok; ++i)
        writeElement(mesh.m_pSurfaces[i]);
    for (std::size_t i = 0; i < mesh.m_pEdges.size() && ok; ++i)
        writeElement(mesh.m_pEdges[i]);
    put(std::fprintf(file, "%8d\n", -1));

    return ok && std::fflush(file) == 0 && !std::ferror(file);
}

} // namespace

int CMeshData::WriteMeshFile(std::FILE* file) const {
    if (!file)
        return 0;
    std::unique_ptr<std::FILE, FileCloser> guard(file);
    bool ok = WriteMeshRecords(*this, file);
    if (std::fclose(guard.release()) != 0)
        ok = false;
    return ok ? 1 : 0;
}

int CMeshData::WriteMeshFile(const std::filesystem::path& path) const {
    CAtomicFile file(path);
    if (!file)
        return 0;
    return file.Commit(WriteMeshRecords(*this, file.Get())) ? 1 : 0;
}

} // namespace mesh
