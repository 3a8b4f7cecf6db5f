#pragma once
// Reader of the GRID and element cards of a NASTRAN bulk data file, in small-field (8 columns),
// large-field (16 columns, name ending "*") and free-field (comma-separated) form, decided card by
// card. A card and its continuation lines are gathered into one list of fields before it is
// read, in both passes alike, so both passes keep and drop the same cards.

#include "common/BlockLineReader.h"
#include "common/FixedFormat.h"
#include "common/ReadNotes.h"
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
        // fields 2 on, continuations included, into text; fixed-column fields keep their blanks
        std::vector<std::string_view> fields;
        bool refused = false;                 // a continuation line did not follow as announced
        bool large = false;                   // large-field form (name ending "*")
        int continuations = 0;                // lines with data fields that continued the card
        bool firstLineFull = false;           // its first line gives every data field it has room for
        std::string text;                     // the fields' characters, one after the other
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
        std::size_t count = 0;                // fields of the card, also where `fields` holds the first only
        long long line = 0;                   // its first line (counted from the start of the lines read)
        std::string_view first;               // its first line as it stands, until the next card is read
        std::string firstCopy;                // that line, where the card reads on past it
        bool last = false;                    // no line follows it in the file (or range) read
    };
    // Next card of the file; false at its end. Comment ("$") and blank lines are passed over.
    // Without `whole`, only the first field is kept (a pass that counts cards).
    bool ReadCard(Card& card, bool whole = true);
    // Lines from the file's current position on: called at the start of each pass.
    void StartLines();
    // Lines of the bytes [begin, end) of the file only.
    void StartLines(std::int64_t begin, std::int64_t end);
    // Bytes of the file (or range) read so far.
    std::int64_t Consumed() const { return m_lines ? m_lines->Consumed() : 0; }
    // A line that starts a card: neither a comment, nor blank, nor a continuation.
    static bool IsCardStart(std::string_view line);

protected:
    bool PeekLine();
    static void AddField(Card& card, std::string_view text);
    static void AddFreeFields(Card& card, std::string_view line, std::string_view* name, bool whole);
    static void AddFixedFields(Card& card, std::string_view line, std::size_t width, bool whole);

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
    std::FILE* SourceFile() const override { return m_file; }
    long long ReaderLine() const override { return FileLine(); }

public:
    int m_unit = 0; // LengthUnit of the project
    CTOLVDoc* m_pDoc = nullptr;
    int m_nodeIdShift = 0;
    int m_elementIdShift = 0;
    int m_refusedCards = 0;
    int m_damagedCards = 0; // lines that are no card (each told with its line)
    bool m_endData = false;
    long long m_cardsAfterEnd = 0; // told once; they are not read

private:
    // What one range met besides nodes and elements; aligned as CRangeCounts is.
    struct alignas(64) Tally {
        int refused = 0;
        int damaged = 0;       // since the last BEGIN card of the range, when it has one
        bool begin = false;    // the range holds a BEGIN card
        bool endData = false;
        long long cards = 0;    // cards read before ENDDATA
        long long afterEnd = 0; // cards behind ENDDATA, not read
        long long lines = 0;    // lines of the range
        long long noProperty = 0;       // element cards with a blank property id
        long long noPropertyLine = 0;   // the first of them
        std::string noPropertyText;
        readnotes::CReadNotes notes;    // of the read pass
    };
    int ReadMesh();
    // Browse (counts) or read (stores) pass over the ranges of the file.
    void Pass(std::vector<CRangeCounts>* counts, std::vector<CRangeStore>* stores);
    void ReportSkippedCards() const;
    void ReadNodes(const Card& card, CRangeCounts* counts, CRangeStore* store, Tally& tally) const;
    void TellLostNames(const Card& card, int lines, Tally& tally) const;
    void ReadElements(const Card& card, int code, CRangeCounts* counts, CRangeStore* store, Tally& tally) const;

    std::vector<std::int64_t> m_limits; // ranges of the file; empty when it is read as a stream
    std::vector<long long> m_rangeLines; // lines before each range, counted by the browse pass
};

} // namespace parsers
