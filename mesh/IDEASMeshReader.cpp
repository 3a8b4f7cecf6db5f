#include "mesh/IDEASMeshReader.h"

#include "mesh/MeshChunks.h"
#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace parsers {

namespace {

struct Descriptor {
    int descriptor;
    int code;
    int nodes;                   // node labels the record must give
    std::array<int, 20> places;  // places of the stored nodes among them; {-1} for all in turn
};

// Descriptors the model holds; a 15-node prism keeps its corners.
constexpr Descriptor kDescriptors[] = {
    {11, 102, 2, {-1}},  {21, 102, 2, {-1}},  {91, 203, 3, {-1}},  {92, 206, 6, {-1}},
    {94, 204, 4, {-1}},  {95, 208, 8, {-1}},  {111, 304, 4, {-1}}, {118, 310, 10, {-1}},
    {112, 306, 6, {-1}}, {113, 306, 15, {0, 2, 4, 9, 11, 13}},     {115, 308, 8, {-1}},
    {116, 320, 20, {-1}},
};

const Descriptor* FindDescriptor(int d) {
    for (const Descriptor& e : kDescriptors)
        if (e.descriptor == d)
            return &e;
    return nullptr;
}

// Beam descriptors carry one line of orientation data before their node labels.
bool IsBeam(int d) { return d == 11 || (d >= 21 && d <= 24); }

constexpr int kMaxLabels = 4096;

bool IsDelimiter(std::string_view line) {
    if (line.substr(0, 6) != "    -1")
        return false;
    for (char c : line.substr(6))
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

// `count` integers from pos on, on this line.
bool LineInts(std::string_view line, std::size_t& pos, int count) {
    int unused = 0;
    for (int k = 0; k < count; ++k)
        if (!LineInt(line, pos, unused))
            return false;
    return true;
}

// The number of the line after a delimiter, in its first six columns (more may follow, as in
// "    58b"); false when they hold none.
bool DatasetNumber(std::string_view line, int& number) {
    bool ok = true;
    const std::string_view field = line.substr(0, std::min<std::size_t>(line.size(), 6));
    number = ParseIntField(field, &ok);
    return ok && !LineEnds(field, 0);
}

// A dataset number line holds its number in six columns, perhaps a letter behind it ("    58b"):
// more is a record whose dataset's number line was lost.
bool NumberLineHoldsMore(std::string_view line) {
    if (line.size() <= 6)
        return false;
    std::string_view rest = line.substr(6);
    const std::size_t b = rest.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return false;
    rest = rest.substr(b);
    const std::size_t e = rest.find_last_not_of(" \t\r");
    return e > 0 || (rest[0] >= '0' && rest[0] <= '9');
}

// A line between the datasets that looks like damaged data rather than a text: its first word
// a number, or nan or inf.
bool LooksLikeData(std::string_view line) {
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return false;
    const char c = line[b];
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')
        return true;
    std::string word(line.substr(b, 3));
    for (char& x : word)
        x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
    return word == "nan" || word == "inf";
}

// --- the fast road: records parsed from chunk text exactly as the line-by-line reading takes
// them; anything else makes a record fail, and the file is then read line by line.

struct Delimiter {
    std::int64_t line = 0;       // offset of the delimiter line
    std::int64_t next = 0;       // offset of the line after it
    std::int64_t numberLine = 0; // offset of the line after it
    std::int64_t body = 0;       // offset of the line after that
    int number = 0;
    bool numberOk = false;
    bool hasNumber = false;
};

using DelimiterChunk = CLinesChunk<Delimiter>;

void ScanDelimiters(const CTextChunk& c, DelimiterChunk& r) {
    ScanShapingLines(c, r, [&c](std::size_t pos, std::string_view line, std::size_t next, std::vector<Delimiter>& found) {
        if (!IsDelimiter(line))
            return true;
        Delimiter d;
        d.line = c.offset + static_cast<std::int64_t>(pos);
        d.numberLine = d.next = c.offset + static_cast<std::int64_t>(next);
        std::string_view numberLine;
        std::size_t after = 0;
        if (ChunkLine(c, next, numberLine, after)) {
            d.hasNumber = true;
            d.body = c.offset + static_cast<std::int64_t>(after);
            d.numberOk = DatasetNumber(numberLine, d.number) && !NumberLineHoldsMore(numberLine);
        } else if (!(c.rangeEnd && next >= c.size)) {
            return false;
        }
        found.push_back(d);
        return true;
    });
}

// A 2411 record: the label line, then x, y, z on the next line. Without xyz the coordinates are
// only checked.
bool ParseNodeRecord(const CTextChunk& c, std::size_t pos, std::size_t& next, int& label, double* xyz) {
    std::string_view line;
    std::size_t after = 0, p = 0;
    if (!ChunkLine(c, pos, line, after) || !LineInt(line, p, label) || label == -1 || !LineInts(line, p, 3) ||
        !LineEnds(line, p))
        return false;
    if (!ChunkLine(c, after, line, next))
        return false;
    p = 0;
    if (!xyz)
        return LineRealChecked(line, p) && LineRealChecked(line, p) && LineRealChecked(line, p) && LineEnds(line, p);
    return LineReal(line, p, xyz[0]) && LineReal(line, p, xyz[1]) && LineReal(line, p, xyz[2]) && LineEnds(line, p);
}

struct ElementHead {
    int label = 0;
    int descriptor = 0;
    int propertyId = 0;
    int count = 0;
    const Descriptor* d = nullptr;
};

// A 2412 record: the head line, a beam line for beams, then `count` node labels over as many
// lines as they take. The labels the model stores go to `labels` (room for 20).
bool ParseElementRecord(const CTextChunk& c, std::size_t pos, std::size_t& next, ElementHead& e, int* labels) {
    std::string_view line;
    std::size_t after = 0, p = 0;
    int v[5];
    if (!ChunkLine(c, pos, line, after) || !LineInt(line, p, e.label) || e.label == -1)
        return false;
    for (int& x : v)
        if (!LineInt(line, p, x))
            return false;
    if (!LineEnds(line, p))
        return false;
    e.descriptor = v[0];
    e.propertyId = v[2] != 0 ? v[2] : v[1];
    e.count = v[4];
    if (e.count < 0 || e.count > kMaxLabels)
        return false;
    e.d = FindDescriptor(e.descriptor);
    if (e.d && e.count < e.d->nodes)
        return false;
    if (IsBeam(e.descriptor)) {
        p = 0;
        if (!ChunkLine(c, after, line, after) || !LineInts(line, p, 3) || !LineEnds(line, p))
            return false;
    }
    const int used = e.d ? e.d->nodes : 0;
    int k = 0;
    while (k < e.count) {
        if (!ChunkLine(c, after, line, after) || (!line.empty() && line[0] == '*'))
            return false;
        p = 0;
        // every label must be a whole number, kept or not ("3x" is no label 3)
        int unused = 0;
        for (; k < e.count; ++k) {
            p = static_cast<std::size_t>(SkipSeparators(line.data() + p, line.data() + line.size()) - line.data());
            if (p >= line.size())
                break;
            if (!LineInt(line, p, k < used ? labels[k] : unused))
                return false;
        }
    }
    next = after;
    return LineEnds(line, p);
}

// An element record with its stored node ids (room for 20), moved by the node shift; code 0
// for a kind not stored.
bool ParseStoredElement(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId,
                        int* nodes, int nodeShift) {
    ElementHead e;
    int labels[20];
    if (!ParseElementRecord(c, pos, next, e, labels))
        return false;
    id = e.label;
    code = e.d ? e.d->code : 0;
    propertyId = e.propertyId;
    for (int k = 0; k < code % 100; ++k) {
        const int place = e.d->places[0] < 0 ? k : e.d->places[static_cast<std::size_t>(k)];
        nodes[k] = ShiftNodeLabel(labels[place], nodeShift);
    }
    return true;
}

std::size_t AlignElements(const CTextChunk& c) {
    return AlignRecords(c, [&c](std::size_t pos, std::size_t& next) {
        ElementHead e;
        int labels[20];
        return ParseElementRecord(c, pos, next, e, labels);
    });
}

// An element record as the first pass counts it, before the ids are moved.
bool ParseUnshiftedElement(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code,
                           int& propertyId, int* nodes) {
    return ParseStoredElement(c, pos, next, id, code, propertyId, nodes, 0);
}

} // namespace

struct CIDEASMeshReader::FastState : CRecordRuns {
    std::vector<Dataset> datasets;
    CChunkBuffers buffers;
    std::vector<DelimiterChunk> delimiterChunks;
    std::vector<CNodeChunk> nodeChunks;
    std::vector<CElementChunk> elementChunks;
};

bool CIDEASMeshReader::FastDatasets(FastState& state) {
    std::vector<Dataset>& datasets = state.datasets;
    std::vector<Delimiter> all;
    if (!FindShapingLines(m_file, ScanDelimiters, 10, all, state.buffers, state.delimiterChunks))
        return false;
    // The datasets as the line-by-line reading pairs the delimiters. A line between the
    // datasets, or a number line that holds no number, is left to that reading, which names it.
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) != 0)
        return false;
    std::int64_t expected = 0; // where the next dataset opens
    for (std::size_t i = 0; i < all.size(); i += 2) {
        const Delimiter& d = all[i];
        if (d.line != expected || !d.hasNumber || !d.numberOk || i + 1 >= all.size())
            return false;
        switch (d.number) {
        case -1: // an empty pair: the number line is the closing delimiter
            if (all[i + 1].line != d.numberLine)
                return false;
            break;
        case 2411:
        case 2412:
            datasets.push_back({d.number, d.body, all[i + 1].line});
            break;
        case 15:
        case 781:
        case 780:
            return false; // rare layouts: read line by line
        default:
            break;
        }
        expected = all[i + 1].next;
    }
    return expected == static_cast<std::int64_t>(info.st_size);
}

int CIDEASMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    AttachBlocks(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CIDEASMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    AttachBlocks(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

bool CIDEASMeshReader::DelimiterLine() const {
    if (m_line.compare(0, 6, "    -1") != 0)
        return false;
    return std::all_of(m_line.begin() + 6, m_line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

namespace {

std::int64_t Bytes(const std::vector<CIDEASMeshReader::Dataset>& datasets) {
    std::int64_t bytes = 0;
    for (const auto& d : datasets)
        bytes += d.end - d.begin;
    return std::max<std::int64_t>(1, bytes);
}

} // namespace

bool CIDEASMeshReader::FastBrowse(FastState& state) {
    const std::vector<Dataset>& datasets = state.datasets;
    const int fd = ::fileno(m_file);
    mesh::CMeshProgress progress("Browse mesh data:");
    const std::int64_t total = Bytes(datasets);
    std::int64_t before = 0;
    auto show = [&](std::int64_t done) {
        progress.Percent(static_cast<int>(10 + (before + done) * 90 / total), "Browse mesh data: %3d%% complete");
    };
    CChunkTotals totals;
    for (const Dataset& d : datasets) {
        const bool read =
            d.number == 2411
                ? ReadChunked<CNodeChunk>(
                      fd, d.begin, d.end, AlignNodeRecords<ParseNodeRecord>, CountNodeRecords<ParseNodeRecord>,
                      [&](const CNodeChunk& r) { return totals.Add(r), state.Note(1, r, CountsOf(r, m_nodeIdShift)); }, show,
                      state.buffers, state.nodeChunks)
                : ReadChunked<CElementChunk>(
                      fd, d.begin, d.end, AlignElements, CountElementRecords<ParseUnshiftedElement>,
                      [&](const CElementChunk& r) { return totals.Add(r), state.Note(2, r, CountsOf(r, m_elementIdShift)); },
                      show, state.buffers, state.elementChunks);
        if (!read)
            return false;
        before += d.end - d.begin;
    }
    return totals.IdsFit(m_nodeIdShift, m_elementIdShift);
}

void CIDEASMeshReader::FastRead(FastState& state) {
    const int nodeShift = m_nodeIdShift;
    StoreRecordRuns(
        m_file, state, state.buffers, ParseNodeRecord,
        [nodeShift](const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId,
                    int* nodes) { return ParseStoredElement(c, pos, next, id, code, propertyId, nodes, nodeShift); },
        m_nodeIdShift, m_elementIdShift, LengthUnitFactor(m_unit));
}

int CIDEASMeshReader::ReadMesh() {
    const mesh::CMeshData& held = Work();
    m_nodeIdShift = Appending() ? std::max(0, held.m_maxNodeId) : 0;
    m_elementIdShift = Appending() ? std::max(0, held.m_maxElementId) : 0;
    // a load read again after a fault starts from the top as well
    std::rewind(m_file);
    AttachBlocks(m_file);
    BeginBrowse();
    // the chunk buffers go before the topology needs the memory
    auto state = std::make_unique<FastState>();
    if (!LineByLine() && FastDatasets(*state) && FastBrowse(*state))
        return EndFastLoad(*state, [&] {
            FastRead(*state);
            state.reset();
        });
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    state.reset();
    std::rewind(m_file);
    AttachBlocks(m_file);
    Pass(true);
    return EndRead();
}

void CIDEASMeshReader::Pass(bool store) {
    // A dataset number counts only on the line after a delimiter. Lines between the datasets
    // are passed over; a run of them that looks like damaged data (a delimiter written "nan",
    // the records of a dataset whose delimiter was lost) is told once by the first pass.
    const bool tell = !store;
    long long runLine = 0, runLast = 0;
    std::string runText;
    auto endRun = [&] {
        if (runLine > 0)
            Tell(runLine, runText,
                 "looks like damaged data between the datasets: passed over" +
                     (runLast > runLine ? " (and the lines after it up to line " + std::to_string(runLast) + ")" : std::string()));
        runLine = 0;
    };
    while (ReadRawLine()) {
        if (!DelimiterLine()) {
            if (tell && runLine > 0)
                runLast = FileLine();
            else if (tell && LooksLikeData(m_line))
                runLine = runLast = FileLine(), runText = m_line;
            continue;
        }
        endRun();
        if (!ReadRawLine()) {
            if (tell)
                Tell(FileLine(), "    -1", "the file ends behind a dataset delimiter");
            break;
        }
        int dataset = 0;
        const bool number = DatasetNumber(m_line, dataset);
        if (!number || NumberLineHoldsMore(m_line)) {
            // the Part passes over a dataset of any other number
            const long long line = FileLine();
            const std::string text = m_line;
            const bool closed = SkipDataset();
            if (tell)
                Tell(line, text,
                     std::string(number ? "holds more than a dataset number (a dataset's number line may be lost)"
                                        : "holds no dataset number") +
                         ": the dataset is passed over" +
                         (closed ? " up to line " + std::to_string(FileLine()) : " up to the end of the file"));
            continue;
        }
        switch (dataset) {
        case 15: Nodes(store, true); break;
        case 781:
        case 2411: Nodes(store, false); break;
        case 780: Elements(store, true); break;
        case 2412: Elements(store, false); break;
        case -1: break; // an empty pair of delimiters
        default: {
            const long long line = FileLine();
            const std::string text = m_line;
            if (!SkipDataset() && tell)
                Tell(line, text, "the file ends inside this dataset: it may have been cut short");
            break;
        }
        }
    }
    endRun();
}

bool CIDEASMeshReader::SkipDataset() {
    while (ReadRawLine())
        if (DelimiterLine())
            return true;
    return false;
}

void CIDEASMeshReader::Nodes(bool store, bool oneLine) {
    mesh::CMeshProgress progress(store ? "Read Nodes :" : "Browse Nodes data:");
    const float factor = LengthUnitFactor(m_unit);
    const long long total = Work().m_nodeCount;
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node dataset holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            NodeError(lastId, "The node dataset ends without its -1 line.");
        m_recordStart = FileLine();
        ClearBadNumber();
        const long long label = NextInt();
        if (BadNumber())
            NodeError(label, "The node record is malformed.");
        if (label == -1) {
            // the closing line holds -1 alone: a record labelled -1 is damaged, not the end
            if (!LineDone())
                NodeError(-1, "The node id is out of range.");
            m_recordStart = 0;
            return;
        }
        const long long id = label + m_nodeIdShift;
        // the label and three integers (coordinate systems and colour) on the first line
        if (!LineInts(m_line, m_pos, 3))
            NodeError(id, "The node record's first line lacks its coordinate systems or colour.");
        if (!oneLine) {
            if (!LineDone())
                NodeError(id, "The node record's first line holds more values than its layout.");
            if (!ReadRawLine() || DelimiterLine())
                NodeError(id, "The node record is incomplete.");
        }
        if (!store) {
            CountNode(id);
        } else {
            const auto line = m_lineCount;
            const double x = NextReal();
            const double y = NextReal();
            const double z = NextReal();
            if (AtEnd() || m_lineCount != line)
                NodeError(id, "The node record is incomplete.");
            if (BadNumber())
                NodeError(id, "The node record is malformed.");
            if (!LineDone())
                NodeError(id, "The node record holds more than its three coordinates.");
            StoreNode(id, static_cast<float>(x) * factor, static_cast<float>(y) * factor, static_cast<float>(z) * factor);
            progress.Step(m_nodeCounter, total, "Read Nodes: %3d%% complete");
        }
        m_pos = m_line.size();
        lastId = id;
    }
}

void CIDEASMeshReader::Elements(bool store, bool old780) {
    mesh::CMeshProgress progress(store ? "Read Elements :" : "Browse Element data:");
    const long long total = Work().TotalElementCount();
    std::array<int, kMaxLabels> labels{};
    std::array<int, 20> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element dataset holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            ElementError(lastId, "The element dataset ends without its -1 line.");
        m_recordStart = FileLine();
        ClearBadNumber();
        const long long label = NextInt();
        if (BadNumber())
            ElementError(label, "The element record is malformed.");
        if (label == -1) {
            if (!LineDone())
                ElementError(-1, "The element id is out of range.");
            m_recordStart = 0;
            return;
        }
        const long long id = label + m_elementIdShift;
        // 2412: label, descriptor, physical property, material property, colour, node count;
        // 780 has a table number before each property and the colour.
        const int head = old780 ? 7 : 5;
        std::array<int, 7> v{};
        const auto line = m_lineCount;
        for (int k = 0; k < head; ++k)
            v[static_cast<std::size_t>(k)] = NextInt();
        if (AtEnd() || m_lineCount != line)
            ElementError(id, "The element record is incomplete.");
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        const int descriptor = v[0];
        const int physical = old780 ? v[2] : v[1];
        const int material = old780 ? v[4] : v[2];
        // Meshers that leave the material table 0 carry the volume in the physical one.
        const int propertyId = material != 0 ? material : physical;
        if (!LineDone())
            ElementError(id, "The element record's first line holds more values than its layout.");
        const int count = v[static_cast<std::size_t>(head - 1)];
        if (count < 0 || count > kMaxLabels)
            ElementError(id, "The element's node count is out of range.");
        if (IsBeam(descriptor)) {
            if (!ReadRawLine() || DelimiterLine())
                ElementError(id, "The element record is incomplete.");
            m_pos = 0;
            if (!LineInts(m_line, m_pos, 3) || !LineDone())
                ElementError(id, "The beam line of the element record does not hold three integers alone.");
        }
        // The node count says how many labels follow, stored or not: the record is skipped whole.
        m_pos = m_line.size();
        for (int k = 0; k < count; ++k) {
            const auto before = m_lineCount;
            const char* token = NextToken();
            if (!token || (m_lineCount != before && DelimiterLine()))
                ElementError(id, "The element record is incomplete.");
            bool whole = true;
            labels[static_cast<std::size_t>(k)] = ParseIntField(token, &whole);
            if (!whole)
                ElementError(id, "The element record is malformed.");
        }
        // the labels end with their line: a word behind them means the count is off
        if (count > 0 && !LineDone())
            ElementError(id, "The element record holds more node labels than its node count says.");
        m_pos = m_line.size();
        const Descriptor* d = FindDescriptor(descriptor);
        if (d && count < d->nodes)
            ElementError(id, "The element record is incomplete.");
        if (!store) {
            CountElement(id, d ? d->code : 0);
        } else if (!d) {
            SkipElement(id);
        } else {
            const int n = mesh::ElementNodeCount(d->code);
            for (int k = 0; k < n; ++k) {
                const int place = d->places[0] < 0 ? k : d->places[static_cast<std::size_t>(k)];
                const int l = labels[static_cast<std::size_t>(place)];
                nodes[static_cast<std::size_t>(k)] = ShiftNodeLabel(l, m_nodeIdShift);
            }
            StoreElement(id, d->code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
            progress.Step(m_elementCounter, total, "Read Elements: %3d%% complete");
        }
        lastId = id;
    }
}

} // namespace parsers
