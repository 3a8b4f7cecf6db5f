#pragma once
// Files are written and read with "." as the decimal point whatever the user's locale. While an
// object of this class lives, the calling thread formats and scans numbers in the "C" locale
// (printf, scanf, strtod); other threads and the GUI keep the user's locale.

#include <clocale>
#include <locale.h>

class ScopedCNumericLocale {
public:
    ScopedCNumericLocale();
    ~ScopedCNumericLocale();
    ScopedCNumericLocale(const ScopedCNumericLocale&) = delete;
    ScopedCNumericLocale& operator=(const ScopedCNumericLocale&) = delete;

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};
