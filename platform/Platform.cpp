/*
 * Keeps one process-wide set of service pointers and routes the free functions through it, so core
 * code need not know which implementation is installed. Install swaps the whole set and hands back
 * the old one, which the installer puts back when it is done. Each call copes with a missing
 * service: boxes get a default answer, settings go to memory, and the pump calls do nothing.
 */
#include "platform/Platform.h"

#include "platform/RecordingPlatform.h"

#include <atomic>
#include <filesystem>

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
    // Counted before the service is looked up, so boxes answered by default or gathered by a
    // collector count too.
    ++g_messagesShown;
    if (!g_services.messages)
        return DefaultAnswer(type);
    return g_services.messages->Show(text, type, caption);
}

// Replaces only the message service and leaves the others in place.
CMessageCollector::CMessageCollector() {
    Services s = g_services;
    s.messages = this;
    m_previous = Install(s);
}

CMessageCollector::~CMessageCollector() {
    // Starts from the current set, not the saved one, so a progress service installed during the
    // collector's life survives.
    Services s = g_services;
    s.messages = m_previous.messages;
    Install(s);
}

int CMessageCollector::Show(const std::string& text, unsigned type, const std::string&) {
    texts.push_back(text);
    types.push_back(type);
    return DefaultAnswer(type);
}

namespace {
std::string g_projectFolder;
}

void SetProjectFolder(const std::string& folder) { g_projectFolder = folder; }
const std::string& ProjectFolder() { return g_projectFolder; }

std::string ProjectDialogStart(const std::string& remembered) {
    namespace fs = std::filesystem;
    if (g_projectFolder.empty())
        return remembered;
    const fs::path folder(g_projectFolder);
    // Joining an empty name adds a trailing separator, which marks the path as a folder.
    if (remembered.empty())
        return (folder / "").string();
    const fs::path file(remembered);
    std::error_code ec;
    // A bare file name has an empty parent and is taken as lying in the current directory. If the
    // comparison fails, say for a folder that is gone, the result is false and the project folder
    // wins: with project /p/a, /q/run.nbl becomes /p/a/run.nbl.
    if (fs::equivalent(file.parent_path().empty() ? fs::path(".") : file.parent_path(), folder, ec))
        return remembered;
    return (folder / file.filename()).string();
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
