#pragma once
// Reader of the mesh of a FEMAP neutral file: header block 100 (the format version), node block
// 403 and element block 404; other blocks are passed over. A block opens with a "   -1" line and
// its number, and closes with the next "   -1" line. Values are free-format tokens; the fields of
// an element record depend on the version.

#include "common/FreeFormat.h"
#include "common/ReadNotes.h"
#include "mesh/MeshLoadFrame.h"

#include <array>
#include <cstdio>

namespace mesh {
class CMeshProgress;
}

namespace parsers {

// What an element topology of the format becomes in the mesh: its code and the places of the
// stored nodes among the record's 20 node ids. Higher-order solids keep their corners.
struct CFEMAPTopology {
    int topology;
    int code;
    std::array<int, 8> places;
};
// Null for topologies the mesh does not hold.
const CFEMAPTopology* FindFEMAPTopology(int topology);

// RECORD_EXTRA: the record does not end with its line (a value too many, or one missing and the
// next line's taken in its place).
enum FEMAPRecordResult { RECORD_OK, RECORD_END, RECORD_INCOMPLETE, RECORD_MALFORMED, RECORD_EXTRA };

class CFEMAPReader : public CFreeFormat {
public:
    // Attaches the file and reads block 100: the version, or 0 when the file does not begin with
    // it or the version is below 1.
    double ReadHeader(std::FILE* file);

    double m_version = 4.5;

    // The next block from the current line on: its number (the line after its "   -1" line), or
    // kFileEnd. Between the blocks stand their "   -1" lines alone (blank lines pass): any other
    // line, or a number line that holds no block number, gives kDamagedBlock with `fault` saying
    // what is wrong with the current line (FileLine()), which would else drop a block.
    // With `notes`, such lines are passed over and told: a line between the blocks, and a block
    // whose number line holds no block number (kPassedBlock).
    static constexpr int kFileEnd = -2;
    static constexpr int kDamagedBlock = -3;
    static constexpr int kPassedBlock = -4;
    int NextBlock(const char*& fault, readnotes::CReadNotes* notes = nullptr);
    // Past the current block's closing "   -1" line.
    void SkipBlock();

protected:
    bool BlockEndLine() const { return m_line.compare(0, 5, "   -1") == 0; }
    // Records whose first line is the current line, read with the fields of m_version: a node
    // record is that line, an element record runs on over the following lines and ends with one.
    // A record never runs into the closing line of its block. RECORD_END for an id of -1.
    int ReadNodeRecord(long long& id, double xyz[3]);
    int ReadElementRecord(long long& id, int& propertyId, int& topology, std::array<int, 20>& places);

private:
    const char* RecordToken();
    // The id that opens both kinds of record.
    int ReadRecordId(long long& id);
};

class CFEMAPMeshReader : public CFEMAPReader, public CMeshLoadFrame {
public:
    int LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);
    int AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);

protected:
    void OnNulByte() override { NulByteError(FileLine()); }
    std::FILE* SourceFile() const override { return m_file; }
    long long ReaderLine() const override { return FileLine(); }

public:
    int m_ignoreUnit = 0;
    int m_unit = 0; // LengthUnit of the project
    CTOLVDoc* m_pDoc = nullptr;

private:
    int ReadMesh();
    // The fast road: the records of the node and element blocks parsed by byte ranges on
    // threads. FastBrowse finds the blocks, checks and counts every record as the passes below
    // take it (false: the frame is untouched and the file is read line by line); FastRead stores.
    struct FastState;
    bool FastBrowse(FastState& state);
    void FastRead(FastState& state);
    void Pass(bool store);
    void Nodes(bool store);
    void Elements(bool store);
    // The records of a node or element block up to its -1 line: read(id) reads one and tells how
    // (FEMAPRecordResult), take(id) counts or stores it. An id of -1 ends the block.
    template <class Read, class Take>
    void Records(bool store, bool elements, mesh::CMeshProgress& progress, Read read, Take take);
};

} // namespace parsers
