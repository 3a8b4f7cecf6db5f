#pragma once
// Small helpers of the output request section: a writer that formats reals the same in
// every locale and remembers stream errors, a value-line reader, and scans that behave
// like "%d%d..." and "%lf %lf ..." in the "C" locale.

#include <cstdio>
#include <string>
#include <vector>

namespace postProcessor {

class SectionWriter {
public:
    explicit SectionWriter(std::FILE* file) : m_file(file) {}
    void Text(const char* text);
    // Integer layouts only ("%5d", "%d"): their output does not depend on the locale.
    void Format(const char* layout, ...) __attribute__((format(printf, 2, 3)));
    // "%14.8g" with a '.' whatever the locale.
    void Real14_8g(double value);
    bool Ok() const { return m_ok && m_file && !std::ferror(m_file); }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

// Reads value lines (lines beginning with "*" skipped) and integer lists that may run
// over several value lines.
class SectionReader {
public:
    explicit SectionReader(std::FILE* file) : m_file(file) {}
    // The next value line; false at the end of the file.
    bool NextLine();
    const std::string& Line() const { return m_line; }
    // count integers as tokens from the next value line on, over further lines as needed;
    // false when the file ends first or a token is no integer.
    bool ReadIntList(int count, std::vector<int>& out);

private:
    std::FILE* m_file;
    std::string m_line;
};

// Like sscanf with n "%d": the number of values converted before the first failure.
int ScanInts(const std::string& line, int* values, int n);
// Like sscanf with n "%lf" in the "C" locale.
int ScanReals(const std::string& line, double* values, int n);
// The same for the lines of the project file, by ScanLine's rules (common/LineFunctions.h): a
// word where a number stands, a number run into the next ("1-05"), or a value behind the n-th
// gives kRefusedLine.
int ScanProjectInts(const std::string& line, int* values, int n);
int ScanProjectReals(const std::string& line, double* values, int n);
// "%14.8g" in the "C" locale.
std::string FormatReal14_8g(double value);

} // namespace postProcessor
