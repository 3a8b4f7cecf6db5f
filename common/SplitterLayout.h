#pragma once
// The stored layout of one two-pane splitter: profile section "SplitterWnd", entry
// "Panes_<level>", text "hiddenCol size0 hiddenRow size1".

#include <string>

struct SplitterLayout {
    int hiddenCol = -1;
    int size0 = 150;
    int hiddenRow = -1;
    int size1 = 150;
    bool operator==(const SplitterLayout&) const = default;
};

inline constexpr const char* kSplitterSection = "SplitterWnd";
std::string SplitterEntry(int level);

// Reads a stored text. A text that is not four integers gives the defaults; a hidden index
// other than -1, 0 or 1 is taken as -1, and a size outside 0..100000 as 150.
SplitterLayout ParseSplitterLayout(const std::string& text);
// A size of -1 is stored as 100.
std::string FormatSplitterLayout(const SplitterLayout& layout);
