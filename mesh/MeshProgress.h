#pragma once
// Status texts and progress bars of the long mesh operations, on the status-bar progress.
// Each update also lets pending window events through so the window stays painted; updates
// are limited to about 100 per loop.

#include "common/ProgressBar.h"

#include <algorithm>
#include <functional>
#include <string>

namespace mesh {

// The status line of a whole load: shown while the object lives; ShowStatus re-texts it.
class CMeshStatus {
public:
    explicit CMeshStatus(const std::string& text);
    ~CMeshStatus();
    CMeshStatus(const CMeshStatus&) = delete;
    CMeshStatus& operator=(const CMeshStatus&) = delete;

private:
    CProgressBar m_bar;
    CMeshStatus* m_outer;
    friend void ShowStatus(const std::string& text);
};

// One line of status text in the innermost CMeshStatus; nothing without one.
void ShowStatus(const std::string& text);

class CMeshProgress {
public:
    explicit CMeshProgress(const std::string& text) : m_bar(text, 40, 100, true, 0) {}
    CMeshProgress(const CMeshProgress&) = delete;
    CMeshProgress& operator=(const CMeshProgress&) = delete;

    // Shows `format` (one integer conversion, the percentage) when done is a multiple of
    // max(1, total / updates); loops shorter than `minTotal` show nothing.
    void Step(long long done, long long total, const char* format, int updates = 100, long long minTotal = 0);
    void Show(int percent, const std::string& text);
    // Shows `format` (one integer conversion) when `percent` (of the file read, say) changed
    // since the last call; a negative percent shows nothing.
    void Percent(int percent, const char* format);
    void SetText(const std::string& text);
    // A tick for a CParallelRun whose tasks add up to `total` units: shows the share done in
    // `format` (one integer conversion, the percentage).
    std::function<void(long long)> Tick(long long total, const char* format) {
        return [this, total, format](long long done) {
            if (total > 0)
                Percent(static_cast<int>(std::min(done, total) * 100 / total), format);
        };
    }

private:
    CProgressBar m_bar;
    int m_shown = -1;
};

} // namespace mesh
