#pragma once
// Reader of the VINTA mesh file: a header line (columns 77-80 "EX8D" for 24-column coordinates,
// else 13), a counts line (nodes, elements; 8 columns each), one line per node (id, x, y, z) and
// per element a head line (id, code x 10, property id) with one node line (two for code 320)
// of 8-column ids. Node lists are turned into the system's node order.

#include "common/FixedFormat.h"
#include "mesh/MeshLoadFrame.h"

#include <array>
#include <cstdio>

namespace parsers {

class CVINTAReader : public CFixedFormat {};

class CVINTAMeshReader : public CVINTAReader, public CMeshLoadFrame {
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
    int m_fileNodeCount = 0;
    int m_fileElementCount = 0;
    int m_nodeIdShift = 0;
    int m_elementIdShift = 0;
    int m_coordWidth = 13;

private:
    int ReadMesh();
    bool ReadHead(); // header and counts lines
    void Nodes(bool store);
    void Elements(bool store);
    // Whole lines: a 20-node record's ids run past the 99 columns the tokeniser keeps.
    bool NextLine(std::string& line);
    // Records behind the counted blocks would be dropped without a word: refuse them.
    void CheckNothingFollows();
    // Tells what stands on `line` behind its layout's last column (counted from 0): not read.
    void TellBehind(std::string_view line, std::size_t column, const std::string& what);

    // The fast road: the node and element records parsed by byte ranges on threads. FastBrowse
    // checks and counts every record as the passes below take it (false: the frame is untouched
    // and the file is read line by line from the counts line on); FastRead stores.
    struct FastState;
    bool FastBrowse(FastState& state);
    void FastRead(FastState& state);
};

} // namespace parsers
