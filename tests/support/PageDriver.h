#pragma once
// Drives a page or dialog as its user does, finding each control by its accessible name (the
// name screen readers and GUI test tools read): text typed into a field, a row chosen in a
// combo or list, a box set or cleared, Apply or OK pressed. Shared by the table tests, which
// give every control a value of its own and try each range at both of its limits.

#include "ControlNamesSweep.h"
#include "analysis/TimeEvolution.h"
#include "app/TOLVDoc.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace pagetest {

// The one control under `root` that a user can reach by `name` (shown and enabled), or null
// with `why` saying what was found instead.
template <class W = QWidget>
W* Named(QWidget* root, const QString& name, QString* why = nullptr) {
    W* found = nullptr;
    int count = 0;
    for (W* w : root->findChildren<W*>())
        if (w->isVisibleTo(root->window()) && testsupport::sweepdetail::NameOf(w) == name) {
            ++count;
            found = w;
        }
    if (count != 1) {
        if (why)
            *why = QString("%1 controls named \"%2\"").arg(count).arg(name);
        return nullptr;
    }
    if (!found->isEnabled()) {
        if (why)
            *why = QString("\"%1\" is disabled").arg(name);
        return nullptr;
    }
    return found;
}

// One control and what the user gives it: a QString is typed into a field or names the row
// of a combo (its text, or the text's start); an int is a row of a combo or list; a bool
// sets or clears a box; a grid takes a row as a list does.
struct Entry {
    QString name;
    QVariant value;
};

inline QString Give(QWidget* root, const Entry& entry) {
    QString why;
    QWidget* w = Named(root, entry.name, &why);
    if (!w)
        return why;
    if (auto* box = qobject_cast<QAbstractButton*>(w); box && box->isCheckable()) {
        if (box->isChecked() != entry.value.toBool())
            box->click();
        return box->isChecked() == entry.value.toBool() ? QString() : "\"" + entry.name + "\" did not change";
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        int row = -1;
        if (entry.value.typeId() == QMetaType::Int)
            row = entry.value.toInt();
        else
            for (int r = 0; r < combo->count() && row < 0; ++r)
                if (combo->itemText(r).startsWith(entry.value.toString()))
                    row = r;
        if (row < 0 || row >= combo->count())
            return "\"" + entry.name + "\" has no row " + entry.value.toString();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
        return {};
    }
    if (auto* grid = qobject_cast<CTableCtrl*>(w)) {
        if (entry.value.toInt() < 0 || entry.value.toInt() >= grid->GetItemCount())
            return "\"" + entry.name + "\" has no row " + entry.value.toString();
        grid->SelectRow(entry.value.toInt());
        return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->setCurrentRow(entry.value.toInt());
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, entry.value.toString());
        return edit->text() == entry.value.toString() ? QString() : "\"" + entry.name + "\" shows " + edit->text();
    }
    return "\"" + entry.name + "\" takes no value";
}

// Gives each control its value in order; fails the test at the first it cannot give.
#define PAGETEST_GIVE(root, ...)                                                                 \
    do {                                                                                         \
        for (const pagetest::Entry& entry_ : std::initializer_list<pagetest::Entry> __VA_ARGS__) \
            if (const QString why_ = pagetest::Give(root, entry_); !why_.isEmpty())              \
                QFAIL(qPrintable(why_));                                                         \
    } while (false)

// Clicks the push button named `name`; false when the user could not reach it.
inline bool Press(QWidget* root, const QString& name) {
    auto* button = Named<QAbstractButton>(root, name);
    if (!button || button->isCheckable())
        return false;
    button->click();
    return true;
}

// Presses the page's Apply as the user does; true when the page took it (Apply disabled again).
inline bool PressApply(COverlapPage* page) {
    QAbstractButton* apply = page->ApplyButton();
    if (!apply || !apply->isEnabled())
        return false;
    apply->click();
    return !apply->isEnabled();
}

// Rejects a modal dialog still open when it goes out of scope, so that a failed step inside
// it leaves no dialog waiting.
class CloseLeftOpen {
public:
    explicit CloseLeftOpen(QDialog* dialog) : m_dialog(dialog) {}
    ~CloseLeftOpen() {
        if (m_dialog->isVisible())
            m_dialog->reject();
    }
    CloseLeftOpen(const CloseLeftOpen&) = delete;
    CloseLeftOpen& operator=(const CloseLeftOpen&) = delete;

private:
    QDialog* m_dialog;
};

// Presses OK of a shown dialog; true when it closed.
inline bool PressOk(QDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (!box || !box->button(QDialogButtonBox::Ok))
        return false;
    box->button(QDialogButtonBox::Ok)->click();
    return !dialog->isVisible();
}

// The rows of a range test: each field at its two limits (taken) and one step beyond each
// (refused).
struct Range {
    const char* field;
    const char* low;
    const char* high;
    const char* belowLow;
    const char* aboveHigh;
};

inline void RangeRows(std::initializer_list<Range> ranges) {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    for (const Range& r : ranges)
        for (auto [text, taken] : {std::pair{r.low, true}, {r.high, true}, {r.belowLow, false}, {r.aboveHigh, false}})
            if (text)
                QTest::addRow("%s at %s", r.field, text) << QString(r.field) << QString(text) << taken;
}

// One row of a range test on a page: `text` typed into `field` and Apply pressed, which the
// page takes without a word or refuses with one message.
#define PAGETEST_APPLY_LIMIT(page, rec, field, text, taken)          \
    do {                                                             \
        PAGETEST_GIVE(page, ({{field, text}}));                      \
        QCOMPARE(pagetest::PressApply(page), taken);                 \
        QCOMPARE((rec).messages.size(), std::size_t((taken) ? 0 : 1)); \
    } while (false)

// The input file File > Save writes, the model made saveable first: a block mesh (no mesh file
// to look for), a time evolution and the default materials where it has none. Empty, with a
// warning naming the refusal, when the save was refused.
inline std::string Saved(CTOLVDoc& doc, const platform::RecordingPlatform& rec) {
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    if (doc.m_timeEvolutions.empty())
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    if (doc.m_materials.m_materials.empty())
        doc.CreateDefaultMaterials();
    QTemporaryDir folder;
    const std::string path = folder.filePath("saved.vdr").toStdString();
    if (!doc.OnSaveDocument(path)) {
        qWarning("not saved: %s", rec.LastText().c_str());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of `text` from the first that begins with `start`, for a failure message.
inline std::string From(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? text : text.substr(at);
}

// True when `text` holds `lines` as whole lines, in one piece.
inline bool HoldsLines(const std::string& text, const std::string& lines) {
    const std::size_t at = text.find(lines);
    return at != std::string::npos && (at == 0 || text[at - 1] == '\n');
}

} // namespace pagetest
