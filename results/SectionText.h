#pragma once
// Small helpers of the output request section: a writer that formats reals the same in
// every locale and remembers stream errors, and scans that behave like "%d%d..." and
// "%lf %lf ..." in the "C" locale.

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

// Like sscanf with n "%d": the number of values converted before the first failure.
int ScanInts(const std::string& line, int* values, int n);
// Like sscanf with n "%lf" in the "C" locale.
int ScanReals(const std::string& line, double* values, int n);
// "%14.8g" in the "C" locale.
std::string FormatReal14_8g(double value);

} // namespace postProcessor
