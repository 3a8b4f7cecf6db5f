#pragma once
// Parsing a byte range of a text file on several threads.
//
// The range is cut into chunks at fixed offsets. Each chunk is read by offset (pread) into a
// buffer of its own, a little past its end, so that the record it ends in can be completed; a
// reader's Parse takes the records that start within the chunk. Where the first record of a
// chunk starts is guessed by the reader (Align). The results are then taken in file order on
// the calling thread, and a chunk whose guess is not where the previous chunk's last record
// ended is parsed again from there: the result depends neither on the guess nor on the number
// of threads.
//
// A reader uses this as a fast road for well-formed files: Parse sets ok false for anything it
// does not handle exactly as the reader's line-by-line reading would, and the reader then reads
// the file that way instead.

#include "common/ParallelRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace parsers {

// Settings of the chunked reading. Its chunks are the loads' pieces and it runs on the loads'
// threads (RangeBytes and ThreadCount, common/ParallelRun.h).
struct CChunkedTextSettings {
    std::size_t overhang = std::size_t(64) << 10; // bytes read past a chunk's end
    bool fastRoads = true;                        // false: readers read line by line
    int fastLoads = 0;                            // loads that took a fast road
};
CChunkedTextSettings& ChunkedTextSettings();

struct CTextChunk {
    const char* text = nullptr; // text[0] stands at file offset `offset`
    std::size_t size = 0;       // bytes of text available
    std::size_t limit = 0;      // the records starting before it belong to the chunk
    std::int64_t offset = 0;
    char before = '\n';         // the byte before text[0] ('\n' at the start of the range)
    bool rangeEnd = false;      // the text ends where the range ends
};

// What Parse leaves besides the reader's own data.
struct CChunkResult {
    std::int64_t offset = 0; // file offset of the chunk (set before Parse)
    std::size_t start = 0;   // where the chunk's first record starts (set before Parse)
    std::size_t end = 0;   // where the first record at or after `limit` starts, or the text's end
    bool ok = false;       // false: not a text the fast road reads
};

// Start of the first whole line of a chunk.
std::size_t FirstLineStart(const CTextChunk& chunk);
// Line [pos, its end) without "\r\n" / "\n"; `next` the start of the following line. False when
// the line does not end within the text (and the text is not the range's end).
bool ChunkLine(const CTextChunk& chunk, std::size_t pos, std::string_view& line, std::size_t& next);

// The text buffers of the chunks, kept by a reader over its passes: fresh memory is slow to
// touch the first time, reused memory is not.
using CChunkBuffers = std::vector<std::vector<char>>;

// Reads [begin, end) of the open file `fd` chunk by chunk. R derives from CChunkResult.
//   align(chunk)                -> guessed start of the first record, or chunk.limit for none
//   parse(chunk, R&)            -> records from R::start (R is reused: parse clears its own data
//                                  first); sets end and ok
//   take(const R&)              -> calling thread, in file order; false stops the reading
//   progress(bytesDone)         -> calling thread, after every round of chunks
// False when a read failed, a chunk was not ok, or take stopped it.
// `buffers` and `results` are reused from call to call.
template <class R>
bool ReadChunked(int fd, std::int64_t begin, std::int64_t end, const std::function<std::size_t(const CTextChunk&)>& align,
                 const std::function<void(const CTextChunk&, R&)>& parse, const std::function<bool(const R&)>& take,
                 const std::function<void(std::int64_t)>& progress, CChunkBuffers& buffers, std::vector<R>& results);

namespace detail {
bool ReadChunkText(int fd, std::int64_t from, std::size_t bytes, std::vector<char>& buffer);
}

template <class R>
bool ReadChunked(int fd, std::int64_t begin, std::int64_t end, const std::function<std::size_t(const CTextChunk&)>& align,
                 const std::function<void(const CTextChunk&, R&)>& parse, const std::function<bool(const R&)>& take,
                 const std::function<void(std::int64_t)>& progress, CChunkBuffers& buffers, std::vector<R>& results) {
    const CChunkedTextSettings& settings = ChunkedTextSettings();
    const std::int64_t chunkBytes = RangeBytes();
    const std::int64_t chunkCount = end > begin ? PieceCount(end - begin) : 0;
    const int threads = static_cast<int>(std::min<std::int64_t>(::ThreadCount(), std::max<std::int64_t>(1, chunkCount)));
    const std::size_t slots = threads > 1 ? static_cast<std::size_t>(threads + 2) : 1;
    if (buffers.size() < slots)
        buffers.resize(slots);
    if (results.size() < slots)
        results.resize(slots);
    std::vector<CTextChunk> chunks(slots);
    std::vector<char> read(slots);

    auto work = [&](std::int64_t i) {
        const std::size_t k = static_cast<std::size_t>(i) % slots;
        CTextChunk& c = chunks[k];
        const std::int64_t a = begin + chunkBytes * i;
        const std::int64_t b = std::min(end, a + chunkBytes);
        const std::int64_t stop = std::min(end, b + static_cast<std::int64_t>(settings.overhang));
        c.offset = a;
        c.limit = static_cast<std::size_t>(b - a);
        c.size = static_cast<std::size_t>(stop - a);
        c.rangeEnd = stop == end;
        const bool first = a == begin;
        // the byte before the chunk tells whether it starts a line
        read[k] = detail::ReadChunkText(fd, first ? a : a - 1, c.size + (first ? 0 : 1), buffers[k]);
        if (!read[k])
            return;
        c.before = first ? '\n' : buffers[k][0];
        c.text = buffers[k].data() + (first ? 0 : 1);
        R& r = results[k];
        r.offset = a;
        r.start = first ? 0 : std::min(align(c), c.limit);
        r.end = r.start;
        r.ok = false;
        parse(c, r);
    };

    std::int64_t next = begin; // where the next record starts
    bool ok = true;
    auto taken = [&](std::size_t i) {
        const std::size_t k = i % slots;
        const CTextChunk& c = chunks[k];
        R& r = results[k];
        if (!read[k]) {
            ok = false;
        } else if (next < c.offset + static_cast<std::int64_t>(c.limit)) { // else the last record ran over it
            if (next < c.offset) {
                ok = false; // a gap: the previous chunk stopped short
            } else {
                const std::size_t start = static_cast<std::size_t>(next - c.offset);
                if (r.start != start) {
                    r.start = r.end = start;
                    r.ok = false;
                    parse(c, r);
                }
                ok = r.ok && take(r);
                next = c.offset + static_cast<std::int64_t>(r.end);
            }
        }
        if (ok && progress)
            progress(std::min(end, c.offset + static_cast<std::int64_t>(c.limit)) - begin);
        return ok;
    };
    // Chunk i is parsed in slot i % slots; workers take chunks in turn while the calling thread
    // takes the results in file order, so a worker held up by a busy machine holds up no other.
    CParallelRun run;
    run.RunInOrder(static_cast<std::size_t>(chunkCount), slots, [&](std::size_t i) { work(static_cast<std::int64_t>(i)); },
                   taken, threads);
    return ok && next == end;
}

} // namespace parsers
