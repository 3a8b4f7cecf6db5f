/*
 * Reads text line by line and turns tokens or column fields into numbers. Lines come from stdio
 * through ReadLineInto or from the block reader set up by AttachBlocks; the line calls bring them
 * into m_spare and swap it with m_line, which the token calls walk with the cursor m_pos. In block
 * mode NextLineView hands out a line without that copy, and TakeLine puts one under the cursor.
 * Conversion tries a cheap exact way first and slower ones for unusual notation. A malformed
 * number does not stop the reading but raises m_badNumber, which stays up until cleared.
 */
#include "common/FreeFormat.h"

#include "common/LineFunctions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

namespace parsers {

namespace {

bool Blank(std::string_view s)
{
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

namespace {

// The text as the "C" conversion reads it, after an optional "+" sign.
double ConvertReal(std::string_view text, bool* ok)
{
    if (ok)
        *ok = true;
    if (text.empty())
        return 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading "+", so it is stepped over. In "+-5" it is kept, so
    // that the conversion fails instead of giving -5.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    // Text left over clears ok but the value read so far is still returned: "1.5x" gives 1.5 and
    // false.
    if (ptr != end && ok)
        *ok = false;
    return value;
}

} // namespace

// Gathers the digits as one integer and scales it once by a power of ten. "-12.50e1" gives
// mantissa 1250 and exponent -2 + 1 = -1, so 1250 / 10 = 125 and the value is -125. Null means
// that the text is not of this simple form, not that it is wrong: "5." and ".5" also give null and
// are left to the slower conversion. `value` is then untouched.
const char* ScanShortDecimal(const char* p, const char* end, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    auto digit = [end](const char* at) { return at < end && static_cast<unsigned>(*at - '0') < 10u; };
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    std::uint64_t mantissa = 0; // wraps past 19 digits, which are refused below
    const char* digits = p;
    for (; digit(p); ++p)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p == digits)
        return nullptr;
    std::ptrdiff_t count = p - digits;
    int exponent = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        for (; digit(p); ++p)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        if (p == fraction)
            return nullptr;
        count += p - fraction;
        exponent = -static_cast<int>(p - fraction);
    }
    if (count > 19)
        return nullptr;
    if (p < end && (*p | 0x20) == 'e') {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        const char* first = p;
        int e = 0;
        // Four exponent digits at most keep e far from overflow; a fifth makes the function give
        // up.
        for (; digit(p) && p - first < 4; ++p)
            e = e * 10 + (*p - '0');
        if (p == first || digit(p))
            return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    // Integers up to 2^53 and powers of ten up to 1e22 are exact in a double, so the single
    // multiplication or division below is the one place where rounding happens. Beyond these
    // limits the result could differ from that of from_chars.
    if (mantissa > (std::uint64_t(1) << 53) || exponent < -22 || exponent > 22)
        return nullptr;
    double v = static_cast<double>(mantissa);
    v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
    value = negative ? -v : v;
    return p;
}

double ParseRealNotation(std::string_view text, bool* ok)
{
    double value = 0.0;
    // The scan stops at the first character it cannot use, so it counts only if it reached the
    // end. In "1.5-3" it stops at the "-", and the text must go on to the code that inserts the
    // exponent letter.
    if (const char* stop = ScanShortDecimal(text.data(), text.data() + text.size(), value);
        stop && stop == text.data() + text.size()) {
        if (ok)
            *ok = true;
        return value;
    }
    // Plain numbers, nearly all of a large file, are converted where they stand, and those
    // whose one exponent letter is a D from a copy on the stack: one scan of the text decides.
    // Plain means that compacting would leave the text as it is: no blank, and every sign but a
    // leading one behind an exponent letter.
    bool plain = true;
    bool exponent = false;
    int letters = 0;
    std::size_t d = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
            exponent = true;
            ++letters;
            if (c == 'd' || c == 'D')
                d = i;
        } else if (c == ' ' || c == '\t' || ((c == '+' || c == '-') && i > 0 && !exponent)) {
            plain = false;
            break;
        }
    }
    if (plain && d == std::string_view::npos)
        return ConvertReal(text, ok);
    char copy[64];
    // With one letter in all and d set, that letter is the D: "1.5D-3" becomes "1.5E-3". Longer
    // texts, or ones with several letters, take the string below.
    if (plain && letters == 1 && text.size() <= sizeof copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[d] = 'E';
        return ConvertReal(std::string_view(copy, text.size()), ok);
    }
    // Drops blanks and supplies a missing exponent letter: "1.5 -3" becomes "1.5E-3" and "2.0+5"
    // becomes "2.0E+5". A leading sign gets no letter, as compact is still empty then.
    std::string compact;
    compact.reserve(text.size() + 2);
    exponent = false;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        if (c == 'E' || c == 'e') {
            compact += c;
            exponent = true;
        } else if (c == 'D' || c == 'd') {
            compact += 'E';
            exponent = true;
        } else if ((c == '+' || c == '-') && !compact.empty() && !exponent) {
            // The inserted letter does not count as an exponent seen: a second sign inserts
            // another one and the conversion stops there.
            compact += 'E';
            compact += c;
        } else {
            compact += c;
        }
    }
    return ConvertReal(compact, ok);
}

int ParseIntField(std::string_view text, bool* ok)
{
    if (ok)
        *ok = true;
    // Most ids: a few digits, perhaps signed.
    if (int value = 0; PlainInt(text, value))
        return value;
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // A blank field is 0 and not an error.
    if (i == text.size())
        return 0;
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-' && text[i + 1] != '+')
        ++i;
    int value = 0;
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // A number too large for int ends here as well, with 0 and ok false.
    if (ec != std::errc()) {
        if (ok)
            *ok = false;
        return 0;
    }
    // Blanks after the number are fine, but other text clears ok while the value is kept: "12.5"
    // gives 12 and false here.
    if (ok && !Blank(std::string_view(ptr, static_cast<std::size_t>(end - ptr))))
        *ok = false;
    return value;
}

bool ReadLineInto(std::FILE* file, std::string& line, bool& nul, bool* ended)
{
    // One buffer per thread that getline grows to the longest line: no allocation per line.
    struct Buffer {
        char* data = nullptr;
        std::size_t size = 0;
        ~Buffer() { std::free(data); }
    };
    static thread_local Buffer buffer;
    nul = false;
    if (!file)
        return false;
    // A negative count means end of file or a read error; both return false, with `line` and
    // `ended` as the caller left them.
    const ssize_t n = ::getline(&buffer.data, &buffer.size, file);
    if (n < 0)
        return false;
    std::size_t length = static_cast<std::size_t>(n);
    // Has to be asked before the newline is cut off. It is false for a last line that the file
    // does not finish with a newline.
    if (ended)
        *ended = length > 0 && buffer.data[length - 1] == '\n';
    if (length > 0 && buffer.data[length - 1] == '\n')
        --length;
    if (length > 0 && buffer.data[length - 1] == '\r')
        --length;
    // getline returns the byte count, so text behind a NUL byte is kept and can be searched.
    nul = std::memchr(buffer.data, '\0', length) != nullptr;
    line.assign(buffer.data, length);
    return true;
}

int CFreeFormat::PercentRead() const
{
    // -1 means that no percentage is known; the size test also prevents a division by zero.
    if (!m_blocks || m_blocks->FileSize() <= 0)
        return -1;
    return static_cast<int>(m_blocks->Consumed() * 100 / m_blocks->FileSize());
}

void CFreeFormat::AttachBlocks(std::FILE* file, std::size_t blockSize)
{
    // Attach comes first because it drops m_blocks; in the other order the new reader would be
    // lost.
    Attach(file);
    m_blocks = std::make_shared<CBlockLineReader>(file, blockSize);
}

void CFreeFormat::Attach(std::FILE* file)
{
    m_blocks.reset();
    m_lineEnded = true;
    m_file = file;
    m_pos = 0;
    m_lineCount = 0;
    m_fileLine = 0;
    m_atEnd = false;
    m_badNumber = false;
}

// Rewinds the cursor, not the file: m_line stays, so NextToken scans the current line again from
// its start. FileLine's count goes on.
void CFreeFormat::Reset()
{
    m_pos = 0;
    m_lineCount = 0;
}

// Reads into the spare string and swaps, so the current line stays as it was at end of file and
// both strings keep their capacity.
bool CFreeFormat::NextRawLine()
{
    if (m_blocks) {
        std::string_view line;
        if (!NextBlockLine(line))
            return false;
        m_spare.assign(line);
        return true;
    }
    bool nul = false;
    if (!ReadLineInto(m_file, m_spare, nul, &m_lineEnded))
        return false;
    ++m_fileLine;
    if (nul)
        OnNulByte();
    return true;
}

bool CFreeFormat::NextBlockLine(std::string_view& line)
{
    if (!m_blocks->Next(line))
        return false;
    ++m_fileLine;
    if (m_blocks->LineHasNul())
        OnNulByte();
    return true;
}

// Works in block mode alone; without a block reader it reports the end at once. m_line and the
// cursor are not changed, so the token calls do not see this line until TakeLine is given it.
// m_lineCount goes up once per call, while m_fileLine also counts the comment lines skipped.
bool CFreeFormat::NextLineView(std::string_view& line)
{
    ++m_lineCount;
    for (;;) {
        if (!m_blocks || !NextBlockLine(line)) {
            m_atEnd = true;
            return false;
        }
        if (line.empty() || line.front() != '*')
            return true;
        OnCommentLine(line);
    }
}

void CFreeFormat::TakeLine(std::string_view line, std::size_t pos)
{
    m_line.assign(line);
    m_pos = pos;
}

const char* CFreeFormat::ReadLine()
{
    ++m_lineCount;
    for (;;) {
        if (!NextRawLine()) {
            m_atEnd = true;
            return nullptr;
        }
        if (m_spare.empty() || m_spare.front() != '*')
            break;
        OnCommentLine(m_spare);
    }
    m_line.swap(m_spare);
    m_pos = 0;
    return m_line.c_str();
}

// Unlike ReadLine, returns comment lines as they are and does not pass them to OnCommentLine.
const char* CFreeFormat::ReadRawLine()
{
    ++m_lineCount;
    if (!NextRawLine()) {
        m_atEnd = true;
        return nullptr;
    }
    m_line.swap(m_spare);
    m_pos = 0;
    return m_line.c_str();
}

const char* CFreeFormat::NextToken()
{
    if (m_pos >= m_line.size() && !ReadLine())
        return nullptr;
    for (;;) {
        // An empty or used-up line leads to the next one, so tokens run on across lines.
        // Separators in a row count as one: "1,,2" gives two tokens and no empty one between them.
        if (m_pos >= m_line.size() || m_line[m_pos] == '\n') {
            if (!ReadLine())
                return nullptr;
            continue;
        }
        char c = m_line[m_pos];
        if (c != ' ' && c != '\t' && c != ',')
            break;
        ++m_pos;
    }
    // Scan to the token's end first and copy it once: the mesh readers take millions of tokens.
    const std::size_t start = m_pos;
    while (m_pos < m_line.size()) {
        char c = m_line[m_pos];
        if (c == '\t' || c == '\n' || c == ',')
            break;
        ++m_pos;
        if (m_pos < m_line.size() && m_line[m_pos] == ' ')
            break;
    }
    m_token.assign(m_line, start, m_pos - start);
    return m_token.c_str();
}

int CFreeFormat::NextInt()
{
    // The end of the file also gives 0, without raising m_badNumber; AtEnd tells it from a 0 in
    // the text.
    if (!NextToken())
        return 0;
    bool ok = true;
    int value = ParseIntField(m_token, &ok);
    if (!ok)
        m_badNumber = true;
    return value;
}

double CFreeFormat::NextReal()
{
    if (!NextToken())
        return 0.0;
    return ParseReal(m_token);
}

double CFreeFormat::ParseReal(std::string_view text)
{
    bool ok = true;
    double value = ParseRealNotation(text, &ok);
    if (!ok)
        m_badNumber = true;
    return value;
}

int CFreeFormat::FixedInt(std::string_view line, std::size_t start, std::size_t width)
{
    // substr throws when start is past the end, so such a line gives 0 and leaves the cursor where
    // it was.
    if (line.size() < start)
        return 0;
    bool ok = true;
    int value = ParseIntField(line.substr(start, width), &ok);
    if (!ok)
        m_badNumber = true;
    // May lie past the end of m_line, which NextToken takes as a used-up line.
    m_pos = start + width;
    return value;
}

std::int64_t CFreeFormat::CountTokens()
{
    // Also keeps size() - 1 below from wrapping round on an empty line.
    if (m_pos >= m_line.size())
        return 0;
    std::int64_t count = 0;
    bool inToken = false;
    for (; m_pos < m_line.size(); ++m_pos) {
        char c = m_line[m_pos];
        bool separator = c == ' ' || c == ',' || c == '\t' || c == '\n';
        // A token is counted at its first character, where inToken is still false: "1, 22,,3"
        // gives 3. Counting starts at the cursor, so tokens already taken are left out.
        if (!separator && !inToken)
            ++count;
        inToken = !separator;
    }
    m_pos = m_line.size() - 1;
    return count;
}

} // namespace parsers
