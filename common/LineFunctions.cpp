#include "common/LineFunctions.h"

#include <cctype>
#include <charconv>
#include <cstdarg>

namespace {

bool IsSpace(char c)
{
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
    while (std::fgets(chunk, sizeof chunk, stream)) {
        any = true;
        line.append(chunk);
        if (!line.empty() && line.back() == '\n')
            break;
    }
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
    int n = std::vsscanf(line.c_str(), format, args);
    va_end(args);
    return n < 0 ? 0 : n; // a blank line is a line with nothing on it, not the end of the file
}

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

int GetNextToken(TokenCursor& cursor, int restart, std::string_view line, std::string& token)
{
    if (restart)
        cursor.Restart(line);
    return cursor.Next(token) ? 1 : 0;
}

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

std::optional<int> ToInt(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ToReal(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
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

std::string ShortestText(float value)
{
    return ShortestTextOf(value);
}
