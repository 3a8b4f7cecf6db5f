/*
 * Keeps both colours as packed integers and puts them into the widget's palette after each change.
 */
#include "common/gui/ColorEdit.h"

#include <QPalette>

namespace {

QColor ToQColor(COLORREF c)
{
    // Red is the low byte: 0x0000FF is pure red.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

COLORREF FromQColor(const QColor& c)
{
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
}

} // namespace

CColorEdit::CColorEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_bkColor(FromQColor(palette().color(QPalette::Button)))
{
    ApplyPalette();
}

void CColorEdit::ApplyPalette()
{
    QPalette p = palette();
    // All three groups are set, so the colours hold when the field is disabled or its window
    // inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, ToQColor(m_bkColor));
        p.setColor(group, QPalette::Text, ToQColor(m_textColor));
    }
    setPalette(p);
    setAutoFillBackground(true);
}

void CColorEdit::SetBkColor(COLORREF color)
{
    m_bkColor = color & 0xFFFFFFu;
    ApplyPalette();
    repaint();
}

void CColorEdit::SetTextColor(COLORREF color)
{
    m_textColor = color & 0xFFFFFFu;
    ApplyPalette();
    repaint();
}

void CColorEdit::SetReadOnly(bool readOnly)
{
    // Turning editable overwrites the stored colour, so a later read-only call keeps white until
    // SetBkColor is used.
    SetBkColor(readOnly ? m_bkColor : 0xFFFFFFu);
    setReadOnly(readOnly);
}
