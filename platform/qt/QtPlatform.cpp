/*
 * Implements the platform services with Qt: message boxes, file dialogs, the clipboard and stored
 * settings. QtPlatform owns one object for each, installs them together and restores the previous
 * set when destroyed. Progress is not among them and is added later through SetProgress. Strings
 * cross the border as UTF-8 in both directions, and a cancelled dialog or missing clipboard data
 * comes back as an empty optional.
 */
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QFileDialog>
#include <QRegularExpression>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace platform::qt {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }
} // namespace

int QtMessages::Show(const std::string& text, unsigned type, const std::string& caption) {
    QMessageBox box(DialogParent());
    box.setWindowTitle(Q(caption.empty() ? std::string("TOLV") : caption));
    box.setText(Q(text));
    // The type packs icon and buttons into separate digits: MB_YESNO with MB_ICONQUESTION is 0x24,
    // of which the icon mask leaves 0x20 here and the type mask 0x4 below.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MB_APPLYDISCARDCANCEL:
        box.setStandardButtons(QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Apply);
        break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // Translates back to the classic values, since callers compare against those. Apply and
    // Discard share the answers of Yes and No; whatever is not listed, Cancel included, becomes
    // IDCANCEL.
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes:
    case QMessageBox::Apply: return IDYES;
    case QMessageBox::No:
    case QMessageBox::Discard: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    default: return IDCANCEL;
    }
}

namespace {

// Settings whose writes reach the file together, a moment after the first. Each write of the
// file is synced to the disk, tens of milliseconds on a busy one: a File > Open that wrote its
// three values one by one would wait for three of them before its first frame.
class DeferredSettings : public QSettings {
public:
    DeferredSettings() : QSettings("PELD", "TOLV") {
        // Single-shot, so one batch of changes causes one sync. The file is written 200 ms after
        // the timer last started.
        timer_.setSingleShot(true);
        timer_.setInterval(200);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { sync(); });
    }

protected:
    // QSettings posts itself an UpdateRequest when it has unsaved changes, and the base class
    // would write the file on receiving it. Taking that event and starting the timer is what
    // delays the write; all other events must still reach the base class.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest)
            return QSettings::event(e);
        timer_.start();
        return true;
    }

private:
    QTimer timer_;
};

} // namespace

QtProfile::QtProfile() = default;

QtProfile::~QtProfile() = default; // the settings write what they still hold

// Picks the settings object and runs fn on it. The return type is deduced, so this definition has
// to stay above the methods that call it.
template <class Fn>
auto QtProfile::WithSettings(Fn&& fn) {
    // Another thread takes settings of its own, which write at once.
    QCoreApplication* app = QCoreApplication::instance();
    // The shared object relies on a timer and on events, which belong to the application's thread.
    // Without an application there is no event loop to count on either, so that case also takes a
    // local object, whose destructor writes the changes.
    if (!app || QThread::currentThread() != app->thread()) {
        QSettings s("PELD", "TOLV");
        return fn(s);
    }
    // Created on first use and kept, so that later writes join the same delayed sync.
    if (!settings_)
        settings_ = std::make_unique<DeferredSettings>();
    return fn(*settings_);
}

std::string QtProfile::GetString(const std::string& section, const std::string& entry,
                                 const std::string& def) {
    return WithSettings([&](QSettings& s) {
        return s.value(Q(section) + "/" + Q(entry), Q(def)).toString().toStdString();
    });
}

void QtProfile::WriteString(const std::string& section, const std::string& entry,
                            const std::string& value) {
    WithSettings([&](QSettings& s) { s.setValue(Q(section) + "/" + Q(entry), Q(value)); });
}

// A stored value that is not a number gives the default, not the 0 that toInt returns on failure.
int QtProfile::GetInt(const std::string& section, const std::string& entry, int def) {
    return WithSettings([&](QSettings& s) {
        bool ok = false;
        const int v = s.value(Q(section) + "/" + Q(entry), def).toInt(&ok);
        return ok ? v : def;
    });
}

void QtProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
    WithSettings([&](QSettings& s) { s.setValue(Q(section) + "/" + Q(entry), value); });
}

// Builds one row per filter, in the request's order, joined by ";;". The dialogs rely on this:
// they split the string again and treat a row's index as the filter's index, so a filter name must
// not contain ";;".
QString FilterString(const FileDialogRequest& request) {
    // Names may carry their own pattern lists ("NUBRA format (*.nbl,*.msh,*.)"): those go, and the
    // one list shown is built from the patterns the dialog really matches.
    static const QRegularExpression ownList(QStringLiteral("\\(\\s*\\*[^()]*\\)"));
    QStringList parts;
    for (const auto& f : request.filters) {
        QString name = Q(f.name);
        // "NUBRA format (*.nbl,*.msh,*.)" is cut to "NUBRA format". With the patterns *.nbl and
        // *.msh the finished row reads "NUBRA format (*.nbl *.NBL *.msh *.MSH)". Brackets that do
        // not start with a star are part of the name and stay.
        name.remove(ownList);
        name = name.simplified();
        QStringList pats;
        // A pattern without letters, such as "*", is the same in both cases and would otherwise be
        // listed twice.
        auto add = [&pats](const QString& p) {
            if (!pats.contains(p))
                pats << p;
        };
        for (const auto& p : f.patterns) {
            const QString q = Q(p);
            // The dialog matches case-sensitively here, so offer both cases, each once.
            add(q.toLower());
            add(q.toUpper());
        }
        parts << (name.isEmpty() ? QString() : name + " ") + "(" + pats.join(' ') + ")";
    }
    if (parts.isEmpty())
        parts << "All files (*)";
    return parts.join(";;");
}

std::optional<std::string> QtFileDialogs::OpenFile(const FileDialogRequest& request) {
    const QString filters = FilterString(request);
    QString selected;
    const QStringList rows = filters.split(";;");
    // An index outside the rows, such as the default -1, leaves the string empty, and the dialog
    // then shows its own first row.
    if (request.selectedFilter >= 0 && request.selectedFilter < rows.size())
        selected = rows[request.selectedFilter];
    QString f = QFileDialog::getOpenFileName(DialogParent(), Q(request.title), Q(request.initialPath), filters,
                                             selected.isEmpty() ? nullptr : &selected);
    if (f.isEmpty())
        return std::nullopt;
    if (request.chosenFilter)
        *request.chosenFilter = static_cast<int>(rows.indexOf(selected));
    return f.toStdString();
}

std::optional<std::string> QtFileDialogs::SaveFile(const FileDialogRequest& request) {
    QFileDialog dlg(DialogParent(), Q(request.title), Q(request.initialPath), FilterString(request));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix when the user types a name without one.
    if (!request.defaultSuffix.empty())
        dlg.setDefaultSuffix(Q(request.defaultSuffix));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    // Building the filter string again gives the same rows, so the chosen row's position is the
    // filter's index. A row that is not found gives -1, which is raised to 0.
    if (request.chosenFilter)
        *request.chosenFilter = std::max(0, static_cast<int>(FilterString(request).split(";;").indexOf(dlg.selectedNameFilter())));
    return dlg.selectedFiles().first().toStdString();
}

std::optional<std::string> QtFileDialogs::ChooseFolder(const std::string& title,
                                                       const std::string& startFolder) {
    QString d = QFileDialog::getExistingDirectory(DialogParent(), Q(title), Q(startFolder));
    if (d.isEmpty())
        return std::nullopt;
    return d.toStdString();
}

void QtClipboard::SetText(const std::string& text) { QApplication::clipboard()->setText(Q(text)); }

std::optional<std::string> QtClipboard::GetText() {
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (!m || !m->hasText())
        return std::nullopt;
    return m->text().toStdString();
}

// Drops a set that was begun but never ended; until EndSet hands it over, the pending data belongs
// to this object.
void QtClipboard::BeginSet() {
    delete pending_;
    pending_ = new QMimeData;
}

void QtClipboard::AddData(const std::string& mime, const std::vector<std::uint8_t>& bytes) {
    // Data added without a BeginSet starts a set of its own.
    if (!pending_)
        BeginSet();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Text goes in through setText, so that other programs and GetText see it as ordinary text;
    // the bytes are read as UTF-8. Other types are stored unchanged.
    if (mime == "text/plain")
        pending_->setText(QString::fromUtf8(data));
    else
        pending_->setData(Q(mime), data);
}

void QtClipboard::EndSet() {
    if (!pending_)
        return;
    QApplication::clipboard()->setMimeData(pending_); // the clipboard takes ownership
    // Must be cleared after the handover, or the next BeginSet would delete data the clipboard now
    // owns.
    pending_ = nullptr;
}

std::optional<std::vector<std::uint8_t>> QtClipboard::GetData(const std::string& mime) {
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (!m || !m->hasFormat(Q(mime)))
        return std::nullopt;
    QByteArray a = m->data(Q(mime));
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// Installs a fresh set in which progress stays null, so the pump functions do nothing until
// SetProgress is called.
QtPlatform::QtPlatform() {
    Services s;
    s.messages = &messages_;
    s.profile = &profile_;
    s.fileDialogs = &dialogs_;
    s.clipboard = &clipboard_;
    previous_ = Install(s);
}

QtPlatform::~QtPlatform() { Install(previous_); }

// Changes one pointer in a copy of the current set, which keeps the other services. The object
// stays the caller's: pass null before destroying it.
void QtPlatform::SetProgress(IProgress* progress) {
    Services s = Current();
    s.progress = progress;
    Install(s);
}

} // namespace platform::qt
