#pragma once
// Writing a section into a string and reading one from a string.

#include "TextFile.h"

#include <functional>
#include <string>

namespace sectiontest {

inline std::string Written(const std::function<void(std::FILE*)>& write) {
    testsupport::FilePtr f(std::tmpfile());
    write(f.get());
    std::fflush(f.get());
    return testsupport::StreamText(f.get());
}

// What is left of the stream after a reader ran: shows that it consumed exactly its lines.
inline std::string Rest(std::FILE* f) {
    std::string rest;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        rest.push_back(static_cast<char>(c));
    return rest;
}

} // namespace sectiontest
