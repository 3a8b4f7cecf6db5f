#include "mesh/MeshProgress.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

namespace mesh {

void ShowStatus(const std::string& text) {
    if (platform::IProgress* p = platform::Progress()) {
        p->SetPos(-1, text);
        p->PumpPendingMessages();
    }
}

CMeshProgress::CMeshProgress(const std::string& text) {
    if (platform::IProgress* p = platform::Progress()) {
        p->Begin(text);
        m_active = true;
    }
}

CMeshProgress::~CMeshProgress() {
    if (m_active)
        if (platform::IProgress* p = platform::Progress())
            p->End();
}

void CMeshProgress::Step(long long done, long long total, const char* format, int updates, long long minTotal) {
    if (!m_active || total <= 0 || total < minTotal)
        return;
    const long long every = std::max(1LL, total / std::max(1, updates));
    if (done % every != 0)
        return;
    const int percent = static_cast<int>(std::clamp(done * 100 / total, 0LL, 100LL));
    char text[128];
    std::snprintf(text, sizeof text, format, percent);
    Show(percent, text);
}

void CMeshProgress::Show(int percent, const std::string& text) {
    if (platform::IProgress* p = platform::Progress()) {
        p->SetPos(percent, text);
        p->PumpPendingMessages();
    }
}

void CMeshProgress::SetText(const std::string& text) { Show(-1, text); }

} // namespace mesh
