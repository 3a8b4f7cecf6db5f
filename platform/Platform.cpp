#include "platform/Platform.h"

#include "platform/RecordingPlatform.h"

#include <atomic>

namespace platform {

namespace {
Services g_services;

int DefaultAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
    case MB_APPLYDISCARDCANCEL:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

// Without an installed profile, settings live for the run only.
IProfile& FallbackProfile() {
    static MemoryProfile profile;
    return profile;
}
} // namespace

Services Install(const Services& services) {
    Services previous = g_services;
    g_services = services;
    return previous;
}

const Services& Current() { return g_services; }

namespace {
std::atomic<unsigned> g_messagesShown{0};
}

unsigned MessagesShown() { return g_messagesShown.load(); }

int MessageBox(const std::string& text, unsigned type, const std::string& caption) {
    ++g_messagesShown;
    if (!g_services.messages)
        return DefaultAnswer(type);
    return g_services.messages->Show(text, type, caption);
}

IProfile& Profile() { return g_services.profile ? *g_services.profile : FallbackProfile(); }
IFileDialogs* FileDialogs() { return g_services.fileDialogs; }
IClipboard* Clipboard() { return g_services.clipboard; }
IProgress* Progress() { return g_services.progress; }

void PumpPendingMessages() {
    if (g_services.progress)
        g_services.progress->PumpPendingMessages();
}

void PumpAllMessages() {
    if (g_services.progress)
        g_services.progress->PumpAllMessages();
}

bool QuitRequested() { return g_services.progress && g_services.progress->QuitRequested(); }

} // namespace platform
