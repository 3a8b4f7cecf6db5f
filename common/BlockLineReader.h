#pragma once
// Line reading for the big text files (meshes, results): the file is read in large blocks and
// each line is handed out as a view into the block, so no line is copied or allocated.
//
//     CBlockLineReader lines(file);          // from the file's current position
//     std::string_view line;
//     while (lines.Next(line)) { ... }       // the view lives until the next call
//
// A line comes without its line end ("\n", and a "\r" before it). The reader reads ahead: the
// caller does not read the file itself while a reader is in use.

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

class CBlockLineReader {
public:
    explicit CBlockLineReader(std::FILE* file, std::size_t blockSize = std::size_t(1) << 20);
    CBlockLineReader(const CBlockLineReader&) = delete;
    CBlockLineReader& operator=(const CBlockLineReader&) = delete;

    bool Next(std::string_view& line);
    // Number of the last line handed out (the first line is 1).
    std::int64_t LineNumber() const { return m_lineNumber; }
    // True when the last line handed out holds a NUL byte.
    bool LineHasNul() const { return m_lineHasNul; }
    // Bytes of the file consumed so far and the file's size (0 when unknown): for progress bars.
    std::int64_t Consumed() const { return m_consumed; }
    std::int64_t FileSize() const { return m_fileSize; }
    // False when the file could not be read to its end (a read error, not the end of the file).
    bool Good() const { return !m_error; }

private:
    bool Fill();

    std::FILE* m_file;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;   // start of the next line in the buffer
    std::size_t m_end = 0;     // end of the valid bytes
    std::int64_t m_bufferOffset = 0; // file offset (from the start position) of m_buffer[0]
    std::int64_t m_nulAt = -1;       // offset of the first NUL byte not yet passed, -1 for none known
    std::int64_t m_lineNumber = 0;
    std::int64_t m_consumed = 0;
    std::int64_t m_fileSize = 0;
    bool m_eof = false;
    bool m_error = false;
    bool m_lineHasNul = false;
};
