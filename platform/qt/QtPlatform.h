#pragma once
// Qt implementation of the platform layer, installed by main.

#include "platform/Platform.h"

#include <memory>

class QWidget;
class QMimeData;
class QSettings;
class QString;

namespace platform::qt {

class QtMessages : public IMessages {
public:
    int Show(const std::string& text, unsigned type, const std::string& caption) override;
};

// QSettings("PELD", "TOLV"): the profile sections become groups with the same value names.
// A value written is read back at once; the file takes the writes of a moment together (and
// what is left when the profile goes), rather than once per value.
class QtProfile : public IProfile {
public:
    QtProfile();
    ~QtProfile() override;
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& def) override;
    void WriteString(const std::string& section, const std::string& entry,
                     const std::string& value) override;
    int GetInt(const std::string& section, const std::string& entry, int def) override;
    void WriteInt(const std::string& section, const std::string& entry, int value) override;

private:
    template <class Fn>
    auto WithSettings(Fn&& fn);
    std::unique_ptr<QSettings> settings_; // of the UI thread, made at the first use there
};

class QtFileDialogs : public IFileDialogs {
public:
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& startFolder) override;
};

class QtClipboard : public IClipboard {
public:
    void SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
    void BeginSet() override;
    void AddData(const std::string& mime, const std::vector<std::uint8_t>& bytes) override;
    void EndSet() override;
    std::optional<std::vector<std::uint8_t>> GetData(const std::string& mime) override;

private:
    QMimeData* pending_ = nullptr;
};

// Owns the Qt services and installs them; the progress service is set by the main frame.
class QtPlatform {
public:
    QtPlatform();
    ~QtPlatform();
    void SetProgress(IProgress* progress);

private:
    QtMessages messages_;
    QtProfile profile_;
    QtFileDialogs dialogs_;
    QtClipboard clipboard_;
    Services previous_;
};

// Builds the filter string of a file dialog from the request ("NUBRA mesh (*.nbl *.NBL)").
QString FilterString(const FileDialogRequest& request);

} // namespace platform::qt
