/*
 * Separates the keyword of a block line from its values and fills the caller's variables from what
 * follows. The keyword forms skip the first word and count it as one item, while the value forms
 * scan the line from its start. Each scanner packs its arguments into a va_list for a shared line
 * scanner and turns the result into the count or refusal its callers test.
 */
#include "sources/SourceText.h"

#include "common/LineFunctions.h"

#include <cctype>
#include <cstdarg>

namespace fieldSource {

namespace {
// The text after the line's first word; null for a line without one.
const char* AfterKeyword(const std::string& line) {
    const std::string word = FirstWord(line);
    return word.empty() ? nullptr : line.c_str() + line.find(word) + word.size();
}
} // namespace

int ScanKeywordLine(const std::string& line, const char* format, ...) {
    const char* after = AfterKeyword(line);
    if (!after)
        return 0;
    va_list args;
    va_start(args, format);
    int n = VScanLine(after, format, args);
    va_end(args);
    // A negative scan result becomes zero, so a line holding just its keyword gives 1 and one with
    // two values gives 3.
    return 1 + (n < 0 ? 0 : n);
}

int ScanValueLine(const std::string& line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = VScanLine(line.c_str(), format, args);
    va_end(args);
    return n < 0 ? 0 : n;
}

int ScanKeywordLineToWord(const std::string& line, const char* format, ...) {
    const char* after = AfterKeyword(line);
    if (!after)
        return 0;
    va_list args;
    va_start(args, format);
    const int n = VScanLineToWord(after, format, args);
    va_end(args);
    // The refusal is tested before the keyword is added; otherwise a result of -1 would turn into
    // 0.
    return n < 0 ? kRefusedLine : 1 + n;
}

int ScanValueLineToWord(const std::string& line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VScanLineToWord(line.c_str(), format, args);
    va_end(args);
    return n;
}

std::string NotAKeyword(const std::string& word, const std::string& line) {
    if (BeginsAsNumber(word))
        return "numbers where a keyword belongs: \"" + line + "\"";
    return "unknown keyword \"" + word + "\" in line \"" + line + "\"";
}

void WriteTextLine(std::FILE* file, const std::string& text) {
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
}

std::string TrimLeft(const std::string& text) {
    std::size_t i = 0;
    // The cast is needed because isspace is undefined for negative char values.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return text.substr(i);
}

} // namespace fieldSource
