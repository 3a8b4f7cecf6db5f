#pragma once
// What the mesh readers' fast roads gather from the chunks of a node or element block
// (common/ChunkedText.h): the first pass checks and counts every record and notes the runs of
// whole records it found; the second reads each run on a thread into the frame's store for it.

#include "common/ChunkedText.h"
#include "mesh/MeshLoadFrame.h"
#include "mesh/MeshProgress.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>
#include <sys/stat.h>

namespace parsers {

struct CNodeChunk : CChunkResult {
    long long count = 0;
    int minId = INT_MAX;
    int maxId = INT_MIN;
};

// Element codes 0 (a record of a kind not stored), then dimension 1 to 3.
struct CElementChunk : CChunkResult {
    long long counts[4] = {};
    int minId = INT_MAX;
    int maxId = INT_MIN;
};

// Counts the records of a chunk from r.start on. parseOne(pos, next, id) reads one node
// record, parseOne(pos, next, id, code) one element record (code 0: a kind not stored). The
// chunk results of the threads lie side by side: the figures are kept in locals and written
// once, so the threads do not share cache lines while they run.
template <class ParseOne> void CountNodeChunk(const CTextChunk& c, CNodeChunk& r, ParseOne parseOne) {
    long long count = 0;
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start;
    bool ok = true;
    while (pos < c.limit) {
        int id = 0;
        if (!parseOne(pos, pos, id)) {
            ok = false;
            break;
        }
        ++count;
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
    }
    r.count = count;
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
    r.ok = ok;
}

template <class ParseOne> void CountElementChunk(const CTextChunk& c, CElementChunk& r, ParseOne parseOne) {
    long long counts[4] = {};
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start;
    bool ok = true;
    while (pos < c.limit) {
        int id = 0, code = 0;
        if (!parseOne(pos, pos, id, code)) {
            ok = false;
            break;
        }
        ++counts[code / 100];
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
    }
    std::copy(std::begin(counts), std::end(counts), r.counts);
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
    r.ok = ok;
}

// A chunk's first record and its count by the record parsers a reader's second pass reads
// with: parseNode(c, pos, next, id, xyz), which only checks the coordinates without xyz, and
// parseElement(c, pos, next, id, code, propertyId, nodes). The parsers are template arguments,
// so that the loops call them directly.
template <auto parseNode> std::size_t AlignNodeRecords(const CTextChunk& c);
template <auto parseNode> void CountNodeRecords(const CTextChunk& c, CNodeChunk& r) {
    CountNodeChunk(c, r, [&](std::size_t pos, std::size_t& next, int& id) { return parseNode(c, pos, next, id, nullptr); });
}

template <auto parseElement> std::size_t AlignElementRecords(const CTextChunk& c);
template <auto parseElement> void CountElementRecords(const CTextChunk& c, CElementChunk& r) {
    CountElementChunk(c, r, [&](std::size_t pos, std::size_t& next, int& id, int& code) {
        int propertyId = 0, nodes[20];
        return parseElement(c, pos, next, id, code, propertyId, nodes);
    });
}

// Lines that shape a file (keywords, block ends), found by a first look over the whole file.
template <class Line> struct CLinesChunk : CChunkResult {
    std::vector<Line> found;
};

// Looks at each whole line of a chunk from r.start on: mark(pos, line, next, found) adds the
// lines that shape the file to `found`, and returns false where it cannot tell (a line it needs
// runs past the text). r.ok when every line ended within the text and none holds a NUL byte,
// which makes the line-by-line reading refuse the file.
template <class Line, class Mark> void ScanShapingLines(const CTextChunk& c, CLinesChunk<Line>& r, Mark mark) {
    std::vector<Line> found = std::move(r.found);
    found.clear();
    std::size_t pos = r.start, next = 0;
    std::string_view line;
    bool ok = true;
    while (pos < c.limit) {
        if (!ChunkLine(c, pos, line, next) || !mark(pos, line, next, found)) {
            ok = false;
            break;
        }
        pos = next;
    }
    if (ok && std::memchr(c.text + r.start, '\0', pos - r.start))
        ok = false;
    r.found = std::move(found);
    r.end = pos;
    r.ok = ok;
}

// The lines scan(chunk, result) picks from the open file, from its current position on, in file
// order; the progress bar shows up to `percent` per cent meanwhile. False when the file is no
// regular file, or a chunk holds what the fast road leaves to the line-by-line reading.
template <class Line, class Scan>
bool FindShapingLines(std::FILE* file, Scan scan, int percent, std::vector<Line>& all, CChunkBuffers& buffers,
                      std::vector<CLinesChunk<Line>>& chunks) {
    struct stat info {};
    const int fd = ::fileno(file);
    const long at = std::ftell(file);
    if (!ChunkedTextSettings().fastRoads || fd < 0 || at < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    mesh::CMeshProgress progress("Browse mesh data:");
    const std::int64_t size = std::max<std::int64_t>(1, static_cast<std::int64_t>(info.st_size) - at);
    return ReadChunked<CLinesChunk<Line>>(
        fd, at, static_cast<std::int64_t>(info.st_size), [](const CTextChunk& c) { return FirstLineStart(c); }, scan,
        [&all](const CLinesChunk<Line>& r) {
            all.insert(all.end(), r.found.begin(), r.found.end());
            return true;
        },
        [&](std::int64_t done) {
            progress.Percent(static_cast<int>(done * percent / size), "Browse mesh data: %3d%% complete");
        },
        buffers, chunks);
}

// Guesses a chunk's first record: a line where parseAt(pos, next) reads one, followed by
// `inTurn - 1` more (or by the chunk's end). Records of several lines want more than two, so
// that a record's inner line is not taken for a start.
template <class ParseAt> std::size_t AlignRecords(const CTextChunk& c, ParseAt parseAt, int inTurn = 2) {
    std::size_t pos = FirstLineStart(c);
    for (int tries = 0; tries < 64 && pos < c.limit; ++tries) {
        std::size_t next = pos;
        int read = 0;
        for (std::size_t after = 0; read < inTurn && next < c.size && parseAt(next, after); ++read)
            next = after;
        if (read == inTurn || (read > 0 && next >= c.size))
            return pos;
        const void* nl = std::memchr(c.text + pos, '\n', c.size - pos);
        if (!nl)
            break;
        pos = static_cast<std::size_t>(static_cast<const char*>(nl) - c.text) + 1;
    }
    return c.limit;
}

template <auto parseNode> std::size_t AlignNodeRecords(const CTextChunk& c) {
    return AlignRecords(c, [&](std::size_t pos, std::size_t& next) {
        int id = 0;
        return parseNode(c, pos, next, id, nullptr);
    });
}

template <auto parseElement> std::size_t AlignElementRecords(const CTextChunk& c) {
    return AlignRecords(c, [&](std::size_t pos, std::size_t& next) {
        int id = 0, code = 0, propertyId = 0, nodes[20];
        return parseElement(c, pos, next, id, code, propertyId, nodes);
    });
}

// Totals of a first pass over the chunks.
struct CChunkTotals {
    long long nodes = 0;
    long long elements[4] = {};
    long long minNodeId = LLONG_MAX, maxNodeId = LLONG_MIN, minElementId = LLONG_MAX, maxElementId = LLONG_MIN;

    void Add(const CNodeChunk& r) {
        nodes += r.count;
        if (r.count > 0) {
            minNodeId = std::min<long long>(minNodeId, r.minId);
            maxNodeId = std::max<long long>(maxNodeId, r.maxId);
        }
    }
    void Add(const CElementChunk& r) {
        long long n = 0;
        for (int k = 0; k < 4; ++k) {
            elements[k] += r.counts[k];
            n += r.counts[k];
        }
        if (n > 0) {
            minElementId = std::min<long long>(minElementId, r.minId);
            maxElementId = std::max<long long>(maxElementId, r.maxId);
        }
    }
    long long ElementRecords() const { return elements[0] + elements[1] + elements[2] + elements[3]; }
    // True when every id, moved by its shift, is one the counting takes without a message; the
    // others are left to the line-by-line reading, which names the record.
    bool IdsFit(long long nodeShift, long long elementShift) const {
        if (nodes > INT_MAX || ElementRecords() > INT_MAX)
            return false;
        if (nodes > 0 && (minNodeId + nodeShift < 1 || maxNodeId + nodeShift > INT_MAX))
            return false;
        return ElementRecords() == 0 || (minElementId + elementShift >= 1 && maxElementId + elementShift <= INT_MAX);
    }
};

// A run of whole records that the first pass found: the second pass reads each run on a
// thread of its own into the frame's store for it (CMeshLoadFrame::StoreRecordRuns).
struct CRecordRun {
    int kind;           // 1 nodes, 2 elements
    std::int64_t begin; // file offsets
    std::int64_t end;
};

// The runs of records a first pass found, in file order, with what each holds.
struct CRecordRuns {
    std::vector<CRecordRun> runs;
    std::vector<CRangeCounts> counts; // of each run
    // Keeps the run of a chunk that holds records; true, so that a pass may go on.
    bool Note(int kind, const CChunkResult& r, const CRangeCounts& c) {
        if (r.end > r.start) {
            runs.push_back({kind, r.offset + static_cast<std::int64_t>(r.start), r.offset + static_cast<std::int64_t>(r.end)});
            counts.push_back(c);
        }
        return true;
    }
};

inline CRangeCounts CountsOf(const CNodeChunk& r, long long shift) {
    CRangeCounts c;
    c.nodes = r.count;
    c.maxNodeId = r.count > 0 ? r.maxId + shift : -1;
    return c;
}

inline CRangeCounts CountsOf(const CElementChunk& r, long long shift) {
    CRangeCounts c;
    c.edges = r.counts[1];
    c.surfaces = r.counts[2];
    c.volumes = r.counts[3];
    c.records = r.counts[0] + r.counts[1] + r.counts[2] + r.counts[3];
    c.maxElementId = c.records > 0 ? r.maxId + shift : -1;
    return c;
}

// Reads the text of the runs first to last (exclusive) and hands each to parse(run number,
// chunk) as a chunk of the whole run; runRanges(count, work) is the frame's RunRanges. Each
// thread reads into a buffer of its own.
template <class RunRanges, class Parse>
void ReadRuns(int fd, const std::vector<CRecordRun>& runs, std::size_t first, std::size_t last, CChunkBuffers& buffers,
              RunRanges runRanges, Parse parse) {
    if (buffers.size() < static_cast<std::size_t>(ThreadCount()))
        buffers.resize(static_cast<std::size_t>(ThreadCount()));
    runRanges(last - first, [&](std::size_t task) {
        const std::size_t k = first + task;
        std::vector<char>& text = buffers[static_cast<std::size_t>(CParallelRun::Worker())];
        const CRecordRun& run = runs[k];
        const std::size_t size = static_cast<std::size_t>(run.end - run.begin);
        // the first reading found every record sound: only a file changed meanwhile fails here
        if (!detail::ReadChunkText(fd, run.begin, size, text))
            throw CMeshReadError("Error reading mesh file: the file changed while it was read.");
        CTextChunk c;
        c.text = text.data();
        c.size = c.limit = size;
        c.offset = run.begin;
        c.rangeEnd = true;
        parse(k, c);
    });
}

// The second pass: every run read on the frame's threads into its store (stores[k] for
// runs[k]), the node runs and the element runs of a block each with their progress bar.
// parseNode(c, pos, next, id, xyz) and parseElement(c, pos, next, id, code, propertyId, nodes)
// read one record as the first pass did (code 0: a kind not stored); ids are moved by their
// shifts and coordinates scaled by `factor` ((float)value x factor).
template <class ParseNode, class ParseElement>
void CMeshLoadFrame::StoreRecordRuns(std::FILE* file, const CRecordRuns& recordRuns, CChunkBuffers& buffers,
                                     ParseNode parseNode, ParseElement parseElement, long long nodeShift,
                                     long long elementShift, float factor) {
    const int fd = ::fileno(file);
    const std::vector<CRecordRun>& runs = recordRuns.runs;
    std::vector<CRangeStore> stores = BeginReadRanges();
    auto changed = [] { throw CMeshReadError("Error reading mesh file: the file changed while it was read."); };
    for (std::size_t first = 0, last = 0; first < runs.size(); first = last) {
        const int kind = runs[first].kind;
        std::int64_t bytes = 0;
        for (last = first; last < runs.size() && runs[last].kind == kind; ++last)
            bytes += runs[last].end - runs[last].begin;
        mesh::CMeshProgress progress(kind == 1 ? "Read Nodes :" : "Read Elements :");
        const char* text = kind == 1 ? "Read Nodes: %3d%% complete" : "Read Elements: %3d%% complete";
        progress.Percent(0, text);
        CParallelRun run([&](long long done) {
            progress.Percent(static_cast<int>(done * 100 / std::max<std::int64_t>(1, bytes)), text);
        });
        ReadRuns(
            fd, runs, first, last, buffers,
            [&](std::size_t count, const std::function<void(std::size_t)>& work) { RunRanges(run, count, work); },
            [&](std::size_t k, const CTextChunk& c) {
                CRangeStore& store = stores[k];
                std::size_t pos = 0;
                while (pos < c.size) {
                    int id = 0;
                    if (kind == 1) {
                        double xyz[3];
                        if (!parseNode(c, pos, pos, id, xyz))
                            changed();
                        store.StoreNode(id + nodeShift, static_cast<float>(xyz[0]) * factor,
                                        static_cast<float>(xyz[1]) * factor, static_cast<float>(xyz[2]) * factor);
                        continue;
                    }
                    int code = 0, propertyId = 0, nodes[20];
                    if (!parseElement(c, pos, pos, id, code, propertyId, nodes))
                        changed();
                    if (code == 0)
                        store.SkipElement(id + elementShift);
                    else
                        store.StoreElement(id + elementShift, code, propertyId,
                                           std::span<const int>(nodes, static_cast<std::size_t>(code % 100)));
                }
                run.Add(static_cast<long long>(c.size));
            });
        progress.Percent(100, text);
    }
    EndReadRanges(stores);
}

} // namespace parsers
