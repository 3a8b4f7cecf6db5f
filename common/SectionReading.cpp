#include "common/SectionReading.h"

#include "common/LineFunctions.h"

#include <cstdarg>

namespace sectionio {

std::string NeedLine(std::FILE* file, const std::string& label) {
    auto line = ReadDataLine(file);
    if (!line)
        throw SectionError{label};
    return *line;
}

std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label) {
    std::vector<int> ids;
    TokenCursor cursor;
    for (int i = 0; i < count; ++i) {
        std::optional<int> id = NextListInt(file, cursor);
        if (!id)
            throw SectionError{label};
        ids.push_back(*id);
    }
    return ids;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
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

void ShowSectionError(const char* format, const std::string& text, unsigned type) {
    platform::MessageBox(Format(format, text.c_str()), type);
}

} // namespace sectionio
