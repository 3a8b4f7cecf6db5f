/*
 * Turns the captions users see into accessible names, and replaces the toolkit's accessible object
 * for combo boxes. Captions pass through FromCaption, which removes mnemonics; names already set
 * pass only through Trimmed, which leaves every "&" inside them. NameControls applies this to a
 * whole tree of widgets, and DialogNamer runs it each time a dialog is shown. The combo object
 * looks its caption up at each query, so a later change of name or label is picked up.
 */
#include "common/gui/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

namespace controlnames {

namespace {

// A name without the blanks around it and its trailing colon; its characters as they are.
QString Trimmed(QString name) {
    name = name.trimmed();
    if (name.endsWith(':'))
        name.chop(1);
    // Trimmed again for a blank that stood before the colon: "Size :" becomes "Size".
    return name.trimmed();
}

// A combo box as the toolkit shows it (role, popup list, line edit, actions), but named by its
// caption.
class CaptionedComboAccessible : public QAccessibleWidget {
public:
    explicit CaptionedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const QString caption = Caption(); !caption.isEmpty())
                return caption;
            // Without a caption, the chosen text is the only thing left to name the combo by.
            return Value();
        }
        if (t == QAccessible::Value)
            return Value();
        return QAccessibleWidget::text(t);
    }

    // Count, child and index all come from Parts, so they agree with each other while the popup
    // opens and closes.
    int childCount() const override { return static_cast<int>(Parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> parts = Parts();
        return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is no widget casts to null, which Parts never holds, so the result is -1.
        return child ? static_cast<int>(Parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // Show-menu and press do the same thing, toggling the popup; other actions go to the base
        // class.
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    // The cast holds because the constructor accepts only a combo box.
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    // The rows only while the popup shows them: closed, they are not there to read (the toolkit
    // would read every row as shown), and the value says which is chosen.
    QList<QWidget*> Parts() const {
        QList<QWidget*> parts;
        if (Combo()->view()->isVisible())
            parts << Combo()->view();
        if (Combo()->lineEdit())
            parts << Combo()->lineEdit();
        return parts;
    }

    // An editable combo may hold typed text that matches no row, so its line edit is read first.
    QString Value() const { return Combo()->lineEdit() ? Combo()->lineEdit()->text() : Combo()->currentText(); }

    QString Caption() const {
        if (!Combo()->accessibleName().isEmpty())
            return Combo()->accessibleName();
        // The whole window is searched, since the label need not share the combo's parent.
        for (const QLabel* label : Combo()->window()->findChildren<QLabel*>())
            if (label->buddy() == Combo())
                return FromCaption(label->text());
        return {};
    }
};

QAccessibleInterface* ComboAccessible(const QString& /*className*/, QObject* object) {
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new CaptionedComboAccessible(combo);
    // Null tells the toolkit to go on with its other factories for this object.
    return nullptr;
}

} // namespace

void InstallComboNames() {
    // A static is initialised once. The comma expression supplies the value, because
    // installFactory returns nothing.
    static const bool installed = (QAccessible::installFactory(ComboAccessible), true);
    Q_UNUSED(installed);
}

QString FromCaption(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // "&&" yields one "&" and skips its second half, while a single "&" is dropped: "&Cut
            // && Paste:" becomes "Cut & Paste".
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                name += caption[++i];
            continue;
        }
        name += caption[i];
    }
    return Trimmed(name);
}

void Caption(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    Name(field, label->text());
}

QLabel* NewCaption(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (field)
        Caption(label, field);
    return label;
}

void Name(QWidget* widget, const QString& caption) { widget->setAccessibleName(FromCaption(caption)); }

void NameToolButtons(QToolBar* bar) {
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action); button && !action->isSeparator())
            button->setAccessibleName(action->toolTip());
}

void NameControls(QWidget* root) {
    // Labels come first, so the second pass finds their fields named. A name set by hand is not
    // replaced by the label's.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (QWidget* field = label->buddy(); field && field->accessibleName().isEmpty())
            Name(field, label->text());
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->accessibleName();
        if (!name.isEmpty()) {
            // A name is read already: an "&" in it is the user's ("Define R&L"), no mnemonic.
            if (name != Trimmed(name))
                w->setAccessibleName(Trimmed(name));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
            // The toolkit would read the text as it stands, blanks and colon included.
            if (const QString text = FromCaption(button->text()); !text.isEmpty() && text != button->text())
                button->setAccessibleName(text);
        }
    }
}

bool DialogNamer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            NameControls(dialog);
    // The event is passed on, so the dialog still handles its own showing.
    return QObject::eventFilter(watched, event);
}

} // namespace controlnames
