#pragma once
// Test helper: an open stream holding the given text, closed when the owner goes.

#include <cstdio>
#include <memory>
#include <string>

namespace testsupport {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A temporary stream holding `text`, positioned at its start.
inline FilePtr StreamWithText(const std::string& text)
{
    FilePtr f(std::tmpfile());
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f.get());
        std::rewind(f.get());
    }
    return f;
}

// Everything a stream holds, read from its start.
inline std::string StreamText(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

} // namespace testsupport
