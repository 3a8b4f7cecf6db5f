#pragma once
// Scanning helpers of the SOURCE block readers: the block lines carry their keyword first,
// and the counts of filled items include it, as the block layouts state them.

#include <cstdio>
#include <string>

namespace fieldSource {

// Scans `line` after its first word with `format` (no "%s" in it). Returns the number of items
// filled, the first word counted as one when present; end of text counts as nothing filled.
int ScanKeywordLine(const std::string& line, const char* format, ...) __attribute__((format(scanf, 2, 3)));
// Scans a whole value line; end of text counts as nothing filled (never EOF).
int ScanValueLine(const std::string& line, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// The same, scanned as the solver's reader scans: a word where a number stands ends the scan
// and the values before it count; a number that is broken or does not fit ("nan", "1x", "1e400")
// gives kRefusedLine (negative), whatever the keyword.
int ScanKeywordLineToWord(const std::string& line, const char* format, ...) __attribute__((format(scanf, 2, 3)));
int ScanValueLineToWord(const std::string& line, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// Why a block line is refused whose first word is no keyword of the block: a misspelt keyword,
// or a line of numbers left over by the lines before it (a count that is off, a doubled line).
std::string NotAKeyword(const std::string& word, const std::string& line);

// Writes free text (equation and hand-written lines) followed by a line end; never as a format.
void WriteTextLine(std::FILE* file, const std::string& text);

// Leading white space removed; for hand-written lines read raw from the file.
std::string TrimLeft(const std::string& text);

} // namespace fieldSource
