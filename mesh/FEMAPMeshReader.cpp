/*
 * Reads the nodes and elements of a FEMAP file into a mesh, from blocks framed by "   -1" lines;
 * only blocks 403 and 404 are used. The header comes first, because the version it leaves in
 * m_version decides how many fields a record has. FastBrowse then counts the records in chunks and
 * notes where they lie, and FastRead stores them. If FastBrowse declines, Pass walks the file
 * twice, first to count and then to store. Both ways parse the same layouts with separate code, so
 * ParseNode and ReadNodeRecord, and ParseElement and ReadElementRecord, must change together.
 */
#include "mesh/FEMAPMeshReader.h"

#include "mesh/MeshChunks.h"
#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <memory>
#include <sys/stat.h>

namespace parsers {

namespace {

// Each row gives a FEMAP topology, the mesh's element code, and for each node of that code its
// index among the twenty places of a record. Topology 6 takes places 0, 1, 2 and 4, leaving out
// place 3; topology 10 maps to the same element, so its further places go unused. A row needs as
// many indices as ElementNodeCount returns for its code.
constexpr CFEMAPTopology kTopologies[] = {
    {0, 102, {0, 1}},
    {2, 203, {0, 1, 2}},
    {4, 204, {0, 1, 2, 3}},
    {6, 304, {0, 1, 2, 4}},
    {7, 306, {0, 1, 2, 4, 5, 6}},
    {8, 308, {0, 1, 2, 3, 4, 5, 6, 7}},
    {10, 304, {0, 1, 2, 4}},
    {11, 306, {0, 1, 2, 4, 5, 6}},
    {12, 308, {0, 1, 2, 3, 4, 5, 6, 7}},
    {19, 305, {0, 1, 2, 3, 4}},
};

// The number of a block's number line, which holds it alone; false for any other line.
bool BlockNumber(std::string_view line, int& number) {
    // The LineEnds test turns down a blank line, whatever ParseIntField makes of it.
    bool ok = true;
    number = ParseIntField(line, &ok);
    return ok && !LineEnds(line, 0);
}

// Only the first five columns are compared, so text behind them does not matter. A shorter line
// cannot match, and substr from 0 does not throw on it.
bool IsBlockEnd(std::string_view line) { return line.substr(0, 5) == "   -1"; }

// The "   -1" lines of the file, with the number on the line after each.
struct Marker {
    std::int64_t line;
    std::int64_t next;       // the line after it
    std::int64_t numberNext; // the line after the number line
    int number;              // -1 as well when the number line holds no number alone
    bool hasNumber;          // false: the file ends behind the marker
};

using MarkerChunk = CLinesChunk<Marker>;

// Closing lines are recorded too, with whatever follows them taken as their number line. One chunk
// cannot tell an opening marker from a closing one; FastBrowse does that once it has them all in
// order.
void ScanMarkers(const CTextChunk& c, MarkerChunk& r) {
    ScanShapingLines(c, r, [&c](std::size_t pos, std::string_view line, std::size_t next, std::vector<Marker>& found) {
        if (!IsBlockEnd(line))
            return true;
        // Positions within the chunk become positions in the file by adding c.offset, so that
        // markers from different chunks can be compared.
        Marker m{c.offset + static_cast<std::int64_t>(pos), c.offset + static_cast<std::int64_t>(next), 0, -1, false};
        std::string_view number;
        std::size_t after = 0;
        if (ChunkLine(c, next, number, after)) {
            m.hasNumber = true;
            if (!BlockNumber(number, m.number))
                m.number = -1;
            m.numberNext = c.offset + static_cast<std::int64_t>(after);
        } else if (!c.rangeEnd || next < c.size) {
            return false; // the number line runs past the text
        }
        found.push_back(m);
        return true;
    });
}

// The tokens of a record from its first line on, taken as the line-by-line reading takes them:
// on across line ends, comment lines passed over, never into a block's closing line. `next`
// is the line after the one of the last token.
class CRecordTokens {
public:
    // A comment line cannot start a record, so the object is no good from the outset then. Comment
    // lines are passed over only once the record has begun.
    CRecordTokens(const CTextChunk& c, std::size_t pos) : m_c(c) {
        m_good = ChunkLine(c, pos, m_line, m_next) && (m_line.empty() || m_line.front() != '*');
    }
    // A blank line yields no token, so the outer loop simply moves on to the line after it. Once
    // m_good is false it stays false, and each later call fails as well.
    bool Next(std::string_view& token) {
        while (m_good) {
            if (LineToken(m_line, m_pos, token))
                return true;
            std::string_view line;
            std::size_t after = 0;
            do {
                m_good = ChunkLine(m_c, m_next, line, after);
                m_next = after;
            } while (m_good && !line.empty() && line.front() == '*');
            // Tested on every new line, so a record cut short fails here instead of taking its
            // missing fields from the next block.
            m_good = m_good && !IsBlockEnd(line);
            m_line = line;
            m_pos = 0;
        }
        return false;
    }
    bool Int(int& value) {
        // most tokens: a plain integer on the current line, read in one scan
        if (m_good && LineInt(m_line, m_pos, value))
            return true;
        // The slow way: the token may stand on a later line, or be written in a form that LineInt
        // does not take. It relies on a failed LineInt leaving m_pos where it was, or a token
        // would be lost.
        std::string_view token;
        bool ok = false;
        if (!Next(token))
            return false;
        value = ParseIntField(token, &ok);
        return ok;
    }
    bool Skip(int count) {
        std::string_view token;
        for (int k = 0; k < count; ++k)
            if (!Next(token))
                return false;
        return true;
    }
    std::size_t NextLine() const { return m_next; }
    // The record's last token ended its line.
    bool LineEnded() const { return m_good && LineEnds(m_line, m_pos); }

private:
    // Held by reference, and the tokens are views, so the chunk must outlive both this object and
    // the tokens it hands out.
    const CTextChunk& m_c;
    std::string_view m_line;
    std::size_t m_pos = 0;
    std::size_t m_next = 0;
    bool m_good = false;
};

// A node record: one line of the fields of `version`. Ids below 1, which the counting refuses
// anyway, are left to the line-by-line reading: so the middle of a record never reads as the
// start of one.
bool ParseNode(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, double xyz[3], double version) {
    std::string_view token, line;
    bool ok = false;
    std::size_t p = 0;
    if (!ChunkLine(c, pos, line, next) || !LineInt(line, p, id) || id < 1)
        return false;
    // These ten fields between the id and the coordinates are not used, but each must be there, as
    // in ReadNodeRecord.
    for (int k = 0; k < 10; ++k)
        if (!LineToken(line, p, token))
            return false;
    for (int k = 0; k < 3; ++k) {
        if (!LineToken(line, p, token))
            return false;
        xyz[k] = ParseRealNotation(token, &ok);
        if (!ok)
            return false;
    }
    // Above version 4.41 one more field follows the coordinates. Nothing may be left on the line
    // after that, so a record with a wrong number of fields is refused.
    return (version <= 4.41 || LineToken(line, p, token)) && LineEnds(line, p);
}

// An element record in the layout of `version`; code 0 for a topology the mesh does not hold.
bool ParseElement(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId,
                  int* nodes, double version) {
    CRecordTokens tokens(c, pos);
    std::string_view token, line;
    std::size_t first = 0;
    // The first token is looked for on this line alone, because CRecordTokens would pass over a
    // blank line and find the id on the next one. The record would then seem to start a line too
    // early.
    if (!ChunkLine(c, pos, line, next) || !LineToken(line, first, token) || !tokens.Int(id) || id < 1)
        return false;
    // For version 8 this gives 1 + 3 + 1 = 5 extra fields and a tail of 9 + 12 + 4 = 25. With the
    // id, seven head fields and twenty places a record has 58 tokens. For version 4 it is 0 and
    // 21, so 49 tokens.
    const int headExtra = (version >= 5 ? 1 : 0) + (version >= 6 ? 3 : 0) + (version > 7.1 ? 1 : 0);
    const int tailCount = 9 + 12 + (version > 4.1 ? 4 : 0);
    int head[7];
    for (int& h : head)
        if (!tokens.Int(h))
            return false;
    int places[20];
    if (!tokens.Skip(headExtra))
        return false;
    // All twenty places must be integers, even those the topology does not use.
    for (int& p : places)
        if (!tokens.Int(p))
            return false;
    if (!tokens.Skip(tailCount) || !tokens.LineEnded())
        return false;
    // Replaces the value set from the first line, as the record may run over several lines.
    next = tokens.NextLine();
    propertyId = head[1];
    const CFEMAPTopology* t = FindFEMAPTopology(head[3]);
    code = t ? t->code : 0;
    // For topology 6, nodes[3] is places[4]. With code 0 nothing is written, so the caller must
    // look at the code before using nodes.
    if (t)
        for (int k = 0, n = mesh::ElementNodeCount(t->code); k < n; ++k)
            nodes[k] = places[t->places[static_cast<std::size_t>(k)]];
    return true;
}

} // namespace

// The result points into the constant table, so it stays valid and is not to be freed. A null
// result means a topology the mesh does not hold, which the callers pass over rather than refuse.
const CFEMAPTopology* FindFEMAPTopology(int topology) {
    for (const CFEMAPTopology& t : kTopologies)
        if (t.topology == topology)
            return &t;
    return nullptr;
}

// The block end is tested only when NextToken has moved to another line, since Records has already
// tested the record's first line. A null result means that the file or the block ended inside the
// record.
const char* CFEMAPReader::RecordToken() {
    const auto line = m_lineCount;
    const char* token = NextToken();
    if (!token || (m_lineCount != line && BlockEndLine()))
        return nullptr;
    return token;
}

int CFEMAPReader::ReadRecordId(long long& id) {
    // Records has already read the line, so the id is taken from its start.
    m_pos = 0;
    bool ok = true;
    const char* token = RecordToken();
    id = token ? ParseIntField(token, &ok) : 0;
    if (!token || !ok)
        return RECORD_MALFORMED;
    if (id == -1) // a line of -1 alone; a record whose id reads -1 is damaged
        return LineDone() ? RECORD_END : RECORD_MALFORMED;
    return RECORD_OK;
}

// The result tells the kinds of damage apart: a field that is not there is incomplete, a
// coordinate that is no number is malformed, and anything left over on the line is extra.
int CFEMAPReader::ReadNodeRecord(long long& id, double xyz[3]) {
    if (const int idRead = ReadRecordId(id); idRead != RECORD_OK)
        return idRead;
    // One line: a field left out is not taken from the next record's line.
    std::string_view token;
    for (int k = 0; k < 10; ++k)
        if (!LineToken(m_line, m_pos, token))
            return RECORD_INCOMPLETE;
    for (int k = 0; k < 3; ++k) {
        bool ok = true;
        if (!LineToken(m_line, m_pos, token))
            return RECORD_INCOMPLETE;
        xyz[k] = ParseRealNotation(token, &ok);
        if (!ok)
            return RECORD_MALFORMED;
    }
    if (m_version > 4.41 && !LineToken(m_line, m_pos, token))
        return RECORD_INCOMPLETE;
    if (!LineDone())
        return RECORD_EXTRA;
    m_pos = m_line.size();
    return RECORD_OK;
}

int CFEMAPReader::ReadElementRecord(long long& id, int& propertyId, int& topology, std::array<int, 20>& places) {
    if (const int idRead = ReadRecordId(id); idRead != RECORD_OK)
        return idRead;
    bool ok = true;
    const char* token = nullptr;
    const double v = m_version;
    const int headExtra = (v >= 5 ? 1 : 0) + (v >= 6 ? 3 : 0) + (v > 7.1 ? 1 : 0);
    // These counts must stay equal to those in ParseElement, or the two ways of reading would
    // split the same file into different records.
    const int tailCount = 9 + 12 + (v > 4.1 ? 4 : 0);
    // The same tokens in both passes, so the passes always walk the same records.
    int head[7]; // after the id: one integer, property id, one integer, topology, three integers
    for (int& h : head) {
        token = RecordToken();
        if (!token)
            return RECORD_INCOMPLETE;
        bool good = true;
        h = ParseIntField(token, &good);
        // A bad integer is only remembered here and the walk goes on, so a record that is both
        // damaged and cut short is reported as incomplete.
        ok = ok && good;
    }
    propertyId = head[1];
    topology = head[3];
    for (int k = 0; k < headExtra; ++k)
        if (!RecordToken())
            return RECORD_INCOMPLETE;
    for (int& p : places) {
        token = RecordToken();
        if (!token)
            return RECORD_INCOMPLETE;
        bool good = true;
        p = ParseIntField(token, &good);
        ok = ok && good;
    }
    for (int k = 0; k < tailCount; ++k)
        if (!RecordToken())
            return RECORD_INCOMPLETE;
    if (!ok)
        return RECORD_MALFORMED;
    if (!LineDone())
        return RECORD_EXTRA;
    m_pos = m_line.size();
    return RECORD_OK;
}

// Expects five lines from the current position: "   -1", "   100", one line that is passed over,
// the version, and "   -1". It returns 0 if they do not fit, and sets m_version only on success.
// The file is left behind the header, so the caller rewinds it before and after.
double CFEMAPReader::ReadHeader(std::FILE* file) {
    Attach(file);
    if (!ReadRawLine() || !BlockEndLine())
        return 0;
    if (!ReadRawLine() || m_line.compare(0, 6, "   100") != 0)
        return 0;
    if (!ReadRawLine() || !ReadRawLine())
        return 0;
    // Cleared first, so that BadNumber below speaks of the version alone.
    ClearBadNumber();
    m_pos = 0;
    const double version = NextReal();
    // the version alone on its line, and the block closed on the next
    if (BadNumber() || version < 1 || !LineDone() || !ReadRawLine() || !BlockEndLine())
        return 0;
    m_version = version;
    return version;
}

// Differs from AddMesh only in the flag given to LoadOrAdd. ReadMesh goes in as a callback that
// may run again, so it must not rely on the file position or on anything left from an earlier run.
int CFEMAPMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CFEMAPMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

// Carries the record runs noted by FastBrowse over to FastRead. The buffers and chunk vectors are
// shared by the blocks, which are read one after another.
struct CFEMAPMeshReader::FastState : CRecordRuns {
    CChunkBuffers buffers;
    std::vector<MarkerChunk> markerChunks;
    std::vector<CNodeChunk> nodeChunks;
    std::vector<CElementChunk> elementChunks;
};

// False does not mean that the file is bad, only that it has to be read line by line. No message
// is given here; that reading finds the reason and names it.
bool CFEMAPMeshReader::FastBrowse(FastState& state) {
    std::vector<Marker> markers;
    if (!FindShapingLines(m_file, ScanMarkers, 20, markers, state.buffers, state.markerChunks))
        return false;
    // The blocks as the line-by-line reading meets them: a block runs from the line behind its
    // number to the next "   -1" line, and the next block opens at the "   -1" line after that.
    struct Block {
        int kind; // 1 nodes, 2 elements
        std::int64_t begin, end;
    };
    std::vector<Block> blocks;
    // Starts at 1 so that the percentage never divides by zero in a file without nodes or
    // elements.
    std::int64_t blockBytes = 1;
    // Anything else between the blocks, a number line that holds no block number, a block
    // without its end, is left to that reading, which names it.
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) != 0)
        return false;
    std::int64_t expected = 0; // where the next block opens
    for (std::size_t i = 0; i < markers.size();) {
        const Marker& m = markers[i];
        // The block must open exactly where the last one ended, so even a blank line between two
        // blocks leads to the line-by-line reading.
        if (m.line != expected || !m.hasNumber || m.number < 0)
            return false;
        std::size_t close = i + 1;
        while (close < markers.size() && markers[close].line < m.numberNext)
            ++close;
        if (close >= markers.size())
            return false;
        if (m.number == 403 || m.number == 404) {
            blocks.push_back({m.number == 403 ? 1 : 2, m.numberNext, markers[close].line});
            blockBytes += markers[close].line - m.numberNext;
        }
        // Steps past both markers of the pair, so that the closing one is not taken for the
        // opening of a block.
        expected = markers[close].next;
        i = close + 1;
    }
    // The last block must end with the file; bytes behind it are left to the line-by-line reading.
    if (expected != static_cast<std::int64_t>(info.st_size))
        return false;

    const int fd = ::fileno(m_file);
    const double version = m_version;
    mesh::CMeshProgress progress("Browse mesh data:");
    std::int64_t before = 0;
    auto show = [&](std::int64_t done) {
        // The search for markers has the first 20 percent and the blocks share the rest by bytes.
        // With 999 block bytes blockBytes is 1000, so at the end 999 * 80 / 1000 gives 79 and the
        // display shows 99.
        progress.Percent(static_cast<int>(20 + (before + done) * 80 / blockBytes), "Browse mesh data: %3d%% complete");
    };
    CChunkTotals totals;
    // The coordinates are parsed and thrown away, so a bad one is found before anything is stored.
    // The inner lambda holds the chunk by reference and must not outlive it.
    auto parseNode = [version](const CTextChunk& c) {
        return [&c, version](std::size_t pos, std::size_t& next, int& id) {
            double xyz[3];
            return ParseNode(c, pos, next, id, xyz, version);
        };
    };
    auto parseElement = [version](const CTextChunk& c) {
        return [&c, version](std::size_t pos, std::size_t& next, int& id, int& code) {
            int propertyId = 0, nodes[20];
            return ParseElement(c, pos, next, id, code, propertyId, nodes, version);
        };
    };
    for (const Block& b : blocks) {
        const long long records = b.kind == 1 ? totals.nodes : totals.ElementRecords();
        const bool read =
            b.kind == 1
                ? ReadChunked<CNodeChunk>(
                      fd, b.begin, b.end,
                      [&](const CTextChunk& c) {
                          return AlignRecords(c, [&](std::size_t pos, std::size_t& next) {
                              int id = 0;
                              return parseNode(c)(pos, next, id);
                          });
                      },
                      [&](const CTextChunk& c, CNodeChunk& r) { CountNodeChunk(c, r, parseNode(c)); },
                      [&](const CNodeChunk& r) { return totals.Add(r), state.Note(1, r, CountsOf(r, 0)); }, show,
                      state.buffers, state.nodeChunks)
                : ReadChunked<CElementChunk>(
                      fd, b.begin, b.end,
                      [&](const CTextChunk& c) {
                          return AlignRecords(c, [&](std::size_t pos, std::size_t& next) {
                              int id = 0, code = 0;
                              return parseElement(c)(pos, next, id, code);
                          });
                      },
                      [&](const CTextChunk& c, CElementChunk& r) { CountElementChunk(c, r, parseElement(c)); },
                      [&](const CElementChunk& r) { return totals.Add(r), state.Note(2, r, CountsOf(r, 0)); }, show,
                      state.buffers, state.elementChunks);
        // The totals run over all blocks, so the count before this one is taken off to hold the
        // limit per block. A block that just reaches the limit is declined, as Records also stops
        // there before looking for the block's end.
        const long long added = (b.kind == 1 ? totals.nodes : totals.ElementRecords()) - records;
        if (!read || added >= kMaxBlockRecords)
            return false;
        before += b.end - b.begin;
    }
    return totals.IdsFit(0, 0);
}

// Parses with the same functions and the same m_version as FastBrowse, so the runs noted there
// split into the same records here.
void CFEMAPMeshReader::FastRead(FastState& state) {
    const double version = m_version;
    StoreRecordRuns(
        m_file, state, state.buffers,
        [version](const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, double xyz[3]) {
            return ParseNode(c, pos, next, id, xyz, version);
        },
        [version](const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId, int* nodes) {
            return ParseElement(c, pos, next, id, code, propertyId, nodes, version);
        },
        0, 0, m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit));
}

int CFEMAPMeshReader::ReadMesh() {
    std::FILE* file = m_file;
    // a load read again on one thread starts from the top as well
    std::rewind(file);
    if (ReadHeader(file) == 0) {
        platform::MessageBox("Wrong data file format or invalid FEMAP version.", platform::MB_ICONERROR);
        return 0;
    }
    BeginBrowse();
    std::rewind(file);
    auto state = std::make_unique<FastState>();
    if (!LineByLine() && FastBrowse(*state))
        return EndFastLoad(*state, [&] {
            // The state is freed inside the callback, as soon as the records are stored, so
            // EndFastLoad must not touch it after the callback returns.
            FastRead(*state);
            state.reset();
        });
    state.reset();
    std::rewind(file);
    AttachBlocks(file);
    // The counting pass comes first, and EndBrowse can end the load before the storing pass
    // begins.
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(file);
    AttachBlocks(file);
    Pass(true);
    return EndRead();
}

// Without notes the first irregular line ends the search with kDamagedBlock, the one result that
// sets fault. With notes such lines are written down and passed over. Otherwise the result is the
// block's number, with the file standing behind the number line, or kPassedBlock or kFileEnd.
int CFEMAPReader::NextBlock(const char*& fault, readnotes::CReadNotes* notes) {
    // a run of lines between the blocks is told once, by its first line
    long long stray = 0, strayLast = 0;
    std::string strayText;
    auto tellStray = [&] {
        if (stray > 0)
            notes->Add(stray, strayText,
                       "stands between the blocks: passed over" +
                           (strayLast > stray ? " (and the lines after it up to line " + std::to_string(strayLast) + ")"
                                              : std::string()));
        stray = 0;
    };
    while (ReadRawLine()) {
        if (!BlockEndLine()) {
            if (LineEnds(m_line, 0))
                continue;
            if (notes) {
                if (stray == 0)
                    stray = FileLine(), strayText = m_line;
                strayLast = FileLine();
                continue;
            }
            fault = "stands between the blocks but is no \"   -1\" line.";
            return kDamagedBlock;
        }
        if (notes)
            tellStray();
        if (!ReadRawLine())
            break;
        int number = 0;
        if (!notes) {
            // A "   -1" line given twice would make the block behind it read as one numbered -1.
            if (!BlockNumber(m_line, number) || number < 0) {
                fault = "should hold the number of a block alone.";
                return kDamagedBlock;
            }
            return number;
        }
        // The number stands in the line's first six columns; a block of no number, or of a
        // negative one (a "   -1" line given twice), is passed over as any other block.
        bool ok = true;
        number = ParseIntField(std::string_view(m_line).substr(0, 6), &ok);
        if (!ok || LineEnds(std::string_view(m_line).substr(0, 6), 0) || number < 0) {
            const std::string what = ok && number < 0 ? "block number " + std::to_string(number) : "holds no block number";
            notes->Add(FileLine(), m_line, what + ": the block is passed over up to its \"   -1\" line");
            return kPassedBlock;
        }
        // For "   403 abc" the number is 403 and " abc" is noted. The minimum keeps the position
        // inside a line shorter than six characters.
        if (!LineEnds(m_line, std::min<std::size_t>(6, m_line.size())))
            notes->Add(FileLine(), m_line, "what stands behind the block number is passed over");
        return number;
    }
    if (notes)
        tellStray();
    return kFileEnd;
}

// Uses up the closing line as well, so NextBlock goes on between the blocks. The end of the file
// also ends it.
void CFEMAPReader::SkipBlock() {
    while (ReadRawLine())
        if (BlockEndLine())
            return;
}

void CFEMAPMeshReader::Pass(bool store) {
    // the read pass passes over what the browse pass told
    readnotes::CReadNotes again;
    for (;;) {
        const char* fault = nullptr;
        switch (NextBlock(fault, store ? &again : &Notes())) {
        case kFileEnd: return;
        // There is no break here, so LineError must not return; control would otherwise run on
        // into Nodes.
        case kDamagedBlock: LineError(FileLine(), m_line, fault);
        case 403: Nodes(store); break;
        case 404: Elements(store); break;
        default: SkipBlock(); break;
        }
    }
}

// Walks one block for both kinds of record: read parses a record and gives its id, and take counts
// or stores it. The two share variables of the caller, so take must run before the next read.
template <class Read, class Take>
void CFEMAPMeshReader::Records(bool store, bool elements, mesh::CMeshProgress& progress, Read read, Take take) {
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            RecordError(elements, lastId, " block holds more than 50000000 records.");
        // The mask lets this through once every 4096 records. In the storing pass the take
        // callbacks move the display instead.
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            RecordError(elements, lastId, " block ends without its -1 line.");
        if (BlockEndLine()) {
            m_recordStart = 0;
            return;
        }
        // Kept because an element record can run over several lines, so the current line may no
        // longer be its first. It is 0 again once the block is done.
        m_recordStart = FileLine();
        long long id = 0;
        const int result = read(id);
        // The list ended with a -1 line that is not the block's closing line, so what remains of
        // the block is passed over.
        if (result == RECORD_END) {
            m_recordStart = 0;
            SkipBlock();
            return;
        }
        // Nothing below holds take back, so RecordError must leave this function for the damaged
        // record not to be counted or stored.
        if (result == RECORD_INCOMPLETE)
            RecordError(elements, id, " record is incomplete.");
        if (result == RECORD_MALFORMED)
            RecordError(elements, id, " record is malformed.");
        if (result == RECORD_EXTRA)
            RecordError(elements, id, " record does not end with its line: it holds a value too many, or lacks one.");
        take(id);
        lastId = id;
    }
}

void CFEMAPMeshReader::Nodes(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes data:" : "Browse Nodes data:");
    // Applied to each coordinate after it becomes a float; an ignored unit leaves the numbers as
    // they stand in the file.
    const float factor = m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit);
    const long long total = Work().m_nodeCount;
    double xyz[3] = {0, 0, 0};
    Records(
        store, false, progress, [&](long long& id) { return ReadNodeRecord(id, xyz); },
        [&](long long id) {
            if (!store) {
                CountNode(id);
                return;
            }
            StoreNode(id, static_cast<float>(xyz[0]) * factor, static_cast<float>(xyz[1]) * factor,
                      static_cast<float>(xyz[2]) * factor);
            progress.Step(m_nodeCounter, total, "Read Nodes data: %3d%% completed");
        });
}

void CFEMAPMeshReader::Elements(bool store) {
    mesh::CMeshProgress progress(store ? "Read Element data:" : "Browse Element data:");
    const long long total = Work().TotalElementCount();
    std::array<int, 20> places{};
    // Eight is the longest list of places in kTopologies; a topology with more nodes needs a
    // larger array here.
    std::array<int, 8> nodes{};
    int propertyId = 0, topology = -1;
    Records(
        store, true, progress,
        [&](long long& id) {
            propertyId = 0;
            topology = -1;
            return ReadElementRecord(id, propertyId, topology, places);
        },
        [&](long long id) {
            const CFEMAPTopology* t = FindFEMAPTopology(topology);
            if (!store) {
                // A topology the mesh does not hold is counted with code 0 here and goes to
                // SkipElement when storing, so both passes account for the same ids.
                CountElement(id, t ? t->code : 0);
            } else if (!t) {
                SkipElement(id);
            } else {
                const int n = mesh::ElementNodeCount(t->code);
                for (int k = 0; k < n; ++k)
                    nodes[static_cast<std::size_t>(k)] =
                        places[static_cast<std::size_t>(t->places[static_cast<std::size_t>(k)])];
                // The array is reused for each element, so the span covers only the n entries just
                // written; the rest may come from an earlier element.
                StoreElement(id, t->code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
                progress.Step(m_elementCounter, total, "Read Element data: %3d%% completed");
            }
        });
}

} // namespace parsers
