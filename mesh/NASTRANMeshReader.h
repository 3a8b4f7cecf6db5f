#pragma once
// Reader of the GRID and element cards of a NASTRAN bulk data file, in small-field (8 columns),
// large-field (16 columns, name ending "*") and free-field (comma-separated) form, decided card by
// card. A card and its continuation lines are gathered into one list of fields before it is
// read, in both passes alike, so both passes keep and drop the same cards.

#include "common/FixedFormat.h"
#include "mesh/MeshLoadFrame.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace parsers {

class CNASTRANReader : public CFixedFormat {
public:
    struct Card {
        std::string name;                // upper case, without "*"
        std::vector<std::string> fields; // fields 2 on, continuations included, trimmed
        bool refused = false;            // a continuation line did not follow as announced
    };
    // Next card of the file; false at its end. Comment ("$") and blank lines are passed over.
    bool ReadCard(Card& card);

protected:
    bool PeekLine();
    std::optional<std::string> m_next;
};

class CNASTRANMeshReader : public CNASTRANReader, public CMeshLoadFrame {
public:
    int LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);
    int AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);

    int m_unit = 0; // LengthUnit of the project
    CTOLVDoc* m_pDoc = nullptr;
    int m_nodeIdShift = 0;
    int m_elementIdShift = 0;
    int m_refusedCards = 0;

private:
    int ReadMesh();
    void Pass(bool store);
    void ReadNodes(const Card& card, bool store);
    void ReadElements(const Card& card, int code, bool store);
};

} // namespace parsers
