/*
 * Writes text and numbers to a section's file and scans runs of numbers out of a line. A failed
 * write or a null file clears m_ok, and nothing here sets it again, so one failure stays visible
 * after later writes succeed.
 */
#include "results/SectionText.h"

#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <system_error>

#include "common/LineFunctions.h"

namespace postProcessor {

void SectionWriter::Text(const char* text) {
    if (!m_file || std::fputs(text, m_file) < 0)
        m_ok = false;
}

void SectionWriter::Format(const char* layout, ...) {
    if (!m_file) {
        m_ok = false;
        return;
    }
    va_list args;
    va_start(args, layout);
    if (std::vfprintf(m_file, layout, args) < 0)
        m_ok = false;
    va_end(args);
}

// Pads on the left to 14 characters: 0.5 gets 11 spaces. Longer text is kept whole, so
// -1.2345679e-100 takes 15.
std::string FormatReal14_8g(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // printf writes at least two exponent digits; to_chars does too ("1e+20").
    if (text.size() < 14)
        text.insert(0, 14 - text.size(), ' ');
    return text;
}

void SectionWriter::Real14_8g(double value) { Text(FormatReal14_8g(value).c_str()); }

namespace {

// The rules of ScanLine (common/LineFunctions.h): stop where no number is, 0 for a broken one.
template <typename T, typename Next>
int ScanNumbers(const std::string& line, T* values, int n, Next next) {
    std::string_view rest(line);
    for (int i = 0; i < n; ++i) {
        const int read = next(rest, values[i]);
        // A broken number voids the count even after good ones, yet values already stored stay in
        // the array, so callers must go by the count.
        if (read < 0)
            return 0;
        if (read == 0)
            return i;
    }
    return n;
}

} // namespace

int ScanInts(const std::string& line, int* values, int n) { return ScanNumbers(line, values, n, ScanNextInt); }

int ScanReals(const std::string& line, double* values, int n) { return ScanNumbers(line, values, n, ScanNextReal); }

} // namespace postProcessor
