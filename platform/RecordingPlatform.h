#pragma once
// Recording implementation of the platform layer for tests: every message text is
// kept, answers and chosen paths are scripted, settings and clipboard live in memory.

#include "platform/Platform.h"

#include <deque>
#include <map>
#include <utility>

namespace platform {

class MemoryProfile : public IProfile {
public:
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& def) override;
    void WriteString(const std::string& section, const std::string& entry,
                     const std::string& value) override;
    int GetInt(const std::string& section, const std::string& entry, int def) override;
    void WriteInt(const std::string& section, const std::string& entry, int value) override;
    std::map<std::pair<std::string, std::string>, std::string> values;
};

class RecordingPlatform : public IMessages, public IFileDialogs, public IClipboard, public IProgress {
public:
    struct Message {
        std::string text;
        unsigned type = 0;
        std::string caption;
    };

    // Installs itself on construction and restores the previous services on destruction.
    RecordingPlatform();
    ~RecordingPlatform() override;
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // IMessages: records the box and returns the next scripted answer, or the first button.
    int Show(const std::string& text, unsigned type, const std::string& caption) override;

    // IFileDialogs: each call takes the next scripted path; an empty script means Cancel.
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& startFolder) override;

    // IClipboard
    void SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
    void BeginSet() override;
    void AddData(const std::string& mime, const std::vector<std::uint8_t>& bytes) override;
    void EndSet() override {}
    std::optional<std::vector<std::uint8_t>> GetData(const std::string& mime) override;

    // IProgress
    void Begin(const std::string& text) override;
    void SetPos(int percent, const std::string& text) override;
    void End() override;
    void PumpPendingMessages() override { ++pumpCount; }

    // Texts of all boxes shown so far, in order.
    std::vector<std::string> Texts() const;
    std::string LastText() const { return messages.empty() ? std::string() : messages.back().text; }

    std::vector<Message> messages;
    std::deque<int> answers;
    std::deque<std::optional<std::string>> paths;
    // Filter rows the user picks in open dialogs that ask for it, one per dialog; without one
    // the row the dialog showed first stays chosen.
    std::deque<int> filterRows;
    std::vector<FileDialogRequest> dialogRequests;
    MemoryProfile profile;
    std::map<std::string, std::vector<std::uint8_t>> clipboard;
    std::vector<std::string> progressTexts;
    std::vector<int> progressPositions;
    bool progressActive = false;
    int pumpCount = 0;

private:
    std::optional<std::string> NextPath(const FileDialogRequest& request);
    Services previous_;
};

} // namespace platform
