#pragma once
// Status-bar progress of a result read: a text and a bar that wraps at 100 steps. Ends
// with the object on every path, and keeps the window painted at each step.

#include <string>

#include "platform/Platform.h"

namespace postProcessor {

class ReadProgress {
public:
    explicit ReadProgress(const std::string& text) : m_text(text) {
        if (auto* p = platform::Progress())
            p->Begin(text);
    }
    ~ReadProgress() { Clear(); }
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

    void SetText(const std::string& text) { m_text = text; }
    // Advances the bar by one step with the current text and pumps pending messages.
    void StepIt() {
        m_pos = (m_pos + 1) % 100;
        if (auto* p = platform::Progress())
            p->SetPos(m_pos, m_text);
        platform::PumpPendingMessages();
    }
    void Clear() {
        if (m_active)
            if (auto* p = platform::Progress())
                p->End();
        m_active = false;
    }

private:
    std::string m_text;
    int m_pos = 0;
    bool m_active = true;
};

} // namespace postProcessor
