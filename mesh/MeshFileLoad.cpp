// Chooses the reader of a mesh file by its format code.

#include "mesh/MeshLoadFrame.h"
#include "mesh/FEMAPMeshReader.h"
#include "mesh/IDEASMeshReader.h"
#include "mesh/NASTRANMeshReader.h"
#include "mesh/NUBRAMeshReader.h"
#include "mesh/VINTAMeshReader.h"
#include "common/ReadNotes.h"
#include "platform/Platform.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace parsers {

namespace {
// unique_ptr calls its deleter for a non-null pointer only, so a failed fopen does not reach
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

namespace {
// A template, because the reader classes need to share no more than the form of these two calls.
template <class Reader>
int Run(Reader& reader, mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, bool extract, bool append) {
    return append ? reader.AddMesh(mesh, file, doc, extract) : reader.LoadMesh(mesh, file, doc, extract);
}
} // namespace

// Returns 0 after a message for a folder or an unknown format, otherwise what the reader returns.
// The file stays the caller's to close. The length unit goes to the readers that have m_unit; the
// two NUBRA formats share one reader and ignore it.
int ReadMeshFile(mesh::CMeshData& mesh, int format, std::FILE* file, CTOLVDoc* doc, bool extract, bool append,
                 int lengthUnit) {
    // A folder opens for reading but reads as an empty file: say what it is.
    struct stat info {};
    if (file && ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        platform::MessageBox("The mesh file is a folder, not a file.", platform::MB_ICONERROR);
        return 0;
    }
    switch (format) {
    case mesh::MFF_NUBRA:
    case mesh::MFF_NUBRA_CSV: {
        // Each case makes its own reader for this one load, so no counters or settings carry over
        // to the next.
        CNUBRAMeshReader reader;
        return Run(reader, mesh, file, doc, extract, append);
    }
    case mesh::MFF_VINTA: {
        CVINTAMeshReader reader;
        reader.m_unit = lengthUnit;
        return Run(reader, mesh, file, doc, extract, append);
    }
    case mesh::MFF_FEMAP: {
        CFEMAPMeshReader reader;
        reader.m_unit = lengthUnit;
        return Run(reader, mesh, file, doc, extract, append);
    }
    case mesh::MFF_IDEAS: {
        CIDEASMeshReader reader;
        reader.m_unit = lengthUnit;
        return Run(reader, mesh, file, doc, extract, append);
    }
    case mesh::MFF_NASTRAN: {
        CNASTRANMeshReader reader;
        reader.m_unit = lengthUnit;
        return Run(reader, mesh, file, doc, extract, append);
    }
    default:
        platform::MessageBox("The mesh file format " + std::to_string(format) + " cannot be read.",
                             platform::MB_ICONERROR);
        return 0;
    }
}

// The path variant owns the file: it is closed on every return, after the reader is done with it.
int LoadMeshFile(mesh::CMeshData& mesh, int format, const std::string& path, CTOLVDoc* doc, bool extract,
                 bool append, int lengthUnit) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file) {
        platform::MessageBox("Couldn't open mesh file", platform::MB_ICONERROR);
        return 0;
    }
    readnotes::CReadNotes notes;
    int ok = 0;
    {
        // While this scope lasts, the load frame finds a current collector and merges its notes
        // there instead of showing them. The block ends before Show, which can then name the path;
        // a failed load shows no notes.
        readnotes::ScopedNotes scope(notes);
        ok = ReadMeshFile(mesh, format, file.get(), doc, extract, append, lengthUnit);
    }
    if (ok)
        notes.Show("The mesh file " + path);
    return ok;
}

} // namespace parsers
