#include "common/CLocale.h"

ScopedCNumericLocale::ScopedCNumericLocale()
{
    // Start from the thread's current locale so that only the numeric category changes.
    locale_t base = duplocale(uselocale(nullptr));
    if (base) {
        m_locale = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!m_locale)
            freelocale(base);
    }
    if (m_locale)
        m_previous = uselocale(m_locale);
}

ScopedCNumericLocale::~ScopedCNumericLocale()
{
    if (m_locale) {
        uselocale(m_previous);
        freelocale(m_locale);
    }
}
