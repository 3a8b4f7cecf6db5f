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

#include <cstdint>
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
// `nul` tells whether the line holds a NUL byte (kept in `line`).
bool ReadLineInto(std::FILE* file, std::string& line, bool& nul);

// Leading integer as atoi takes it; `ok` is false when anything other than blanks follows it or
// when there is no number at all (blank text is 0 and ok).
int ParseIntField(std::string_view text, bool* ok = nullptr);

class CFreeFormat {
public:
    virtual ~CFreeFormat() = default;

    void Attach(std::FILE* file);
    // The same, reading the file in large blocks from its current position: faster for long
    // files, but the reader then reads ahead, so the caller leaves the file alone until it
    // attaches it again (after a rewind, say).
    void AttachBlocks(std::FILE* file);
    // Back to the start of the current line; the line count restarts at 0.
    void Reset();
    // Next non-comment line (without line end); null at end of file. Counts one line per call.
    const char* ReadLine();
    // Next line, comment lines included.
    const char* ReadRawLine();
    // Next token, separated by blanks, tabs or commas, on this or a later line; null at end of file.
    const char* NextToken();
    const char* GetToken() { return NextToken(); }
    int NextInt();     // 0 without a token (AtEnd) or for garbage (BadNumber)
    double NextReal(); // likewise
    double ParseReal(std::string_view text); // sets BadNumber() for garbage
    // Integer of a fixed field of `line` (0-based start); tokenising goes on behind the field.
    int FixedInt(std::string_view line, std::size_t start, std::size_t width);
    // Tokens from the cursor to the line end; moves the cursor, so call Reset afterwards.
    std::int64_t CountTokens();
    // Lines read from the file so far, comment lines included: the line number of the last one.
    std::int64_t FileLine() const { return m_fileLine; }
    // Share of the file read so far, in percent; -1 when unknown (not attached in blocks).
    int PercentRead() const;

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
    bool NextRawLine();

    std::string m_token;
    std::string m_spare;
    // shared by copies of the tokeniser, as the file itself is
    std::shared_ptr<CBlockLineReader> m_blocks;
    std::int64_t m_fileLine = 0;
    bool m_atEnd = false;
    bool m_badNumber = false;
};

} // namespace parsers
