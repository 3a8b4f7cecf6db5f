#pragma once
// The frame every mesh reader shares: a browse pass that counts the records, one allocation
// at the final size, a read pass that stores them, then the fix-up of node indexes, the
// topology and the bounding box; or the same behind a mesh already held (append).
//
// A reader derives from its tokeniser and from this frame, and runs its two passes inside
// Load. The passes work on a copy: the caller's mesh changes only when the whole load
// succeeds, so a broken file shows its message and leaves the mesh as it was. Checks on ids,
// counts and node references live here, so every format gets them.

#include "common/ParallelRun.h"
#include "common/ReadNotes.h"
#include "mesh/MeshData.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTOLVDoc;

namespace parsers {

// A broken file: the text is shown to the user as it stands. A refused record keeps its head
// ("... at node index : 5"), its reason and the number of its line apart, so that the load can
// put the line, as it stands in the file, between them.
class CMeshReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    CMeshReadError(const std::string& head, const std::string& reason, long long line)
        : std::runtime_error(head + "\n" + reason), m_head(head), m_reason(reason), m_line(line) {}
    std::string m_head, m_reason;
    long long m_line = 0; // 0: the text names no line of its record
};

class CMeshLoadFrame;
struct CRecordRuns;

// What the browse pass found in one range of a file (see CMeshLoadFrame, "ranges"). Ranges
// run side by side count into neighbouring entries: each on a cache line of its own, or the
// threads would take the line from each other on every record.
struct alignas(64) CRangeCounts {
    long long nodes = 0;
    long long volumes = 0;
    long long surfaces = 0;
    long long edges = 0;
    long long records = 0; // element records met, stored or not: each takes a sequence number
    long long maxNodeId = -1;
    long long maxElementId = -1;
};

// The read pass of one range: its records go to the places the browse counts give it, so
// ranges read on several threads fill the mesh exactly as one pass over the file would.
// Property ids are noted in order of first use and turned into property-list entries when
// every range is read (CMeshLoadFrame::EndReadRanges), in the ranges' order. Cache-line
// aligned for the reason CRangeCounts is.
class alignas(64) CRangeStore {
public:
    void StoreNode(long long id, float x, float y, float z);
    // nodeIds holds (code % 100) node ids in the system's node order.
    void StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds);
    // A record of a code that is not stored still takes a sequence number.
    void SkipElement(long long id);
    long long NodesStored() const { return m_node - m_first.node; }
    long long RecordsRead() const { return m_seq - m_first.seq; }

private:
    friend class CMeshLoadFrame;
    struct Cursor {
        long long node = 0, volume = 0, surface = 0, edge = 0, seq = 0;
    };
    const CMeshLoadFrame* m_frame = nullptr;
    mesh::CMeshData* m_mesh = nullptr;
    Cursor m_first, m_end;
    long long m_node = 0, m_volume = 0, m_surface = 0, m_edge = 0, m_seq = 0;
    std::vector<std::pair<int, int>> m_properties; // property id, largest dimension; in order of first use
    int m_lastPropertyId = INT_MIN;
    int m_lastDimension = 0;
    int m_lastIndex = -1;
    bool m_direct = false; // one pass in file order: property entries made at once
};

class CMeshLoadFrame {
public:
    virtual ~CMeshLoadFrame() = default;

    // A line holding a NUL byte: no text file of a mesh has one.
    [[noreturn]] static void NulByteError(long long line);
    // A damaged line that belongs to no record: "Error reading mesh file: line N <what>", or with
    // the line's text: "line N ("<text>") <what>".
    [[noreturn]] static void LineError(long long line, const std::string& what);
    [[noreturn]] static void LineError(long long line, std::string_view text, const std::string& what);
    static std::string LineErrorText(long long line, std::string_view text, const std::string& what);

    static constexpr long long kMaxBlockRecords = 50000000;

    // The line a refused record names on this thread, while alive: readers whose records are
    // read on threads (a card read ahead of the line it began on) keep it per record in `line`.
    class ScopedRecordLine {
    public:
        explicit ScopedRecordLine(const long long* line);
        ~ScopedRecordLine();
        ScopedRecordLine(const ScopedRecordLine&) = delete;
        ScopedRecordLine& operator=(const ScopedRecordLine&) = delete;

    private:
        const long long* m_previous;
    };

    int m_nodeCounter = 0;    // position of the next node
    int m_elementCounter = 0; // element records read so far: the sequence numbers
    int m_edgeCounter = 0;
    int m_surfaceCounter = 0;
    int m_volumeCounter = 0;
    int m_baseNodeCount = 0;  // nodes held when an append starts
    int m_extractFreeSurfaces = 0;
    int m_meshNumber = 1;     // 2 for an appended file

protected:
    // Runs the reader's passes (`passes` returns 1 when it read the file, 0 when it stopped
    // after a message of its own) on a working mesh: for a fresh load an empty one carrying
    // the held property list and unit scale, for an append a copy of the held mesh. On success
    // the working mesh replaces `target`; a CMeshReadError shows its text. 1 success, 0 failure.
    int Load(mesh::CMeshData& target, bool append, const std::function<int()>& passes);
    // What LoadMesh (append false, mesh 1) and AddMesh (append true, mesh 2) of a reader do
    // once its file is attached: counters reset, the extraction flag and mesh number set, Load.
    int LoadOrAdd(mesh::CMeshData& target, bool append, int extractFreeSurfaces, const std::function<int()>& passes);
    mesh::CMeshData& Work() { return *m_work; }
    bool Appending() const { return m_append; }
    // The load is read again, line by line on one thread, after a fault: the fast roads stay
    // shut, and every refusal names the line of its record.
    bool LineByLine() const { return m_oneThread; }

    // What the load read otherwise than the file holds: listed in one message once the load
    // succeeds (common/ReadNotes.h). Readers of ranges keep a CReadNotes per range and Merge
    // them in file order into Notes().
    void Tell(long long line, std::string_view stood, std::string read) { m_notes.Add(static_cast<long>(line), stood, std::move(read)); }
    readnotes::CReadNotes& Notes() { return m_notes; }
    // The open file (for the text of a refused line) and the number of the line the reader is
    // at: what a refusal of the current record names.
    virtual std::FILE* SourceFile() const = 0;
    virtual long long ReaderLine() const = 0;
    // The first line of the record being read, 0 between records: a record of several lines is
    // named by the line it begins on.
    long long m_recordStart = 0;

    void ResetCounters();

    // --- browse pass
    void BeginBrowse();
    void CountNode(long long id);
    // Counts a record by its code; false for a code that is not stored.
    bool CountElement(long long id, int code);
    // Stores the counts, reports them and allocates. 0 when the load stops: no node at all
    // ("Null mesh data or wrong mesh file format.") or an allocation failure (message shown).
    int EndBrowse();

    // --- read pass
    void BeginReadPass();
    void StoreNode(long long id, float x, float y, float z);
    // nodeIds holds (code % 100) node ids in the system's node order.
    void StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds);
    // A record of a code that is not stored still takes a sequence number.
    void SkipElement(long long id);
    // Node ids to positions, node property lists, topology (with the extraction flag), box.
    // 0 when the topology failed (its message shown).
    int EndRead();

    // --- ranges: the two passes over ranges of the file, each range on a thread of its own.
    // A reader cuts the file at record starts (SplitAtRecordStarts), browses every range into
    // its CRangeCounts with the two Count functions below, and hands them to EndBrowse in file
    // order; then it reads every range again into the CRangeStore that BeginReadRanges made
    // for it, and calls EndReadRanges and EndRead. RunRanges runs the ranges on threads and
    // shows the progress from the calling thread. When a load that ran ranges on several
    // threads fails, it is read once more on one thread, so a broken file always gets the
    // message of the first fault in file order.
    int Threads() const { return m_oneThread ? 1 : ThreadCount(); }
    // `run` shows the progress (its tick) and takes the units of work done (its Add).
    void RunRanges(CParallelRun& run, std::size_t count, const std::function<void(std::size_t range)>& work);
    void CountNode(CRangeCounts& counts, long long id) const;
    bool CountElement(CRangeCounts& counts, long long id, int code) const;
    int EndBrowse(std::span<const CRangeCounts> ranges);
    // After BeginReadPass: one store per range given to EndBrowse.
    std::vector<CRangeStore> BeginReadRanges() const;
    void EndReadRanges(std::vector<CRangeStore>& stores);

    // --- the fast road of the chunked readers (mesh/MeshChunks.h): a browse over chunks that
    // noted the runs of whole records it checked and counted.
    // The read pass: each run read on the threads into the store of its range; parseNode and
    // parseElement read one record as the browse did.
    template <class ParseNode, class ParseElement>
    void StoreRecordRuns(std::FILE* file, const CRecordRuns& runs, std::vector<std::vector<char>>& buffers,
                         ParseNode parseNode, ParseElement parseElement, long long nodeShift, long long elementShift,
                         float factor);
    // The rest of such a load: the allocation at the runs' counts, read() (which stores them and
    // frees the chunk buffers before the topology needs the memory), the end of the read.
    int EndFastLoad(const CRecordRuns& runs, const std::function<void()>& read);

    // Refuses a number in the code's place that is no element code (mesh::IsElementCodeForm).
    void CheckElementCode(long long id, int code) const;
    // Messages naming the record; the reason says what is wrong with it.
    [[noreturn]] void NodeError(long long id, const std::string& reason) const;
    [[noreturn]] void ElementError(long long id, const std::string& reason) const;
    // "The node<rest>" or "The element<rest>", through the error of that kind.
    [[noreturn]] void RecordError(bool element, long long id, const char* rest) const;
    // The line of the record being read (ScopedRecordLine, else ReaderLine).
    long long RecordLineNumber() const;
    virtual std::string NodeErrorHead(long long id) const;
    virtual std::string ElementErrorHead(long long id) const;

private:
    friend class CRangeStore;
    void RangeNodeCheck(long long id) const;
    void RangeElementCheck(long long id) const;

    mesh::CMeshData* m_work = nullptr;
    bool m_append = false;
    bool m_oneThread = false;    // the load is read again on one thread
    bool m_ranThreads = false;   // ranges ran on several threads
    std::vector<CRangeCounts> m_ranges;
    CRangeStore m_store; // the read pass of a reader without ranges
    readnotes::CReadNotes m_notes;
    // While read again line by line: the line of each element stored (its id, its line), so
    // that a node it names that the file lacks is refused with the element's line.
    mutable std::vector<std::pair<int, long long>> m_elementLines;
    void NoteElementLine(long long id) const;
    std::string LoadErrorText(const CMeshReadError& e) const;
    void SyncCounters();
    long long m_browseNodes = 0;
    long long m_browseVolumes = 0;
    long long m_browseSurfaces = 0;
    long long m_browseEdges = 0;
    long long m_browseMaxNodeId = -1;
    long long m_browseMaxElementId = -1;
};

// A node label of an appended file, moved past the held mesh's ids. Labels <= 0 stay as they
// are; one that would pass INT_MAX reads as no node (-1) rather than wrapping.
inline int ShiftNodeLabel(int label, int shift) {
    if (label <= 0)
        return label;
    const long long shifted = static_cast<long long>(label) + shift;
    return shifted > 2147483647LL ? -1 : static_cast<int>(shifted);
}

// Opens `path` and loads it with the reader of `format` (mesh::MeshFileFormat): a fresh load,
// or behind the mesh held when `append` is set. "Couldn't open mesh file" when it cannot be
// opened. 1 success, 0 failure (the mesh as it was).
// `lengthUnit` (LengthUnit of the project) scales the formats whose files carry no unit.
int LoadMeshFile(mesh::CMeshData& mesh, int format, const std::string& path, CTOLVDoc* doc, bool extract,
                 bool append = false, int lengthUnit = 0);
// The same on a file opened by the caller, who also closes it.
int ReadMeshFile(mesh::CMeshData& mesh, int format, std::FILE* file, CTOLVDoc* doc, bool extract, bool append,
                 int lengthUnit = 0);

} // namespace parsers
