#pragma once
// Streams for section tests: text in, text out, and the golden files.

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace sectiontest {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A stream reading the given text.
inline FilePtr TextStream(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return FilePtr(f);
}

// What `write` puts into a stream.
inline std::string Written(const std::function<void(std::FILE*)>& write) {
    FilePtr f(std::tmpfile());
    write(f.get());
    std::fflush(f.get());
    std::rewind(f.get());
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        text.append(buffer, n);
    return text;
}

inline std::string Golden(const std::string& name) {
    std::ifstream in(std::string(TOLV_FIXTURES) + "/analysis/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What is left to read of a stream.
inline std::string Rest(std::FILE* f) {
    std::string text;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        text.push_back(static_cast<char>(c));
    return text;
}

} // namespace sectiontest
