/*
 * Cuts numbers and tokens out of fixed-column lines and joins continuation lines of a record.
 * ReadLine sets the current line and puts the cursor at its start, and NextToken moves on from
 * there, fetching further lines as needed. The column calls work on whatever line they are passed
 * and leave the cursor alone. A malformed number raises m_badNumber, which stays up until
 * ClearBadNumber or Attach, so a caller can test it once after many fields.
 */
#include "common/FixedFormat.h"

#include "common/LineFunctions.h"

#include <cctype>

namespace parsers {

namespace {

constexpr std::size_t kMaxColumns = 99;

std::string_view Field(std::string_view line, int start, int width)
{
    // A field wholly past the line's end is empty, and an empty field converts to 0 without
    // counting as a bad number. The test also keeps substr from throwing.
    if (start < 0 || width <= 0 || static_cast<std::size_t>(start) >= line.size())
        return {};
    return line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
}

} // namespace

void CFixedFormat::Attach(std::FILE* file)
{
    m_file = file;
    m_pos = 0;
    m_lineCount = 0;
    m_fileLine = 0;
    m_atEnd = false;
    m_badNumber = false;
}

void CFixedFormat::Reset()
{
    m_pos = 0;
    m_lineCount = 0;
}

bool CFixedFormat::ReadWholeLine(std::string& line)
{
    bool nul = false;
    if (!ReadLineInto(m_file, line, nul))
        return false;
    ++m_fileLine;
    if (nul)
        OnNulByte();
    return true;
}

const char* CFixedFormat::ReadLine()
{
    ++m_lineCount;
    // Read into the spare string and swap: the current line stays at end of file, and neither
    // string allocates once both have grown.
    do {
        if (!ReadWholeLine(m_spare)) {
            m_atEnd = true;
            return nullptr;
        }
    } while (!m_spare.empty() && m_spare.front() == '*');
    if (m_spare.size() > kMaxColumns)
        m_spare.resize(kMaxColumns);
    m_line.swap(m_spare);
    m_pos = 0;
    return m_line.c_str();
}

int CFixedFormat::IntField(std::string_view line, int start, int width)
{
    bool ok = true;
    int value = ParseIntField(Field(line, start, width), &ok);
    if (!ok)
        m_badNumber = true;
    return value;
}

double CFixedFormat::RealField(std::string_view line, int start, int width)
{
    return ParseReal(Field(line, start, width));
}

double CFixedFormat::ParseReal(std::string_view text)
{
    bool ok = true;
    double value = ParseRealNotation(text, &ok);
    if (!ok)
        m_badNumber = true;
    return value;
}

const char* CFixedFormat::NextToken()
{
    auto size = [this] { return static_cast<int>(m_line.size()); };
    if (m_pos >= size() && !ReadLine())
        return nullptr;
    for (;;) {
        if (m_pos >= size() || m_line[m_pos] == '\n') {
            if (!ReadLine())
                return nullptr;
            continue;
        }
        char c = m_line[m_pos];
        if (c != ' ' && c != ',')
            break;
        ++m_pos;
    }
    m_token.clear();
    while (m_pos < size()) {
        char c = m_line[m_pos];
        if (c == '\n' || c == ',')
            break;
        m_token += c;
        ++m_pos;
        // A blank is looked for after each character is taken; the first one cannot be a blank,
        // since the loop above skipped those.
        if (m_pos < size() && m_line[m_pos] == ' ')
            break;
    }
    return m_token.c_str();
}

int CFixedFormat::ReadContinuation(std::string& line, int& width)
{
    std::string marker;
    // Copied before `line` is overwritten below. A line of 73 characters or fewer has no marker,
    // and then the sign in column 0 alone decides.
    if (line.size() > 73)
        marker = line.substr(73, 7);
    std::string next;
    if (!ReadWholeLine(next))
        return 1;
    if (next.size() > kMaxColumns)
        next.resize(kMaxColumns);
    line = next;
    // The marker is compared from column 1, behind the sign, without regard to case: "AB1" matches
    // "+ab1". Blanks in the marker must match too. On a mismatch `line` already holds the new
    // line, which the caller can go on with.
    for (std::size_t i = 0; i < marker.size(); ++i) {
        std::size_t column = 1 + i;
        if (column >= line.size() ||
            std::toupper(static_cast<unsigned char>(line[column])) != std::toupper(static_cast<unsigned char>(marker[i])))
            return 1;
    }
    if (!line.empty() && line[0] == '+') {
        width = 8;
        return 0;
    }
    if (!line.empty() && line[0] == '*') {
        width = 16;
        return 0;
    }
    return 1;
}

} // namespace parsers
