/*
 * Reads a mesh from a text file of a length unit, node blocks and element blocks, in a browse pass
 * that checks and counts and a read pass that stores. Two routes lead there: the fast one locates
 * the keyword, comment and -1 lines first and then parses the blocks in chunks, the other goes
 * line by line. ReadMesh tries the fast route and falls back to the line-by-line one as soon as a
 * fast step returns false, so the fast steps give up on irregular input instead of explaining it.
 * Messages about odd lines, and errors naming a record, come from the line-by-line route. Both
 * routes work on m_file and on the mesh behind Work(), whose unit scale has to be set before nodes
 * are stored.
 */
#include "mesh/NUBRAMeshReader.h"

#include "mesh/MeshChunks.h"
#include "mesh/MeshProgress.h"
#include "platform/Platform.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace parsers {

namespace {

// Lines that shape the file: keywords, comments and the -1 lines that close the blocks.
enum MarkKind { kUnit, kGrid, kConc, kComment, kEnd };

// Both positions are byte offsets in the file, not line numbers. Two shaping lines are neighbours
// exactly when the `next` of one equals the `line` of the other, which is what FastBlocks tests.
struct Marker {
    std::int64_t line;
    std::int64_t next; // the following line
    MarkKind kind;
    bool comma;        // "GRID," or "CONC,"
};

using MarkerChunk = CLinesChunk<Marker>;

// Collects the shaping lines of one text chunk. Positions within the chunk are shifted by
// c.offset, so markers of different chunks can be compared directly.
void ScanMarkers(const CTextChunk& c, MarkerChunk& r) {
    ScanShapingLines(c, r, [&c](std::size_t pos, std::string_view line, std::size_t next, std::vector<Marker>& found) {
        const char first = line.empty() ? ' ' : line[0];
        const char* lead = SkipSeparators(line.data(), line.data() + line.size());
        // A cheap test that spares most data lines the parsing below. Keywords and "*" count in
        // the first column only, while a -1 line may be indented, hence the separate look behind
        // the separators.
        if (first == '*' || first == 'U' || first == 'G' || first == 'C' || (lead < line.data() + line.size() && *lead == '-')) {
            const std::string_view head = line.substr(0, 4);
            Marker m{c.offset + static_cast<std::int64_t>(pos), c.offset + static_cast<std::int64_t>(next), kComment,
                     line.size() > 4 && line[4] == ','};
            std::size_t p = 0;
            int id = 0;
            bool mark = true;
            if (first == '*')
                m.kind = kComment;
            else if (head == "UNIT")
                m.kind = kUnit;
            else if (head == "GRID")
                m.kind = kGrid;
            else if (head == "CONC")
                m.kind = kConc;
            else if (LineInt(line, p, id) && id == -1 && LineEnds(line, p))
                m.kind = kEnd;
            else
                mark = false;
            // A line like "-12 0.5" or "-1 304 1" gets past the first test but is no lone -1, so
            // it is not recorded and stays part of the block it stands in.
            if (mark)
                found.push_back(m);
        }
        return true;
    });
}

// A node record: id, x, y, z on one line. Without xyz the coordinates are only checked.
bool ParseNode(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, double* xyz) {
    std::string_view line;
    std::size_t p = 0;
    // The range handed in stops ahead of the closing -1 line, so an id of -1 in here can only be a
    // damaged record and is refused.
    if (!ChunkLine(c, pos, line, next) || !LineInt(line, p, id) || id == -1)
        return false;
    // Each call moves p on to the next value, so the order of the calls is the order of the
    // columns, and LineEnds refuses a fourth value.
    if (!xyz)
        return LineRealChecked(line, p) && LineRealChecked(line, p) && LineRealChecked(line, p) && LineEnds(line, p);
    return LineReal(line, p, xyz[0]) && LineReal(line, p, xyz[1]) && LineReal(line, p, xyz[2]) && LineEnds(line, p);
}

// An element record: id, code and property id on its first line, then (code % 100) node ids
// over as many lines as they take; a code the mesh does not hold reads as code 0.
bool ParseElement(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId,
                  int* nodes) {
    std::string_view line;
    std::size_t p = 0;
    // The form of the code is tested before anything uses it, since the node count is derived from
    // it: code 304 announces 4 node ids.
    if (!ChunkLine(c, pos, line, next) || !LineInt(line, p, id) || id == -1 || !LineInt(line, p, code) ||
        !LineInt(line, p, propertyId) || !mesh::IsElementCodeForm(code))
        return false;
    const int n = mesh::ElementNodeCount(code);
    int unused = 0;
    // k moves on only when an id was read. When the line is used up the next one is fetched, so
    // ids may be spread over lines and an empty line inside a record is passed over.
    for (int k = 0; k < n;) {
        p = static_cast<std::size_t>(SkipSeparators(line.data() + p, line.data() + line.size()) - line.data());
        if (p < line.size()) {
            // At most 20 ids are written to `nodes`. Those beyond are still parsed, into `unused`,
            // because the position must reach the true end of the record for the next one to be
            // found.
            if (!LineInt(line, p, k < 20 ? nodes[k] : unused))
                return false;
            ++k;
            continue;
        }
        // the record goes on on the next line; comment lines are left to the line-by-line reading
        if (!ChunkLine(c, next, line, next) || (!line.empty() && line[0] == '*'))
            return false;
        p = 0;
    }
    // The code is replaced only after the ids were read, as the loop needed the node count of the
    // original one.
    if (!mesh::IsKnownElementType(code))
        code = 0;
    return LineEnds(line, p);
}

} // namespace

// What the fast route carries from one step to the next: FastBlocks fills the blocks, FastBrowse
// notes the runs of records, FastRead stores from them. The buffers are shared by the blocks
// rather than made anew for each.
struct CNUBRAMeshReader::FastState : CRecordRuns {
    std::vector<Block> blocks;
    // Starts at 1 because FastBrowse divides by it, and a file whose blocks are empty adds
    // nothing.
    std::int64_t blockBytes = 1;
    CChunkBuffers buffers;
    std::vector<MarkerChunk> markerChunks;
    std::vector<CNodeChunk> nodeChunks;
    std::vector<CElementChunk> elementChunks;
};

// Turns the shaping lines into blocks of kind 0 (unit line), 1 (nodes) and 2 (elements). False
// means the file is not regular enough and is left to the line-by-line reading.
bool CNUBRAMeshReader::FastBlocks(FastState& state) {
    std::vector<Marker> all;
    const long at = std::ftell(m_file);
    struct stat info {};
    if (at < 0 || ::fstat(::fileno(m_file), &info) != 0 ||
        !FindShapingLines(m_file, ScanMarkers, 20, all, state.buffers, state.markerChunks))
        return false;
    // The blocks as the line-by-line reading meets them: a block runs to its -1 line, and a
    // keyword or comment line within it is left to that reading; so is every line outside the
    // blocks that is no keyword or comment line, and a second unit line.
    std::int64_t expected = at; // where the next line outside the blocks starts
    int units = 0;
    bool nodes = false, elements = false; // a file of nodes alone is told, line by line
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Marker& m = all[i];
        // The shaping lines and blocks must join without a gap. If the UNIT line ends at byte 8,
        // the next marker has to start at 8; a title line between them would put it further on and
        // end the fast route.
        if (m.line != expected)
            return false;
        expected = m.next;
        if (m.kind == kUnit) {
            if (units++ > 0)
                return false;
            state.blocks.push_back({0, m.line, m.next});
        } else if (m.kind == kGrid || m.kind == kConc) {
            if (i + 1 >= all.size() || all[i + 1].kind != kEnd)
                return false;
            m_commaForm = m_commaForm || m.comma;
            (m.kind == kGrid ? nodes : elements) = true;
            // The range runs from the line behind the keyword to the start of the -1 line, so
            // neither is parsed as a record. An empty block gives begin equal to end.
            state.blocks.push_back({m.kind == kGrid ? 1 : 2, m.next, all[i + 1].line});
            state.blockBytes += all[i + 1].line - m.next;
            // Continues behind the -1 line and steps over its marker, which would otherwise be
            // taken for a stray one in the last branch.
            expected = all[i + 1].next;
            ++i;
        } else if (m.kind != kComment) {
            return false;
        }
    }
    // The chain must also reach the end of the file, so text behind the last block is noticed too.
    // A file without any block passes this test.
    return expected == static_cast<std::int64_t>(info.st_size) && (elements || !nodes);
}

// Called in the browse, where a false result ends the fast route, and again by FastRead, which can
// ignore the result because the same line was accepted before.
bool CNUBRAMeshReader::FastUnit(const Block& block) {
    std::vector<char> text(static_cast<std::size_t>(block.end - block.begin));
    if (!detail::ReadChunkText(::fileno(m_file), block.begin, text.size(), text))
        throw CMeshReadError("Error reading mesh file: the file changed while it was read.");
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        --n;
    // A view into `text`, valid only as long as that buffer lives.
    std::string_view unit;
    // a unit line the line-by-line reading tells, with its number, is left to it
    if (UnitLineFault(std::string_view(text.data(), n), unit) || (unit.compare(0, 2, "MM") != 0 && !IsMetres(unit)))
        return false;
    // Only the first two letters are compared, in upper case. Metres leave the scale as it is.
    if (unit.compare(0, 2, "MM") == 0)
        Work().SetUnitScale(0.001f);
    return true;
}

// Checks and counts the records of the blocks without storing them. The first block that cannot be
// read cleanly ends the fast route.
bool CNUBRAMeshReader::FastBrowse(FastState& state) {
    const int fd = ::fileno(m_file);
    mesh::CMeshProgress progress("Browse mesh data:");
    std::int64_t before = 0;
    auto show = [&](std::int64_t done) {
        // The display starts at 20 here. With 1000 bytes in blocks blockBytes is 1001, so 500
        // bytes done give 20 + 40000 / 1001 = 59, and the full 1000 give 99.
        progress.Percent(static_cast<int>(20 + (before + done) * 80 / state.blockBytes), "Browse mesh data: %3d%% complete");
    };
    CChunkTotals totals;
    for (const Block& b : state.blocks) {
        if (b.kind == 0)
            continue;
        // Both callbacks use the comma operator: the totals are added first, and what state.Note
        // returns is the result.
        const bool read =
            b.kind == 1 ? ReadChunked<CNodeChunk>(
                              fd, b.begin, b.end, AlignNodeRecords<ParseNode>, CountNodeRecords<ParseNode>,
                              [&](const CNodeChunk& r) { return totals.Add(r), state.Note(1, r, CountsOf(r, 0)); }, show,
                              state.buffers, state.nodeChunks)
                        : ReadChunked<CElementChunk>(
                              fd, b.begin, b.end, AlignElementRecords<ParseElement>, CountElementRecords<ParseElement>,
                              [&](const CElementChunk& r) { return totals.Add(r), state.Note(2, r, CountsOf(r, 0)); }, show,
                              state.buffers, state.elementChunks);
        if (!read)
            return false;
        before += b.end - b.begin;
    }
    if (!totals.IdsFit(0, 0))
        return false;
    // Every record is sound: the unit line comes now.
    for (const Block& b : state.blocks)
        if (b.kind == 0 && !FastUnit(b))
            return false;
    // The unit is left to the end because FastUnit can change the mesh's scale. There is one unit
    // line at most, and FastUnit refuses it before setting anything, so giving up leaves the scale
    // untouched.
    return true;
}

// The unit lines are handled first, wherever they stand in the file, because the scale is passed
// to StoreRecordRuns and applies to the nodes of all blocks.
void CNUBRAMeshReader::FastRead(FastState& state) {
    for (const Block& b : state.blocks)
        if (b.kind == 0)
            FastUnit(b);
    StoreRecordRuns(m_file, state, state.buffers, ParseNode, ParseElement, 0, 0, Work().m_unitScale);
}

int CNUBRAMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc*, int extractFreeSurfaces) {
    AttachBlocks(file);
    ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    return Load(mesh, false, [this] { return ReadMesh(); });
}

// Unlike LoadMesh this does not call ResetCounters; of the state reset there it clears only the
// comma flag itself.
int CNUBRAMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc*, int extractFreeSurfaces) {
    AttachBlocks(file);
    m_commaForm = false;
    m_extractFreeSurfaces = extractFreeSurfaces;
    m_meshNumber = 2;
    return Load(mesh, true, [this] { return ReadMesh(); });
}

void CNUBRAMeshReader::ResetCounters() {
    CMeshLoadFrame::ResetCounters();
    m_commaForm = false;
}

int CNUBRAMeshReader::ReadMesh() {
    // a load read again after a fault starts from the top as well
    std::rewind(m_file);
    // The rewind has to come first: FastBlocks takes the current file position as the start of the
    // first line.
    AttachBlocks(m_file);
    BeginBrowse();
    // the chunk buffers go before the topology needs the memory
    auto state = std::make_unique<FastState>();
    // The order matters: LineByLine() can rule out the fast route before any work is done, and
    // FastBrowse needs the blocks that FastBlocks found.
    if (!LineByLine() && FastBlocks(*state) && FastBrowse(*state))
        return EndFastLoad(*state, [&] {
            FastRead(*state);
            state.reset();
        });
    // The line-by-line reading: it tells what it reads otherwise than the file holds.
    m_passedOver = {};
    m_unitSeen = false;
    // unitPending is set when a UNIT line holds no unit; the line right behind it is then tried as
    // the unit.
    bool unitPending = false, nodes = false, elements = false;
    while (ReadLine()) {
        int kind = OutsideLine(true);
        if (unitPending) {
            unitPending = false;
            if (kind == kPassedOver && !LineEnds(m_line, 0)) {
                ReadUnitFrom(0, true);
                continue;
            }
            // The pending state lasts one line only, so the UNIT line is the one before the
            // current line. A blank or keyword line ends up here, and a keyword line is still
            // handled by the switch below.
            Tell(FileLine() - 1, "UNIT", "the length unit is missing: the coordinates are taken as they stand");
        }
        // A keyword line ends a run of passed-over lines, so the run is told before the block's
        // own messages.
        if (kind != kPassedOver)
            TellPassedOver();
        switch (kind) {
        case kUnitLine:
            unitPending = !ReadUnit(true);
            break;
        case kNodeBlock:
            m_commaForm = m_commaForm || m_line.compare(0, 5, "GRID,") == 0;
            BrowseNodes();
            nodes = true;
            break;
        case kElementBlock:
            m_commaForm = m_commaForm || m_line.compare(0, 5, "CONC,") == 0;
            BrowseElements();
            elements = true;
            break;
        default: break;
        }
    }
    // A run that reaches the end of the file has no keyword line behind it to have it told.
    TellPassedOver();
    if (unitPending)
        Tell(FileLine(), "UNIT", "the length unit is missing: the coordinates are taken as they stand");
    if (nodes && !elements)
        Tell(FileLine(), "", "the file ends behind its node block, without an element block: it may have been cut short");
    if (!EndBrowse())
        return 0;

    BeginReadPass();
    state.reset();
    std::rewind(m_file);
    AttachBlocks(m_file);
    unitPending = false;
    // The same choices as in the browse pass, so both passes take the same lines for blocks and
    // units. The messages are off, as they were given the first time.
    while (ReadLine()) {
        const int kind = OutsideLine(false);
        if (unitPending) {
            unitPending = false;
            if (kind == kPassedOver && !LineEnds(m_line, 0)) {
                ReadUnitFrom(0, false);
                continue;
            }
        }
        switch (kind) {
        case kUnitLine: unitPending = !ReadUnit(false); break;
        case kNodeBlock: ReadNodes(); break;
        case kElementBlock: ReadElements(); break;
        default: break;
        }
    }
    return EndRead();
}

namespace {

// Why a line outside the blocks, which the reading passes over, looks like damaged data: a
// keyword with one letter off, or values; null for any other line (a title, say).
const char* DamagedLook(std::string_view line) {
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return nullptr;
    const char c = line[b];
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')
        return "values outside the blocks: passed over";
    // The loop below looks at four characters from the first column, so shorter lines must leave
    // here.
    if (line.size() < 4)
        return nullptr;
    static constexpr std::pair<std::string_view, const char*> kKeywords[] = {
        {"UNIT", "looks like a damaged UNIT line: passed over, the coordinates are taken as they stand"},
        {"GRID", "looks like a damaged GRID line: passed over"},
        {"CONC", "looks like a damaged CONC line: passed over"},
    };
    for (const auto& [keyword, why] : kKeywords) {
        int differ = 0;
        for (std::size_t k = 0; k < 4; ++k)
            differ += std::toupper(static_cast<unsigned char>(line[k])) != keyword[k];
        // One differing letter is allowed: "GRUD" differs from GRID in one place and is told,
        // "GOOD" differs in two and is taken for a title.
        if (differ <= 1)
            return why;
    }
    return nullptr;
}

} // namespace

int CNUBRAMeshReader::OutsideLine(bool tell) {
    if (LineBegins("UNIT"))
        return kUnitLine;
    if (LineBegins("GRID"))
        return kNodeBlock;
    if (LineBegins("CONC"))
        return kElementBlock;
    if (tell) {
        if (m_passedOver.line == 0) {
            if (const char* why = DamagedLook(m_line))
                m_passedOver = {FileLine(), m_line, why, FileLine()};
        } else {
            m_passedOver.last = FileLine();
        }
    }
    return kPassedOver;
}

void CNUBRAMeshReader::TellPassedOver() {
    PassedOver& p = m_passedOver;
    if (p.line > 0) {
        std::string why = p.why;
        if (p.last > p.line)
            why += " (and the lines after it up to line " + std::to_string(p.last) + ")";
        Tell(p.line, p.text, why);
    }
    // Puts the line back to 0, so the next damaged line can open a run and a second call tells
    // nothing.
    p = {};
}

// Returns null for exactly one word behind the keyword, otherwise the end of a sentence saying
// what is wrong. `unit` is a view into `line`.
const char* CNUBRAMeshReader::UnitLineFault(std::string_view line, std::string_view& unit) {
    std::size_t pos = 0;
    std::string_view keyword, more;
    LineToken(line, pos, keyword);
    if (!LineToken(line, pos, unit))
        return "lacks its length unit.";
    if (LineToken(line, pos, more))
        return "holds more than its length unit.";
    return nullptr;
}

// False means the keyword stands alone on its line; ReadMesh then offers the following line to
// ReadUnitFrom.
bool CNUBRAMeshReader::ReadUnit(bool tell) {
    if (tell && m_unitSeen)
        Tell(FileLine(), m_line, "a second unit line: read as well");
    m_unitSeen = true;
    std::size_t pos = 0;
    std::string_view keyword, unit;
    LineToken(m_line, pos, keyword);
    if (!LineToken(m_line, pos, unit))
        return false; // the unit stands on the next line
    // `unit` points into m_line, so the pointer difference is its column: 5 for "UNIT MM".
    ReadUnitFrom(static_cast<std::size_t>(unit.data() - m_line.data()), tell);
    return true;
}

// Serves both a unit behind its keyword and one on a line of its own, where pos is 0. An unknown
// unit is not an error: it is told and the scale stays as it was.
void CNUBRAMeshReader::ReadUnitFrom(std::size_t pos, bool tell) {
    std::string_view unit, more;
    LineToken(m_line, pos, unit);
    if (tell && LineToken(m_line, pos, more))
        Tell(FileLine(), m_line, "the values after the length unit are passed over");
    if (unit.compare(0, 2, "MM") == 0) {
        Work().SetUnitScale(0.001f);
        return;
    }
    if (tell && !IsMetres(unit))
        Tell(FileLine(), m_line, "unknown length unit \"" + std::string(unit) + "\": the coordinates are taken as they stand");
}

// The written-out names match in any case, but the single letter must be an upper-case M.
bool CNUBRAMeshReader::IsMetres(std::string_view unit) {
    std::string upper(unit);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return unit == "M" || upper == "METER" || upper == "METRE" || upper == "METERS" || upper == "METRES";
}

// Counts the nodes by their ids alone. The coordinates are not looked at here, so a malformed one
// shows up in ReadNodes.
void CNUBRAMeshReader::BrowseNodes() {
    mesh::CMeshProgress progress("Browse Nodes data:");
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        // True for records 0, 4096, 8192 and so on, which keeps the progress display from slowing
        // the loop.
        if ((r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        long long id = 0;
        if (!ReadRecordId(r, id, lastId, false))
            return;
        CountNode(id);
        lastId = id;
    }
}

void CNUBRAMeshReader::ReadNodes() {
    mesh::CMeshProgress progress("Read Nodes :");
    mesh::CMeshData& m = Work();
    const float scale = m.m_unitScale;
    const long long total = m.m_nodeCount;
    progress.Step(0, total, "Read Nodes: %3d%% complete", 100);
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        long long id = 0;
        if (!ReadRecordId(r, id, lastId, false))
            return;
        // Reading a value can run on into the next line. For "7 1.0 2.0" the id of the next record
        // would be taken as z; the changed line count gives that away.
        const auto line = m_lineCount;
        const double x = NextReal();
        const double y = NextReal();
        const double z = NextReal();
        if (AtEnd() || BadNumber() || m_lineCount != line)
            NodeError(id, "The node record is malformed.");
        if (!LineDone())
            NodeError(id, "The node record holds more than its id and three coordinates.");
        StoreNode(id, static_cast<float>(x) * scale, static_cast<float>(y) * scale, static_cast<float>(z) * scale);
        progress.Step(m_nodeCounter, total, "Read Nodes: %3d%% complete");
        lastId = id;
    }
}

// Starts the next record of a block: 1 with its id, 0 at the closing -1 line. lastId is the last
// id read before it, 0 if there is none, and names the place when the block breaks off without an
// id to report.
int CNUBRAMeshReader::ReadRecordId(long long record, long long& id, long long lastId, bool elements) {
    if (record >= kMaxBlockRecords)
        RecordError(elements, lastId, " block holds more than 50000000 records.");
    if (!ReadLine())
        RecordError(elements, lastId, " block ends without its -1 record.");
    m_recordStart = FileLine();
    // The flag may still be set from earlier values, and the test below must speak of this id
    // alone.
    ClearBadNumber();
    id = NextInt();
    if (AtEnd())
        RecordError(elements, lastId, " block ends without its -1 record.");
    if (BadNumber())
        RecordError(elements, id, " record is malformed.");
    if (id == -1) {
        EndRecordAlone(elements);
        m_recordStart = 0;
        return 0;
    }
    return 1;
}

// Reads the part common to both element passes. The code is checked before it returns, so callers
// can derive the node count from it.
int CNUBRAMeshReader::ReadElementHead(long long record, long long& id, int& code, int& propertyId, long long lastId) {
    if (!ReadRecordId(record, id, lastId, true))
        return 0;
    const auto line = m_lineCount;
    code = NextInt();
    propertyId = NextInt();
    if (AtEnd())
        ElementError(id, "The file ends inside the element record.");
    // Code and property id must share the line of the element id; only node ids may go on to
    // further lines.
    if (m_lineCount != line)
        ElementError(id, "The element record's first line lacks its code or property id.");
    if (BadNumber())
        ElementError(id, "The element record is malformed.");
    CheckElementCode(id, code);
    return 1;
}

void CNUBRAMeshReader::EndRecordAlone(bool elements) const {
    // "-1 304 1 ..." is a damaged record, not the end of the block: read as the end, it would
    // drop every record behind it.
    if (!LineDone()) {
        // ElementError is relied on not to return, as the node message would follow otherwise.
        if (elements)
            ElementError(-1, "The element id is out of range.");
        NodeError(-1, "The node id is out of range.");
    }
}

// With code 304 and only the ids 5 6 7 given, the 10 of a following "10 304 1 ..." is read as the
// fourth node id. The 304 behind it is then left over and reveals the gap.
void CNUBRAMeshReader::EndOfElementRecord(long long id) const {
    // A record runs over as many lines as its node ids take and ends with its line: a word
    // behind it means a node id was missing, and the next record's id was taken for it.
    if (!LineDone())
        ElementError(id, "The element record holds more values than its code takes: a node id may be missing.");
}

// Steps over the node ids as mere words to find the end of each record; whether they are numbers
// is tested in ReadElements.
void CNUBRAMeshReader::BrowseElements() {
    mesh::CMeshProgress progress("Browse Element data:");
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if ((r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        long long id = 0;
        int code = 0, propertyId = 0;
        if (!ReadElementHead(r, id, code, propertyId, lastId))
            return;
        // a record of a code the mesh does not hold still gives as many node ids as its code says
        for (int k = mesh::ElementNodeCount(code); k > 0; --k)
            if (!NextToken())
                ElementError(id, "The file ends inside the element record.");
        EndOfElementRecord(id);
        CountElement(id, code);
        lastId = id;
    }
}

void CNUBRAMeshReader::ReadElements() {
    mesh::CMeshProgress progress("Read Elements :");
    const long long total = Work().TotalElementCount();
    const char* text = "Read Elements: %3d%% complete";
    std::array<int, 20> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        long long id = 0;
        int code = 0, propertyId = 0;
        if (!ReadElementHead(r, id, code, propertyId, lastId))
            return;
        const int n = mesh::ElementNodeCount(code);
        for (int k = 0; k < n; ++k)
            nodes[static_cast<std::size_t>(k)] = NextInt();
        // One test after the loop is enough for the whole record, because the end and bad-number
        // states outlast the call that met them.
        if (AtEnd())
            ElementError(id, "The file ends inside the element record.");
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        EndOfElementRecord(id);
        // A record of an unknown type has been read in full by now, so skipping it does not
        // disturb the position of the next one.
        if (mesh::IsKnownElementType(code))
            StoreElement(id, code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
        else
            SkipElement(id);
        progress.Step(m_elementCounter, total, text);
        lastId = id;
    }
}

} // namespace parsers
