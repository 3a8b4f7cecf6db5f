#pragma once
// Fixed-column tokeniser (see common/FreeFormat.h for the common rules). Lines are read whole and
// only their first 99 columns are looked at.

#include "common/FreeFormat.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace parsers {

class CFixedFormat {
public:
    virtual ~CFixedFormat() = default;

    void Attach(std::FILE* file);
    void Reset();
    // Next non-comment line (at most 99 columns kept); null at end of file.
    const char* ReadLine();
    // Integer of the columns start..start+width-1 (0-based, fewer where the line ends); 0 when the
    // line is shorter than start. Does not move the token cursor.
    int IntField(std::string_view line, int start, int width);
    double RealField(std::string_view line, int start, int width);
    double ParseReal(std::string_view text);
    // Next line, comment or not, whole and without its line end, into `line` (its capacity reused);
    // false at end of file.
    bool ReadWholeLine(std::string& line);
    // Lines read from the file so far, comment lines included: the line number of the last one.
    int FileLine() const { return m_fileLine; }
    // Tokens separated by blanks and commas (a tab is token text); null at end of file.
    const char* NextToken();
    // Continuation of a NASTRAN record: reads the next line into `line` (comment lines included,
    // not counted). Returns 0 when it continues the record, with `width` 8 ("+") or 16 ("*");
    // 1 when it does not (or at end of file, where `line` is left as it was).
    int ReadContinuation(std::string& line, int& width);

    bool AtEnd() const { return m_atEnd; }
    bool BadNumber() const { return m_badNumber; }
    void ClearBadNumber() { m_badNumber = false; }

    std::FILE* m_file = nullptr;
    std::string m_line;
    int m_pos = 0;
    int m_lineCount = 0;

protected:
    // Called for a line holding a NUL byte (its number FileLine()); the line is kept as it is.
    virtual void OnNulByte() {}

    std::string m_token;
    std::string m_spare;
    int m_fileLine = 0;
    bool m_atEnd = false;
    bool m_badNumber = false;
};

} // namespace parsers
