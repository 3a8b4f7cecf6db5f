#include "common/gui/ControlNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

namespace controlnames {

namespace {

// A name without the blanks around it and its trailing colon; its characters as they are.
QString Trimmed(QString name) {
    name = name.trimmed();
    if (name.endsWith(':'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

QString FromCaption(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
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
    return QObject::eventFilter(watched, event);
}

} // namespace controlnames
