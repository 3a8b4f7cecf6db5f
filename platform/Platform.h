#pragma once
// platform/: message boxes, settings, file dialogs, clipboard, progress and the message pump.
//
// The small layer that stands in for the desktop platform. Core code calls these
// interfaces; the GUI installs the Qt implementation (platform/qt), tests install
// the recording one (platform/RecordingPlatform.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Message-box styles and answers keep their classic numeric values, since callers test them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    // Ours: "Apply", "Discard", "Cancel", answered IDYES, IDNO and IDCANCEL.
    MB_APPLYDISCARDCANCEL = 0x8,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class IMessages {
public:
    virtual ~IMessages() = default;
    // Modal message box; returns the button pressed (IDOK, IDYES, ...).
    virtual int Show(const std::string& text, unsigned type, const std::string& caption) = 0;
};

// Profile settings: sections "Settings", "Recent File List", "SplitterWnd".
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual std::string GetString(const std::string& section, const std::string& entry,
                                  const std::string& def) = 0;
    virtual void WriteString(const std::string& section, const std::string& entry,
                             const std::string& value) = 0;
    virtual int GetInt(const std::string& section, const std::string& entry, int def) = 0;
    virtual void WriteInt(const std::string& section, const std::string& entry, int value) = 0;
};

struct FileFilter {
    std::string name;                  // "NUBRA mesh"
    std::vector<std::string> patterns; // {"*.nbl", "*.msh"}; matched without regard to case
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialPath;   // a file or a folder to start in
    std::string defaultSuffix; // "vdr"
    bool mustExist = true;     // open dialogs
    int selectedFilter = -1;   // the row of `filters` shown first (open dialogs); -1 the first
    int* chosenFilter = nullptr; // receives the row of the filter the user chose
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                    const std::string& startFolder) = 0;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::optional<std::string> GetText() = 0;
    // Opaque data under a MIME type; several types can be offered at once with SetData calls
    // between BeginSet/EndSet (a new BeginSet empties the clipboard).
    virtual void BeginSet() = 0;
    virtual void AddData(const std::string& mime, const std::vector<std::uint8_t>& bytes) = 0;
    virtual void EndSet() = 0;
    virtual std::optional<std::vector<std::uint8_t>> GetData(const std::string& mime) = 0;
};

// Progress of a long operation in the status bar, and the pump that keeps the window painted.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Begin(const std::string& text) = 0;
    virtual void SetPos(int percent, const std::string& text) = 0;
    virtual void End() = 0;
    // Paints and handles pending non-input events; user input waits until the operation ends.
    virtual void PumpPendingMessages() = 0;
    // Share (0-100) of the room right of the text that the bar takes.
    virtual void SetSizePercent(int /*percent*/) {}
    // For loops the user steers while they run (the result animation's Stop): handles
    // every pending event, user input included.
    virtual void PumpAllMessages() { PumpPendingMessages(); }
    // The user has asked to close the program while a loop pumps: the loop should end.
    virtual bool QuitRequested() const { return false; }
};

struct Services {
    IMessages* messages = nullptr;
    IProfile* profile = nullptr;
    IFileDialogs* fileDialogs = nullptr;
    IClipboard* clipboard = nullptr;
    IProgress* progress = nullptr;
};

// Installs the services; pointers stay owned by the caller. Returns the previous set.
Services Install(const Services& services);
const Services& Current();

// Convenience calls on the installed services. Without an installed service they do
// nothing visible and return the first button of the style (IDOK, IDYES, ...).
int MessageBox(const std::string& text, unsigned type = MB_OK, const std::string& caption = "TOLV");
// How many message boxes were asked for so far: a caller tells whether a step it ran has
// already said why it failed.
unsigned MessagesShown();
IProfile& Profile();
IFileDialogs* FileDialogs();

// While it lives, the boxes asked for are gathered instead of shown (each answered with its
// first button), so that a caller says what a step reported in one message of its own.
class CMessageCollector : public IMessages {
public:
    CMessageCollector();
    ~CMessageCollector() override;
    CMessageCollector(const CMessageCollector&) = delete;
    CMessageCollector& operator=(const CMessageCollector&) = delete;
    int Show(const std::string& text, unsigned type, const std::string& caption) override;
    std::vector<std::string> texts;
    std::vector<unsigned> types; // the box type of each text

private:
    Services m_previous;
};

// The folder of the project open in the window ("" for none), set by the document: the file
// dialogs of the project's files start there.
void SetProjectFolder(const std::string& folder);
const std::string& ProjectFolder();
// Where a dialog for a project file starts: `remembered` (the file last used for the purpose)
// when no project is open or it lies in the project's folder; otherwise that file's name in
// the project's folder, or the folder itself when nothing is remembered.
std::string ProjectDialogStart(const std::string& remembered);
IClipboard* Clipboard();
IProgress* Progress();
void PumpPendingMessages();
void PumpAllMessages();
bool QuitRequested();

} // namespace platform
