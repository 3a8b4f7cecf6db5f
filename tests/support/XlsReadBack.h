#pragma once
// Reads a worksheet back with Debian's python3-xlrd (tests/support/xls_dump.py), so the
// files are checked by a reader nobody here wrote. Empty optional when xlrd is missing.

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

inline bool XlrdAvailable() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") == 0;
}

// One line per non-empty cell: "row\tcolumn\tnumber|text\tvalue".
inline std::optional<std::string> XlrdDump(const std::filesystem::path& file) {
    if (!XlrdAvailable())
        return std::nullopt;
    const std::filesystem::path script = std::filesystem::path(TOLV_FIXTURES).parent_path() / "support" / "xls_dump.py";
    const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    if (pclose(p) != 0)
        return "xlrd failed: " + out;
    return out;
}
