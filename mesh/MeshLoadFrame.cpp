/*
 * Loads a mesh in two passes: a browse pass counts the records and finds the largest ids, then a
 * read pass fills arrays allocated for those counts. Load runs both on a mesh of its own and moves
 * it into the target only on success. The order is BeginBrowse, the counting calls, EndBrowse,
 * BeginReadPass, the storing calls, EndRead; for threads, BeginReadRanges and EndReadRanges
 * enclose the storing. Each CRangeStore fills its own span of positions, so that ranges can be
 * stored side by side. Faults travel as CMeshReadError to Load, which shows the message.
 */
#include "mesh/MeshLoadFrame.h"

#include "common/ChunkedText.h"
#include "common/ParallelRun.h"
#include "mesh/MeshChunks.h"
#include "mesh/MeshProgress.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace parsers {

namespace {

// The format has to take its values as %lld. It may use the first one alone, since printf ignores
// surplus arguments; text past 159 characters is cut.
std::string Fmt(const char* format, long long a, long long b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool IsStored(int code) { return mesh::IsKnownElementType(code); }

// Each thread has its own pointer, so readers of different ranges can report their own line. It is
// null outside a ScopedRecordLine.
thread_local const long long* recordLine = nullptr;

// A line as a message quotes it: its start, without its line end.
std::string Quoted(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text.size() > 40 ? std::string(text.substr(0, 40)) + "..." : std::string(text);
}

} // namespace

// Keeps the pointer, not the number: the line is read when a fault is raised, so the counter must
// outlive this object. The previous pointer is put back at the end, which lets scopes nest.
CMeshLoadFrame::ScopedRecordLine::ScopedRecordLine(const long long* line) : m_previous(recordLine) { recordLine = line; }

CMeshLoadFrame::ScopedRecordLine::~ScopedRecordLine() { recordLine = m_previous; }

// The thread's own line counter comes first, then the start of the current record if one is set,
// and last the line the reader has reached.
long long CMeshLoadFrame::RecordLineNumber() const {
    return recordLine ? *recordLine : m_recordStart > 0 ? m_recordStart : ReaderLine();
}

// Appends without a lock; StoreElement calls it in the one-thread reading only.
void CMeshLoadFrame::NoteElementLine(long long id) const { m_elementLines.emplace_back(static_cast<int>(id), RecordLineNumber()); }

// Fetches the faulty line from the file again to quote it. Without a line number or a source file
// the exception's own text is used.
std::string CMeshLoadFrame::LoadErrorText(const CMeshReadError& e) const {
    std::FILE* file = SourceFile();
    if (e.m_line <= 0 || !file)
        return e.what();
    return e.m_head + ", line " + std::to_string(e.m_line) + " (\"" +
           Quoted(sectionio::LineText(file, static_cast<long>(e.m_line))) + "\")\n" + e.m_reason;
}

// Returns 1 with the new mesh in target, or 0 with target as it was. The loop runs at most twice:
// a read fault in the first attempt leads to a second one with m_oneThread set, and a fault there
// is reported. Running out of memory is reported at once, without another attempt.
int CMeshLoadFrame::Load(mesh::CMeshData& target, bool append, const std::function<int()>& passes) {
    m_append = append;
    m_oneThread = false;
    for (;;) {
        // Both attempts must start alike: counts, ranges or notes left from the first would be
        // added to those of the second.
        m_browseNodes = m_browseVolumes = m_browseSurfaces = m_browseEdges = 0;
        m_browseMaxNodeId = m_browseMaxElementId = -1;
        m_ranThreads = false;
        m_ranges.clear();
        m_notes.Clear();
        m_elementLines.clear();
        m_recordStart = 0;
        try {
            mesh::CMeshData work;
            if (append) {
                // Appending works on a full copy, so a fault halfway through the second file
                // leaves the mesh held intact. A plain load takes over just the property list and
                // the unit scale.
                work = target;
            } else {
                work.m_properties = target.m_properties;
                work.m_unitScale = target.m_unitScale;
            }
            work.m_ready = 0;
            m_work = &work;
            mesh::CMeshStatus status("Load mesh data ...");
            int ok = passes();
            m_work = nullptr;
            if (!ok)
                return 0;
            work.m_ready = 1;
            target = std::move(work);
            // The caller who names the file says what was read otherwise; without one, it is said here.
            if (readnotes::CReadNotes* notes = readnotes::Current())
                notes->Merge(m_notes);
            else
                m_notes.Show("The mesh file");
            return 1;
        } catch (const CMeshReadError& e) {
            // The work mesh was destroyed when the exception left the try block, so the pointer to
            // it must not stay.
            m_work = nullptr;
            // A fault is read once more, line by line on one thread: threads may meet faults in
            // another order than the file holds them, and that reading knows each record's line.
            if (!m_oneThread) {
                m_oneThread = true;
                continue;
            }
            platform::MessageBox(LoadErrorText(e), platform::MB_ICONERROR);
        } catch (const std::bad_alloc&) {
            m_work = nullptr;
            platform::MessageBox("Alloc Error !", platform::MB_ICONERROR);
        }
        return 0;
    }
}

int CMeshLoadFrame::LoadOrAdd(mesh::CMeshData& target, bool append, int extractFreeSurfaces,
                              const std::function<int()>& passes) {
    CMeshLoadFrame::ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    // Property entries named by an appended file are filed under mesh number 2, those of a plain
    // load under 1.
    m_meshNumber = append ? 2 : 1;
    return Load(target, append, passes);
}

void CMeshLoadFrame::ResetCounters() {
    m_nodeCounter = m_elementCounter = m_edgeCounter = m_surfaceCounter = m_volumeCounter = 0;
    m_baseNodeCount = 0;
}

std::string CMeshLoadFrame::NodeErrorHead(long long id) const {
    return "Error reading input file at node index : " + std::to_string(id);
}

std::string CMeshLoadFrame::ElementErrorHead(long long id) const {
    return "Error reading input file at elem index :" + std::to_string(id);
}

// Throws and does not return. The checks in this file rely on that: the code after a failed test
// would otherwise go on with the bad value.
void CMeshLoadFrame::NodeError(long long id, const std::string& reason) const {
    throw CMeshReadError(NodeErrorHead(id), reason, RecordLineNumber());
}

void CMeshLoadFrame::ElementError(long long id, const std::string& reason) const {
    throw CMeshReadError(ElementErrorHead(id), reason, RecordLineNumber());
}

// The rest of the sentence has to begin with a space. ElementError throws, so the last line is
// reached for nodes only.
void CMeshLoadFrame::RecordError(bool element, long long id, const char* rest) const {
    if (element)
        ElementError(id, std::string("The element") + rest);
    NodeError(id, std::string("The node") + rest);
}

// Tests the form of the code, not whether the mesh stores it: 315 and 0 pass, while 300 (no nodes)
// and 415 (dimension 4) are faults.
void CMeshLoadFrame::CheckElementCode(long long id, int code) const {
    if (!mesh::IsElementCodeForm(code))
        ElementError(id, Fmt("The element code %lld is no element code.", code, 0));
}

void CMeshLoadFrame::NulByteError(long long line) {
    LineError(line, "holds a NUL byte. The file is damaged or not a text file.");
}

// The line number is written into the text itself here, unlike in NodeError and ElementError,
// which hand it over separately.
void CMeshLoadFrame::LineError(long long line, const std::string& what) {
    throw CMeshReadError("Error reading mesh file: line " + std::to_string(line) + " " + what);
}

std::string CMeshLoadFrame::LineErrorText(long long line, std::string_view text, const std::string& what) {
    return "Error reading mesh file: line " + std::to_string(line) + " (\"" + Quoted(text) + "\") " + what;
}

void CMeshLoadFrame::LineError(long long line, std::string_view text, const std::string& what) {
    throw CMeshReadError(LineErrorText(line, text, what));
}

// Records where the new records will start: behind the held ones when appending, at zero
// otherwise. EndBrowse raises the counts from there, and the previous counts then mark the first
// new position.
void CMeshLoadFrame::BeginBrowse() {
    mesh::CMeshData& m = Work();
    if (m_append) {
        m.m_prevNodeCount = m.m_nodeCount;
        m.m_prevEdgeCount = m.m_edgeCount;
        m.m_prevSurfaceCount = m.m_surfaceCount;
        m.m_prevVolumeCount = m.m_volumeCount;
    } else {
        m.m_prevNodeCount = m.m_prevEdgeCount = m.m_prevSurfaceCount = m.m_prevVolumeCount = 0;
    }
    // Starting from the largest ids held keeps the id tables long enough for the old records when
    // the appended file has smaller ids.
    m_browseMaxNodeId = m.m_maxNodeId;
    m_browseMaxElementId = m.m_maxElementId;
}

// Changes nothing but the counts passed in, so each thread can count into its own. Ids must fit an
// int, as the mesh stores them so; the total over the ranges is checked in EndBrowse.
void CMeshLoadFrame::CountNode(CRangeCounts& counts, long long id) const {
    if (id < 1 || id > INT_MAX)
        NodeError(id, "The node id is out of range.");
    ++counts.nodes;
    counts.maxNodeId = std::max(counts.maxNodeId, id);
}

// Returns whether the element will get an array entry. The record is counted before that is
// decided, because an element of a code not stored still takes an id and a sequence number: code
// 315 raises records but not volumes.
bool CMeshLoadFrame::CountElement(CRangeCounts& counts, long long id, int code) const {
    if (id < 1 || id > INT_MAX)
        ElementError(id, "The element id is out of range.");
    counts.maxElementId = std::max(counts.maxElementId, id);
    ++counts.records;
    if (!IsStored(code))
        return false;
    switch (mesh::ElementDimension(code)) {
    case 1: ++counts.edges; break;
    case 2: ++counts.surfaces; break;
    default: ++counts.volumes; break;
    }
    return true;
}

// The variant for reading in one go. The local counts serve the id check alone; the running totals
// are kept in the frame.
void CMeshLoadFrame::CountNode(long long id) {
    CRangeCounts counts;
    CountNode(counts, id);
    // The held nodes are included, so that the sum EndBrowse forms in an int cannot overflow.
    if (++m_browseNodes + Work().m_nodeCount > INT_MAX)
        NodeError(id, "The mesh holds too many nodes.");
    m_browseMaxNodeId = std::max(m_browseMaxNodeId, id);
}

bool CMeshLoadFrame::CountElement(long long id, int code) {
    CRangeCounts counts;
    const bool stored = CountElement(counts, id, code);
    m_browseMaxElementId = std::max(m_browseMaxElementId, id);
    m_browseEdges += counts.edges;
    m_browseSurfaces += counts.surfaces;
    m_browseVolumes += counts.volumes;
    // Tested at each element over the three kinds together, because TotalElementCount adds them in
    // an int.
    if (m_browseEdges + m_browseSurfaces + m_browseVolumes + Work().TotalElementCount() > INT_MAX)
        ElementError(id, "The mesh holds too many elements.");
    return stored;
}

// The ranges must come in file order: BeginReadRanges derives each range's first position from the
// counts of those before it.
int CMeshLoadFrame::EndBrowse(std::span<const CRangeCounts> ranges) {
    m_ranges.assign(ranges.begin(), ranges.end());
    for (const CRangeCounts& c : ranges) {
        m_browseNodes += c.nodes;
        m_browseMaxNodeId = std::max(m_browseMaxNodeId, c.maxNodeId);
        // Tested after each range, so an overflow is reported with the largest node id of the
        // range that caused it.
        if (m_browseNodes + Work().m_nodeCount > INT_MAX)
            NodeError(c.maxNodeId, "The mesh holds too many nodes.");
        m_browseVolumes += c.volumes;
        m_browseSurfaces += c.surfaces;
        m_browseEdges += c.edges;
        m_browseMaxElementId = std::max(m_browseMaxElementId, c.maxElementId);
        if (m_browseEdges + m_browseSurfaces + m_browseVolumes + Work().TotalElementCount() > INT_MAX)
            ElementError(c.maxElementId, "The mesh holds too many elements.");
    }
    return EndBrowse();
}

void CMeshLoadFrame::RunRanges(CParallelRun& run, std::size_t count, const std::function<void(std::size_t)>& work) {
    const int threads = Threads();
    // Stays set once a run had more than one thread and more than one piece of work; Load clears
    // it before each attempt.
    m_ranThreads = m_ranThreads || (threads > 1 && count > 1);
    run.Run(count, work, threads);
}

// The caller's read function has to store the records and bring the frame's counters up to date,
// as EndReadRanges does, because EndRead compares those counters with the counts. A 0 from
// EndBrowse ends the load before anything is read.
int CMeshLoadFrame::EndFastLoad(const CRecordRuns& runs, const std::function<void()>& read) {
    if (!EndBrowse(runs.counts))
        return 0;
    BeginReadPass();
    read();
    ++ChunkedTextSettings().fastLoads;
    return EndRead();
}

// Adds the browsed counts to those held: 100 nodes held and 50 browsed make 150, and the new ones
// get positions 100 to 149. Counts and largest ids are set first, because the allocation goes by
// them. Returns 0 after a message for a mesh without nodes or when allocation fails.
int CMeshLoadFrame::EndBrowse() {
    mesh::CMeshData& m = Work();
    m.SetNodeCount(m.m_nodeCount + static_cast<int>(m_browseNodes));
    m.m_maxNodeId = static_cast<int>(m_browseMaxNodeId);
    m.SetElementCounts(m.m_volumeCount + static_cast<int>(m_browseVolumes),
                       m.m_surfaceCount + static_cast<int>(m_browseSurfaces),
                       m.m_edgeCount + static_cast<int>(m_browseEdges));
    m.m_maxElementId = static_cast<int>(m_browseMaxElementId);
    char text[80];
    std::snprintf(text, sizeof text, "Nodes: %10d Elements: %10d\n", m.m_nodeCount, m.TotalElementCount());
    mesh::ShowStatus(text);
    // Tests the total, so an appended file without nodes is accepted when the mesh already has
    // some.
    if (m.m_nodeCount <= 0) {
        platform::MessageBox("Null mesh data or wrong mesh file format.", platform::MB_ICONERROR);
        return 0;
    }
    // A file of nodes alone is a mesh too: there is simply nothing to allocate for elements.
    const bool elements = m.m_maxElementId >= 0;
    if (m_append)
        return m.ReallocateNodes() && (!elements || m.ReallocateElements());
    return m.AllocateNodes() && (!elements || m.AllocateElements());
}

// Needs the counts of EndBrowse and the previous counts of BeginBrowse. Puts the counters behind
// the held records and sets up the store for reading in file order on one thread.
void CMeshLoadFrame::BeginReadPass() {
    mesh::CMeshData& m = Work();
    ResetCounters();
    m_baseNodeCount = m.m_prevNodeCount;
    m_nodeCounter = m.m_prevNodeCount;
    m_volumeCounter = m.m_prevVolumeCount;
    m_surfaceCounter = m.m_prevSurfaceCount;
    m_edgeCounter = m.m_prevEdgeCount;
    // Sequence numbers run on after every record held, those of no stored kind included, so
    // element results of an appended file never land on the elements of the first.
    m_elementCounter = m.m_prevVolumeCount + m.m_prevSurfaceCount + m.m_prevEdgeCount;
    // Suppose the first file had ten stored elements and two of unknown kind, numbered 0 to 11.
    // The sum above gives 10, and the largest number held raises it to 12. An unused table entry
    // of -1 gives 0 and changes nothing.
    if (m_append)
        for (int seq : m.m_pElemSeqById)
            m_elementCounter = std::max(m_elementCounter, seq + 1);
    m_store = CRangeStore();
    m_store.m_frame = this;
    m_store.m_mesh = &m;
    // A direct store enters properties in the mesh at once, which is possible because no other
    // store is working beside it.
    m_store.m_direct = true;
    m_store.m_first = {m_nodeCounter, m_volumeCounter, m_surfaceCounter, m_edgeCounter, m_elementCounter};
    // Sequence numbers have no upper bound here; the three element kinds are still held to their
    // counts.
    m_store.m_end = {m.m_nodeCount, m.m_volumeCount, m.m_surfaceCount, m.m_edgeCount, LLONG_MAX};
    m_store.m_node = m_nodeCounter;
    m_store.m_volume = m_volumeCounter;
    m_store.m_surface = m_surfaceCounter;
    m_store.m_edge = m_edgeCounter;
    m_store.m_seq = m_elementCounter;
}

// Gives each range a span that begins where the one before ends. With ranges of 100 and 60 nodes
// in an empty mesh, the first store fills positions 0 to 99 and the second 100 to 159. The
// positions are thus those of a reading in file order, whichever range finishes first. The frame's
// own counters do not move until EndReadRanges.
std::vector<CRangeStore> CMeshLoadFrame::BeginReadRanges() const {
    std::vector<CRangeStore> stores(m_ranges.size());
    CRangeStore::Cursor at{m_nodeCounter, m_volumeCounter, m_surfaceCounter, m_edgeCounter, m_elementCounter};
    for (std::size_t r = 0; r < m_ranges.size(); ++r) {
        const CRangeCounts& c = m_ranges[r];
        CRangeStore& s = stores[r];
        s.m_frame = this;
        s.m_mesh = m_work;
        s.m_first = at;
        at.node += c.nodes;
        at.volume += c.volumes;
        at.surface += c.surfaces;
        at.edge += c.edges;
        at.seq += c.records;
        s.m_end = at;
        s.m_node = s.m_first.node;
        s.m_volume = s.m_first.volume;
        s.m_surface = s.m_first.surface;
        s.m_edge = s.m_first.edge;
        s.m_seq = s.m_first.seq;
    }
    return stores;
}

// Joins the stores once the ranges are read: checks that each filled its span exactly, builds the
// property entries, replaces the property ids in the new elements by entry numbers and moves the
// frame's counters to the end.
void CMeshLoadFrame::EndReadRanges(std::vector<CRangeStore>& stores) {
    mesh::CMeshData& m = Work();
    for (const CRangeStore& s : stores) {
        // A store refuses a record beyond its span when it arrives, so what is left to find here
        // is a span not filled, which would leave empty records in the middle of the arrays.
        if (s.m_node != s.m_end.node)
            NodeError(s.m_node, "The file holds fewer nodes than its first reading counted.");
        if (s.m_volume != s.m_end.volume || s.m_surface != s.m_end.surface || s.m_edge != s.m_end.edge ||
            s.m_seq != s.m_end.seq)
            ElementError(s.m_seq, "The file holds fewer elements than its first reading counted.");
    }
    // The property list gets its entries in the order the file first names them.
    std::vector<std::pair<int, int>> index; // property id, entry
    for (const CRangeStore& s : stores)
        for (const auto& [id, dimension] : s.m_properties)
            index.emplace_back(id, m.FindOrAddMeshProperty(id, dimension, m_meshNumber));
    // Ranges that name the same property give equal pairs, which unique can drop only when they
    // stand side by side; the binary search below needs the order too.
    std::sort(index.begin(), index.end());
    index.erase(std::unique(index.begin(), index.end()), index.end());
    auto entry = [&](int id) {
        // INT_MIN as the second value puts the search at the first pair of this id, whatever its
        // entry number.
        const auto at = std::lower_bound(index.begin(), index.end(), std::make_pair(id, INT_MIN));
        return at != index.end() && at->first == id ? at->second : 0;
    };
    // The stores kept each element's property id in its property index until now.
    const std::vector<mesh::CMeshData::CElementPart> parts = m.NewElementParts();
    mesh::CMeshProgress progress("Property entries :");
    CParallelRun run(progress.Tick(static_cast<long long>(parts.size()), "Property entries: %3d%% complete"));
    RunRanges(run, parts.size(), [&](std::size_t p) {
        run.Add(1);
        // Remembers the last id found, so a run of elements of one property costs a single search.
        int lastId = INT_MIN, lastEntry = 0;
        for (std::size_t k = parts[p].from; k < parts[p].to; ++k) {
            int& i = (*parts[p].elements)[k].m_propertyIndex;
            if (i != lastId) {
                lastId = i;
                lastEntry = entry(i);
            }
            i = lastEntry;
        }
    });
    // The last store ends where the file ends, so its cursor gives the totals that EndRead checks.
    m_nodeCounter = static_cast<int>(stores.empty() ? m_nodeCounter : stores.back().m_node);
    if (!stores.empty()) {
        m_volumeCounter = static_cast<int>(stores.back().m_volume);
        m_surfaceCounter = static_cast<int>(stores.back().m_surface);
        m_edgeCounter = static_cast<int>(stores.back().m_edge);
        m_elementCounter = static_cast<int>(stores.back().m_seq);
    }
}

// The direct store does the counting; copying its cursor after each record keeps the frame's
// counters right for EndRead.
void CMeshLoadFrame::SyncCounters() {
    m_nodeCounter = static_cast<int>(m_store.m_node);
    m_volumeCounter = static_cast<int>(m_store.m_volume);
    m_surfaceCounter = static_cast<int>(m_store.m_surface);
    m_edgeCounter = static_cast<int>(m_store.m_edge);
    m_elementCounter = static_cast<int>(m_store.m_seq);
}

void CMeshLoadFrame::StoreNode(long long id, float x, float y, float z) {
    m_store.StoreNode(id, x, y, z);
    SyncCounters();
}

void CMeshLoadFrame::SkipElement(long long id) {
    m_store.SkipElement(id);
    SyncCounters();
}

void CMeshLoadFrame::StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds) {
    m_store.StoreElement(id, code, propertyId, nodeIds);
    SyncCounters();
}

// Writes a node to the next position of this store. The tests come before the writes, and position
// and id are both claimed here, so two stores can run at once without a lock.
void CRangeStore::StoreNode(long long id, float x, float y, float z) {
    mesh::CMeshData& m = *m_mesh;
    // The id was in range in the browse pass, but it indexes the table directly, so it is tested
    // against the size found then.
    if (id < 1 || id > m.m_maxNodeId)
        m_frame->NodeError(id, "The node id is out of range.");
    if (m_node >= m_end.node)
        m_frame->NodeError(id, "The file holds more nodes than its first reading counted.");
    // nan, inf and values beyond the float range would poison the box, the normals and the view
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        m_frame->NodeError(id, "A coordinate is not a number within the range of the mesh (about 3.4e38).");
    const int p = static_cast<int>(m_node);
    int unused = -1;
    // Claims the id by swapping -1 for the position in one atomic step. If two threads bring the
    // same id, one finds -1 and the other finds a position and reports the duplicate; an id held
    // before an append is caught the same way.
    if (!std::atomic_ref<int>(m.m_pNodePosById[static_cast<std::size_t>(id - 1)]).compare_exchange_strong(unused, p))
        m_frame->NodeError(id, Fmt("Node id %lld is used twice.", id, 0));
    ++m_node;
    // Plain writes are enough from here on, since position p lies in the span of this store alone.
    m.m_pNodeIdByPos[static_cast<std::size_t>(p)] = static_cast<int>(id);
    mesh::CMeshNode& n = m.m_pNodes[static_cast<std::size_t>(p)];
    n.m_nodeId = static_cast<int>(id);
    n.m_x = x;
    n.m_y = y;
    n.m_z = z;
}

// Gives an element id its sequence number and nothing more. That is all an element of a code not
// stored gets; StoreElement calls it for its own elements as well, so both kinds are numbered in
// one series.
void CRangeStore::SkipElement(long long id) {
    mesh::CMeshData& m = *m_mesh;
    if (id < 1 || id > m.m_maxElementId)
        m_frame->ElementError(id, "The element id is out of range.");
    if (m_seq >= m_end.seq)
        m_frame->ElementError(id, "The file holds more elements than its first reading counted.");
    int unused = -1;
    // As for nodes, the atomic swap lets one record have the id and reports the second.
    if (!std::atomic_ref<int>(m.m_pElemSeqById[static_cast<std::size_t>(id - 1)])
             .compare_exchange_strong(unused, static_cast<int>(m_seq)))
        m_frame->ElementError(id, Fmt("Element id %lld is used twice.", id, 0));
    ++m_seq;
}

void CRangeStore::StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds) {
    mesh::CMeshData& m = *m_mesh;
    // The line is noted in the one-thread reading only, where the list needs no lock. EndRead
    // looks there for the line of an element that names a missing node.
    if (m_frame->m_oneThread)
        m_frame->NoteElementLine(id);
    const int dim = mesh::ElementDimension(code);
    mesh::CMeshArray<mesh::CMeshElement>* array = nullptr;
    long long* counter = nullptr;
    long long end = 0;
    // The dimension chooses the array, this store's cursor in it and the end of its span, so the
    // code below is the same for the three kinds.
    switch (dim) {
    case 1: array = &m.m_pEdges; counter = &m_edge; end = m_end.edge; break;
    case 2: array = &m.m_pSurfaces; counter = &m_surface; end = m_end.surface; break;
    case 3: array = &m.m_pVolumes; counter = &m_volume; end = m_end.volume; break;
    default: m_frame->ElementError(id, Fmt("Element type %lld is unknown.", code, 0));
    }
    if (*counter >= end || static_cast<std::size_t>(*counter) >= array->size())
        m_frame->ElementError(id, "The file holds more elements than its first reading counted.");
    if (static_cast<int>(nodeIds.size()) != mesh::ElementNodeCount(code))
        m_frame->ElementError(id, "The element record is incomplete.");
    // Only the range can be tested now, because a node may stand later in the file than the
    // element using it. Whether the node exists is found in EndRead, when the nodes are in.
    for (int n : nodeIds)
        if (n < 1 || n > m.m_maxNodeId)
            m_frame->ElementError(id, Fmt("Node id %lld is out of range.", n, 0));
    // Claims the id before the cursor moves, so a duplicate id is reported without an array entry
    // being written.
    SkipElement(id);

    const int pos = static_cast<int>((*counter)++);
    mesh::CMeshElement& e = (*array)[static_cast<std::size_t>(pos)];
    e.m_type = code;
    e.m_elementId = static_cast<int>(id);
    // Looks the property up again only for another id or a larger dimension, since the entry keeps
    // the largest dimension seen. Property 7 on a surface and then on a volume is looked up twice;
    // a further surface of property 7 needs no third search.
    if (propertyId != m_lastPropertyId || dim > m_lastDimension) {
        m_lastPropertyId = propertyId;
        m_lastDimension = dim;
        if (m_direct) {
            m_lastIndex = m.FindOrAddMeshProperty(propertyId, dim, m_frame->m_meshNumber);
        } else {
            // The store's own list keeps the properties in order of first use, which EndReadRanges
            // needs to build the common list in file order.
            auto seen = std::find_if(m_properties.begin(), m_properties.end(),
                                     [&](const std::pair<int, int>& p) { return p.first == propertyId; });
            if (seen == m_properties.end()) {
                m_properties.emplace_back(propertyId, dim);
            } else {
                seen->second = std::max(seen->second, dim);
                // Takes the larger dimension from the list, so a property already known from
                // volumes is not searched again when its surfaces and volumes alternate.
                m_lastDimension = seen->second;
            }
        }
    }
    // without m_direct the id stands in for the entry until EndReadRanges
    e.m_propertyIndex = m_direct ? m_lastIndex : propertyId;
    // a line element's property is known through its index alone
    e.m_propertyId = dim == 1 ? 0 : propertyId;
    // Sizes the list by m_type, set above. The earlier length test makes sure the ids fit exactly.
    e.AllocateNodeList();
    std::copy(nodeIds.begin(), nodeIds.end(), e.m_pNodeList.begin());
    const std::size_t slot = static_cast<std::size_t>(id - 1);
    // A line element gets neither position nor kind in the tables. A volume gets its position
    // alone, as the element kinds have no value for volumes.
    if (dim != 1)
        m.m_pElemPosById[slot] = pos;
    if (dim == 2)
        m.m_pElemKindById[slot] = mesh::MEK_SURFACE;
}

// Completes the mesh when the records are in: checks the counts, turns node ids into positions,
// lists the properties of each node and, if asked, extracts the free surfaces. Returns 0 when the
// extraction fails; a fault in the file is thrown.
int CMeshLoadFrame::EndRead() {
    mesh::CMeshData& m = Work();
    if (m_nodeCounter != m.m_nodeCount)
        NodeError(m_nodeCounter, "The file holds fewer nodes than its first reading counted.");
    if (m_volumeCounter != m.m_volumeCount || m_surfaceCounter != m.m_surfaceCount || m_edgeCounter != m.m_edgeCount)
        ElementError(m_elementCounter, "The file holds fewer elements than its first reading counted.");

    mesh::ShowStatus("Fix indexes of nodes in elements ...");
    long long badNode = 0;
    // Must come before the walks below, which use the entries of the node lists as positions in
    // m_pNodes.
    if (const int bad = m.FixNodeIndexes(&badNode)) {
        // Stays 0 when no element lines were noted, and the message then quotes no line.
        long long line = 0;
        for (const auto& [id, at] : m_elementLines)
            if (id == bad)
                line = at;
        throw CMeshReadError(ElementErrorHead(bad), Fmt("Node %lld does not exist in the mesh.", badNode, 0), line);
    }

    // Each node lists the properties of its elements in the order the file names them. That
    // order of the volume and surface elements is found once, as runs of either kind, and walked
    // in pieces on the threads: first each node's first element (and its property), then the
    // nodes that meet another property too, which are few (where domains touch). Their lists
    // come from notes of each piece, taken piece by piece; every other node's list is its
    // first element's property.
    const std::size_t nodes = m.m_pNodes.size();
    const std::size_t volumes = m.m_pVolumes.size(), surfaces = m.m_pSurfaces.size();
    // A stretch of neighbouring elements of one array, as pointers. They hold as long as the
    // arrays are not resized, which is the case until the free surfaces are extracted further
    // down.
    struct Run {
        const mesh::CMeshElement* from;
        const mesh::CMeshElement* to;
    };
    std::vector<Run> runs;
    {
        // Starts at the previous counts, so the walk covers the elements added by this file.
        std::size_t v = static_cast<std::size_t>(m.m_prevVolumeCount);
        std::size_t s = static_cast<std::size_t>(m.m_prevSurfaceCount);
        auto seqOf = [&](const mesh::CMeshElement& e) { return m.ElemSeqById(e.m_elementId); };
        const mesh::CMeshElement* vol = m.m_pVolumes.data();
        const mesh::CMeshElement* surf = m.m_pSurfaces.data();
        // Merges the two arrays by sequence number, which rises along each of them. Volumes
        // numbered 0, 1, 4 and surfaces numbered 2, 3, 5 give four runs: volumes 0 and 1, surfaces
        // 2 and 3, volume 4, surface 5. When one array is used up, the rest of the other is a
        // single run.
        while (v < volumes || s < surfaces) {
            if (s >= surfaces) {
                runs.push_back({vol + v, vol + volumes});
                v = volumes;
            } else if (v >= volumes) {
                runs.push_back({surf + s, surf + surfaces});
                s = surfaces;
            } else if (const int sv = seqOf(vol[v]), ss = seqOf(surf[s]); sv < ss) {
                std::size_t to = v + 1;
                while (to < volumes && seqOf(vol[to]) < ss)
                    ++to;
                runs.push_back({vol + v, vol + to});
                v = to;
            } else {
                std::size_t to = s + 1;
                while (to < surfaces && !(sv < seqOf(surf[to])))
                    ++to;
                runs.push_back({surf + s, surf + to});
                s = to;
            }
        }
    }
    std::size_t walked = 0;
    for (const Run& r : runs)
        walked += static_cast<std::size_t>(r.to - r.from);
    // At least one, because it divides below. The 1 added to each quotient keeps the size passed
    // to CutIndexRange above zero when there is nothing to cut.
    const std::size_t threads = static_cast<std::size_t>(std::max(1, Threads()));
    // a few pieces a thread, whatever the size: a small mesh is cut as a large one is
    const std::vector<CIndexRange> pieces = CutIndexRange(0, walked, walked / (4 * threads) + 1);
    // f(k, element) for the elements k of [from, to) in file order
    auto walk = [&](const CIndexRange& piece, auto&& f) {
        // Number of the current run's first element in the whole walk. With runs of five and four
        // elements, the piece from 3 up to 7 takes the last two of the first run and the first two
        // of the second.
        std::size_t at = 0;
        for (const Run& r : runs) {
            const std::size_t length = static_cast<std::size_t>(r.to - r.from);
            for (std::size_t k = std::max(at, piece.from); k < std::min(at + length, piece.to); ++k)
                f(k, r.from[k - at]);
            at += length;
        }
    };
    // The cast turns -1 into the largest unsigned value, so a single comparison rejects both
    // negative positions and those past the end.
    auto valid = [nodes](int p) { return static_cast<std::size_t>(static_cast<unsigned>(p)) < nodes; };
    // per node: its first element's place in the walk (high half) and property id (low half)
    constexpr std::uint64_t kUnused = ~std::uint64_t(0);
    std::vector<std::uint64_t> first(nodes, kUnused);
    std::vector<unsigned char> several(nodes, 0); // meets more than one property
    std::atomic<bool> anySeveral{false};
    mesh::CMeshProgress progress("Node properties :");
    // The total is twice the elements walked, as the first two walks below each report theirs.
    CParallelRun run(progress.Tick(2 * static_cast<long long>(walked), "Node properties: %3d%% complete"));
    // First walk: finds the earliest element using each node by keeping the smallest key. The
    // minimum does not depend on which thread comes first.
    RunRanges(run, pieces.size(), [&](std::size_t c) {
        walk(pieces[c], [&](std::size_t k, const mesh::CMeshElement& e) {
            // The element's place fills the high half and so decides the comparison: place 2 with
            // property 5 gives 8589934597. Going through 32 unsigned bits keeps a negative
            // property id from spilling into the place.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(k) << 32) | static_cast<std::uint32_t>(e.m_propertyId);
            for (int p : e.m_pNodeList) {
                if (!valid(p))
                    continue;
                std::atomic_ref<std::uint64_t> slot(first[static_cast<std::size_t>(p)]);
                std::uint64_t held = slot.load(std::memory_order_relaxed);
                // A failed exchange loads the current value into held, so the loop tries again
                // only while this key is still the smaller one. Relaxed order is enough, because
                // the slot's own value is all that matters here.
                while (key < held && !slot.compare_exchange_weak(held, key, std::memory_order_relaxed)) {
                }
            }
        });
        run.Add(static_cast<long long>(pieces[c].to - pieces[c].from));
    });
    // Second walk: marks the nodes that meet a property other than their first. It needs the
    // finished result of the first walk and only reads it; the cast to 32 bits takes the property
    // id out of the key.
    RunRanges(run, pieces.size(), [&](std::size_t c) {
        bool met = false;
        walk(pieces[c], [&](std::size_t, const mesh::CMeshElement& e) {
            const std::uint32_t id = static_cast<std::uint32_t>(e.m_propertyId);
            for (int p : e.m_pNodeList)
                if (valid(p) && static_cast<std::uint32_t>(first[static_cast<std::size_t>(p)]) != id) {
                    // Threads may mark the same node at once; they all store the same 1, but the
                    // store must still be atomic.
                    std::atomic_ref<unsigned char>(several[static_cast<std::size_t>(p)])
                        .store(1, std::memory_order_relaxed);
                    met = true;
                }
        });
        if (met)
            anySeveral = true;
        run.Add(static_cast<long long>(pieces[c].to - pieces[c].from));
    });
    // the node and property of each use of a node of several properties, per piece in file order
    std::vector<std::vector<std::pair<int, int>>> notes(anySeveral ? pieces.size() : 0);
    // Third walk, skipped when no node was marked, as notes is then empty. It notes every use of a
    // marked node, the first one included, so the notes alone give the full list in file order.
    RunRanges(run, notes.size(), [&](std::size_t c) {
        walk(pieces[c], [&](std::size_t, const mesh::CMeshElement& e) {
            for (int p : e.m_pNodeList)
                if (valid(p) && several[static_cast<std::size_t>(p)])
                    notes[c].emplace_back(p, e.m_propertyId);
        });
    });
    const std::vector<CIndexRange> nodeParts = CutIndexRange(0, nodes, nodes / threads + 1);
    CParallelRun listing;
    // Each part appends to the lists of its own nodes only, so no locks are needed. A part reads
    // the notes of all pieces in their order and picks out its nodes; uses with properties 5, 8
    // and 5 add 5 and then 8.
    RunRanges(listing, nodeParts.size(), [&](std::size_t t) {
        const CIndexRange part = nodeParts[t];
        for (std::size_t p = part.from; p < part.to; ++p)
            if (first[p] != kUnused && !several[p])
                m.m_pNodes[p].m_pPropertyIds.push_back(static_cast<int>(static_cast<std::uint32_t>(first[p])));
        for (const std::vector<std::pair<int, int>>& piece : notes)
            for (const auto& [p, id] : piece) {
                if (static_cast<std::size_t>(p) < part.from || static_cast<std::size_t>(p) >= part.to)
                    continue;
                mesh::CPropertyIdList& ids = m.m_pNodes[static_cast<std::size_t>(p)].m_pPropertyIds;
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            }
    });

    if (m_extractFreeSurfaces) {
        // The count stays set after an extraction has released the volume array, so the array
        // itself is tested as well.
        if (m.m_volumeCount > 0 && !m.m_pVolumes.empty()) {
            mesh::ShowStatus("Extract free surfaces data ...");
            // The order matters: the incidence lists and the normals number the free surfaces
            // first and the surface elements after them, so the free surfaces must be complete
            // before either is built.
            if (!m.ExtractFreeSurfaces() || !m.BuildNodeElementIncidence())
                return 0;
            m.PrepareNormals();
        } else if (m.m_surfaceCount > 0) {
            // Without volumes to extract from, the surface elements still need their normals.
            m.PrepareNormals();
        }
    }
    mesh::ShowStatus("Mesh data read completed ");
    m.ComputeBoundingBox();
    return 1;
}

} // namespace parsers
