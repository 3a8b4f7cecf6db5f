/*
 * Finds line boundaries inside one chunk of file text and fills chunk buffers by positioned reads.
 * The line helpers look at nothing but the chunk they are given. Reading with pread leaves the
 * descriptor's own offset alone, so several threads can read through one descriptor at once.
 */
#include "common/ChunkedText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace parsers {

CChunkedTextSettings& ChunkedTextSettings() {
    static CChunkedTextSettings settings;
    return settings;
}

std::size_t FirstLineStart(const CTextChunk& chunk) {
    if (chunk.before == '\n')
        return 0;
    const void* nl = std::memchr(chunk.text, '\n', chunk.size);
    // In "ab\ncd" the newline is at 2, so the result is 3; without a newline no line starts here
    // and the result is the size.
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - chunk.text) + 1 : chunk.size;
}

bool ChunkLine(const CTextChunk& chunk, std::size_t pos, std::string_view& line, std::size_t& next) {
    if (pos >= chunk.size)
        return false;
    const char* from = chunk.text + pos;
    const void* nl = std::memchr(from, '\n', chunk.size - pos);
    std::size_t stop;
    if (nl) {
        stop = static_cast<std::size_t>(static_cast<const char*>(nl) - chunk.text);
        next = stop + 1;
    } else {
        if (!chunk.rangeEnd)
            return false;
        stop = next = chunk.size;
    }
    if (stop > pos && chunk.text[stop - 1] == '\r')
        --stop;
    line = std::string_view(from, stop - pos);
    return true;
}

namespace detail {

bool ReadChunkText(int fd, std::int64_t from, std::size_t bytes, std::vector<char>& buffer) {
    // The buffer grows but does not shrink, so its tail may hold older text.
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd, buffer.data() + done, bytes - done, static_cast<off_t>(from) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace detail

} // namespace parsers
