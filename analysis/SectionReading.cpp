#include "analysis/SectionReading.h"

#include "common/LineFunctions.h"
#include "platform/Platform.h"

#include <algorithm>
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
    if (count <= 0)
        return ids;
    ids.reserve(static_cast<size_t>(std::min(count, 4096)));
    TokenCursor cursor;
    cursor.Restart(NextValueLine(file, label));
    std::string token;
    while (static_cast<int>(ids.size()) < count) {
        while (!cursor.Next(token))
            cursor.Restart(NextValueLine(file, label));
        int value = 0;
        if (std::sscanf(token.c_str(), "%d", &value) != 1)
            throw SectionError{label};
        ids.push_back(value);
    }
    return ids;
}

void ShowSectionError(const std::string& prefix, const SectionError& error, unsigned type) {
    platform::MessageBox(prefix + error.text, type);
}

} // namespace analysis
