#pragma once
// A page or dialog read and changed as a whole, through the names its user reads: what every
// control shows, keyed by its name (and its place among controls of that name); and a value of
// its own typed into every field the user can reach, every other box flipped, so that a value
// shown in a neighbour's control, or stored into a neighbour's member, shows up when the form
// opens again. Shared by the walks over every page, dialog and grid.

#include "ControlNamesSweep.h"
#include "PageDriver.h"
#include "app/DocumentViews.h"
#include "app/ListEdit.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPointer>
#include <QStringList>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace formwalk {

using Values = QMap<QString, QString>;

// The views a walked document talks to: none.
struct NoViews : IDocumentViews {};

// A document holding one item of every kind its lists offer for the analysis type.
inline void FillLists(CTOLVDoc& doc) {
    using namespace listEdit;
    for (int kind : {LIST_MATERIALS, LIST_FIELD_SOURCES, LIST_COORDINATES, LIST_MOTIONS, LIST_TIME_EVOLUTIONS,
                     LIST_BH_CURVES}) {
        CListEdit list(doc, kind);
        const std::vector<CAddChoice> choices = list.AddChoices();
        if (choices.empty())
            list.Add(0);
        for (const CAddChoice& c : choices)
            if (c.command)
                list.Add(c.command);
    }
}

// The rows of a grid, each its cells joined by " | ".
inline QStringList GridRows(const CTableCtrl* grid) {
    QStringList rows;
    for (int r = 0; r < grid->GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << QString::fromStdString(grid->GetItemText(r, c));
        rows << cells.join(" | ");
    }
    return rows;
}

// (An item with a box shows it ticked "[x]" or not "[ ]".)
inline QStringList ListRows(const QListWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) {
        const QListWidgetItem* item = list->item(r);
        const QVariant box = item->data(Qt::CheckStateRole);
        rows << (box.isValid() ? (item->checkState() == Qt::Checked ? "[x] " : "[ ] ") : QString()) + item->text();
    }
    return rows;
}

inline QStringList ComboRows(const QComboBox* combo) {
    QStringList rows;
    for (int r = 0; r < combo->count(); ++r)
        rows << combo->itemText(r);
    return rows;
}

// The rows of a grid or list (a combo box's are its items), or nothing for any other control.
inline QStringList Rows(QWidget* w) {
    if (auto* grid = qobject_cast<CTableCtrl*>(w))
        return GridRows(grid);
    if (auto* list = qobject_cast<QListWidget*>(w))
        return ListRows(list);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return ComboRows(combo);
    return {};
}

// Pairs of columns of a list (a grid the user does not type in) that show the same text in
// every row, words among it: a column filled from its neighbour's member. (Numbers alone may
// meet by chance, as an id and a row number.) `allowed` names lists left out.
inline QStringList EchoedColumns(QWidget* root, const QStringList& allowed = {}) {
    static const QRegularExpression word("[A-Za-z]{2,}");
    QStringList lines;
    for (CTableCtrl* grid : root->findChildren<CTableCtrl*>()) {
        if (!grid->isVisibleTo(root) || grid->m_editable || grid->GetItemCount() == 0 ||
            allowed.contains(testsupport::sweepdetail::NameOf(grid)))
            continue;
        auto header = [grid](int c) {
            const QTableWidgetItem* item = grid->horizontalHeaderItem(c);
            return item && !item->text().isEmpty() ? item->text() : QString::number(c + 1);
        };
        for (int a = 0; a < grid->columnCount(); ++a)
            for (int b = a + 1; b < grid->columnCount(); ++b) {
                bool same = true, words = false;
                for (int r = 0; r < grid->GetItemCount() && same; ++r) {
                    const std::string text = grid->GetItemText(r, a);
                    same = text == grid->GetItemText(r, b);
                    words = words || QString::fromStdString(text).contains(word);
                }
                if (same && words)
                    lines << QString("\"%1\": column \"%2\" shows what column \"%3\" shows in every row")
                                 .arg(testsupport::sweepdetail::NameOf(grid), header(b), header(a));
            }
    }
    return lines;
}

// The controls under `root` that show a value, in the form's order.
inline QList<QWidget*> ValueControls(QWidget* root) {
    QList<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || testsupport::sweepdetail::InsideCompound(w, root))
            continue;
        auto* box = qobject_cast<QAbstractButton*>(w);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<CTableCtrl*>(w) ||
            qobject_cast<QListWidget*>(w) || (box && box->isCheckable()))
            found << w;
    }
    return found;
}

// Marks the value of a disabled control.
inline const QString kOff = QStringLiteral("(off) ");

// What each control shows, disabled ones too (a disabled field still shows its member).
inline Values Read(QWidget* root) {
    Values values;
    QMap<QString, int> seen;
    for (QWidget* w : ValueControls(root)) {
        QString value;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            value = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            value = combo->currentText();
        else if (auto* box = qobject_cast<QAbstractButton*>(w))
            value = box->isChecked() ? "set" : "clear";
        else if (auto* list = qobject_cast<QListWidget*>(w))
            value = Rows(w).join("\n") + QString(" @%1").arg(list->currentRow());
        else
            value = Rows(w).join("\n");
        const QString name = testsupport::sweepdetail::NameOf(w);
        values[QString("%1 #%2").arg(name).arg(seen[name]++)] = (w->isEnabled() ? "" : kOff) + value;
    }
    return values;
}

// One line per control that shows something else in `after` than in `before`; a control off
// in both may show what it likes (a step number while the run starts from zero).
inline QStringList Differences(const Values& before, const Values& after) {
    QStringList lines;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            lines << QString("\"%1\" gone (showed \"%2\")").arg(it.key(), it.value());
        else if (after[it.key()] != it.value() && !(it.value().startsWith(kOff) && after[it.key()].startsWith(kOff)))
            lines << QString("\"%1\" shows \"%2\", not \"%3\"").arg(it.key(), after[it.key()], it.value());
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            lines << QString("\"%1\" new (shows \"%2\")").arg(it.key(), it.value());
    return lines;
}

// `x` to five significant digits, the fifth never 0 (0 taken as 0.5).
inline QString FiveDigits(double x) {
    if (x == 0)
        x = 0.5;
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(x))) - 4);
    double digits = std::round(x / unit);
    if (std::fmod(std::abs(digits), 10.0) == 0)
        digits += 3;
    return QString::number(digits * unit, 'g', 15);
}

// The text typed into the k-th field (from 1): a number moved by an amount of its own (an
// integer by k, a real by about k/8, to five significant digits, the fifth never 0, so that a
// field shown at fewer digits shows another value), any other text given a letter of its own.
inline QString Varied(const QString& text, int k) {
    bool whole = false;
    const long long n = text.trimmed().toLongLong(&whole);
    if (whole)
        return QString::number(n + k);
    bool real = false;
    const double v = text.trimmed().toDouble(&real);
    if (!real)
        return text + QChar('a' + k % 26);
    return FiveDigits(v + k / 8.0);
}

struct Change {
    QPointer<QWidget> control;
    QString text;    // a field's text before
    int row = -1;    // a combo's row before
};

inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses `row` of a combo as the user does.
inline void Choose(QComboBox* combo, int row) {
    combo->setFocus();
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

// Chooses `row` of a combo or a list of choices as the user does.
inline void ChooseRow(QWidget* control, int row) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        Choose(combo, row);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setFocus();
        list->setCurrentRow(row);
    }
}

// A list whose rows are the choices of one value ("0. Dirichlet", "1. Neumann"), not items.
inline bool ChoiceList(const QListWidget* list) {
    static const QRegularExpression numbered("^\\d+\\. ");
    if (list->count() < 2)
        return false;
    for (int r = 0; r < list->count(); ++r)
        // (Every item of a QListWidget is user-checkable by default; a box shows only once a
        // check state is set.)
        if (!list->item(r)->text().contains(numbered) || list->item(r)->data(Qt::CheckStateRole).isValid())
            return false;
    return true;
}

inline void Undo(const Change& c) {
    if (auto* edit = qobject_cast<QLineEdit*>(c.control))
        Type(edit, c.text);
    else if (auto* combo = qobject_cast<QComboBox*>(c.control))
        Choose(combo, c.row);
    else if (auto* list = qobject_cast<QListWidget*>(c.control))
        list->setCurrentRow(c.row);
    else if (auto* box = qobject_cast<QCheckBox*>(c.control))
        box->click();
}

// The row `pattern` moves a choice of `count` rows to: `by` rows down in round 0, up in round 1.
inline int Moved(int row, int count, int pattern, int by = 1) {
    row = std::max(row, 0);
    by %= count;
    return pattern == 0 ? (row + by) % count : (row + count - by) % count;
}

// How far the k-th choice (from 1) of `count` rows moves: an amount of its own, never none, so
// that choices that start on one row (the curves of three axes) end on rows of their own.
inline int Stride(int k, int count) { return count > 2 ? 1 + (k - 1) % (count - 1) : 1; }

// Ticks or clears every other item of each list whose items carry a box (the even ones for
// `pattern` 0, the odd for 1): rows a user ticks, as the coils an integration takes.
inline void FlipItemChecks(QWidget* root, int pattern, const QStringList& leave = {}) {
    for (QListWidget* list : root->findChildren<QListWidget*>()) {
        if (!list->isEnabled() || !list->isVisibleTo(root) || leave.contains(testsupport::sweepdetail::NameOf(list)))
            continue;
        int box = 0;
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem* item = list->item(r);
            if (!item->data(Qt::CheckStateRole).isValid() || !(item->flags() & Qt::ItemIsUserCheckable) ||
                box++ % 2 != pattern)
                continue;
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
}

// Flips every other check box (the even ones for `pattern` 0, the odd for 1, so that two boxes
// side by side differ in one of the two rounds), moves every radio group, combo and list of
// choices (down in round 0, up in round 1; the k-th by an amount of its own), ticks or clears
// every other item of a list of boxes, then types a value of its own into every field the user
// can reach. `leave` names controls left as they are.
// Returns the boxes, fields and combos changed.
inline QList<Change> Vary(QWidget* root, int pattern, const QStringList& leave = {}) {
    auto reachable = [&](QWidget* w) {
        return w->isEnabled() && w->isVisibleTo(root) && !leave.contains(testsupport::sweepdetail::NameOf(w));
    };
    QList<Change> changes;
    int box = 0;
    for (QWidget* w : ValueControls(root))
        if (auto* check = qobject_cast<QCheckBox*>(w); check && reachable(w) && box++ % 2 == pattern) {
            check->click();
            changes << Change{check, {}, -1};
        }
    // Radio buttons: the next (or the one before) of each group of buttons side by side.
    QMap<QWidget*, QList<QRadioButton*>> groups;
    for (QRadioButton* radio : root->findChildren<QRadioButton*>())
        if (reachable(radio))
            groups[radio->parentWidget()] << radio;
    for (const QList<QRadioButton*>& group : groups)
        if (group.size() > 1) {
            int on = 0;
            while (on < group.size() && !group[on]->isChecked())
                ++on;
            group[Moved(on < group.size() ? on : 0, int(group.size()), pattern)]->click();
        }
    int choice = 0;
    for (QWidget* w : ValueControls(root)) {
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && reachable(w) && combo->count() > 1) {
            const int row = combo->currentIndex();
            changes << Change{combo, {}, row};
            Choose(combo, Moved(row, combo->count(), pattern, Stride(++choice, combo->count())));
        }
        if (auto* list = qobject_cast<QListWidget*>(w); list && reachable(w) && ChoiceList(list)) {
            const int row = list->currentRow();
            changes << Change{list, {}, row};
            list->setFocus();
            list->setCurrentRow(Moved(row, list->count(), pattern, Stride(++choice, list->count())));
        }
    }
    FlipItemChecks(root, pattern, leave);
    int k = 0;
    for (QWidget* w : ValueControls(root)) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !reachable(w) || edit->isReadOnly() || edit->text().isEmpty())
            continue;
        const QString before = edit->text();
        Type(edit, Varied(before, ++k + pattern));
        changes << Change{edit, before};
    }
    return changes;
}

// Runs `commit` (Apply, OK) until the form takes the values: a field it refused (the one a
// refusal selects) is given a number nearer zero once (five digits still, as a factor up to 1),
// then put back as it was, as is a combo it refused; a combo it asks for gets its last row, and a
// refusal that names no control (two values that do not go together) puts back the last change
// made; false, with `why`, when it still refuses with every change put back, or refuses without
// a message.
inline bool Commit(QWidget* root, QList<Change>& changes, platform::RecordingPlatform& rec,
                   const std::function<bool()>& commit, QString* why) {
    QList<QWidget*> asked, nearer;
    for (;;) {
        const std::size_t shown = rec.messages.size();
        if (commit()) {
            rec.messages.resize(shown);
            return true;
        }
        // A refusal the user is not told of leaves a form that does nothing and says nothing.
        if (rec.messages.size() == shown) {
            *why = "refused without a word";
            return false;
        }
        const QString message = QString::fromStdString(rec.LastText());
        rec.messages.resize(shown);
        QWidget* focus = root->window()->focusWidget();
        auto refused = std::find_if(changes.begin(), changes.end(), [&](const Change& c) { return c.control == focus; });
        bool number = false;
        const double was = refused != changes.end() ? refused->text.trimmed().toDouble(&number) : 0.0;
        if (auto* edit = qobject_cast<QLineEdit*>(focus);
            edit && refused != changes.end() && number && was != 0 && !nearer.contains(edit)) {
            nearer << edit;
            Type(edit, FiveDigits(was * 0.98765));
            continue;
        }
        if (refused != changes.end()) {
            Undo(*refused);
            changes.erase(refused);
            continue;
        }
        auto* combo = qobject_cast<QComboBox*>(focus);
        if (combo && combo->count() > 0 && !asked.contains(combo)) {
            asked << combo;
            Choose(combo, combo->count() - 1);
            continue;
        }
        if (changes.isEmpty()) {
            *why = "refused: " + message;
            return false;
        }
        Undo(changes.back());
        changes.pop_back();
    }
}

// The push button named `name` that belongs to `control`: the one nearest to it among those
// of the closest enclosing widget that holds any (pages repeat "Add" and "Delete" per list).
inline QAbstractButton* ButtonOf(QWidget* control, const QString& name) {
    for (QWidget* scope = control->parentWidget(); scope; scope = scope->parentWidget()) {
        QAbstractButton* best = nullptr;
        int bestDistance = 0;
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
            if (b->isCheckable() || !b->isVisibleTo(control->window()) ||
                testsupport::sweepdetail::NameOf(b) != name)
                continue;
            const QPoint at = b->mapTo(control->window(), b->rect().center());
            const QRect r(control->mapTo(control->window(), QPoint()), control->size());
            const int dx = std::max({r.left() - at.x(), 0, at.x() - r.right()});
            const int dy = std::max({r.top() - at.y(), 0, at.y() - r.bottom()});
            if (!best || dx + dy < bestDistance) {
                best = b;
                bestDistance = dx + dy;
            }
        }
        if (best)
            return best;
        if (scope->isWindow())
            break;
    }
    return nullptr;
}

// Opens the dialog `name` leads to: presses the button of that name, or, for `row` 0 and up,
// chooses that row of the list of that name coming from another row (choosing an item opens
// its dialog).
inline bool OpenBy(QWidget* page, const QString& name, int row = -1) {
    if (row < 0)
        return pagetest::Press(page, name);
    auto* list = pagetest::Named<QListWidget>(page, name);
    if (!list || list->count() <= row)
        return false;
    list->setCurrentRow(row == 0 ? 1 : 0);
    list->setCurrentRow(row);
    return true;
}

inline void Select(QWidget* control, int row) {
    if (auto* grid = qobject_cast<CTableCtrl*>(control))
        grid->SelectRow(row);
    else if (auto* list = qobject_cast<QListWidget*>(control))
        list->setCurrentRow(row);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(row);
}

// The row chosen in a grid, list or combo box.
inline int Chosen(QWidget* control) {
    if (auto* grid = qobject_cast<CTableCtrl*>(control))
        return grid->GetSelectionMark();
    if (auto* list = qobject_cast<QListWidget*>(control))
        return list->currentRow();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentIndex();
    return -1;
}

// The rows without the columns that only number them (1, 2, 3 from the top), which a row
// action renumbers.
inline QStringList Unnumbered(const QStringList& rows) {
    QList<QStringList> cells;
    for (const QString& row : rows)
        cells << row.split(" | ");
    const int columns = cells.isEmpty() ? 0 : int(cells.front().size());
    QList<int> numbering;
    for (int c = 0; c < columns; ++c) {
        bool counts = cells.size() > 1;
        for (int r = 0; r < cells.size() && counts; ++r)
            counts = c < cells[r].size() && cells[r][c].trimmed() == QString::number(r + 1);
        if (counts)
            numbering << c;
    }
    QStringList out;
    for (QStringList row : cells) {
        for (int i = int(numbering.size()) - 1; i >= 0; --i)
            if (numbering[i] < row.size())
                row.removeAt(numbering[i]);
        out << row.join(" | ");
    }
    return out;
}

// The push buttons of `root` a user may press that neither close it nor belong to its OK and
// Cancel row: the buttons that stage something (a row, a file, a value taken) or open a dialog.
inline QList<QPointer<QAbstractButton>> ActionButtons(QWidget* root) {
    static const QStringList closing = {"OK", "Cancel", "Close", "Help", "Exit", "Yes", "No"};
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->isCheckable() || !b->isVisibleTo(root) || qobject_cast<QDialogButtonBox*>(b->parentWidget()) ||
            closing.contains(b->text().remove('&').trimmed()))
            continue;
        buttons << b;
    }
    return buttons;
}

// Runs `open`, and `act` on the modal dialog it shows, if it shows one (a dialog other than the
// one modal before); false when it showed none.
inline bool IfModal(const std::function<void()>& open, const std::function<void(QDialog*)>& act) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [before, shown, act] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog.data() == before.data())
            return;
        *shown = true;
        act(dialog);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    open();
    QCoreApplication::processEvents(); // (the timer, where `open` showed nothing)
    return *shown;
}

// Whether the form counts as changed: its Apply button lit (false for a form without one).
inline bool ApplyLit(QWidget* root) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(root) && b->text().remove('&').trimmed() == "Apply")
            return b->isEnabled();
    return false;
}

// The lists of items a user picks a row of (a list page's items, a network's elements): not a
// list of choices or of boxes, nor a grid of values typed in.
inline QList<QAbstractItemView*> ItemLists(QWidget* root) {
    QList<QAbstractItemView*> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled())
            continue;
        if (auto* grid = qobject_cast<CTableCtrl*>(w); grid && !grid->m_editable)
            found << grid;
        auto* list = qobject_cast<QListWidget*>(w);
        if (!list || ChoiceList(list))
            continue;
        bool boxes = false;
        for (int r = 0; r < list->count(); ++r)
            boxes = boxes || list->item(r)->data(Qt::CheckStateRole).isValid();
        if (!boxes)
            found << list;
    }
    return found;
}

// Picks `row` of an item list as the user does: a click on it.
inline void ClickRow(QAbstractItemView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Picks each row of every item list that has an "Update" of its own (from the last row up,
// as the user clicks it; a dialog the pick opens is cancelled), types each field the user can
// reach over with what it shows, and presses Update: the fields show the row picked, so no row
// changes. `problems` gets a line per row such an Update changed.
inline void UnchangedUpdatesKeepTheRows(QWidget* root, QStringList* problems) {
    for (QAbstractItemView* list : ItemLists(root)) {
        QPointer<QAbstractButton> update = ButtonOf(list, "Update");
        const QStringList rows = Rows(list);
        if (!update || rows.size() < 2)
            continue;
        for (int r = int(rows.size()) - 1; r >= 0; --r) {
            IfModal([&] { ClickRow(list, r); }, [](QDialog*) {});
            for (QWidget* w : ValueControls(root))
                if (auto* edit = qobject_cast<QLineEdit*>(w);
                    edit && edit->isEnabled() && edit->isVisibleTo(root) && !edit->isReadOnly() && !edit->text().isEmpty())
                    Type(edit, edit->text());
            if (!update || !update->isEnabled() || !root->isVisible())
                continue;
            IfModal([&] { update->click(); }, [](QDialog*) {});
            if (const QStringList after = Rows(list); after != rows) {
                *problems << QString("\"%1\": row \"%2\" picked and Update pressed without a change, the rows became\n    %3")
                                 .arg(testsupport::sweepdetail::NameOf(list), rows[r], after.join("\n    "));
                break;
            }
        }
    }
}

// Updates each row of its lists without a change (which must change no row), gives a dialog
// values of its own (`leave` aside), presses every button that stages something
// in it, and opens every dialog it opens, each walked the same way and cancelled, which must
// leave this one as it was, Apply as lit as it was; then cancels it. What a user staged and cancelled, at any depth,
// must be dropped: `problems` gets a line per dialog a nested Cancel changed.
inline void CancelWalk(QDialog* d, int pattern, const QStringList& leave, QStringList* problems, int depth = 0) {
    QStringList updated;
    UnchangedUpdatesKeepTheRows(d, &updated);
    for (const QString& line : updated)
        *problems << QString("\"%1\": %2").arg(d->windowTitle(), line);
    if (!d->isVisible())
        return;
    Vary(d, pattern, leave);
    for (CTableCtrl* grid : d->findChildren<CTableCtrl*>())
        if (grid->GetItemCount() > 0)
            grid->SelectRow(0);
    const QString title = d->windowTitle();
    for (const QPointer<QAbstractButton>& b : ActionButtons(d)) {
        if (!b || !b->isEnabled() || !b->isVisibleTo(d))
            continue;
        const QString name = b->text();
        const Values before = Read(d);
        const bool lit = ApplyLit(d);
        const bool nested = depth < 3 && IfModal([&] { b->click(); }, [&](QDialog* inner) {
            CancelWalk(inner, pattern, {}, problems, depth + 1);
        });
        if (!d->isVisible())
            return; // (a button that ends the dialog)
        if (nested)
            if (const QStringList moved = Differences(before, Read(d)); !moved.isEmpty())
                *problems << QString("\"%1\": the dialog of \"%2\" cancelled, it shows\n  %3")
                                 .arg(title, name, moved.join("\n  "));
        if (nested && ApplyLit(d) != lit)
            *problems << QString("\"%1\": the dialog of \"%2\" cancelled, Apply %3").arg(title, name, lit ? "went out" : "lit");
    }
    if (!pagetest::Press(d, "Cancel") || d->isVisible())
        d->reject();
}

// Adds rows to a grid the user types in through its own Add button (a dialog that button
// opens is cancelled) until it holds `rows`; false when it cannot.
inline bool GrowTo(CTableCtrl* grid, int rows) {
    for (const char* name : {"Add", "Add row", "Add Row", "Insert"})
        while (grid->GetItemCount() < rows) {
            QAbstractButton* button = ButtonOf(grid, name);
            if (!button || !button->isEnabled())
                break;
            const int before = grid->GetItemCount();
            IfModal([button] { button->click(); }, [](QDialog*) {});
            if (grid->GetItemCount() == before)
                break;
        }
    return grid->GetItemCount() >= rows;
}

// Text no number reads typed into each cell of the last row of every grid the user types in
// (two rows at least, another row chosen), then `commit` (Apply, OK): a refusal leaves the row
// it refused chosen, for the user to mend. `problems` gets a line per refusal that chose
// another row; returns the number of refusals.
inline int RefusedCellsChooseTheirRow(QWidget* root, platform::RecordingPlatform& rec,
                                      const std::function<bool()>& commit, QStringList* problems) {
    int refusals = 0;
    for (QPointer<CTableCtrl> grid : root->findChildren<CTableCtrl*>()) {
        if (!grid->isVisibleTo(root) || !grid->isEnabled() || !grid->m_editable || !GrowTo(grid, 2))
            continue;
        const int row = grid->GetItemCount() - 1;
        for (int c = grid->m_firstColumnEditable ? 0 : 1; c < grid->columnCount(); ++c) {
            if (!grid || !root->isVisible())
                return refusals;
            const std::string before = grid->GetItemText(row, c);
            grid->SetItem(row, c, "x");
            grid->SelectRow(0);
            const std::size_t shown = rec.messages.size();
            const bool taken = commit();
            const QString message = rec.messages.size() > shown ? QString::fromStdString(rec.LastText()) : QString();
            rec.messages.resize(shown);
            if (!grid)
                return refusals;
            if (taken && !message.isEmpty())
                *problems << QString("\"%1\" row %2 column %3 given \"x\": said \"%4\" yet took it")
                                 .arg(testsupport::sweepdetail::NameOf(grid)).arg(row + 1).arg(c + 1).arg(message.simplified());
            if (!taken && message.isEmpty())
                *problems << QString("\"%1\" row %2 column %3 refused without a word")
                                 .arg(testsupport::sweepdetail::NameOf(grid)).arg(row + 1).arg(c + 1);
            if (!taken && !message.isEmpty()) {
                ++refusals;
                if (grid->GetSelectionMark() != row)
                    *problems << QString("\"%1\" row %2 column %3 refused (\"%4\"), row %5 left chosen")
                                     .arg(testsupport::sweepdetail::NameOf(grid)).arg(row + 1).arg(c + 1)
                                     .arg(message.simplified()).arg(grid->GetSelectionMark() + 1);
            }
            if (grid->GetItemCount() > row)
                grid->SetItem(row, c, before);
        }
    }
    return refusals;
}

// Text no number reads typed into each field of `root` that shows a number (one at a time, the
// others as they were), then `commit` (Apply, OK): a form that says a word of it refuses it, one
// that refuses it says why, and neither changes what `saved` (when given) writes. (A field read as
// it is typed keeps the item's value until it reads, and may be taken.) `problems` gets a line per
// field that breaks this; returns the number of refusals.
inline int RefusedFieldsChangeNothing(QWidget* root, platform::RecordingPlatform& rec, const std::function<bool()>& commit,
                                      const std::function<std::string()>& saved, QStringList* problems) {
    QList<QPointer<QLineEdit>> fields;
    for (QWidget* w : ValueControls(root))
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            fields << edit;
    int refusals = 0;
    for (const QPointer<QLineEdit>& edit : fields) {
        if (!root->isVisible())
            break;
        if (!edit || !edit->isEnabled() || !edit->isVisibleTo(root) || edit->isReadOnly())
            continue;
        const QString before = edit->text();
        bool number = false;
        before.trimmed().toDouble(&number);
        if (!number)
            continue;
        const std::string file = saved ? saved() : std::string();
        Type(edit, "x");
        if (edit->text() != "x") { // (a field that takes digits alone)
            Type(edit, before);
            continue;
        }
        const std::size_t shown = rec.messages.size();
        const bool taken = commit();
        const QString message = rec.messages.size() > shown ? QString::fromStdString(rec.LastText()).simplified() : QString();
        rec.messages.resize(shown);
        const QString what = QString("\"%1\" (showed %2) given \"x\"").arg(testsupport::sweepdetail::NameOf(edit), before);
        if (taken && !message.isEmpty())
            *problems << what + ": said \"" + message + "\" yet took it";
        else if (!taken && message.isEmpty())
            *problems << what + ": refused without a word";
        else if (!taken)
            ++refusals;
        if (saved && saved() != file)
            *problems << what + ": the saved file changed";
        if (!edit || !root->isVisible())
            break;
        Type(edit, before);
    }
    return refusals;
}

// A choice of a form (a combo box or a list without boxes, by its place among the form's value
// controls) and a row of it.
struct ChoiceRow {
    int control;
    int row;
};

// Each row of each choice of `root` that switches on a field or a grid the user types in, off as
// the form stood (a magnet given by its orders, a rotation's angle): chosen in turn as the user
// does (a dialog the choice opens cancelled), `act` run with the controls it switched on, each
// control once. The form is left changed.
inline void EachChoiceSwitchingOn(QWidget* root, const std::function<void(ChoiceRow, const QList<QWidget*>&)>& act) {
    auto typed = [](QWidget* w) {
        auto* grid = qobject_cast<CTableCtrl*>(w);
        auto* edit = qobject_cast<QLineEdit*>(w);
        return (grid && grid->m_editable) || (edit && !edit->isReadOnly());
    };
    auto on = [root](QWidget* w) { return w->isVisibleTo(root) && w->isEnabled(); };
    QList<QPointer<QWidget>> off;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (typed(w) && !on(w) && !testsupport::sweepdetail::InsideCompound(w, root))
            off << w;
    if (off.isEmpty())
        return;
    const QList<QWidget*> controls = ValueControls(root);
    for (int i = 0; i < controls.size(); ++i) {
        QPointer<QWidget> w = controls[i];
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* list = qobject_cast<QListWidget*>(w);
        if (!w->isEnabled() || !(combo || (list && list->count() > 0)))
            continue;
        bool boxes = false;
        for (int r = 0; list && r < list->count(); ++r)
            boxes = boxes || list->item(r)->data(Qt::CheckStateRole).isValid();
        if (boxes)
            continue;
        const int count = combo ? combo->count() : list->count();
        for (int row = 0; row < count && w && root->isVisible(); ++row) {
            IfModal([&] { ChooseRow(w, row); }, [](QDialog*) {});
            QList<QWidget*> switched;
            for (QPointer<QWidget>& control : off)
                if (control && on(control)) {
                    switched << control;
                    control = nullptr;
                }
            if (!switched.isEmpty())
                act(ChoiceRow{i, row}, switched);
        }
    }
}

// A value the user may leave unreadable: a field showing a number, or a cell of a grid the user
// types in.
struct BadValue {
    QPointer<QLineEdit> edit;
    QPointer<CTableCtrl> grid;
    int row = 0, column = 0;
    QString before;
    QString name;

    // Types text no number reads; false where the control takes digits alone.
    bool Spoil() {
        if (edit) {
            Type(edit, "x");
            return edit->text() == "x";
        }
        if (!grid || grid->GetItemCount() <= row)
            return false;
        grid->SetItem(row, column, "x");
        grid->SelectRow(row);
        return true;
    }
    void Mend() {
        if (edit)
            Type(edit, before);
        else if (grid && grid->GetItemCount() > row)
            grid->SetItem(row, column, before.toStdString());
    }
};

// Each field of `root` showing a number, and each cell of the first and last rows of every grid the
// user types in, every column.
inline QList<BadValue> BadValues(QWidget* root) {
    QList<BadValue> found;
    for (QWidget* w : ValueControls(root))
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isEnabled() && !edit->isReadOnly()) {
            bool number = false;
            edit->text().trimmed().toDouble(&number);
            if (number)
                found << BadValue{edit, {}, 0, 0, edit->text(), testsupport::sweepdetail::NameOf(edit)};
        }
    for (CTableCtrl* grid : root->findChildren<CTableCtrl*>()) {
        if (!grid->isVisibleTo(root) || !grid->isEnabled() || !grid->m_editable || grid->GetItemCount() == 0)
            continue;
        const int last = grid->GetItemCount() - 1;
        for (int row : last > 0 ? QList<int>{0, last} : QList<int>{0})
            for (int c = grid->m_firstColumnEditable ? 0 : 1; c < grid->columnCount(); ++c)
                found << BadValue{{}, grid, row, c, QString::fromStdString(grid->GetItemText(row, c)),
                                  QString("%1 row %2 column %3").arg(testsupport::sweepdetail::NameOf(grid)).arg(row + 1).arg(c + 1)};
    }
    return found;
}

// Clicks `button`, closing a menu it pops up (a choice of what to add) unchosen.
inline void ClickClosingMenus(QAbstractButton* button) {
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    button->click();
}

// A box that only tells (OK its one button), as a refusal does; a question offers more.
inline bool Told(const platform::RecordingPlatform::Message& m) { return (m.type & 0xF) == 0; }

// Presses `button` of `root`, a dialog it opens cancelled: where it shows a box that only tells
// (a refusal), nothing goes on: no further box, no dialog, `root` still open and showing what it
// showed, Apply as lit as it was. `problems` gets a line naming `what` otherwise; true when it
// refused.
// (The refusal may put the value refused back as it was: `respoil` types it again before the
// form is read.)
inline bool PressedRefusalStops(QWidget* root, QAbstractButton* button, platform::RecordingPlatform& rec,
                                const QString& what, QStringList* problems, const std::function<void()>& respoil = {}) {
    const Values before = Read(root);
    const bool lit = ApplyLit(root);
    const std::size_t shown = rec.messages.size();
    QString opened;
    IfModal([button] { ClickClosingMenus(button); }, [&opened](QDialog* d) { opened = d->windowTitle(); });
    const bool refused = rec.messages.size() > shown && Told(rec.messages[shown]);
    if (refused) {
        QStringList wrong;
        const bool litNow = ApplyLit(root);
        if (respoil && root->isVisible())
            respoil();
        if (!root->isVisible())
            wrong << "it closed";
        else if (const QStringList moved = Differences(before, Read(root)); !moved.isEmpty())
            wrong << "it shows\n    " + moved.join("\n    ");
        else if (litNow != lit)
            wrong << QString("Apply ") + (lit ? "went out" : "lit");
        if (!opened.isNull())
            wrong << "the dialog \"" + opened + "\" opened";
        if (rec.messages.size() > shown + 1)
            wrong << "then it said \"" + QString::fromStdString(rec.messages[shown + 1].text).simplified() + "\"";
        if (!wrong.isEmpty())
            *problems << QString("%1, \"%2\" pressed: refused (\"%3\"), yet %4")
                             .arg(what, button->text(), QString::fromStdString(rec.messages[shown].text).simplified(),
                                  wrong.join("; "));
    }
    rec.messages.resize(std::min(rec.messages.size(), shown));
    return refused;
}

// The buttons of `root` that commit or stage something: its staging buttons, then its OK (a
// dialog's, last, as it ends the dialog).
inline QList<QPointer<QAbstractButton>> CommittingButtons(QWidget* root) {
    QList<QPointer<QAbstractButton>> buttons, last;
    for (const QPointer<QAbstractButton>& b : ActionButtons(root))
        (b->text().remove('&').trimmed() == "Apply" ? last : buttons) << b;
    if (auto* box = root->findChild<QDialogButtonBox*>(); box && box->button(QDialogButtonBox::Ok))
        last << box->button(QDialogButtonBox::Ok);
    return buttons + last;
}

// Buttons that carry the row chosen in one list over into another.
inline bool CarriesChoice(const QAbstractButton* b) { return b->text().contains("-->") || b->text().contains("<--"); }

// Every button of `root` that commits or stages something (row actions, Apply, OK) pressed with
// each value the user may leave unreadable spoiled in turn (`BadValues`): a refusal stops it
// (`PressedRefusalStops`). With no row chosen in any list, a button carrying the chosen row over
// changes nothing. Where `nested`, each dialog a button opens, all values readable, is walked the
// same way first (the buttons pressed one after another on the one form). `problems` gets a line
// per button that went on; returns the number of refusals seen.
inline int RefusalsStopEveryButton(QWidget* root, platform::RecordingPlatform& rec, const QString& what,
                                   QStringList* problems, bool nested = true, int depth = 0) {
    int refusals = 0;
    const QString title = qobject_cast<QDialog*>(root) ? what + " > \"" + root->windowTitle() + "\"" : what;
    for (const QPointer<QAbstractButton>& b : ActionButtons(root)) {
        if (!nested || depth >= 2 || !b || !b->isEnabled() || !b->isVisibleTo(root) || !root->isVisible() ||
            b->text().remove('&').trimmed() == "Apply")
            continue;
        IfModal([&] { ClickClosingMenus(b); },
                [&](QDialog* d) { refusals += RefusalsStopEveryButton(d, rec, title, problems, true, depth + 1); });
        rec.messages.clear();
    }
    if (!root->isVisible())
        return refusals;
    for (const QPointer<QAbstractButton>& b : ActionButtons(root)) {
        if (!b || !b->isEnabled() || !b->isVisibleTo(root) || !CarriesChoice(b))
            continue;
        for (QAbstractItemView* list : ItemLists(root)) {
            list->clearSelection();
            if (auto* items = qobject_cast<QListWidget*>(list))
                items->setCurrentRow(-1);
            if (auto* grid = qobject_cast<CTableCtrl*>(list))
                grid->SetSelectionMark(-1);
        }
        const Values before = Read(root);
        const std::size_t shown = rec.messages.size();
        IfModal([&] { ClickClosingMenus(b); }, [](QDialog*) {});
        if (const QStringList moved = Differences(before, Read(root)); !moved.isEmpty() && rec.messages.size() == shown)
            *problems << QString("%1, \"%2\" pressed with no row chosen: it shows\n    %3").arg(title, b->text(), moved.join("\n    "));
        rec.messages.resize(std::min(rec.messages.size(), shown));
    }
    // The values `among` (all where empty) spoiled in turn, each staging button pressed, or each
    // of Apply and OK where `commits`.
    auto spoiled = [&](const QList<QWidget*>& among, const QString& mode, bool commits) {
        QList<QPointer<QAbstractButton>> buttons;
        for (const QPointer<QAbstractButton>& b : CommittingButtons(root))
            if (commits == (b->text().remove('&').trimmed() == "Apply" || qobject_cast<QDialogButtonBox*>(b->parentWidget())))
                buttons << b;
        for (const QPointer<QAbstractButton>& b : buttons)
            for (BadValue bad : BadValues(root)) {
                if (!root->isVisible())
                    return;
                QWidget* control = bad.edit ? static_cast<QWidget*>(bad.edit) : bad.grid;
                if (!b || !b->isEnabled() || !b->isVisibleTo(root) || CarriesChoice(b) ||
                    (!among.isEmpty() && !among.contains(control)) || !bad.Spoil())
                    continue;
                refusals += PressedRefusalStops(root, b, rec, title + mode + ", \"" + bad.name + "\" given \"x\"", problems, [&bad] {
                    if (bad.grid && bad.grid->GetItemCount() > bad.row && bad.grid->GetItemText(bad.row, bad.column) != "x")
                        bad.grid->SetItem(bad.row, bad.column, "x");
                });
                if (root->isVisible())
                    bad.Mend();
                rec.messages.clear();
            }
    };
    // The staging buttons first, then on each choice that switches values on; Apply and OK last,
    // as OK ends the dialog.
    spoiled({}, {}, false);
    if (root->isVisible())
        EachChoiceSwitchingOn(root, [&](ChoiceRow mode, const QList<QWidget*>& on) {
            QWidget* control = ValueControls(root).value(mode.control);
            spoiled(on, QString(", \"%1\" row %2").arg(control ? testsupport::sweepdetail::NameOf(control) : QString()).arg(mode.row),
                    false);
        });
    spoiled({}, {}, true);
    return refusals;
}

// Picks the middle row of each item list of three rows or more and types a value of its own into
// each field the user can reach, pressing the list's Update where it has one: the row picked
// shows what was typed (where it showed a field's value), no other row changes. `problems` gets a line per list where another row
// changed or the row picked never did; returns the number of lists walked.
inline int EditedFieldsRedrawTheirRowAlone(QWidget* root, QStringList* problems) {
    int walked = 0;
    for (QPointer<QAbstractItemView> list : ItemLists(root)) {
        if (!list || !root->isVisible() || list->model()->rowCount() < 3)
            continue;
        const int middle = list->model()->rowCount() / 2;
        IfModal([&] { ClickRow(list, middle); }, [](QDialog*) {});
        const QPointer<QAbstractButton> update = ButtonOf(list, "Update");
        const QStringList before = Rows(list);
        const QString name = testsupport::sweepdetail::NameOf(list);
        bool redrawn = false, others = false;
        int k = 0;
        QStringList typed;
        bool shownInRow = false;
        for (QWidget* w : ValueControls(root)) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit || !edit->isEnabled() || !edit->isVisibleTo(root) || edit->isReadOnly() || edit->text().isEmpty())
                continue;
            const QString field = testsupport::sweepdetail::NameOf(edit);
            typed << field + " " + edit->text();
            // (Fields beside a list of choices, or values of the whole form, show nothing of the row.)
            shownInRow = shownInRow || before[middle].split(QRegularExpression("[\\s|]+")).contains(edit->text().trimmed());
            Type(edit, Varied(edit->text(), ++k));
            if (update && update->isEnabled())
                IfModal([&] { update->click(); }, [](QDialog*) {});
            if (!list || !root->isVisible())
                return walked;
            const QStringList after = Rows(list);
            if (after.size() != before.size())
                break;
            for (int r = 0; r < after.size() && !others; ++r)
                if (r != middle && after[r] != before[r]) {
                    others = true;
                    *problems << QString("\"%1\": \"%2\" edited on row %3, row %4 became \"%5\" (was \"%6\")")
                                     .arg(name, field).arg(middle + 1).arg(r + 1).arg(after[r], before[r]);
                }
            redrawn = redrawn || after[middle] != before[middle];
        }
        if (k == 0)
            continue;
        ++walked;
        if (shownInRow && !redrawn)
            *problems << QString("\"%1\": fields of row %2 edited (%4), the row still shows \"%3\"").arg(name).arg(middle + 1).arg(before[middle], typed.join(", "));
    }
    return walked;
}

// Closes a modal dialog or menu still open a second after it was first seen, so that one no
// step expected fails the test instead of waiting for a user; `stray` names each.
class StrayDialogs : public QObject {
public:
    StrayDialogs() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* open = QApplication::activePopupWidget();
            if (!open)
                open = QApplication::activeModalWidget();
            if (open && open == m_seen) {
                stray << QString("%1 \"%2\"").arg(open->metaObject()->className(), open->windowTitle());
                if (auto* dialog = qobject_cast<QDialog*>(open))
                    dialog->reject();
                else
                    open->close();
                open = nullptr;
            }
            m_seen = open;
        });
        m_timer.start(1000);
    }
    QStringList stray;

private:
    QTimer m_timer;
    QPointer<QWidget> m_seen;
};

} // namespace formwalk
