#pragma once
// Reader of the NUBRA mesh file and of its comma-separated form (NUBRA_CSV).
//
// Lines beginning "*" are comments. Outside the blocks a line counts by its first four
// characters: "UNIT" (length unit, behind it or on the next line; "MM" scales by 0.001), "GRID"
// (node block: id, x, y, z on one line each), "CONC" (element block: id, code, property id, then
// code % 100 node ids, read across line ends). Each block ends with a record whose id is -1. Any
// other line outside the blocks is passed over (a title, say); one that looks like damaged data
// is told.

#include "common/FreeFormat.h"
#include "mesh/MeshLoadFrame.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace parsers {

// Base of the NUBRA mesh and result readers.
class CNUBRAReader : public CFreeFormat {};

class CNUBRAMeshReader : public CNUBRAReader, public CMeshLoadFrame {
public:
    CNUBRAMeshReader() { m_meshNumber = 1; }

    // Reads the open file (left open for the caller) into `mesh`, replacing what it held, or
    // behind it. 1 success; 0 after a message, with the mesh as it was before the call.
    int LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);
    int AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);

protected:
    void OnNulByte() override { NulByteError(FileLine()); }
    std::FILE* SourceFile() const override { return m_file; }
    long long ReaderLine() const override { return FileLine(); }

public:
    void ResetCounters();

    bool m_commaForm = false;

protected:
    int ReadMesh(); // both passes, fresh or appended as the frame was started
    void BrowseNodes();
    void BrowseElements();
    void ReadNodes();
    void ReadElements();
    // The unit line: false when its unit stands on the next line. ReadUnitFrom reads the unit
    // at `pos` of the current line.
    bool ReadUnit(bool tell);
    void ReadUnitFrom(std::size_t pos, bool tell);
    static bool IsMetres(std::string_view unit);
    // What a line outside the blocks is. While `tell`, a line passed over that looks like damaged
    // data is told, once for a run of such lines (TellPassedOver ends the run).
    enum { kUnitLine, kNodeBlock, kElementBlock, kPassedOver };
    int OutsideLine(bool tell);
    void TellPassedOver();
    // Why a unit line is damaged (null when it is not); `unit` its unit.
    static const char* UnitLineFault(std::string_view line, std::string_view& unit);
    struct PassedOver {
        long long line = 0;  // the first line of the run that looks damaged; 0 for none
        std::string text;
        std::string why;
        long long last = 0;  // the run's last line
    } m_passedOver;
    bool m_unitSeen = false;

public:
    // A unit line, a node block or an element block of the file, by byte offsets.
    struct Block {
        int kind;           // 0 unit line, 1 nodes, 2 elements
        std::int64_t begin; // the unit line, or the block's first record
        std::int64_t end;   // the unit line's end, or the block's -1 line
    };

private:
    // The fast road: the blocks' records parsed by byte ranges on threads. FastBlocks finds the
    // blocks; FastBrowse checks every record as the read pass will take it and counts (false:
    // the frame is untouched and the file is read line by line instead); FastRead stores.
    struct FastState;
    bool FastBlocks(FastState& state);
    bool FastBrowse(FastState& state);
    void FastRead(FastState& state);
    // false: the unit line is one the line-by-line reading tells (or takes the unit from the
    // next line)
    bool FastUnit(const Block& block);

    bool LineBegins(const char* keyword) const { return m_line.compare(0, 4, keyword) == 0; }
    // The id of record number `record` of a node or element block (ReadElementHead: and the
    // element's code and property id); 0 at the block's -1 record. `lastId` names the record a
    // message about a missing line points at.
    int ReadRecordId(long long record, long long& id, long long lastId, bool elements);
    int ReadElementHead(long long record, long long& id, int& code, int& propertyId, long long lastId);
    void EndRecordAlone(bool elements) const;
    void EndOfElementRecord(long long id) const;
};

} // namespace parsers
