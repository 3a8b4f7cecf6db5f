/*
 * Fetches value lines for the section readers, turning end of file into a SectionError, and
 * formats the message shown when a reader catches one.
 */
#include "meshsetup/SectionIo.h"

#include "common/LineFunctions.h"
#include "platform/Platform.h"

#include <cstdarg>
#include <vector>

namespace sectionio {

std::optional<std::string> NextLine(std::FILE* file) { return ReadDataLine(file); }

std::string NeedLine(std::FILE* file, const char* errorText) {
    auto line = NextLine(file);
    if (!line)
        throw SectionError{errorText};
    return *line;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf only measures and uses up its argument list, so the second needs its
    // own. The extra byte holds the terminator, which the string leaves out.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

void ShowSectionError(const char* format, const std::string& text) {
    platform::MessageBox(Format(format, text.c_str()), platform::MB_ICONERROR);
}

} // namespace sectionio
