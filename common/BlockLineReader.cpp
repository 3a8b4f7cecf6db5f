#include "common/BlockLineReader.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

CBlockLineReader::CBlockLineReader(std::FILE* file, std::size_t blockSize) : m_file(file), m_buffer(blockSize) {
    struct stat info {};
    if (file && ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode))
        m_fileSize = static_cast<std::int64_t>(info.st_size);
    m_eof = file == nullptr;
}

// Moves the unread rest to the front and reads behind it; grows the buffer for a line longer
// than it. False when nothing more could be read.
bool CBlockLineReader::Fill() {
    if (m_eof)
        return false;
    const std::size_t rest = m_end - m_begin;
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, rest);
        m_bufferOffset += static_cast<std::int64_t>(m_begin);
        m_begin = 0;
        m_end = rest;
    }
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2);
    const std::size_t n = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
    if (n == 0) {
        m_eof = true;
        m_error = std::ferror(m_file) != 0;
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
    std::size_t searched = m_begin;
    for (;;) {
        const char* from = m_buffer.data() + searched;
        const void* nl = std::memchr(from, '\n', m_end - searched);
        std::size_t stop;  // end of the line's text
        std::size_t after; // start of the next line
        if (nl) {
            stop = static_cast<std::size_t>(static_cast<const char*>(nl) - m_buffer.data());
            after = stop + 1;
        } else {
            const std::size_t seen = m_end - m_begin;
            if (Fill()) {
                searched = m_begin + seen;
                continue;
            }
            if (m_begin >= m_end)
                return false;
            stop = after = m_end; // a last line without its line end
        }
        const std::size_t start = m_begin;
        const std::int64_t lineStart = m_bufferOffset + static_cast<std::int64_t>(start);
        const std::int64_t lineEnd = m_bufferOffset + static_cast<std::int64_t>(stop);
        m_lineHasNul = m_nulAt >= lineStart && m_nulAt < lineEnd;
        if (m_nulAt >= 0 && m_nulAt < lineEnd) {
            // look for the next NUL in what is already read
            const std::size_t next = static_cast<std::size_t>(std::max<std::int64_t>(lineEnd - m_bufferOffset, 0));
            const void* nul = next < m_end ? std::memchr(m_buffer.data() + next, '\0', m_end - next) : nullptr;
            m_nulAt = nul ? m_bufferOffset + (static_cast<const char*>(nul) - m_buffer.data()) : -1;
        }
        if (stop > start && m_buffer[stop - 1] == '\r')
            --stop;
        line = std::string_view(m_buffer.data() + start, stop - start);
        m_begin = after;
        m_consumed = m_bufferOffset + static_cast<std::int64_t>(after);
        ++m_lineNumber;
        return true;
    }
}
