#pragma once
// An edit field with its own background and text colours, for pages that mark fields by colour.

#include <QLineEdit>

#include <cstdint>

using COLORREF = std::uint32_t; // 0x00BBGGRR

class CColorEdit : public QLineEdit {
    Q_OBJECT
public:
    // Button-face background, black text.
    explicit CColorEdit(QWidget* parent = nullptr);
    ~CColorEdit() override = default;

    // Both repaint at once.
    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color);
    // Read-only keeps the background colour; editable turns it white.
    void SetReadOnly(bool readOnly);

    COLORREF GetBkColor() const { return m_bkColor; }
    COLORREF GetTextColor() const { return m_textColor; }

private:
    void ApplyPalette();

    COLORREF m_bkColor = 0;
    COLORREF m_textColor = 0;
};
