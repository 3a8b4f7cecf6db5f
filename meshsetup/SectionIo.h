#pragma once
// Small helpers shared by the section readers and writers of the model setup:
// a raised section text, and the next value line of the input file.

#include <cstdio>
#include <optional>
#include <string>

namespace sectionio {

// Raised inside a section reader with the text that names the line it expected;
// the reader catches it and shows its message with that text.
struct SectionError {
    std::string text;
};

// The next line of the input file that is not a comment, or nothing at end of file.
std::optional<std::string> NextLine(std::FILE* file);

// The next value line; end of file fails the section with the given text
// rather than scanning the previous line again.
std::string NeedLine(std::FILE* file, const char* errorText);

// printf into a std::string (for message texts built from fixed formats).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows "<prefix><text>" style messages: format holds one %s.
void ShowSectionError(const char* format, const std::string& text);

// Whether a release number read from the file is at least the given one; the
// release is kept as a double, so compare with a small tolerance.
inline bool ReleaseAtLeast(double release, double wanted) { return release >= wanted - 1e-9; }

} // namespace sectionio
