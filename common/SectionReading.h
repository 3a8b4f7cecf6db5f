#pragma once
// Small pieces shared by the section readers of the solver input file: a raised label, the next
// value line (end of file raises the label), id lists that may run over several value lines,
// and the message that shows a raised label.
//
// The readers' rule, for every section: a value is taken as written, or the section refuses
// the file with its own message naming the line it wanted (the document then names the line
// number and the section). So:
//   - a value line holds the values of its layout, no more (ScanLine refuses a value too many)
//     and no fewer than ValuesNeeded allows (older releases may leave out values at the end;
//     an optional value takes its default only where it is left out, never where it is wrong);
//   - a flag or an option outside its range is refused (NeedFlag, NeedInRange), never mapped
//     to a default;
//   - a keyword given twice in one block is refused (COnceEach);
//   - a count is followed by exactly its records, and a list ends with its line (ReadIntList);
//   - no line is passed over, and no value is taken from the next line.
// Typical use:
//
//     std::string line = sectionio::NeedLine(file, "* NO_STEPS *");
//     int n = 0; double dt = 0;
//     const int read = sectionio::NeedValues("* NO_STEPS *", sectionio::ValuesNeeded(1, 2), line, "%d%lf", &n, &dt);
//     sectionio::NeedFlag(flag, "* CYCLIC *");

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
// value lines as needed. A token that is not a number, end of file, or a token left on the
// list's last line (a count one too small, or a value too many) raises `label`.
std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label);

// Reads the empty line that a writer puts for a list of no ids; a line that holds something is
// left for the reader after (older files may leave the empty line out).
void SkipEmptyListLine(std::FILE* file);

// Scans `line` with `format` as ScanLine does and returns the number of values read; raises
// `label` when the line is refused or holds fewer than `minimum` values. The values a shorter
// line leaves out keep what the caller set before.
int NeedValues(const std::string& label, int minimum, const std::string& line, const char* format, ...)
    __attribute__((format(scanf, 4, 5)));

// `value` itself when it lies in low..high; raises `label` otherwise. NeedFlag: 0 or 1.
int NeedInRange(int value, int low, int high, const std::string& label);
double NeedInRange(double value, double low, double high, const std::string& label);
inline int NeedFlag(int value, const std::string& label) { return NeedInRange(value, 0, 1, label); }

// The keywords met in one block: a keyword given twice raises `label` (see See).
class COnceEach {
public:
    // Notes `keyword` (compared without regard to case); raises `label` when it was seen before.
    void See(const std::string& keyword, const std::string& label);
    bool Seen(const std::string& keyword) const;
    void Clear() { m_seen.clear(); }

private:
    std::vector<std::string> m_seen;
};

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
