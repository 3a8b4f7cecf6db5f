#pragma once
// Line reading for the solver input file, the model file and the text files of the solver.
//
// A comment line is a line whose FIRST character is "*"; nothing else is a comment (blank
// lines and lines with blanks before the asterisk are data lines). Lines are read whole,
// whatever their length, and come back without their line end: "\n", and a "\r" before it
// (files written on Windows), are stripped.
//
// Typical section reader (the file is owned by the caller; readers never close it):
//
//     int id; double x;
//     if (ScanDataLine(f, "%d%lf", &id, &x) != 2) { /* "Error reading data file: ..." */ }
//
//     auto line = ReadDataLine(f);                 // std::nullopt at end of file
//     if (!line || !EqualsNoCase(FirstWord(*line), "COORDINATE")) { /* error */ }
//
// Lists whose length is known and that run over any number of lines:
//
//     TokenCursor cursor;
//     for (int i = 0; i < count; ++i) {
//         std::optional<int> id = NextListInt(f, cursor);   // skips line ends and blank lines
//         if (!id) { /* missing or not a number */ }
//     }
//
// Numbers are converted with the C library; the document's save and open run under
// ScopedCNumericLocale (common/CLocale.h), so "." is the decimal point whatever the user's locale.

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Next non-comment line, without its line end; std::nullopt at end of file or on a read error.
std::optional<std::string> ReadDataLine(std::FILE* stream);
// Same into a caller's string (reuses its capacity: for long files). Returns false at end of file.
bool ReadDataLine(std::FILE* stream, std::string& line);
// Next line, comment or not, without its line end; std::nullopt at end of file or on a read error.
std::optional<std::string> ReadRawLine(std::FILE* stream);
bool ReadRawLine(std::FILE* stream, std::string& line);

// Reads the next non-comment line and scans it with `format` (a literal of the code, never text
// from a file) as ScanLine does. Returns the number of values converted, kRefusedLine for a
// damaged line, or EOF (-1, the same value) when no line is left, so `< expected` covers a
// short line, a damaged one and a missing one.
int ScanDataLine(std::FILE* stream, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// What the scans below return for a line they refuse. Negative, so that `< minimum` refuses it
// whatever the minimum, 0 included (an older release that may leave every value out).
constexpr int kRefusedLine = -1;

// sscanf for the value lines of our files, with "%d", "%lf", "%f" and "%s"/"%Ns" (blanks in the
// format are optional, as in sscanf). Each value is one blank-separated word.
//
// The readers' rule: a value is taken as written or the line is refused. Returns the number of
// values converted before the line ends (values left out at the end: the caller's minimum
// decides, see sectionio::ValuesNeeded), or kRefusedLine when
//   - a word stands where a number belongs, or a number is not one as a whole or does not fit:
//     "x", "1x", "1-05", "+-1", "-", "99999999999" for %d, "nan", "inf", "1e400", or beyond
//     float range (or too small for it) for %f;
//   - anything but blanks follows the last value of the format: a value too many is damage
//     like a value too few (it means a value before it was lost, or the line is another one).
//     While a reader collects notes (common/ReadNotes.h) such text is ignored, as the solver's
//     reader ignores it, and told.
// Such a line is never read as a wrapped, partial or shifted value. A layout whose line may go
// on (a keyword, then values) scans what follows the keyword; lists use NextListInt.
int ScanLine(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
// What made the last scan of this thread refuse its line: the word (shortened), and whether it
// was a value after the layout rather than a word or number where a number stands.
struct ScanRefusal {
    std::string word;
    bool tooMany = false;
};
const ScanRefusal& LastScanRefusal();
int VScanLine(const char* text, const char* format, std::va_list args);
// The same, but a word where a number stands ends the scan as it ends the solver's scan: the
// values before it are returned (the caller's minimum decides, and the reader tells). A number
// that is broken or does not fit ("1x", "nan", "1e400") still refuses the line.
int ScanLineToWord(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
int VScanLineToWord(const char* text, const char* format, std::va_list args);
// The same for files whose fixed columns let a signed number follow the one before without a
// blank ("0-4.7": the model file): such a number is read as two.
int ScanGluedLine(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
// One number of a value line of the solver's files, from the start of `rest` (blanks skipped):
// 1 when read (`rest` moves past it), 0 when no number is there (a word that is none, the line
// end), -1 when the number is broken or does not fit. Unlike ScanLine, a number may be followed
// by the sign of the next one written against it ("0-4.7" in the solver's fixed columns).
int ScanNextInt(std::string_view& rest, int& value);
int ScanNextReal(std::string_view& rest, double& value);
// The same by ScanLine's rules: the number must end at a blank or the line end ("1-05" is -1).
int ScanNextSeparatedInt(std::string_view& rest, int& value);
int ScanNextSeparatedReal(std::string_view& rest, double& value);
// True when only blanks (or nothing) remain in `rest`.
bool LineEnds(std::string_view rest);

// A word that a number conversion should take whole: it begins like a number (a sign, a digit,
// a point), or spells a non-finite value ("nan", "-inf").
bool BeginsAsNumber(std::string_view word);

// The first blank-delimited word of a line ("" for a blank line). No length limit.
std::string FirstWord(std::string_view line);
// True when the line holds one word and nothing after it (a keyword line without values).
bool OnlyOneWord(std::string_view line);

// 1 when both strings have the same length and the same letters without regard to case.
// Bytes outside ASCII compare as they are.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The word cursor of one reader. Holds its own copy of the line, so it never points into a
// buffer that has since been reused.
class TokenCursor {
public:
    void Restart(std::string_view line);
    // Next blank-delimited word; false when only white space remains before the line end
    // (and again on every later call until Restart).
    bool Next(std::string& token);
    // True when only white space remains on the current line: a list read with NextList* must
    // end with its line, or its last line held a value too many (see sectionio::ReadIntList).
    bool AtLineEnd() const;

private:
    std::string m_line;
    std::size_t m_pos = 0;
};

// With restart nonzero the cursor starts at the beginning of `line`; with 0 it goes on where the
// previous call stopped (`line` is then not looked at). Returns 1 with the next word in `token`,
// or 0 when only white space remains.
int GetNextToken(TokenCursor& cursor, int restart, std::string_view line, std::string& token);

// List reading: the next word of the current line, or of the following non-comment lines when
// the current one is used up. std::nullopt at end of file.
std::optional<std::string> NextListToken(std::FILE* stream, TokenCursor& cursor);
// The same converted; std::nullopt at end of file or when the word is not a whole number.
std::optional<int> NextListInt(std::FILE* stream, TokenCursor& cursor);
std::optional<double> NextListReal(std::FILE* stream, TokenCursor& cursor);

// Strict conversions of a whole word (leading and trailing blanks allowed): std::nullopt when the
// text is empty, is not a number ("-", "+", "+-1"), has anything left after the number, or does
// not fit (a real must be finite: "nan", "inf" and 1e400 are refused).
std::optional<int> ToInt(std::string_view text);
std::optional<double> ToReal(std::string_view text);

// Shortest text that reads back to the same value ("." as decimal point, "C" notation). The float
// form is the shortest that reads back to the same float: 0.1f gives "0.1", not the
// "0.10000000149011612" of its widening to double.
std::string ShortestText(double value);
std::string ShortestText(float value);
