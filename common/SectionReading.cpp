#include "common/SectionReading.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"

#include <cstdarg>
#include <type_traits>

namespace sectionio {

namespace {
thread_local bool allValuesNeeded = false;
} // namespace

int ValuesNeeded(int minimum, int all) { return allValuesNeeded ? all : minimum; }

void TellShort(int read, int all, std::string_view line) {
    if (!allValuesNeeded || read < 0 || read >= all)
        return;
    readnotes::Tell(line, "holds " + std::to_string(read) + " of the " + std::to_string(all) +
                              " values this release writes: the values left out are read as their defaults");
}

namespace {
template <typename T>
std::string Text(T value) {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else
        return ShortestText(value);
}

template <typename T>
T InRangeOrT(T value, T low, T high, T fallback, std::string_view name) {
    if (value >= low && value <= high)
        return value;
    readnotes::Tell(readnotes::CurrentLine(), std::string(name) + " " + Text(value), "read as " + Text(fallback));
    return fallback;
}
} // namespace

int InRangeOr(int value, int low, int high, int fallback, std::string_view name) {
    return InRangeOrT(value, low, high, fallback, name);
}

double InRangeOr(double value, double low, double high, double fallback, std::string_view name) {
    return InRangeOrT(value, low, high, fallback, name);
}

void Told(std::string_view stood, std::string read) { readnotes::Tell(stood, std::move(read)); }

bool AllValuesNeeded() { return allValuesNeeded; }

ScopedAllValuesNeeded::ScopedAllValuesNeeded(bool on) : m_previous(allValuesNeeded) { allValuesNeeded = on; }

ScopedAllValuesNeeded::~ScopedAllValuesNeeded() { allValuesNeeded = m_previous; }

long LastLineNumber(std::FILE* file) {
    const long position = std::ftell(file);
    if (position <= 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    long lines = 0;
    int last = '\n';
    for (long i = 0; i < position; ++i) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n')
            ++lines;
        last = c;
    }
    std::fseek(file, position, SEEK_SET);
    return last == '\n' ? lines : lines + 1;
}

std::string LineText(std::FILE* file, long number) {
    const long position = std::ftell(file);
    if (position < 0 || number < 1 || std::fseek(file, 0, SEEK_SET) != 0)
        return {};
    std::string line;
    for (long i = 0; i < number; ++i)
        if (!ReadRawLine(file, line)) {
            line.clear();
            break;
        }
    std::fseek(file, position, SEEK_SET);
    return line;
}

std::string NeedLine(std::FILE* file, const std::string& label) {
    auto line = ReadDataLine(file);
    if (!line)
        throw SectionError{label};
    return *line;
}

std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label) {
    std::vector<int> ids;
    TokenCursor cursor;
    for (int i = 0; i < count; ++i) {
        std::optional<int> id = NextListInt(file, cursor);
        if (!id)
            throw SectionError{label};
        ids.push_back(*id);
    }
    if (count > 0 && !cursor.AtLineEnd())
        throw SectionError{label};
    return ids;
}

void SkipEmptyListLine(std::FILE* file) {
    const long start = std::ftell(file);
    auto line = ReadDataLine(file);
    if (line && line->find_first_not_of(" \t\r") != std::string::npos && start >= 0)
        std::fseek(file, start, SEEK_SET);
}

int NeedValues(const std::string& label, int minimum, const std::string& line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VScanLine(line.c_str(), format, args);
    va_end(args);
    if (n < 0 || n < minimum)
        throw SectionError{label};
    return n;
}

int NeedInRange(int value, int low, int high, const std::string& label) {
    if (value < low || value > high)
        throw SectionError{label};
    return value;
}

double NeedInRange(double value, double low, double high, const std::string& label) {
    if (!(value >= low && value <= high))
        throw SectionError{label};
    return value;
}

void COnceEach::See(const std::string& keyword, const std::string& label) {
    if (Seen(keyword))
        throw SectionError{label};
    m_seen.push_back(keyword);
}

bool COnceEach::Seen(const std::string& keyword) const {
    for (const std::string& seen : m_seen)
        if (EqualsNoCase(seen, keyword))
            return true;
    return false;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

void ShowSectionError(const char* format, const std::string& text, unsigned type) {
    platform::MessageBox(Format(format, text.c_str()), type);
}

} // namespace sectionio
