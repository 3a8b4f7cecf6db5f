/*
 * Turns a position between m_low and m_high into a percentage and hands it with the text to the
 * platform's progress display. m_progress doubles as the mark that a bar exists: Create sets it,
 * Clear resets it, and Show does nothing without it. The calls that move the bar or change its
 * text or range store their values first and then end in Show.
 */
#include "common/ProgressBar.h"

#include "platform/Platform.h"

CProgressBar::CProgressBar(const std::string& text, int sizePercent, int maxValue, bool smooth, int pane) {
    Create(text, sizePercent, maxValue, smooth, pane);
}

CProgressBar::~CProgressBar() { Clear(); }

bool CProgressBar::Create(const std::string& text, int sizePercent, int maxValue, bool /*smooth*/, int pane) {
    Clear();
    platform::IProgress* progress = platform::Progress();
    if (!progress)
        return false;
    m_progress = progress;
    m_text = text;
    m_sizePercent = sizePercent;
    m_pane = pane;
    m_low = 0;
    // A maximum of zero or less becomes 100, which keeps the range from being empty.
    m_high = maxValue > 0 ? maxValue : 100;
    m_step = 1;
    m_pos = 0;
    m_progress->Begin(m_text);
    m_progress->SetSizePercent(m_sizePercent);
    Show();
    return true;
}

void CProgressBar::Show() {
    if (!m_progress)
        return;
    long span = static_cast<long>(m_high) - m_low;
    // With a range of 0 to 250, position 50 gives 50 * 100 / 250 = 20; fractions are cut off.
    int percent = span > 0 ? static_cast<int>((static_cast<long>(m_pos) - m_low) * 100 / span) : 0;
    m_progress->SetPos(percent, m_text);
}

void CProgressBar::SetText(const std::string& text) {
    m_text = text;
    Show();
}

void CProgressBar::StepIt() { OffsetPos(m_step); }

bool CProgressBar::SetRange(int low, int high, int step) {
    if (!m_progress || high <= low)
        return false;
    m_low = low;
    m_high = high;
    m_step = step;
    // A position the new range does not hold goes back to the low end, not to the nearer end as in
    // SetPos.
    if (m_pos < low || m_pos > high)
        m_pos = low;
    Show();
    return true;
}

void CProgressBar::SetStep(int step) {
    if (m_progress)
        m_step = step;
}

void CProgressBar::SetPos(int pos) {
    if (!m_progress)
        return;
    m_pos = pos < m_low ? m_low : pos > m_high ? m_high : pos;
    Show();
}

void CProgressBar::OffsetPos(int delta) {
    if (!m_progress)
        return;
    long pos = static_cast<long>(m_pos) + delta;
    // Both ends belong to the range, so 0 to 100 has span + 1 = 101 positions. From 98 a step of 5
    // gives 103, and (103 - 100 - 1) % 101 = 2; the remainder keeps even a very large step inside
    // the range.
    long span = static_cast<long>(m_high) - m_low;
    // Past the maximum the bar starts over from its beginning.
    if (pos > m_high)
        pos = m_low + (pos - m_high - 1) % (span + 1);
    else if (pos < m_low)
        pos = m_low;
    m_pos = static_cast<int>(pos);
    Show();
}

void CProgressBar::SetSize(int percent) {
    m_sizePercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (m_progress)
        m_progress->SetSizePercent(m_sizePercent);
}

void CProgressBar::Clear() {
    if (!m_progress)
        return;
    platform::IProgress* progress = m_progress;
    // The pointer is reset before End, so that a call on this bar while End runs finds no bar.
    m_progress = nullptr;
    progress->End();
}

int PumpPendingMessages() {
    platform::PumpPendingMessages();
    return 1;
}
