#pragma once
// Reader of the GRID and element cards of a NASTRAN bulk data file, in small-field (8 columns),
// large-field (16 columns, name ending "*") and free-field (comma-separated) form, decided card by
// card. A card and its continuation lines are gathered into one list of fields before it is
// read, in both passes alike, so both passes keep and drop the same cards.

#include "common/BlockLineReader.h"
#include "common/FixedFormat.h"
#include "mesh/MeshLoadFrame.h"

#include <cstdio>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

namespace parsers {

class CNASTRANReader : public CFixedFormat {
public:
    struct Card {
        std::string name;                     // upper case, without "*"
        std::vector<std::string_view> fields; // fields 2 on, continuations included, trimmed; into text
        bool refused = false;                 // a continuation line did not follow as announced
        std::string text;                     // the fields' characters, one after the other
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    };
    // Next card of the file; false at its end. Comment ("$") and blank lines are passed over.
    bool ReadCard(Card& card);

protected:
    // Lines from the file's current position on: called at the start of each pass.
    void StartLines();
    bool PeekLine();
    static void AddField(Card& card, std::string_view text);
    static void AddFreeFields(Card& card, std::string_view line, std::string_view* name);
    static void AddFixedFields(Card& card, std::string_view line, std::size_t width);

    std::unique_ptr<CBlockLineReader> m_lines;
    std::string_view m_next; // the line peeked at, a view into the line reader's block
    bool m_hasNext = false;
    std::string m_marker;    // continuation marker the card announced
};

class CNASTRANMeshReader : public CNASTRANReader, public CMeshLoadFrame {
public:
    int LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);
    int AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces);

protected:
    void OnNulByte() override { NulByteError(FileLine()); }

public:
    int m_unit = 0; // LengthUnit of the project
    CTOLVDoc* m_pDoc = nullptr;
    int m_nodeIdShift = 0;
    int m_elementIdShift = 0;
    int m_refusedCards = 0;
    int m_damagedCards = 0; // names that are no card name, told with the refused cards
    bool m_endData = false;

private:
    int ReadMesh();
    void Pass(bool store);
    void ReportSkippedCards() const;
    void ReadNodes(const Card& card, bool store);
    void ReadElements(const Card& card, int code, bool store);
};

} // namespace parsers
