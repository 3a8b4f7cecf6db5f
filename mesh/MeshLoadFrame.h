#pragma once
// The frame every mesh reader shares: a browse pass that counts the records, one allocation
// at the final size, a read pass that stores them, then the fix-up of node indexes, the
// topology and the bounding box; or the same behind a mesh already held (append).
//
// A reader derives from its tokeniser and from this frame, and runs its two passes inside
// Load. The passes work on a copy: the caller's mesh changes only when the whole load
// succeeds, so a broken file shows its message and leaves the mesh as it was. Checks on ids,
// counts and node references live here, so every format gets them.

#include "mesh/MeshData.h"

#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

class CTOLVDoc;

namespace parsers {

// A broken file: the text is shown to the user as it stands.
class CMeshReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CMeshLoadFrame {
public:
    virtual ~CMeshLoadFrame() = default;

    static constexpr long long kMaxBlockRecords = 50000000;

    int m_nodeCounter = 0;    // position of the next node
    int m_elementCounter = 0; // element records read so far: the sequence numbers
    int m_edgeCounter = 0;
    int m_surfaceCounter = 0;
    int m_volumeCounter = 0;
    int m_baseNodeCount = 0;  // nodes held when an append starts
    int m_extractFreeSurfaces = 0;
    int m_meshNumber = 1;     // 2 for an appended file

protected:
    // Runs the reader's passes (`passes` returns 1 when it read the file, 0 when it stopped
    // after a message of its own) on a working mesh: for a fresh load an empty one carrying
    // the held property list and unit scale, for an append a copy of the held mesh. On success
    // the working mesh replaces `target`; a CMeshReadError shows its text. 1 success, 0 failure.
    int Load(mesh::CMeshData& target, bool append, const std::function<int()>& passes);
    // What LoadMesh (append false, mesh 1) and AddMesh (append true, mesh 2) of a reader do
    // once its file is attached: counters reset, the extraction flag and mesh number set, Load.
    int LoadOrAdd(mesh::CMeshData& target, bool append, int extractFreeSurfaces, const std::function<int()>& passes);
    mesh::CMeshData& Work() { return *m_work; }
    bool Appending() const { return m_append; }

    void ResetCounters();

    // --- browse pass
    void BeginBrowse();
    void CountNode(long long id);
    // Counts a record by its code; false for a code that is not stored.
    bool CountElement(long long id, int code);
    // Stores the counts, reports them and allocates. 0 when the load stops: no node at all
    // ("Null mesh data or wrong mesh file format.") or an allocation failure (message shown).
    int EndBrowse();

    // --- read pass
    void BeginReadPass();
    void StoreNode(long long id, float x, float y, float z);
    // nodeIds holds (code % 100) node ids in the system's node order.
    void StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds);
    // A record of a code that is not stored still takes a sequence number.
    void SkipElement(long long id);
    // Node ids to positions, node property lists, topology (with the extraction flag), box.
    // 0 when the topology failed (its message shown).
    int EndRead();

    // Messages naming the record; the reason says what is wrong with it.
    [[noreturn]] void NodeError(long long id, const std::string& reason) const;
    [[noreturn]] void ElementError(long long id, const std::string& reason) const;
    // A line holding a NUL byte: no text file of a mesh has one.
    [[noreturn]] static void NulByteError(long long line);
    virtual std::string NodeErrorHead(long long id) const;
    virtual std::string ElementErrorHead(long long id) const;

private:
    mesh::CMeshData* m_work = nullptr;
    bool m_append = false;
    long long m_browseNodes = 0;
    long long m_browseVolumes = 0;
    long long m_browseSurfaces = 0;
    long long m_browseEdges = 0;
    long long m_browseMaxNodeId = -1;
    long long m_browseMaxElementId = -1;
};

// A node label of an appended file, moved past the held mesh's ids. Labels <= 0 stay as they
// are; one that would pass INT_MAX reads as no node (-1) rather than wrapping.
inline int ShiftNodeLabel(int label, int shift) {
    if (label <= 0)
        return label;
    const long long shifted = static_cast<long long>(label) + shift;
    return shifted > 2147483647LL ? -1 : static_cast<int>(shifted);
}

// Opens `path` and loads it with the reader of `format` (mesh::MeshFileFormat): a fresh load,
// or behind the mesh held when `append` is set. "Couldn't open mesh file" when it cannot be
// opened. 1 success, 0 failure (the mesh as it was).
// `lengthUnit` (LengthUnit of the project) scales the formats whose files carry no unit.
int LoadMeshFile(mesh::CMeshData& mesh, int format, const std::string& path, CTOLVDoc* doc, bool extract,
                 bool append = false, int lengthUnit = 0);
// The same on a file opened by the caller, who also closes it.
int ReadMeshFile(mesh::CMeshData& mesh, int format, std::FILE* file, CTOLVDoc* doc, bool extract, bool append,
                 int lengthUnit = 0);

} // namespace parsers
