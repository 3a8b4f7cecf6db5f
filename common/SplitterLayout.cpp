/*
 * Converts a splitter layout to and from four blank-separated numbers: hidden column, first size,
 * hidden row, second size. Text with fewer or more than four gives the defaults.
 */
#include "common/SplitterLayout.h"

#include <cstdio>
#include <locale>
#include <sstream>

std::string SplitterEntry(int level) { return "Panes_" + std::to_string(level); }

SplitterLayout ParseSplitterLayout(const std::string& text) {
    SplitterLayout defaults;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long v[4];
    for (long& x : v)
        if (!(in >> x))
            return defaults;
    std::string rest;
    if (in >> rest)
        return defaults;
    // Each number is mapped alone: a hidden index of 2 becomes -1, a size of -5 becomes 150.
    auto hidden = [](long h) { return h >= -1 && h <= 1 ? static_cast<int>(h) : -1; };
    auto size = [](long s) { return s >= 0 && s <= 100000 ? static_cast<int>(s) : 150; };
    SplitterLayout l;
    l.hiddenCol = hidden(v[0]);
    l.size0 = size(v[1]);
    l.hiddenRow = hidden(v[2]);
    l.size1 = size(v[3]);
    return l;
}

std::string FormatSplitterLayout(const SplitterLayout& l) {
    // Stored as -1, a size would be parsed back as 150.
    auto stored = [](int s) { return s == -1 ? 100 : s; };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %d %d", l.hiddenCol, stored(l.size0), l.hiddenRow, stored(l.size1));
    return buf;
}
