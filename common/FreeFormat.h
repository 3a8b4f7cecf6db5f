#pragma once
// Tokenisers on an open text file: the bases of the mesh and result readers.
//
// The derived reader opens (and closes) the file and hands it over with Attach; then it pulls
// lines, tokens and fields. Real numbers use the notation of the outside formats: the exponent
// letter may be left out ("1.5-3" is 1.5E-3) and D stands for E ("1.0D+03").
//
// Tokens belong to the reader object and stay valid until its next token read. Blank text reads
// as 0; text that is no number also reads as its leading number (or 0), but sets BadNumber(), so
// a reader can report the file as broken. NextToken returns null when the file ends before
// another token: then AtEnd() is true and a reader reports a truncated file.

#include "common/BlockLineReader.h"

#include <bit>

#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdio>
#include <string>
#include <string_view>

namespace parsers {

// Compacts the notation of the outside formats and converts it in the "C" notation whatever the
// locale. `ok` (optional) is false when the text is not a number as a whole; blank text is 0 and ok.
double ParseRealNotation(std::string_view text, bool* ok = nullptr);
// Next line of `file` into `line` without its line end ("\n", and a "\r" before it), reusing the
// capacity of `line`: the mesh and result readers read millions of lines. False at end of file.
// `nul` tells whether the line holds a NUL byte (kept in `line`); `ended` (optional) whether the
// line had its line end (only a file's last line may lack it).
bool ReadLineInto(std::FILE* file, std::string& line, bool& nul, bool* ended = nullptr);

// A plain decimal ("-1.234560e+01") at the start of begin..end whose digits and power of ten are
// exact in a double, converted by one multiplication or division, which rounds as the full
// conversion does: the end of the number, or null for any other text (which then takes the full
// conversion; the text may go on behind the number).
const char* ScanShortDecimal(const char* begin, const char* end, double& value);

// Leading integer as atoi takes it; `ok` is false when anything other than blanks follows it or
// when there is no number at all (blank text is 0 and ok).
int ParseIntField(std::string_view text, bool* ok = nullptr);

// Skips blanks, tabs and commas from p up to e; eight blanks at a time, as fixed-column files
// are mostly blanks.
inline const char* SkipSeparators(const char* p, const char* e)
{
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    while (e - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t other = word ^ kBlanks; // zero bytes where the blanks are
        if (other != 0) {
            if constexpr (std::endian::native == std::endian::little)
                p += std::countr_zero(other) / 8;
            break;
        }
        p += 8;
    }
    while (p < e && (*p == ' ' || *p == '\t' || *p == ','))
        ++p;
    return p;
}

// True when only separators are left on `line` from `pos` on. A record ends with its line: a
// word behind its last value means a value was missing before it, or the record is damaged.
inline bool LineEnds(std::string_view line, std::size_t pos)
{
    const char* const e = line.data() + line.size();
    return pos >= line.size() || SkipSeparators(line.data() + pos, e) == e;
}

// The fast roads of the readers take tokens from a line view, split as NextToken splits them
// (blanks, tabs and commas). False when the line holds no further token.
inline bool LineToken(std::string_view line, std::size_t& pos, std::string_view& token)
{
    const std::size_t n = line.size();
    pos = static_cast<std::size_t>(SkipSeparators(line.data() + pos, line.data() + n) - line.data());
    if (pos >= n)
        return false;
    const std::size_t start = pos;
    while (pos < n && line[pos] != ' ' && line[pos] != '\t' && line[pos] != ',')
        ++pos;
    token = line.substr(start, pos - start);
    return true;
}

// A token that is a whole integer within int, as ParseIntField reads it without complaint
// (optional sign, digits); false for anything else.
inline bool PlainInt(std::string_view token, int& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
        negative = token[0] == '-';
        i = 1;
    }
    if (i >= token.size() || token.size() - i > 10)
        return false;
    long long v = 0;
    for (; i < token.size(); ++i) {
        const unsigned d = static_cast<unsigned>(token[i] - '0');
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    v = negative ? -v : v;
    if (v < -2147483648LL || v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The next token of `line` as a whole integer (PlainInt) in one scan; false when there is none
// or it is not one.
inline bool LineInt(std::string_view line, std::size_t& pos, int& value)
{
    const char* const e = line.data() + line.size();
    const char* p = SkipSeparators(line.data() + pos, e);
    if (p == e)
        return false;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if constexpr (std::endian::native == std::endian::little) {
        // Up to seven digits followed by a separator within eight bytes, taken in one go:
        // nearly every integer of a mesh file.
        if (e - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t t = word ^ 0x3030303030303030ULL; // digits become 0 .. 9
            const std::uint64_t high = 0x8080808080808080ULL;
            const std::uint64_t other = (((t & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | t) & high;
            if (other != 0) {
                const int k = std::countr_zero(other) / 8;
                const char after = p[k];
                if (k == 0 || (after != ' ' && after != '\t' && after != ','))
                    return false;
                std::uint64_t d = (word & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - k));
                d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFULL;
                d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFULL;
                d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFULL;
                value = negative ? -static_cast<int>(d) : static_cast<int>(d);
                pos = static_cast<std::size_t>(p + k - line.data());
                return true;
            }
        }
    }
    const char* const digits = p;
    const char* const stop = e - p > 11 ? p + 11 : e;
    long long v = 0;
    while (p < stop && static_cast<unsigned>(*p - '0') <= 9)
        v = v * 10 + (*p++ - '0');
    if (p == digits || p - digits > 10 || (p < e && *p != ' ' && *p != '\t' && *p != ','))
        return false;
    v = negative ? -v : v;
    if (v < -2147483648LL || v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    pos = static_cast<std::size_t>(p - line.data());
    return true;
}

// The next token as a real of the outside notation; false when there is none or it is not one.
inline bool LineReal(std::string_view line, std::size_t& pos, double& value)
{
    std::string_view token;
    bool ok = false;
    if (!LineToken(line, pos, token))
        return false;
    value = ParseRealNotation(token, &ok);
    return ok;
}

// True when `token` is surely a number LineReal reads without complaint: sign, digits, an
// optional point with digits, an optional exponent of one or two digits (E or D), at most 40
// characters. Other tokens may still be numbers (ask ParseRealNotation).
inline bool PlainRealToken(std::string_view t)
{
    const std::size_t n = t.size();
    if (n > 40)
        return false;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && static_cast<unsigned>(t[i] - '0') <= 9)
            ++i;
        return i - from;
    };
    if (i < n && (t[i] == '-' || t[i] == '+'))
        ++i;
    if (digits() == 0)
        return false;
    if (i < n && t[i] == '.') {
        ++i;
        digits();
    }
    if (i < n && ((t[i] | 0x20) == 'e' || (t[i] | 0x20) == 'd')) {
        ++i;
        if (i < n && (t[i] == '-' || t[i] == '+'))
            ++i;
        const std::size_t e = digits();
        if (e == 0 || e > 2)
            return false;
    }
    return i == n;
}

// LineReal for a first pass that only checks the numbers: the same answer, with the value
// converted only where the token's form alone does not tell.
inline bool LineRealChecked(std::string_view line, std::size_t& pos)
{
    std::string_view token;
    bool ok = false;
    if (!LineToken(line, pos, token))
        return false;
    if (PlainRealToken(token))
        return true;
    ParseRealNotation(token, &ok);
    return ok;
}

class CFreeFormat {
public:
    virtual ~CFreeFormat() = default;

    void Attach(std::FILE* file);
    // The same, reading the file in large blocks from its current position: faster for long
    // files, but the reader then reads ahead, so the caller leaves the file alone until it
    // attaches it again (after a rewind, say).
    void AttachBlocks(std::FILE* file, std::size_t blockSize = std::size_t(1) << 20);
    // Back to the start of the current line; the line count restarts at 0.
    void Reset();
    // Next non-comment line (without line end); null at end of file. Counts one line per call.
    const char* ReadLine();
    // Next line, comment lines included.
    const char* ReadRawLine();
    // Next non-comment line as a view into the block, counted as ReadLine counts; valid until the
    // next line is read. Attached in blocks only; the tokeniser's line stays as it was (TakeLine
    // hands it over). False at end of file.
    bool NextLineView(std::string_view& line);
    // Makes `line` the tokeniser's current line, with the cursor at `pos`.
    void TakeLine(std::string_view line, std::size_t pos);
    // Next token, separated by blanks, tabs or commas, on this or a later line; null at end of file.
    const char* NextToken();
    const char* GetToken() { return NextToken(); }
    int NextInt();     // 0 without a token (AtEnd) or for garbage (BadNumber)
    double NextReal(); // likewise
    double ParseReal(std::string_view text); // sets BadNumber() for garbage
    // Integer of a fixed field of `line` (0-based start); tokenising goes on behind the field.
    int FixedInt(std::string_view line, std::size_t start, std::size_t width);
    // True when the current line holds no further token behind the cursor (LineEnds).
    bool LineDone() const { return LineEnds(m_line, m_pos); }
    // Tokens from the cursor to the line end; moves the cursor, so call Reset afterwards.
    std::int64_t CountTokens();
    // Lines read from the file so far, comment lines included: the line number of the last one.
    std::int64_t FileLine() const { return m_fileLine; }
    // Share of the file read so far, in percent; -1 when unknown (not attached in blocks).
    int PercentRead() const;
    // Whether the line read last from a file attached line by line had its line end: a file whose
    // last line lacks it was cut there, perhaps inside a number.
    bool LineEnded() const { return m_lineEnded; }

    bool AtEnd() const { return m_atEnd; }
    bool BadNumber() const { return m_badNumber; }
    void ClearBadNumber() { m_badNumber = false; }

    std::FILE* m_file = nullptr;
    std::string m_line;
    std::size_t m_pos = 0;
    std::int64_t m_lineCount = 0;

protected:
    // Called for a line holding a NUL byte (its number FileLine()); the line is kept as it is.
    virtual void OnNulByte() {}
    // Called for each comment line (first character "*") that ReadLine or NextLineView passes over.
    virtual void OnCommentLine(std::string_view /*line*/) {}
    bool NextRawLine();
    bool NextBlockLine(std::string_view& line);

    std::string m_token;
    std::string m_spare;
    // shared by copies of the tokeniser, as the file itself is
    std::shared_ptr<CBlockLineReader> m_blocks;
    std::int64_t m_fileLine = 0;
    bool m_atEnd = false;
    bool m_badNumber = false;
    bool m_lineEnded = true;
};

} // namespace parsers
