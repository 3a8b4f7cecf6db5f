#pragma once
// Status texts and the progress bar of the long mesh operations. Each update also pumps
// pending window events so the window stays painted; updates are limited to about 100 per
// loop.

#include <string>

namespace mesh {

// One line of status text without a bar position.
void ShowStatus(const std::string& text);

class CMeshProgress {
public:
    explicit CMeshProgress(const std::string& text);
    ~CMeshProgress();
    CMeshProgress(const CMeshProgress&) = delete;
    CMeshProgress& operator=(const CMeshProgress&) = delete;

    // Shows `format` (one integer conversion, the percentage) when done is a multiple of
    // max(1, total / updates); `minTotal` suppresses updates for loops shorter than it.
    void Step(long long done, long long total, const char* format, int updates = 100, long long minTotal = 0);
    void Show(int percent, const std::string& text);
    void SetText(const std::string& text);

private:
    bool m_active = false;
};

} // namespace mesh
