/*
 * Reads text lines and converts their blank-separated words to numbers, independent of the locale
 * and strict about damaged text. ReadDataLine passes over "*" lines on top of ReadRawLine; the
 * scanf-like functions all end in VScanNumbers, which converts each number through ScanNextNumber.
 * A refused line leaves its reason in a per-thread record that LastScanRefusal returns until the
 * next refusal overwrites it. Lists running over several lines take the other path: a TokenCursor
 * holds the current line, and ToInt or ToReal converts each token.
 */
#include "common/LineFunctions.h"

#include "common/ReadNotes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <limits>
#include <type_traits>

namespace {

bool IsSpace(char c)
{
    // The cast is needed because isspace is undefined for the negative values a plain char can
    // have.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool ReadRawLine(std::FILE* stream, std::string& line)
{
    line.clear();
    if (!stream)
        return false;
    char chunk[4096];
    bool any = false;
    // fgets delivers at most 4095 characters at a time, so a longer line is put together from
    // several pieces.
    while (std::fgets(chunk, sizeof chunk, stream)) {
        any = true;
        line.append(chunk);
        if (!line.empty() && line.back() == '\n')
            break;
    }
    // A last line without a newline still counts as a line; the end is reported when nothing at
    // all was read.
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::optional<std::string> ReadRawLine(std::FILE* stream)
{
    std::string line;
    if (!ReadRawLine(stream, line))
        return std::nullopt;
    return line;
}

bool ReadDataLine(std::FILE* stream, std::string& line)
{
    while (ReadRawLine(stream, line)) {
        // An empty line counts as data, so callers see blank lines.
        if (line.empty() || line.front() != '*')
            return true;
    }
    return false;
}

std::optional<std::string> ReadDataLine(std::FILE* stream)
{
    std::string line;
    if (!ReadDataLine(stream, line))
        return std::nullopt;
    return line;
}

int ScanDataLine(std::FILE* stream, const char* format, ...)
{
    std::string line;
    if (!ReadDataLine(stream, line))
        return EOF;
    va_list args;
    va_start(args, format);
    int n = VScanLine(line.c_str(), format, args);
    va_end(args);
    return n; // a blank line is a line with nothing on it (0), not the end of the file
}

// Judges by the first characters alone: "-.5" and "1abc" pass, "abc" does not. A lone sign, "nan"
// and "inf" pass as well, so that ScanNextNumber reports them as broken numbers and they are not
// taken for words.
bool BeginsAsNumber(std::string_view word)
{
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    if (i >= word.size())
        return i > 0; // a lone sign
    const char c = word[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
        return true;
    const std::string_view rest = word.substr(i, 3);
    return EqualsNoCase(rest, "nan") || EqualsNoCase(rest, "inf");
}

namespace {

// The number at the start of `rest` (blanks skipped), read as sscanf reads it; what follows
// must end it: a blank, the line end, or, where `glued` allows it, the sign of a next number
// written against it ("0-4.7" in the solver's fixed columns). 1 read (rest moves past it),
// 0 no number there, -1 broken.
template <typename T>
int ScanNextNumber(std::string_view& rest, T& value, bool glued)
{
    while (!rest.empty() && IsSpace(rest.front()))
        rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end]))
        ++end;
    if (end == 0 || !BeginsAsNumber(rest.substr(0, end)))
        return 0;
    const char* begin = rest.data();
    const char* stop = begin + rest.size();
    // from_chars does not accept a leading "+", so it is stepped over here.
    const char* from = begin + (*begin == '+' ? 1 : 0);
    if (from != begin && from != stop && (*from == '-' || *from == '+'))
        return -1; // "+-1"
    auto [next, ec] = std::from_chars(from, stop, value);
    // Covers text without digits as well as values out of range, such as 1e-400 for a double.
    if (ec != std::errc() || next == from)
        return -1;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return -1;
    }
    // An int read from "1.5" stops at the point and is refused here. By then `value` may already
    // be changed, so callers use it only after a result of 1.
    if (next != stop && !IsSpace(*next) && !(glued && (*next == '-' || *next == '+')))
        return -1;
    // `rest` moves past the number on success alone; after a failure it still starts at the
    // offending word.
    rest.remove_prefix(static_cast<std::size_t>(next - begin));
    return 1;
}

} // namespace

namespace {
int VScanNumbers(const char* text, const char* format, std::va_list args, bool glued, bool stopAtWord = false);

thread_local ScanRefusal lastRefusal;

int RefuseWord(std::string_view word, bool tooMany = false)
{
    // A copy of at most 40 characters, so the record outlives the scanned line.
    lastRefusal.word.assign(word.substr(0, 40));
    lastRefusal.tooMany = tooMany;
    return kRefusedLine;
}
} // namespace

const ScanRefusal& LastScanRefusal() { return lastRefusal; }

int ScanLine(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = VScanLine(text, format, args);
    va_end(args);
    return n;
}

// Numbers may touch when the next begins with a sign: "0-4.7" with "%d %lf" gives 0 and -4.7,
// where ScanLine refuses the line.
int ScanGluedLine(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = VScanNumbers(text, format, args, true);
    va_end(args);
    return n;
}

int VScanLine(const char* text, const char* format, std::va_list args)
{
    return VScanNumbers(text, format, args, false);
}

// A word in place of a number ends the scan with the count so far: "1 2 abc" with "%d %d %d" gives
// 2, where ScanLine refuses the line. A word that starts with a sign is refused here too.
int ScanLineToWord(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = VScanLineToWord(text, format, args);
    va_end(args);
    return n;
}

int VScanLineToWord(const char* text, const char* format, std::va_list args)
{
    return VScanNumbers(text, format, args, false, true);
}

namespace {

// Knows %d, %f, %g, %e and %s, with "l" choosing double over float. Returns the number of values
// stored, or kRefusedLine; values converted before a refusal are already in the caller's
// variables. A null text reads as a blank line.
int VScanNumbers(const char* text, const char* format, std::va_list args, bool glued, bool stopAtWord)
{
    std::string_view rest(text ? text : "");
    int converted = 0;
    for (const char* f = format; *f;) {
        if (IsSpace(*f)) {
            ++f;
            continue;
        }
        if (*f != '%')
            return converted; // no literal text in our formats
        ++f;
        std::size_t width = 0;
        while (std::isdigit(static_cast<unsigned char>(*f)))
            width = width * 10 + static_cast<std::size_t>(*f++ - '0');
        bool isLong = false;
        if (*f == 'l') {
            isLong = true;
            ++f;
        }
        // At the end of the format `f` stays on the terminator, so the loop stops there.
        const char kind = *f ? *f++ : '\0';
        // The next blank-separated word.
        while (!rest.empty() && IsSpace(rest.front()))
            rest.remove_prefix(1);
        std::size_t end = 0;
        while (end < rest.size() && !IsSpace(rest[end]))
            ++end;
        const std::string_view word = rest.substr(0, end);
        // A line that runs out early is no error: the variables not reached keep what the caller
        // put in them.
        if (word.empty())
            return converted;
        // A word where a number stands refuses the line: taken as its end, it would give the
        // numbers after it their defaults.
        if (kind != 's' && !BeginsAsNumber(word))
            return stopAtWord && word.front() != '+' && word.front() != '-' ? converted : RefuseWord(word); // "+-1" stays refused
        if (kind == 's') {
            // A width takes just part of a longer word: "%3s" on "abcdef" stores "abc" and leaves
            // "def" for the next conversion. The caller's buffer needs room for one character more
            // than is taken; without a width that means the whole word.
            const std::size_t n = width == 0 ? word.size() : std::min(width, word.size());
            char* out = va_arg(args, char*);
            word.copy(out, n);
            out[n] = '\0';
            rest.remove_prefix(n);
            ++converted;
            continue;
        }
        int read = 0;
        if (kind == 'd') {
            int value = 0;
            // Read into a local first, so the caller's variable changes on success alone.
            read = ScanNextNumber(rest, value, glued);
            if (read == 1)
                *va_arg(args, int*) = value;
        } else if (kind == 'f' || kind == 'g' || kind == 'e') {
            double value = 0;
            read = ScanNextNumber(rest, value, glued);
            // Beyond float, or a number that is not 0 and would be stored as 0 (as 1e-400 is
            // refused for a double).
            if (read == 1 && !isLong &&
                (std::fabs(value) > std::numeric_limits<float>::max() || (value != 0.0 && static_cast<float>(value) == 0.0f)))
                return RefuseWord(word);
            if (read == 1) {
                if (isLong)
                    *va_arg(args, double*) = value;
                else
                    *va_arg(args, float*) = static_cast<float>(value);
            }
        }
        if (read < 0)
            return RefuseWord(word);
        // The word has already passed BeginsAsNumber, so a 0 here means a conversion letter that
        // is not handled above.
        if (read == 0)
            return converted;
        ++converted;
    }
    // Reached when the whole format has been converted; a line that ended early has returned
    // before this check.
    if (LineEnds(rest))
        return converted;
    // A value behind the last one of the layout: the solver's reader ignores it, and so does a
    // reader that tells the user what it read otherwise; elsewhere (a page, a probe) the line is
    // not what its writer wrote.
    while (!rest.empty() && IsSpace(rest.front()))
        rest.remove_prefix(1);
    // "1 2 3" under "%d %d" is refused with tooMany set when no notes are being collected;
    // otherwise the result is 2 and a note quotes the "3".
    if (!readnotes::Current())
        return RefuseWord(rest, true);
    std::string after(rest.substr(0, 40));
    if (rest.size() > 40)
        after += "...";
    readnotes::Tell(text ? text : "", "\"" + after + "\" after the line's values is ignored");
    return converted;
}

} // namespace

// Returns 1 for a number read, 0 for none there and -1 for a broken one. On "12-5" it reads 12 and
// leaves "-5" for the next call.
int ScanNextInt(std::string_view& rest, int& value)
{
    return ScanNextNumber(rest, value, true);
}

int ScanNextReal(std::string_view& rest, double& value)
{
    return ScanNextNumber(rest, value, true);
}

// Needs a blank or the line end behind the number: "12-5" gives -1 and `rest` stays on it.
int ScanNextSeparatedInt(std::string_view& rest, int& value)
{
    return ScanNextNumber(rest, value, false);
}

int ScanNextSeparatedReal(std::string_view& rest, double& value)
{
    return ScanNextNumber(rest, value, false);
}

// Blanks alone may remain. A comma counts as text here, while parsers::LineEnds takes it as a
// separator.
bool LineEnds(std::string_view rest)
{
    for (char c : rest)
        if (!IsSpace(c))
            return false;
    return true;
}

// A blank line gives an empty string.
std::string FirstWord(std::string_view line)
{
    std::size_t b = 0;
    while (b < line.size() && IsSpace(line[b]))
        ++b;
    std::size_t e = b;
    while (e < line.size() && !IsSpace(line[e]))
        ++e;
    return std::string(line.substr(b, e - b));
}

bool OnlyOneWord(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i]))
        ++i;
    const std::size_t end = i;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    // end > start rules out a blank line; " abc " passes and "a b" does not.
    return end > start && i == line.size();
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The cursor keeps its own copy, so the caller's text may change or go away afterwards.
void TokenCursor::Restart(std::string_view line)
{
    m_line.assign(line);
    m_pos = 0;
}

bool TokenCursor::Next(std::string& token)
{
    for (;;) {
        if (m_pos >= m_line.size())
            return false;
        char c = m_line[m_pos];
        // A NUL or line-end character finishes the line even if text follows. The position stays
        // on it, so further calls also return false, and `token` is left unchanged.
        if (c == '\0' || c == '\r' || c == '\n')
            return false;
        if (!IsSpace(c))
            break;
        ++m_pos;
    }
    std::size_t end = m_pos;
    while (end < m_line.size() && m_line[end] != '\0' && !IsSpace(m_line[end]))
        ++end;
    token.assign(m_line, m_pos, end - m_pos);
    m_pos = end;
    return true;
}

// `line` is looked at only when `restart` is not 0; otherwise the scan goes on in the line the
// cursor already holds.
int GetNextToken(TokenCursor& cursor, int restart, std::string_view line, std::string& token)
{
    if (restart)
        cursor.Restart(line);
    return cursor.Next(token) ? 1 : 0;
}

bool TokenCursor::AtLineEnd() const
{
    return m_pos >= m_line.size() || LineEnds(std::string_view(m_line).substr(m_pos));
}

// Blank and comment lines within a list are passed over. The cursor carries the unread part of the
// line from call to call, so one list needs the same cursor throughout; a fresh one would lose
// those tokens.
std::optional<std::string> NextListToken(std::FILE* stream, TokenCursor& cursor)
{
    std::string token;
    while (!cursor.Next(token)) {
        auto line = ReadDataLine(stream);
        if (!line)
            return std::nullopt;
        cursor.Restart(*line);
    }
    return token;
}

// An empty result means either the end of the file or a token that is no whole int; in the second
// case the token has been consumed.
std::optional<int> NextListInt(std::FILE* stream, TokenCursor& cursor)
{
    auto token = NextListToken(stream, cursor);
    return token ? ToInt(*token) : std::nullopt;
}

std::optional<double> NextListReal(std::FILE* stream, TokenCursor& cursor)
{
    auto token = NextListToken(stream, cursor);
    return token ? ToReal(*token) : std::nullopt;
}

namespace {

// A leading "+" taken off as sscanf takes it; false for a sign followed by another ("+-1").
bool DropPlus(std::string_view& text)
{
    if (text.empty() || text.front() != '+')
        return true;
    text.remove_prefix(1);
    // A lone "+" passes here as empty text, which the callers then refuse.
    return text.empty() || (text.front() != '-' && text.front() != '+');
}

} // namespace

// The text must be a number as a whole, apart from blanks around it: " +12 " gives 12, while
// "12a", "1.5" and blank text give nothing.
std::optional<int> ToInt(std::string_view text)
{
    text = Trim(text);
    if (!DropPlus(text))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Follows the rules of ToInt and also refuses nan, infinities and values out of range. The D
// exponent is not known here: "1.0D+03" gives nothing, though parsers::ParseRealNotation is meant
// for it.
std::optional<double> ToReal(std::string_view text)
{
    text = Trim(text);
    if (!DropPlus(text))
        return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

template <typename T>
std::string ShortestTextOf(T value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

std::string ShortestText(double value)
{
    return ShortestTextOf(value);
}

// Kept apart from the double version because the shortest text depends on the type: 0.1f gives
// "0.1", but widened to double first it would give "0.10000000149011612".
std::string ShortestText(float value)
{
    return ShortestTextOf(value);
}
