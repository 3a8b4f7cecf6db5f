/*
 * Plays the user and the desktop for tests. RecordingPlatform installs itself as every service at
 * once, writes each call into public lists, and takes its replies from queues the test fills
 * beforehand. Replies are used front to back, so they must be queued in the order the code under
 * test will ask. MemoryProfile keeps settings in a map and also works alone.
 */
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <cstdlib>

namespace platform {

// An absent entry gives the default without being stored, so reading never changes the map.
std::string MemoryProfile::GetString(const std::string& section, const std::string& entry,
                                     const std::string& def) {
    auto it = values.find({section, entry});
    return it == values.end() ? def : it->second;
}

void MemoryProfile::WriteString(const std::string& section, const std::string& entry,
                                const std::string& value) {
    values[{section, entry}] = value;
}

// Numbers and strings share one map as text, so a value written by WriteInt can be read by
// GetString. Leading digits are enough: "12abc" gives 12, while "abc" or an empty string consumes
// nothing and gives the default.
int MemoryProfile::GetInt(const std::string& section, const std::string& entry, int def) {
    auto it = values.find({section, entry});
    if (it == values.end())
        return def;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    return (end == it->second.c_str()) ? def : static_cast<int>(v);
}

void MemoryProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
    values[{section, entry}] = std::to_string(value);
}

// The previous set is kept for the destructor, so nested instances must be destroyed in reverse
// order of construction.
RecordingPlatform::RecordingPlatform() {
    Services s;
    s.messages = this;
    s.profile = &profile;
    s.fileDialogs = this;
    s.clipboard = this;
    s.progress = this;
    previous_ = Install(s);
}

RecordingPlatform::~RecordingPlatform() { Install(previous_); }

// A scripted answer is returned as it stands, without checking that the box has such a button.
// With the queue empty, the first button of the style is the answer.
int RecordingPlatform::Show(const std::string& text, unsigned type, const std::string& caption) {
    messages.push_back({text, type, caption});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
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

// Shared by the three dialogs, so they draw from one queue of paths. The request is recorded even
// when the dialog is cancelled. An empty optional in the queue cancels that one dialog and lets
// later ones go on.
std::optional<std::string> RecordingPlatform::NextPath(const FileDialogRequest& request) {
    dialogRequests.push_back(request);
    if (paths.empty())
        return std::nullopt;
    auto p = paths.front();
    paths.pop_front();
    return p;
}

std::optional<std::string> RecordingPlatform::OpenFile(const FileDialogRequest& request) {
    auto path = NextPath(request);
    // A filter row is used up only when the caller asks for the choice and the dialog was not
    // cancelled; otherwise it waits for the next open dialog. A selectedFilter of -1 reports row
    // 0.
    if (request.chosenFilter && path) {
        *request.chosenFilter = std::max(0, request.selectedFilter);
        if (!filterRows.empty()) {
            *request.chosenFilter = filterRows.front();
            filterRows.pop_front();
        }
    }
    return path;
}

std::optional<std::string> RecordingPlatform::SaveFile(const FileDialogRequest& request) {
    auto path = NextPath(request);
    // The filter a user would pick for the scripted name: the first whose pattern it matches.
    if (request.chosenFilter && path) {
        *request.chosenFilter = 0;
        const std::string ext = std::filesystem::path(*path).extension().string();
        auto lower = [](std::string t) {
            for (char& ch : t)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return t;
        };
        // Only the extension is compared, without regard to case. For model.VDR and the filters
        // *.msh and *.vdr, "*.vdr" matches the second, so row 1 is reported. A name with no
        // extension matches only "*", and if nothing matches row 0 stays.
        bool found = false;
        for (std::size_t f = 0; f < request.filters.size() && !found; ++f)
            for (const std::string& pattern : request.filters[f].patterns)
                if (pattern == "*" || (pattern == "*.*" && !ext.empty()) || lower("*" + ext) == lower(pattern)) {
                    *request.chosenFilter = static_cast<int>(f);
                    found = true;
                    break;
                }
    }
    return path;
}

std::optional<std::string> RecordingPlatform::ChooseFolder(const std::string& title,
                                                           const std::string& startFolder) {
    FileDialogRequest r;
    r.title = title;
    r.initialPath = startFolder;
    return NextPath(r);
}

// Clears first, as copying text replaces everything on a clipboard, including data of other types.
void RecordingPlatform::SetText(const std::string& text) {
    clipboard.clear();
    clipboard["text/plain"] = std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::string> RecordingPlatform::GetText() {
    auto it = clipboard.find("text/plain");
    if (it == clipboard.end())
        return std::nullopt;
    return std::string(it->second.begin(), it->second.end());
}

void RecordingPlatform::BeginSet() { clipboard.clear(); }

// Stored at once, so the data can be read back before EndSet is called, which does nothing here.
void RecordingPlatform::AddData(const std::string& mime, const std::vector<std::uint8_t>& bytes) {
    clipboard[mime] = bytes;
}

std::optional<std::vector<std::uint8_t>> RecordingPlatform::GetData(const std::string& mime) {
    auto it = clipboard.find(mime);
    if (it == clipboard.end())
        return std::nullopt;
    return it->second;
}

void RecordingPlatform::Begin(const std::string& text) {
    progressActive = true;
    progressTexts.push_back(text);
}

// Each position is recorded as given, with no range check or merging of repeats. An empty text
// means the label stays unchanged, so it is not recorded.
void RecordingPlatform::SetPos(int percent, const std::string& text) {
    progressPositions.push_back(percent);
    if (!text.empty())
        progressTexts.push_back(text);
}

void RecordingPlatform::End() { progressActive = false; }

std::vector<std::string> RecordingPlatform::Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages)
        t.push_back(m.text);
    return t;
}

} // namespace platform
