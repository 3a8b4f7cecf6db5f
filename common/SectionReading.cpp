/*
 * Reads value lines for the section readers and either returns their values or throws a
 * SectionError. NeedLine fetches a line, NeedValues or ReadValues scans it and checks the count,
 * and the range helpers then refuse a value or replace it and tell a note. Refuse also keeps its
 * reason with the file position, which RefusalReason compares later, before anything more is read.
 * The functions that find line numbers and texts read the file from its start and then restore its
 * position.
 */
#include "common/SectionReading.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"

#include <charconv>
#include <cstdarg>
#include <type_traits>

namespace sectionio {

namespace {
// Each thread has its own flag, so a worker thread starts with false whatever the thread that
// started it has set.
thread_local bool allValuesNeeded = false;

// Where the last refusal stood: the file and its position after the refused line (finding the
// line's number waits until the open asks, so that refusals a reader recovers from stay cheap).
struct Refusal {
    std::FILE* file = nullptr;
    // -1 stands for a refusal made while no collector's file was in place.
    long position = -1;
    std::string said;
};
thread_local Refusal lastRefusal;

// A number as the C library reads it, whole, that its field cannot take (nan, inf, 1e400, a
// fraction or an overflow where a whole number stands); otherwise the word is no number.
bool NumberThatDoesNotFit(std::string_view word) {
    // Says true for a plain 12 as well, so it is asked only about words that a conversion has
    // already turned down. "1.5" in a whole number's place and "1e400" are numbers that do not
    // fit; "12abc" is none, since the conversion stops at the "a".
    if (!BeginsAsNumber(word))
        return false;
    // std::from_chars takes a minus sign but no leading plus.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    // Looking at each place in the word also finds "-inf". Writing the bound as i + 3 keeps words
    // shorter than three characters from wrapping the unsigned size.
    for (std::size_t i = 0; i + 3 <= word.size(); ++i)
        if (EqualsNoCase(word.substr(i, 3), "nan") || EqualsNoCase(word.substr(i, 3), "inf"))
            return true;
    double value = 0;
    auto [next, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return next == word.data() + word.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

std::string WordReason(std::string_view word) {
    if (NumberThatDoesNotFit(word))
        return "holds " + Quoted(word) + ", a value its field cannot hold";
    return "holds " + Quoted(word) + " where a number stands";
}

[[noreturn]] void RefuseWord(const std::string& label, std::string_view word) {
    // One test picks both the Why and the words, so the two agree.
    Refuse(label, NumberThatDoesNotFit(word) ? Why::DoesNotFit : Why::NotANumber, WordReason(word));
}
} // namespace

namespace {
// For a refused line whose reader did not say why: the first word that begins as a number but is
// none, or does not fit.
std::string BrokenNumberIn(std::string_view line) {
    TokenCursor cursor;
    cursor.Restart(line);
    std::string word;
    while (cursor.Next(word))
        if (BeginsAsNumber(word) && !ToReal(word))
            return WordReason(word);
    return {};
}
} // namespace

void Refuse(const std::string& label, Why why, std::string said) {
    std::FILE* file = readnotes::CurrentFile();
    // The position identifies the refused line, so it is taken before anything else is read.
    // `said` is copied here because the throw below moves it away.
    lastRefusal = {file, file ? std::ftell(file) : -1, said};
    throw SectionError{label, why, std::move(said)};
}

std::string RefusalReason(std::FILE* file) {
    if (!file)
        return {};
    // The kept reason counts only while the file still stands where the refusal left it. After a
    // further read, or for an error thrown without Refuse, the text of the line last read is
    // searched for a broken number instead.
    if (lastRefusal.file == file && lastRefusal.position == std::ftell(file))
        return lastRefusal.said;
    return BrokenNumberIn(LineText(file, LastLineNumber(file)));
}

void ForgetRefusal() { lastRefusal = {}; }

void RefuseScan(const std::string& label) {
    // The details come from the scan that just failed, so this has to be called before another
    // line is scanned.
    const ScanRefusal& scan = LastScanRefusal();
    if (scan.tooMany)
        Refuse(label, Why::ValueTooMany, "holds " + Quoted(scan.word) + " after its last value");
    RefuseWord(label, scan.word);
}

int ValuesNeeded(int minimum, int all) { return allValuesNeeded ? all : minimum; }

void TellShort(int read, int all, std::string_view line) {
    // A negative count is a refused scan and not a short line; a count of `all` or more leaves
    // nothing to tell.
    if (!allValuesNeeded || read < 0 || read >= all)
        return;
    readnotes::Tell(line, "holds " + std::to_string(read) + " of the " + std::to_string(all) +
                              " values this release writes: the values left out are read as their defaults");
}

namespace {
template <typename T>
std::string Text(T value) {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else
        return ShortestText(value);
}

template <typename T>
T InRangeOrT(T value, T low, T high, T fallback, std::string_view name) {
    if (value >= low && value <= high)
        return value;
    readnotes::Tell(readnotes::CurrentLine(), std::string(name) + " " + Text(value), "read as " + Text(fallback));
    return fallback;
}
} // namespace

int InRangeOr(int value, int low, int high, int fallback, std::string_view name) {
    return InRangeOrT(value, low, high, fallback, name);
}

double InRangeOr(double value, double low, double high, double fallback, std::string_view name) {
    return InRangeOrT(value, low, high, fallback, name);
}

// Only writes the note; leaving the field as it was is up to the caller.
void TellKept(std::string_view name, int value, int kept) {
    readnotes::Tell(readnotes::CurrentLine(), std::string(name) + " " + std::to_string(value),
                    "not taken: stays " + std::to_string(kept));
}

void Told(std::string_view stood, std::string read) { readnotes::Tell(stood, std::move(read)); }

bool AllValuesNeeded() { return allValuesNeeded; }

// The former value is kept so that scopes can nest, also one with false inside one with true.
ScopedAllValuesNeeded::ScopedAllValuesNeeded(bool on) : m_previous(allValuesNeeded) { allValuesNeeded = on; }

ScopedAllValuesNeeded::~ScopedAllValuesNeeded() { allValuesNeeded = m_previous; }

namespace {
// Back to `position`, with the end-of-file mark as it was: a reader asks for the line number
// after its last read and then tests feof.
void Return(std::FILE* file, long position, bool atEnd) {
    std::fseek(file, position, SEEK_SET);
    // fseek clears the end-of-file mark; one more read at the end sets it again without moving the
    // position.
    if (atEnd)
        std::fgetc(file);
}
} // namespace

long LastLineNumber(std::FILE* file) {
    const long position = std::ftell(file);
    const bool atEnd = std::feof(file) != 0;
    if (position <= 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    long lines = 0;
    // Starting as if after a line end makes the last test right. For "a\nb\n" read to position 4
    // the result is 2; for "a\nb" read to position 3 one line end is counted and the open line
    // adds one, again 2.
    int last = '\n';
    for (long i = 0; i < position; ++i) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n')
            ++lines;
        last = c;
    }
    Return(file, position, atEnd);
    return last == '\n' ? lines : lines + 1;
}

std::string LineText(std::FILE* file, long number) {
    const long position = std::ftell(file);
    const bool atEnd = std::feof(file) != 0;
    // LastLineNumber returns 0 when nothing was read, and that number gives "" here.
    if (position < 0 || number < 1 || std::fseek(file, 0, SEEK_SET) != 0)
        return {};
    std::string line;
    for (long i = 0; i < number; ++i)
        if (!ReadRawLine(file, line)) {
            // Without this an earlier line would be returned for a number past the file's end.
            line.clear();
            break;
        }
    Return(file, position, atEnd);
    return line;
}

std::string NeedLine(std::FILE* file, const std::string& label) {
    auto line = ReadDataLine(file);
    if (!line)
        Refuse(label, Why::ValueMissing, "is the file's end");
    return *line;
}

std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label) {
    std::vector<int> ids;
    // One cursor serves the whole list, so what is left of a line carries over to the next token:
    // a count of 5 may stand as "1 2 3" and then "4 5".
    TokenCursor cursor;
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> token = NextListToken(file, cursor);
        if (!token)
            Refuse(label, Why::ValueMissing, "is the file's end");
        std::optional<int> id = ToInt(*token);
        if (!id)
            RefuseWord(label, *token);
        ids.push_back(*id);
    }
    // A count of 4 over "1 2 3 4 5" is refused here, since the 5 would otherwise be lost. With a
    // count of 0 no line was read, so there is no line end to test.
    if (count > 0 && !cursor.AtLineEnd())
        Refuse(label, Why::ValueTooMany, "holds more values than its list's " + std::to_string(count));
    return ids;
}

void SkipEmptyListLine(std::FILE* file) {
    // The position must be taken before the read, as it is the only way back to a line that turns
    // out to hold something.
    const long start = std::ftell(file);
    auto line = ReadDataLine(file);
    if (line && line->find_first_not_of(" \t\r") != std::string::npos && start >= 0)
        std::fseek(file, start, SEEK_SET);
}

namespace {
int CheckValues(const std::string& label, int minimum, int n) {
    // The refused scan is tested first, because a negative count is also below the minimum and
    // would be reported as missing values.
    if (n < 0)
        RefuseScan(label);
    if (n < minimum)
        Refuse(label, Why::ValueMissing,
               "holds " + std::to_string(n) + (n == 1 ? " value" : " values") + " where the solver's reader needs " +
                   std::to_string(minimum));
    return n;
}

template <typename T>
T NeedInRangeT(T value, T low, T high, const std::string& label) {
    // Written as a negated "inside" test so that a nan, for which each comparison is false, is
    // refused as well.
    if (!(value >= low && value <= high))
        Refuse(label, Why::OutOfRange,
               "holds " + Text(value) + " where the solver's reader takes " + Text(low) + " to " + Text(high));
    return value;
}
} // namespace

int NeedValues(const std::string& label, int minimum, const std::string& line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VScanLine(line.c_str(), format, args);
    // va_end comes before the check, which may throw and would otherwise skip it.
    va_end(args);
    return CheckValues(label, minimum, n);
}

int ReadValues(const std::string& label, int minimum, int all, const std::string& line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VScanLine(line.c_str(), format, args);
    va_end(args);
    // The check runs first, so only a line the solver can read is told as short: with minimum 1
    // and all 2, one value passes and gives a note in a file of the current release.
    TellShort(CheckValues(label, minimum, n), all, line);
    return n;
}

int NeedInRange(int value, int low, int high, const std::string& label) {
    return NeedInRangeT(value, low, high, label);
}

double NeedInRange(double value, double low, double high, const std::string& label) {
    return NeedInRangeT(value, low, high, label);
}

void COnceEach::See(const std::string& keyword, const std::string& label) {
    if (Seen(keyword))
        throw SectionError{label};
    m_seen.push_back(keyword);
}

bool COnceEach::Seen(const std::string& keyword) const {
    for (const std::string& seen : m_seen)
        if (EqualsNoCase(seen, keyword))
            return true;
    return false;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the first pass runs on a copy and `args` stays fresh
    // for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The extra byte takes the closing null that vsnprintf writes; it is not copied into the
        // result. An empty text or a format error leaves `out` empty.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

void ShowSectionError(const char* format, const std::string& text, unsigned type) {
    platform::MessageBox(Format(format, text.c_str()), type);
}

} // namespace sectionio
