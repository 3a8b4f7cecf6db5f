#pragma once
// Small pieces shared by the section readers of the solver input file: a raised label, the next
// value line (end of file raises the label), id lists that may run over several value lines,
// and the message that shows a raised label.
//
// The readers' rule, for every section: what the solver's reader opens opens, read as it reads
// it; where that reading changes or drops what the file holds, the section tells it
// (readnotes::Tell, common/ReadNotes.h) and the open lists it in one message. So:
//   - a value after a line's layout is ignored and told (ScanLine does it while notes are
//     collected);
//   - values left out at the end of a line keep what the caller set before (older releases
//     leave them out); in a file of this release TellShort says so;
//   - a flag or an option outside its range is mapped as the solver maps it and told (InRangeOr);
// A section refuses the file only where the solver's reader fails, or where reading on would put
// one record's values into another, or a value does not fit its field (nan, inf, overflow): it
// raises a SectionError naming the line it wanted and why (Refuse; the document then names the
// line number, the section, why and what stood there).
// Typical use:
//
//     std::string line = sectionio::NeedLine(file, "* NO_STEPS *");
//     int n = 0; double dt = 0;
//     const int read = sectionio::ReadValues("* NO_STEPS *", 1, 2, line, "%d%lf", &n, &dt);
//     m_type = sectionio::InRangeOr(type, 0, 2, 0, "DATA_TYPE");

#include "platform/Platform.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sectionio {

// Why a section refused its line.
enum class Why {
    Unsaid,       // the section did not say
    ValueMissing, // fewer values than the solver's reader needs
    NotANumber,   // a word where a number stands
    DoesNotFit,   // a number its field cannot hold (nan, inf, overflow, a fraction for a whole number)
    OutOfRange,   // a value outside what the solver's reader takes, where it fails on it
    ValueTooMany, // a list holds more values than its count
};

// Raised inside a section reader with the text that names the line it expected; the reader
// catches it and shows its message with that text. `said` is why, in words ("holds 5 values
// where the solver's reader needs 6"); the open's message quotes it (see RefusalReason).
struct SectionError {
    SectionError(std::string label, Why reason = Why::Unsaid, std::string inWords = {})
        : text(std::move(label)), why(reason), said(std::move(inWords)) {}
    std::string text;
    Why why;
    std::string said;
};

// Raises `label` for `why`, and keeps `said` for the line last read, so that the open can say
// why that line was refused.
[[noreturn]] void Refuse(const std::string& label, Why why, std::string said);
// Why the line last read from `file` was refused ("" when no refusal said so there).
std::string RefusalReason(std::FILE* file);
// Forgets the last refusal (a new file is read).
void ForgetRefusal();
// The refusal of a scan that returned kRefusedLine: a word where a number stands, a number that
// does not fit, or (outside a reader that collects notes) a value after the layout.
[[noreturn]] void RefuseScan(const std::string& label);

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

// NeedValues with the minimum the solver's reader needs; in a file of the current release a line
// holding fewer than the `all` values our writer puts on it is told (TellShort).
int ReadValues(const std::string& label, int minimum, int all, const std::string& line, const char* format, ...)
    __attribute__((format(scanf, 5, 6)));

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

// How many values a value line must hold: `all` while a file of the current release is read,
// `minimum` otherwise. Being retired: a reader takes `minimum`, what the solver's reader needs
// (older releases leave out the values at the end), and tells the rest with TellShort.
int ValuesNeeded(int minimum, int all);
// In a file of the current release, a line that holds `read` of the `all` values our writer puts
// on it (read >= 0) is told: the values left out keep their defaults.
void TellShort(int read, int all, std::string_view line);
// `value` when it lies in low..high; otherwise `fallback`, told as "<name> <value>: read as
// <fallback>" on the line last read.
int InRangeOr(int value, int low, int high, int fallback, std::string_view name);
double InRangeOr(double value, double low, double high, double fallback, std::string_view name);
// Tells that "<name> <value>" on the line last read was not taken: the field keeps `kept`, the
// value it had (the solver leaves such a field as it was).
void TellKept(std::string_view name, int value, int kept);
// Tells that the line last read was read otherwise (see readnotes::Tell).
void Told(std::string_view stood, std::string read);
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
// The text of line `number` of `file` (1 for the first), without its line end; the file's
// position is kept. "" when the file has no such line.
std::string LineText(std::FILE* file, long number);

// printf into a std::string (for message texts built from fixed formats).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows `format` (a fixed text of the code holding one %s) with `text` in it.
void ShowSectionError(const char* format, const std::string& text, unsigned type = platform::MB_ICONERROR);

// Whether a release number read from the file is at least the given one; the release is kept
// as a double, so compare with a small tolerance.
inline bool ReleaseAtLeast(double release, double wanted) { return release >= wanted - 1e-9; }

} // namespace sectionio
