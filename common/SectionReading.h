#pragma once
// Small pieces shared by the section readers of the solver input file: a raised label, the next
// value line (end of file raises the label), id lists that may run over several value lines,
// and the message that shows a raised label.

#include "platform/Platform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sectionio {

// Raised inside a section reader with the text that names the line it expected; the reader
// catches it and shows its message with that text.
struct SectionError {
    std::string text;
};

// The next value line; end of file raises `label` rather than scanning the previous line again.
std::string NeedLine(std::FILE* file, const std::string& label);

// `count` integers, blank-separated, starting on the next value line and going on over as many
// value lines as needed. A token that is not a number, or end of file, raises `label`.
std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label);

// How many values a value line must hold: `all` while a file of the current release is read
// (the writer puts every value on its line, so one left out would shift the rest into the
// wrong fields), `minimum` otherwise (older files may leave out the values at the end).
int ValuesNeeded(int minimum, int all);
// True while a file of the current release is read (see ScopedAllValuesNeeded).
bool AllValuesNeeded();

// While alive, value lines must hold all their values (see ValuesNeeded). One reader at a time.
class ScopedAllValuesNeeded {
public:
    explicit ScopedAllValuesNeeded(bool on);
    ~ScopedAllValuesNeeded();
    ScopedAllValuesNeeded(const ScopedAllValuesNeeded&) = delete;
    ScopedAllValuesNeeded& operator=(const ScopedAllValuesNeeded&) = delete;

private:
    bool m_previous;
};

// The number of the line that was read last from `file` (1 for the first line): the count of
// line ends before the file's position, plus one for a last line without its line end.
long LastLineNumber(std::FILE* file);

// printf into a std::string (for message texts built from fixed formats).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows `format` (a fixed text of the code holding one %s) with `text` in it.
void ShowSectionError(const char* format, const std::string& text, unsigned type = platform::MB_ICONERROR);

// Whether a release number read from the file is at least the given one; the release is kept
// as a double, so compare with a small tolerance.
inline bool ReleaseAtLeast(double release, double wanted) { return release >= wanted - 1e-9; }

} // namespace sectionio
