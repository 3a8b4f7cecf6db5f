#pragma once
// The accessible names of the controls in a window, as screen readers and GUI test tools read
// them: every enabled control (edit, spin, combo, list, grid, check, radio, push and tool
// button) has a name, and where the control shows a caption (its text, its tooltip for a tool
// button, the label whose buddy it is, a group's title) the name is that caption, read without
// mnemonics and without the colon.

#include "common/gui/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace testsupport {

namespace sweepdetail {

inline bool InsideCompound(const QWidget* w, const QWidget* root) {
    // The parts of a combo, a spin box or a tab bar are named through the control itself.
    for (const QObject* p = w->parent(); p && p != root; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

inline const QLabel* BuddyLabel(const QWidget* field) {
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// The name a screen reader gets: the one given, else what the toolkit derives (a button's text,
// a buddy label's text as it stands). A combo is read through its accessible interface, which
// could name it by its current row.
inline QString NameOf(QWidget* w) {
    if (!w->accessibleName().isEmpty() && !qobject_cast<QComboBox*>(w))
        return w->accessibleName();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

inline bool IsCaption(const QString& text) { return text.contains(QRegularExpression("[A-Za-z0-9]")); }

inline QString ButtonCaption(const QAbstractButton* b) {
    if (b->text().isEmpty())
        if (auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->defaultAction())
            return tool->defaultAction()->toolTip();
    return b->text();
}

inline QString Describe(const QWidget* w) {
    return QString("%1 '%2'").arg(w->metaObject()->className(), w->objectName());
}

} // namespace sweepdetail

// One line per fault, each beginning with `where`.
inline QStringList NameProblems(QWidget* root, const QString& where) {
    using namespace sweepdetail;
    QStringList problems;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isEnabled() || !w->isVisibleTo(root) || InsideCompound(w, root))
            continue;
        if (w->objectName() == "qt_toolbar_ext_button" || w->objectName().startsWith("qt_"))
            continue;
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* group = qobject_cast<QGroupBox*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        if (label) {
            if (label->text().isEmpty() && label->pixmap().isNull())
                problems << QString("%1: empty label %2").arg(where, Describe(w));
            continue;
        }
        if (!field && !button && !group)
            continue;
        const QString name = NameOf(w);
        QString caption;
        if (button)
            caption = ButtonCaption(button);
        else if (group)
            caption = group->title();
        else if (const QLabel* buddyOf = BuddyLabel(w))
            caption = buddyOf->text();
        caption = controlnames::FromCaption(caption);
        if (group) {
            if (!w->accessibleName().isEmpty() && w->accessibleName() != caption)
                problems << QString("%1: group shown as '%2' named '%3'").arg(where, caption, w->accessibleName());
            continue;
        }
        if (name.trimmed().isEmpty() || !IsCaption(name))
            problems << QString("%1: %2 has no name").arg(where, Describe(w));
        else if (IsCaption(caption) && name != caption)
            problems << QString("%1: %2 named '%3' shows '%4'").arg(where, Describe(w), name, caption);
    }
    return problems;
}

// The combo boxes under `root` that a screen reader does not read by their caption (the name
// given, else the label whose buddy the combo is), one line each beginning with `where`; a combo
// without a caption is one of them.
inline QStringList ComboNameProblems(QWidget* root, const QString& where) {
    QStringList problems;
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(root))
            continue;
        QString caption = combo->accessibleName();
        if (caption.isEmpty())
            if (const QLabel* label = sweepdetail::BuddyLabel(combo))
                caption = controlnames::FromCaption(label->text());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        const QString read = iface ? iface->text(QAccessible::Name) : QString();
        if (caption.isEmpty() || read != caption)
            problems << QString("%1: %2 showing '%3' read as '%4', caption '%5'")
                            .arg(where, sweepdetail::Describe(combo), combo->currentText(), read, caption);
    }
    return problems;
}

// What the accessibility bus shows under `root` that the user does not see: every object it reads
// as shown (not invisible) whose widget, or the widget of the nearest object above it that has
// one, is hidden. Hidden objects are walked too, since their parts may say otherwise.
inline QStringList ShownButHidden(QWidget* root) {
    QStringList problems;
    std::function<void(QAccessibleInterface*, QWidget*, int)> walk = [&](QAccessibleInterface* node, QWidget* owner,
                                                                        int depth) {
        if (!node || depth > 60)
            return;
        if (auto* w = qobject_cast<QWidget*>(node->object()))
            owner = w;
        // A grid or list that a shown page hides itself (a mode without it): the toolkit reads its
        // cells as shown wherever it is, so that only a page left behind is told here.
        if (auto* view = qobject_cast<QAbstractItemView*>(owner);
            view && view->isHidden() && view->parentWidget() && view->parentWidget()->isVisible())
            return;
        if (!node->state().invisible && owner && !owner->isVisible() && problems.size() < 20)
            problems << QString("%1 '%2' of %3 is read as shown")
                            .arg(QString::number(node->role()), node->text(QAccessible::Name), sweepdetail::Describe(owner));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), owner, depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), nullptr, 0);
    return problems;
}

} // namespace testsupport
