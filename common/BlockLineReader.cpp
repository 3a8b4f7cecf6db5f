/*
 * Hands out lines as views into one block buffer and cuts a regular file into ranges that separate
 * readers can take. Next looks for a line end between m_begin and m_end and calls Fill when there
 * is none; Fill makes room and gets bytes through Read, from the stream or by pread at an offset.
 * Fill shifts buffer indices, so line starts, the known NUL and the progress count are kept as
 * offsets from the reader's start. ByteRangeOf gives the limits that SplitAtRecordStarts divides,
 * using a short-lived range reader for each cut it looks for.
 */
#include "common/BlockLineReader.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

CBlockLineReader::CBlockLineReader(std::FILE* file, std::size_t blockSize) : m_file(file), m_buffer(blockSize) {
    struct stat info {};
    if (file && ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode))
        m_fileSize = static_cast<std::int64_t>(info.st_size);
    m_eof = file == nullptr;
}

// The size of m_buffer is computed from m_limit, so m_limit must stay declared before it. The
// extra byte keeps a buffer that holds the whole range from looking full: 100 bytes get a buffer
// of 101, and the read that finds the end needs no doubling.
CBlockLineReader::CBlockLineReader(std::FILE* file, std::int64_t begin, std::int64_t end, std::size_t blockSize)
    : m_file(file), m_fd(file ? ::fileno(file) : -1), m_start(begin), m_limit(std::max<std::int64_t>(0, end - begin)),
      m_buffer(std::max<std::size_t>(1, std::min<std::size_t>(blockSize, static_cast<std::size_t>(m_limit) + 1))) {
    m_fileSize = m_limit;
    m_eof = file == nullptr;
}

std::size_t CBlockLineReader::Read(char* to, std::size_t bytes) {
    if (m_fd < 0)
        return std::fread(to, 1, bytes, m_file);
    const std::int64_t at = m_bufferOffset + static_cast<std::int64_t>(m_end);
    // At the range's limit this becomes 0, the loop is skipped and Fill takes the 0 as the end.
    bytes = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(bytes), m_limit - at));
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(m_fd, to + done, bytes - done, static_cast<off_t>(m_start + at) + static_cast<off_t>(done));
        // Zero means the file ends before the range does and is not an error. Bytes read before a
        // failure are still returned.
        if (n <= 0) {
            m_error = n < 0;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Moves the unread rest to the front and reads behind them; grows
// the buffer for a line longer than it. False when nothing more could be read.
bool CBlockLineReader::Fill() {
    m_peekFrom = static_cast<std::size_t>(-1);
    if (m_eof)
        return false;
    // With m_keep and m_begin at 900 and m_end at 1000, 100 bytes move to the front, m_begin
    // becomes 0 and m_bufferOffset grows by 900, so index plus m_bufferOffset still names the same
    // byte.
    if (m_keep > 0) {
        const std::size_t rest = m_end - m_keep;
        std::memmove(m_buffer.data(), m_buffer.data() + m_keep, rest);
        m_bufferOffset += static_cast<std::int64_t>(m_keep);
        m_begin -= m_keep;
        m_keep = 0;
        m_end = rest;
    }
    // Still full after the move: the unfinished line takes up the whole buffer.
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2);
    const std::size_t n = Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (n == 0) {
        m_eof = true;
        m_error = m_error || (m_fd < 0 && std::ferror(m_file) != 0);
        return false;
    }
    // One scan of the new bytes finds a NUL byte; the lines then only compare offsets.
    if (m_nulAt < 0)
        if (const void* nul = std::memchr(m_buffer.data() + m_end, '\0', n))
            m_nulAt = m_bufferOffset + (static_cast<const char*>(nul) - m_buffer.data());
    m_end += n;
    return true;
}

bool CBlockLineReader::Next(std::string_view& line) {
    // the line handed out last is no longer needed
    m_keep = m_begin;
    std::size_t searched = m_begin;
    for (;;) {
        const char* from = m_buffer.data() + searched;
        // the line end PeekBuffered found, while the block has not moved
        const void* nl = searched == m_peekFrom ? m_buffer.data() + m_peekEnd : std::memchr(from, '\n', m_end - searched);
        std::size_t stop;  // end of the line's text
        std::size_t after; // start of the next line
        if (nl) {
            stop = static_cast<std::size_t>(static_cast<const char*>(nl) - m_buffer.data());
            after = stop + 1;
        } else {
            // Counted from m_begin, because Fill may move the data; the search then resumes at the
            // new bytes instead of rescanning the line.
            const std::size_t seen = m_end - m_begin;
            if (Fill()) {
                searched = m_begin + seen;
                continue;
            }
            // Nothing is left after a final line end, so "a\n" gives one line, not a second empty
            // one. A read error ends here too; only Good tells the two apart.
            if (m_begin >= m_end)
                return false;
            stop = after = m_end; // a last line without its line end
        }
        const std::size_t start = m_begin;
        const std::int64_t lineStart = m_bufferOffset + static_cast<std::int64_t>(start);
        const std::int64_t lineEnd = m_bufferOffset + static_cast<std::int64_t>(stop);
        m_lineHasNul = m_nulAt >= lineStart && m_nulAt < lineEnd;
        // The known NUL is in this line or before it. Bytes not yet read need no search here,
        // since Fill scans them while m_nulAt is -1.
        if (m_nulAt >= 0 && m_nulAt < lineEnd) {
            // look for the next NUL in what is already read
            const std::size_t next = static_cast<std::size_t>(std::max<std::int64_t>(lineEnd - m_bufferOffset, 0));
            const void* nul = next < m_end ? std::memchr(m_buffer.data() + next, '\0', m_end - next) : nullptr;
            m_nulAt = nul ? m_bufferOffset + (static_cast<const char*>(nul) - m_buffer.data()) : -1;
        }
        if (stop > start && m_buffer[stop - 1] == '\r')
            --stop;
        line = std::string_view(m_buffer.data() + start, stop - start);
        m_lineStart = lineStart;
        m_begin = after;
        m_consumed = m_bufferOffset + static_cast<std::int64_t>(after);
        ++m_lineNumber;
        return true;
    }
}

bool CBlockLineReader::PeekBuffered(std::string_view& line) const {
    if (m_begin >= m_end)
        return false;
    const void* nl = std::memchr(m_buffer.data() + m_begin, '\n', m_end - m_begin);
    if (!nl)
        return false;
    std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(nl) - m_buffer.data());
    // Stored before the NUL test, so Next can reuse the line end even when this call returns
    // false.
    m_peekFrom = m_begin;
    m_peekEnd = stop;
    if (m_nulAt >= 0 && m_nulAt < m_bufferOffset + static_cast<std::int64_t>(stop))
        return false;
    if (stop > m_begin && m_buffer[stop - 1] == '\r')
        --stop;
    line = std::string_view(m_buffer.data() + m_begin, stop - m_begin);
    return true;
}

bool ByteRangeOf(std::FILE* file, std::int64_t& begin, std::int64_t& end) {
    struct stat info {};
    if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const long at = std::ftell(file);
    if (at < 0)
        return false;
    begin = at;
    // A position beyond the end of the file gives an empty range, not a negative one.
    end = std::max<std::int64_t>(at, static_cast<std::int64_t>(info.st_size));
    return true;
}

std::vector<std::int64_t> SplitAtRecordStarts(std::FILE* file, std::int64_t begin, std::int64_t end, int parts,
                                              const std::function<bool(std::string_view line)>& isRecordStart) {
    std::vector<std::int64_t> limits{begin};
    const std::int64_t size = end - begin;
    for (int k = 1; k < parts; ++k) {
        const std::int64_t nominal = begin + size * k / parts;
        // A long record can carry the last cut past this share: for 1000 bytes in 4 parts, a cut
        // at 600 skips the share at 500, and fewer ranges result.
        if (nominal <= limits.back())
            continue;
        // from the byte before: when it ends a line, the first line read is empty and the
        // next one starts exactly at the nominal offset
        CBlockLineReader lines(file, nominal - 1, end, std::size_t(1) << 16);
        std::string_view line;
        if (!lines.Next(line))
            break;
        std::int64_t cut = -1;
        while (lines.Next(line))
            if (isRecordStart(line)) {
                cut = lines.LineOffset();
                break;
            }
        // No record starts between here and the end, so later shares would find none either.
        if (cut < 0)
            break;
        if (cut > limits.back() && cut < end)
            limits.push_back(cut);
    }
    limits.push_back(end);
    return limits;
}
