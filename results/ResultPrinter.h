#pragma once
// Formatted writes of the result saves: the first failure is remembered, so a save can tell
// at its end whether every byte reached the stream. Formats are the saves' own fixed texts.

#include <cstdarg>
#include <cstdio>

namespace postProcessor {

class CResultPrinter {
public:
    explicit CResultPrinter(std::FILE* f) : m_file(f) {}
    __attribute__((format(printf, 2, 3))) void operator()(const char* format, ...) {
        if (!m_ok || !m_file)
            return;
        va_list args;
        va_start(args, format);
        if (std::vfprintf(m_file, format, args) < 0)
            m_ok = false;
        va_end(args);
    }
    void Text(const char* text) { (*this)("%s", text); }
    bool Ok() const { return m_ok && m_file && !std::ferror(m_file); }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

} // namespace postProcessor
