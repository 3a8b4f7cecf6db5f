#pragma once
// Number conversion for the mesh readers' hot loops.

#include "common/FreeFormat.h"

#include <charconv>
#include <string_view>

namespace mesh {

// The value and verdict of parsers::ParseRealNotation, without its copy of the text for the
// plain forms ("1.5", "-2.5e-3", "+0.00E+00"); the notations of the outside formats (a blank
// inside, D for E, an exponent without its letter) go through it.
inline double ParseCoordinate(std::string_view text, bool* ok = nullptr) {
    bool exponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E')
            exponent = true;
        else if (c == ' ' || c == '\t' || c == 'd' || c == 'D' || ((c == '+' || c == '-') && i > 0 && !exponent))
            return parsers::ParseRealNotation(text, ok);
    }
    if (ok)
        *ok = true;
    if (text.empty())
        return 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    if (ptr != end && ok)
        *ok = false;
    return value;
}

} // namespace mesh
