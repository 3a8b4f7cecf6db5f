/*
 * Gives section readers their value lines and id lists, raising the caller's label as a
 * SectionError when the input runs out.
 */
#include "analysis/SectionReading.h"

#include "common/LineFunctions.h"
#include "platform/Platform.h"

#include <cstdio>

namespace analysis {

std::string NextValueLine(std::FILE* file, const std::string& label) {
    auto line = ReadDataLine(file);
    if (!line)
        throw SectionError{label};
    return *line;
}

std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label) {
    std::vector<int> ids;
    // Declared outside the loop so that the position within a line carries over from one id to the
    // next.
    TokenCursor cursor;
    for (int i = 0; i < count; ++i) {
        std::optional<int> id = NextListInt(file, cursor);
        if (!id)
            throw SectionError{label};
        ids.push_back(*id);
    }
    return ids;
}

void ShowSectionError(const std::string& prefix, const SectionError& error, unsigned type) {
    platform::MessageBox(prefix + error.text, type);
}

} // namespace analysis
