#pragma once
// The page driver (PageDriver.h) for the pages with grids, check lists and repeated captions:
// a control is found by the name a screen reader reads, read as a caption ("Initial phase" for
// "Initial phase:"), inside the group of a title where the name repeats ("X = 0/Symmetry
// (Bn=0)"); a grid cell is typed into or a grid row clicked, a check-list row ticked, a modal
// dialog driven and closed. Also the input file as the document writes it, without making the
// model saveable first, to compare a page's lines with their layout.

#include "ControlNamesSweep.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"
#include "TextFile.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

namespace userdriver {

inline QString Plain(const QString& name) { return controlnames::FromCaption(name); }

inline bool IsControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The one visible control under `root` named `path`; null (and `error` says why) when there is
// none or more than one.
inline QWidget* Find(QWidget* root, const QString& path, QString* error = nullptr) {
    QWidget* scope = root;
    const QStringList parts = path.split('/');
    for (int i = 0; i < parts.size(); ++i) {
        const QString wanted = Plain(parts[i]);
        const bool last = i + 1 == parts.size();
        QList<QWidget*> found;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(root) || testsupport::sweepdetail::InsideCompound(w, root))
                continue;
            auto* group = qobject_cast<QGroupBox*>(w);
            const QString name = group && !last ? group->title() : testsupport::sweepdetail::NameOf(w);
            if (Plain(name) == wanted && (last ? IsControl(w) : group != nullptr))
                found << w;
        }
        if (found.size() != 1) {
            if (error)
                *error = QString("%1 control(s) named '%2' in '%3'").arg(found.size()).arg(parts[i], path);
            return nullptr;
        }
        scope = found.front();
    }
    return scope;
}

// Gives the control `path` the value `value`, as typed or chosen:
// - a line or text edit: the text;
// - a check box or radio button: "on" or "off";
// - a combo box: the text of the row chosen;
// - a list: the text of the row chosen, or "<row text>=on|off" to tick or clear its box;
// - a grid: "row R" clicks row R, "R C=text" types the text into that cell.
// Returns an empty text, or why it could not.
inline QString Set(QWidget* root, const QString& path, const QString& value) {
    QString error;
    QWidget* w = Find(root, path, &error);
    if (!w)
        return error;
    if (!w->isEnabled())
        return path + " is disabled";
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Typed over the selected text, so that the edit's handlers hear it as the user's.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, value);
        if (edit->text() != value)
            return path + " shows '" + edit->text() + "' after typing '" + value + "'";
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setPlainText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (!button->isCheckable() || (value != "on" && value != "off"))
            return path + " takes on or off";
        if (button->isChecked() != (value == "on"))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        if (button->isChecked() != (value == "on"))
            return path + " did not follow the click";
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int row = combo->findText(value);
        if (row < 0)
            return path + " has no row " + value;
        combo->setCurrentIndex(row);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const qsizetype eq = value.lastIndexOf('=');
        const QString item = eq >= 0 ? value.left(eq) : value;
        const auto items = list->findItems(item, Qt::MatchExactly);
        if (items.size() != 1)
            return path + " has no single row " + item;
        list->setCurrentItem(items.front());
        if (eq >= 0)
            items.front()->setCheckState(value.mid(eq + 1) == "on" ? Qt::Checked : Qt::Unchecked);
    } else if (auto* grid = qobject_cast<CTableCtrl*>(w)) {
        if (value.startsWith("row ")) {
            const int row = value.mid(4).toInt();
            if (row < 0 || row >= grid->GetItemCount())
                return path + " has no " + value;
            grid->scrollToItem(grid->item(row, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(row, 0)).center());
        } else {
            const qsizetype eq = value.indexOf('=');
            const QStringList rc = value.left(eq).split(' ');
            if (eq < 0 || rc.size() != 2)
                return path + " takes \"row R\" or \"R C=text\"";
            if (!grid->StartEdit(rc[0].toInt(), rc[1].toInt()))
                return path + " does not edit cell " + value.left(eq);
            grid->GetEditControl()->setText(value.mid(eq + 1));
            grid->EndEdit(true);
        }
    } else {
        return path + " is no control a value is given to";
    }
    return {};
}

struct Entry {
    QString control;
    QString value;
};

// Each entry in order; the first that cannot be given says why.
inline QString SetAll(QWidget* root, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        if (QString error = Set(root, e.control, e.value); !error.isEmpty())
            return error;
    return {};
}

// Clicks the enabled button `path`.
inline QString Press(QWidget* root, const QString& path) {
    QString error;
    auto* button = qobject_cast<QAbstractButton*>(Find(root, path, &error));
    if (!button)
        return error.isEmpty() ? path + " is no button" : error;
    if (!button->isEnabled())
        return path + " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    return {};
}

// Closes the dialog a failed step leaves open.
using pagetest::WhenModal;

// `layout` printed with `values`, as a writer prints a line.
template <class... Values> std::string Printed(const char* layout, Values... values) {
    char line[512];
    std::snprintf(line, sizeof line, layout, values...);
    return line;
}

// The input file as the document saves it.
inline std::string SavedInput(CTOLVDoc& doc) {
    testsupport::FilePtr f(std::tmpfile());
    doc.WriteInputSections(f.get());
    std::fflush(f.get());
    return testsupport::StreamText(f.get());
}

// `block` (whole lines) where the saved text holds it; else `message` shows what stands where
// its first line stands.
inline bool HoldsLines(const std::string& text, const std::string& block, std::string* message) {
    if (pagetest::HoldsLines(text, block))
        return true;
    const std::string found = pagetest::From(text, block.substr(0, block.find('\n') + 1));
    *message = "missing:\n" + block + "\nfound:\n" + found.substr(0, block.size() + 200);
    return false;
}

} // namespace userdriver

// Fails the test where a control cannot be given its value or pressed.
#define DRIVE(call)                                                                                                    \
    do {                                                                                                               \
        const QString driveError = (call);                                                                             \
        QVERIFY2(driveError.isEmpty(), qPrintable(driveError));                                                        \
    } while (false)

// Fails the test where the saved text lacks the block of lines.
#define HOLDS_LINES(text, block)                                                                                       \
    do {                                                                                                               \
        std::string holdsMessage;                                                                                      \
        QVERIFY2(userdriver::HoldsLines((text), (block), &holdsMessage), holdsMessage.c_str());                       \
    } while (false)
