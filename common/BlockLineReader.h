#pragma once
// Line reading for the big text files (meshes, results): the file is read in large blocks and
// each line is handed out as a view into the block, so no line is copied or allocated.
//
//     CBlockLineReader lines(file);          // from the file's current position
//     std::string_view line;
//     while (lines.Next(line)) { ... }       // the view lives until the second next call
//
// A line comes without its line end ("\n", and a "\r" before it). The reader reads ahead: the
// caller does not read the file itself while a reader is in use.
//
// A range reader reads only the bytes [begin, end) of a regular file, by offset, without
// moving the file's position: several range readers of one file may run on threads at once.
// SplitAtRecordStarts cuts a file into such ranges at lines that start a record.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

class CBlockLineReader {
public:
    explicit CBlockLineReader(std::FILE* file, std::size_t blockSize = std::size_t(1) << 20);
    // The bytes [begin, end) of a regular file (see ByteRangeOf).
    CBlockLineReader(std::FILE* file, std::int64_t begin, std::int64_t end, std::size_t blockSize = std::size_t(1) << 20);
    CBlockLineReader(const CBlockLineReader&) = delete;
    CBlockLineReader& operator=(const CBlockLineReader&) = delete;

    bool Next(std::string_view& line);
    // The line Next would hand out, when the block already holds it whole without a NUL byte;
    // nothing is read, so the view of the last line stays valid. False otherwise.
    bool PeekBuffered(std::string_view& line) const;
    // Number of the last line handed out (the first line is 1; counted from the range's start).
    std::int64_t LineNumber() const { return m_lineNumber; }
    // True when the last line handed out holds a NUL byte.
    bool LineHasNul() const { return m_lineHasNul; }
    // Bytes consumed so far and the size of the file or range (0 when unknown): for progress bars.
    std::int64_t Consumed() const { return m_consumed; }
    std::int64_t FileSize() const { return m_fileSize; }
    // File offset of the start of the last line handed out.
    std::int64_t LineOffset() const { return m_start + m_lineStart; }
    // False when the file could not be read to its end (a read error, not the end of the file).
    bool Good() const { return !m_error; }

private:
    bool Fill();
    std::size_t Read(char* to, std::size_t bytes);

    std::FILE* m_file;
    int m_fd = -1;              // range readers: read by offset
    std::int64_t m_start = 0;   // file offset of the first byte read
    std::int64_t m_limit = -1;  // range readers: bytes of the range
    std::vector<char> m_buffer;
    std::size_t m_keep = 0;    // bytes before it are no longer needed
    std::size_t m_begin = 0;   // start of the next line in the buffer
    std::size_t m_end = 0;     // end of the valid bytes
    std::int64_t m_bufferOffset = 0; // offset (from the start) of m_buffer[0]
    std::int64_t m_lineStart = 0;    // offset (from the start) of the last line handed out
    std::int64_t m_nulAt = -1;       // offset of the first NUL byte not yet passed, -1 for none known
    std::int64_t m_lineNumber = 0;
    std::int64_t m_consumed = 0;
    std::int64_t m_fileSize = 0;
    bool m_eof = false;
    bool m_error = false;
    bool m_lineHasNul = false;
    // where PeekBuffered found the end of the line at m_peekFrom (npos: none known)
    mutable std::size_t m_peekFrom = static_cast<std::size_t>(-1);
    mutable std::size_t m_peekEnd = 0;
};

// The byte range from the file's current position to its end, when the file is a regular file
// that range readers can read; false otherwise (a pipe, say).
bool ByteRangeOf(std::FILE* file, std::int64_t& begin, std::int64_t& end);

// Cuts [begin, end) into at most `parts` ranges that start at lines for which `isRecordStart`
// holds (the first range starts at `begin` whatever its line is). Returns the limits, first
// `begin` and last `end`, increasing. Each cut lies at or after an even share of the bytes: a
// record (with the lines that continue it) never straddles two ranges.
std::vector<std::int64_t> SplitAtRecordStarts(std::FILE* file, std::int64_t begin, std::int64_t end, int parts,
                                              const std::function<bool(std::string_view line)>& isRecordStart);
