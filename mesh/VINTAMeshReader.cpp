#include "mesh/VINTAMeshReader.h"

#include "common/LineFunctions.h"
#include "mesh/MeshChunks.h"
#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sys/stat.h>

namespace parsers {

namespace {

// For each place of the stored node list, the place of its id in the file record.
std::span<const int> FileOrder(int code) {
    static const int k208[] = {0, 1, 2, 3, 4, 7, 5, 6};
    static const int k304[] = {0, 1, 3, 2};
    static const int k306[] = {3, 4, 5, 0, 1, 2};
    static const int k308[] = {4, 5, 6, 7, 0, 1, 2, 3};
    static const int k320[] = {4, 12, 5, 13, 6, 14, 7, 15, 16, 17, 18, 19, 0, 8, 1, 9, 2, 10, 3, 11};
    switch (code) {
    case 208: return k208;
    case 304: return k304;
    case 306: return k306;
    case 308: return k308;
    case 320: return k320;
    default: return {};
    }
}

std::string_view Field(std::string_view line, std::size_t start, std::size_t width) {
    return start < line.size() ? line.substr(start, width) : std::string_view();
}

// A fixed field read as the line-by-line reading reads it; its blanks are cut first, so that most
// numbers take the short conversion.
std::string_view Unpadded(std::string_view f) {
    std::size_t b = 0, e = f.size();
    while (b < e && f[b] == ' ')
        ++b;
    while (e > b && f[e - 1] == ' ')
        --e;
    return f.substr(b, e - b);
}

int FieldInt(std::string_view f, bool& ok) {
    int value = 0;
    if (PlainInt(Unpadded(f), value)) {
        ok = true;
        return value;
    }
    return ParseIntField(f, &ok);
}

// The id field of a line that ends a block early.
bool RawEnd(std::string_view line) {
    bool ok = true;
    return FieldInt(Field(line, 0, 8), ok) == -1 && ok;
}

// What may stand behind the counted blocks: blank lines and "-1" lines.
bool BlankOrEnd(std::string_view line) {
    const std::size_t b = line.find_first_not_of(" \t\r");
    return b == std::string_view::npos || line.substr(b, line.find_last_not_of(" \t\r") + 1 - b) == "-1";
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

// What is wrong with a node line of coordinate width w, or null: its three coordinate fields
// given, nothing behind them (a blank coordinate would read as 0).
const char* NodeLineFault(std::string_view line, int w) {
    for (int k = 0; k < 3; ++k)
        if (Blank(Field(line, static_cast<std::size_t>(8 + k * w), static_cast<std::size_t>(w))))
            return "The node record lacks a coordinate.";
    if (!Blank(Field(line, static_cast<std::size_t>(8 + 3 * w), std::string_view::npos)))
        return "The node record holds more than its id and three coordinates.";
    return nullptr;
}

// What is wrong with an element's head line, or null: its code and property id given, nothing
// behind them (a blank code would read as 0, and the element would be dropped).
const char* HeadLineFault(std::string_view head) {
    if (Blank(Field(head, 8, 8)))
        return "The element record lacks its code.";
    if (Blank(Field(head, 16, 8)))
        return "The element record lacks its property id.";
    if (!Blank(Field(head, 24, std::string_view::npos)))
        return "The element's head line holds more than its id, code and property id.";
    return nullptr;
}

constexpr const char* kMoreNodeIds = "The element's node line holds more node ids than its code takes.";

// The n node ids of an element's node lines (`second` empty but for code 320), 8 columns each,
// into `file`; what is wrong with them, or null.
const char* NodeIdsFault(std::string_view first, std::string_view second, int n, int* file) {
    int k = 0;
    bool good = true;
    for (const std::string_view l : {first, second}) {
        std::size_t at = 0;
        for (; at < l.size() && k < n; at += 8) {
            file[k++] = FieldInt(l.substr(at, 8), good);
            if (!good)
                return "The element record is malformed.";
        }
        if (!Blank(Field(l, at, std::string_view::npos)))
            return kMoreNodeIds;
    }
    return k < n ? "The element record is incomplete." : nullptr;
}

// The next line that is no comment, from pos on, within the chunk's text.
bool RecordLine(const CTextChunk& c, std::size_t pos, std::string_view& line, std::size_t& next) {
    for (;;) {
        if (!ChunkLine(c, pos, line, next))
            return false;
        if (line.empty() || line.front() != '*')
            return true;
        pos = next;
    }
}

// A node line as the read pass takes it, and long enough to hold all three coordinate fields,
// so that the element head line behind the block never reads as one.
bool ParseNodeLine(std::string_view line, int w, int& id, double xyz[3]) {
    bool ok = true;
    id = FieldInt(Field(line, 0, 8), ok);
    if (!ok || id == -1 || NodeLineFault(line, w))
        return false;
    for (int k = 0; k < 3; ++k) {
        xyz[k] = ParseRealNotation(Unpadded(Field(line, static_cast<std::size_t>(8 + k * w), static_cast<std::size_t>(w))), &ok);
        if (!ok)
            return false;
    }
    return true;
}

// An element record from pos (comment lines before and within it included): head line, node
// line, a second node line for code 320. Node ids in the system's order, moved by `shift`; code 0
// for a code not stored.
bool ParseElement(const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId,
                  int* nodes, int shift) {
    std::string_view head, first, second;
    if (!RecordLine(c, pos, head, next))
        return false;
    bool ok = true, good = true;
    id = FieldInt(Field(head, 0, 8), ok);
    code = FieldInt(Field(head, 8, 8), good) / 10;
    ok = ok && good;
    propertyId = FieldInt(Field(head, 16, 8), good);
    if (!ok || !good || id == -1 || HeadLineFault(head) || !mesh::IsElementCodeForm(code) ||
        !RecordLine(c, next, first, next) || (code == 320 && !RecordLine(c, next, second, next)))
        return false;
    if (!mesh::IsKnownElementType(code)) {
        code = 0;
        return true;
    }
    const int n = mesh::ElementNodeCount(code);
    int file[20];
    if (NodeIdsFault(first, second, n, file))
        return false;
    const std::span<const int> order = FileOrder(code);
    for (int j = 0; j < n; ++j)
        nodes[j] = ShiftNodeLabel(file[order.empty() ? j : order[static_cast<std::size_t>(j)]], shift);
    return true;
}

struct NodeChunk : CNodeChunk {
    bool stopped = false;      // a line that is no node record ends the records
    bool stopEnd = false;      // that line's id is -1
    std::int64_t stopNext = 0; // the line after it
};

struct ElementChunk : CElementChunk {
    bool stopped = false; // a blank or -1 line ends the records
};

// Node records from r.start up to the first line that is none.
void ParseNodes(const CTextChunk& c, NodeChunk& r, int w) {
    long long count = 0;
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start, checked = pos;
    bool ok = true;
    r.stopped = r.stopEnd = false;
    while (pos < c.limit) {
        std::string_view line;
        std::size_t next = 0;
        int id = 0;
        double xyz[3];
        if (!RecordLine(c, pos, line, next)) {
            // comment lines up to the file's end
            r.stopped = c.rangeEnd;
            r.stopNext = c.offset + static_cast<std::int64_t>(c.size);
            ok = c.rangeEnd;
            checked = c.size;
            break;
        }
        if (!ParseNodeLine(line, w, id, xyz)) {
            r.stopped = true;
            r.stopEnd = RawEnd(line);
            r.stopNext = c.offset + static_cast<std::int64_t>(next);
            checked = next;
            break;
        }
        ++count;
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
        pos = checked = next;
    }
    // a NUL byte anywhere makes the line-by-line reading refuse the file
    r.ok = ok && !std::memchr(c.text + r.start, '\0', checked - r.start);
    r.count = count;
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
}

// Element records from r.start up to a blank or -1 line.
void ParseElements(const CTextChunk& c, ElementChunk& r, int shift) {
    long long counts[4] = {};
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start;
    bool ok = true;
    r.stopped = false;
    while (pos < c.limit) {
        std::string_view line;
        std::size_t next = 0;
        if (!RecordLine(c, pos, line, next)) {
            // comment lines up to the file's end
            r.stopped = ok = c.rangeEnd;
            break;
        }
        if (BlankOrEnd(line) || RawEnd(line)) {
            // what follows is left to the check of the file's tail
            r.stopped = true;
            break;
        }
        int id = 0, code = 0, propertyId = 0, nodes[20];
        if (!ParseElement(c, pos, next, id, code, propertyId, nodes, shift)) {
            ok = false;
            break;
        }
        ++counts[code / 100];
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
        pos = next;
    }
    r.ok = ok && !std::memchr(c.text + r.start, '\0', pos - r.start);
    std::copy(std::begin(counts), std::end(counts), r.counts);
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
}

// A chunk's first element record: where three records in turn read.
std::size_t AlignElements(const CTextChunk& c, int shift) {
    return AlignRecords(c, [&c, shift](std::size_t pos, std::size_t& next) {
        int id = 0, code = 0, propertyId = 0, nodes[20];
        return ParseElement(c, pos, next, id, code, propertyId, nodes, shift) && code != 0;
    }, 3);
}

} // namespace

struct CVINTAMeshReader::FastState : CRecordRuns {
    CChunkBuffers buffers;
    std::vector<NodeChunk> nodeChunks;
    std::vector<ElementChunk> elementChunks;
};

bool CVINTAMeshReader::FastBrowse(FastState& state) {
    struct stat info {};
    const int fd = ::fileno(m_file);
    const long at = std::ftell(m_file);
    if (!ChunkedTextSettings().fastRoads || fd < 0 || at < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::int64_t size = static_cast<std::int64_t>(info.st_size);
    const int w = m_coordWidth, nodeShift = m_nodeIdShift, elementShift = m_elementIdShift;
    mesh::CMeshProgress progress("Browse mesh data:");
    std::int64_t from = at;
    auto show = [&](std::int64_t done) {
        progress.Percent(static_cast<int>((from - at + done) * 100 / std::max<std::int64_t>(1, size - at)),
                         "Browse mesh data: %3d%% complete");
    };
    CChunkTotals totals;

    // The node block: as many records as the counts line announces, or fewer before a -1 line.
    NodeChunk nodeStop;
    const bool nodesToEnd = ReadChunked<NodeChunk>(
        fd, at, size, [](const CTextChunk& c) { return FirstLineStart(c); },
        [w](const CTextChunk& c, NodeChunk& r) { ParseNodes(c, r, w); },
        [&](const NodeChunk& r) {
            totals.Add(r);
            state.Note(1, r, CountsOf(r, nodeShift));
            if (r.stopped)
                nodeStop = r;
            return !r.stopped;
        },
        show, state.buffers, state.nodeChunks);
    if ((!nodesToEnd && !nodeStop.stopped) || totals.nodes > m_fileNodeCount)
        return false;
    from = size;
    if (nodeStop.stopped && totals.nodes < m_fileNodeCount) {
        if (!nodeStop.stopEnd)
            return false;
        from = nodeStop.stopNext;
    } else if (nodeStop.stopped) {
        from = nodeStop.offset + static_cast<std::int64_t>(nodeStop.end);
    } else if (totals.nodes < m_fileNodeCount) {
        return false;
    }

    // The element block likewise; behind it blank and -1 lines only.
    ElementChunk elementStop;
    const bool elementsToEnd = ReadChunked<ElementChunk>(
        fd, from, size, [nodeShift](const CTextChunk& c) { return AlignElements(c, nodeShift); },
        [nodeShift](const CTextChunk& c, ElementChunk& r) { ParseElements(c, r, nodeShift); },
        [&](const ElementChunk& r) {
            totals.Add(r);
            state.Note(2, r, CountsOf(r, elementShift));
            if (r.stopped)
                elementStop = r;
            return !r.stopped;
        },
        show, state.buffers, state.elementChunks);
    if ((!elementsToEnd && !elementStop.stopped) || totals.ElementRecords() > m_fileElementCount)
        return false;
    const std::int64_t tail = elementStop.stopped ? elementStop.offset + static_cast<std::int64_t>(elementStop.end) : size;
    bool endLine = totals.ElementRecords() < m_fileElementCount; // the -1 line that ends the block early
    CBlockLineReader lines(m_file, tail, size);
    std::string_view line;
    while (lines.Next(line)) {
        if (lines.LineHasNul())
            return false;
        if (!line.empty() && line.front() == '*')
            continue;
        if (endLine ? !RawEnd(line) : !BlankOrEnd(line))
            return false;
        endLine = false;
    }
    return lines.Good() && !endLine && totals.IdsFit(nodeShift, elementShift);
}

void CVINTAMeshReader::FastRead(FastState& state) {
    const int w = m_coordWidth, shift = m_nodeIdShift;
    StoreRecordRuns(
        m_file, state, state.buffers,
        [w](const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, double xyz[3]) {
            std::string_view line;
            return RecordLine(c, pos, line, next) && ParseNodeLine(line, w, id, xyz);
        },
        [shift](const CTextChunk& c, std::size_t pos, std::size_t& next, int& id, int& code, int& propertyId, int* nodes) {
            return ParseElement(c, pos, next, id, code, propertyId, nodes, shift);
        },
        m_nodeIdShift, m_elementIdShift, m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit));
}

int CVINTAMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CVINTAMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

bool CVINTAMeshReader::NextLine(std::string& line) {
    ++m_lineCount;
    do {
        if (!ReadWholeLine(line))
            return false;
    } while (!line.empty() && line.front() == '*');
    return true;
}

void CVINTAMeshReader::TellBehind(std::string_view line, std::size_t column, const std::string& what) {
    if (!Blank(Field(line, column, std::string_view::npos)))
        Tell(FileLine(), line, what + ": what stands behind column " + std::to_string(column) + " is passed over");
}

void CVINTAMeshReader::CheckNothingFollows() {
    std::string line;
    while (NextLine(line)) {
        const std::size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos)
            continue;
        const std::string_view rest = std::string_view(line).substr(b, line.find_last_not_of(" \t\r") + 1 - b);
        if (rest == "-1")
            continue;
        throw CMeshReadError("Error reading VINTA file: the counts line announces " + std::to_string(m_fileNodeCount) +
                             " nodes and " + std::to_string(m_fileElementCount) + " elements, but line " +
                             std::to_string(FileLine()) + " (\"" + line.substr(0, 40) + (line.size() > 40 ? "..." : "") +
                             "\") holds another record.");
    }
}

bool CVINTAMeshReader::ReadHead() {
    std::string line;
    if (!NextLine(line))
        return false;
    std::string tag = line.size() >= 80 ? line.substr(76, 4) : std::string();
    for (char& c : tag)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_coordWidth = tag == "EX8D" ? 24 : 13;
    if (!NextLine(line))
        return false;
    ClearBadNumber();
    m_fileNodeCount = IntField(line, 0, 8);
    m_fileElementCount = IntField(line, 8, 8);
    // both counts given, and nothing behind them
    if (BadNumber() || m_fileNodeCount < 0 || m_fileElementCount < 0 || Blank(Field(line, 0, 8)) ||
        Blank(Field(line, 8, 8)) || !Blank(Field(line, 16, std::string_view::npos)))
        NodeError(0, "The counts line is malformed.");
    return true;
}

int CVINTAMeshReader::ReadMesh() {
    const mesh::CMeshData& held = Work();
    m_nodeIdShift = Appending() ? std::max(0, held.m_maxNodeId) : 0;
    m_elementIdShift = Appending() ? std::max(0, held.m_maxElementId) : 0;
    // a load read again on one thread starts from the top as well
    std::rewind(m_file);
    Attach(m_file);
    BeginBrowse();
    auto state = std::make_unique<FastState>();
    if (ReadHead()) {
        if (!LineByLine() && FastBrowse(*state))
            return EndFastLoad(*state, [&] {
                FastRead(*state);
                state.reset();
            });
        Nodes(false);
        Elements(false);
        CheckNothingFollows();
    }
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    state.reset();
    std::rewind(m_file);
    Attach(m_file);
    if (!ReadHead())
        NodeError(0, "The file changed while it was read.");
    Nodes(true);
    Elements(true);
    return EndRead();
}

void CVINTAMeshReader::Nodes(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes :" : "Browse Nodes data:");
    const float factor = m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit);
    const int w = m_coordWidth;
    std::string line;
    long long lastId = 0;
    for (int i = 0; i < m_fileNodeCount; ++i) {
        if (!NextLine(line))
            NodeError(lastId, "The file ends inside the node block.");
        ClearBadNumber();
        const long long raw = IntField(line, 0, 8);
        if (BadNumber())
            NodeError(raw, "The node record is malformed.");
        if (raw == -1)
            return;
        const long long id = raw + m_nodeIdShift;
        if (!store) {
            CountNode(id);
            // a blank field reads 0, and columns behind the layout are not read
            for (int k = 0; k < 3; ++k)
                if (Blank(Field(line, static_cast<std::size_t>(8 + k * w), static_cast<std::size_t>(w))))
                    Tell(FileLine(), line, "node " + std::to_string(id) + ": a blank coordinate read as 0");
            TellBehind(line, static_cast<std::size_t>(8 + 3 * w), "node " + std::to_string(id));
        }
        if (store) {
            auto coordinate = [&](int k) {
                const int start = 8 + k * w;
                return Blank(Field(line, static_cast<std::size_t>(start), static_cast<std::size_t>(w))) ? 0.0
                                                                                                   : RealField(line, start, w);
            };
            const double x = coordinate(0);
            const double y = coordinate(1);
            const double z = coordinate(2);
            if (BadNumber())
                NodeError(id, "The node record is malformed.");
            StoreNode(id, static_cast<float>(x) * factor, static_cast<float>(y) * factor, static_cast<float>(z) * factor);
            progress.Step(i + 1, m_fileNodeCount, "Read Nodes: %3d%% complete");
        } else {
            progress.Step(i + 1, m_fileNodeCount, "Browse Nodes data: %3d%% complete");
        }
        lastId = id;
    }
}

void CVINTAMeshReader::Elements(bool store) {
    mesh::CMeshProgress progress(store ? "Read Elements :" : "Browse Element data:");
    std::string head, nodes, more;
    std::array<int, 20> file{}, stored{};
    long long lastId = 0;
    for (int i = 0; i < m_fileElementCount; ++i) {
        if (!NextLine(head))
            ElementError(lastId, "The file ends inside the element block.");
        m_recordStart = FileLine();
        ClearBadNumber();
        const long long raw = IntField(head, 0, 8);
        if (BadNumber())
            ElementError(raw, "The element record is malformed.");
        if (raw == -1) {
            m_recordStart = 0;
            return;
        }
        const long long id = raw + m_elementIdShift;
        const int code = IntField(head, 8, 8) / 10;
        const int propertyId = IntField(head, 16, 8);
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        CheckElementCode(id, code);
        if (!store) {
            // a blank field reads 0: a record of code 0 is passed over
            const std::string what = "element " + std::to_string(id);
            if (Blank(Field(head, 8, 8)))
                Tell(FileLine(), head, what + ": the code is blank, read as 0: the element is passed over");
            else if (Blank(Field(head, 16, 8)))
                Tell(FileLine(), head, what + ": the property id is blank, read as 0");
            TellBehind(head, 24, what);
        }
        // One skipping rule for both passes: every record has its node line, 320 two.
        if (!NextLine(nodes) || (code == 320 && !NextLine(more)))
            ElementError(id, "The file ends inside the element record.");
        if (code != 320)
            more.clear();
        if (!store) {
            CountElement(id, code);
            progress.Step(i + 1, m_fileElementCount, "Browse Element data: %3d%% complete");
        } else if (!mesh::IsKnownElementType(code)) {
            SkipElement(id);
        } else {
            const int n = mesh::ElementNodeCount(code);
            const char* fault = NodeIdsFault(nodes, more, n, file.data());
            // node ids behind those the code takes are not read
            if (fault && fault != kMoreNodeIds)
                ElementError(id, fault);
            if (fault)
                Tell(FileLine(), code == 320 ? more : nodes,
                     "element " + std::to_string(id) + ": the node ids behind the " + std::to_string(n) +
                         " its code takes are passed over");
            const std::span<const int> order = FileOrder(code);
            for (int j = 0; j < n; ++j) {
                const int from = order.empty() ? j : order[static_cast<std::size_t>(j)];
                const int raw = file[static_cast<std::size_t>(from)];
                stored[static_cast<std::size_t>(j)] = ShiftNodeLabel(raw, m_nodeIdShift);
            }
            StoreElement(id, code, propertyId, std::span<const int>(stored.data(), static_cast<std::size_t>(n)));
            progress.Step(i + 1, m_fileElementCount, "Read Elements: %3d%% complete");
        }
        lastId = id;
    }
    m_recordStart = 0;
}

} // namespace parsers
