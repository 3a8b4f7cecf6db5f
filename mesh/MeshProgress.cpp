/*
 * Passes status texts and percentages to a progress bar, pumping pending window messages after
 * each update; live CMeshStatus objects form a chain through g_status, whose head receives
 * ShowStatus texts.
 */
#include "mesh/MeshProgress.h"

#include <algorithm>
#include <cstdio>

namespace mesh {

namespace {
CMeshStatus* g_status = nullptr; // UI thread only, like every load
} // namespace

CMeshStatus::CMeshStatus(const std::string& text) : m_bar(text, 40, 100, true, 0), m_outer(g_status) {
    g_status = this;
    PumpPendingMessages();
}

// Puts the enclosing status back, so nested objects must be destroyed in reverse order of
// construction.
CMeshStatus::~CMeshStatus() { g_status = m_outer; }

void ShowStatus(const std::string& text) {
    if (!g_status)
        return;
    g_status->m_bar.SetText(text);
    PumpPendingMessages();
}

void CMeshProgress::Step(long long done, long long total, const char* format, int updates, long long minTotal) {
    if (!m_bar.IsCreated() || total <= 0 || total < minTotal)
        return;
    // With total 1000 and updates 100 this is 10: done 250 shows 25, done 255 nothing. The outer
    // max keeps the divisor nonzero when total is below updates.
    const long long every = std::max(1LL, total / std::max(1, updates));
    if (done % every != 0)
        return;
    const int percent = static_cast<int>(std::clamp(done * 100 / total, 0LL, 100LL));
    char text[128];
    std::snprintf(text, sizeof text, format, percent);
    Show(percent, text);
}

void CMeshProgress::Show(int percent, const std::string& text) {
    m_bar.SetText(text);
    m_bar.SetPos(percent);
    PumpPendingMessages();
}

void CMeshProgress::Percent(int percent, const char* format) {
    if (percent < 0 || percent == m_shown || !m_bar.IsCreated())
        return;
    // Step and Show leave m_shown alone, so a percentage they displayed can be shown again here.
    m_shown = percent;
    char text[128];
    std::snprintf(text, sizeof text, format, percent);
    Show(percent, text);
}

void CMeshProgress::SetText(const std::string& text) {
    m_bar.SetText(text);
    PumpPendingMessages();
}

} // namespace mesh
