#pragma once
// Reader of the nodes and elements of an I-DEAS universal file. Datasets open with a "    -1"
// line followed by their number and close with the next "    -1" line; nodes come from datasets
// 15, 781 and 2411, elements from 780 and 2412, everything else is passed over. Node lists keep
// the order of the file, which is the system's own.

#include "common/FreeFormat.h"
#include "mesh/MeshLoadFrame.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace parsers {

class CIDEASReader : public CFreeFormat {};

class CIDEASMeshReader : public CIDEASReader, public CMeshLoadFrame {
public:
    int LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);
    int AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);

protected:
    void OnNulByte() override { NulByteError(FileLine()); }
    std::FILE* SourceFile() const override { return m_file; }
    long long ReaderLine() const override { return FileLine(); }

public:
    struct Dataset {
        int number;         // 2411 or 2412
        std::int64_t begin; // first record
        std::int64_t end;   // the closing delimiter line
    };

    int m_unit = 0; // LengthUnit of the project
    CTOLVDoc* m_pDoc = nullptr;
    int m_nodeIdShift = 0;
    int m_elementIdShift = 0;

private:
    int ReadMesh();
    // The fast road for files whose mesh is in datasets 2411 and 2412: both passes parse byte
    // ranges on threads. FastDatasets finds the datasets; FastBrowse checks every record as
    // the read pass will take it and counts (false: the frame is untouched and the file is read
    // line by line instead); FastRead stores.
    struct FastState; // buffers the passes share
    bool FastDatasets(FastState& state);
    bool FastBrowse(FastState& state);
    void FastRead(FastState& state);
    void Pass(bool store);
    void Nodes(bool store, bool oneLine);
    void Elements(bool store, bool old780);
    // Past the closing delimiter of the current dataset; false when the file ends first.
    bool SkipDataset();
    bool DelimiterLine() const;
};

} // namespace parsers
