#pragma once
// Accessible names of controls: screen readers and GUI test tools find a control by its name,
// so it must read as what the user reads. A captioned field is named by its caption without
// the colon, a button by its text, a toolbar button by its tooltip; a control without a caption
// of its own (a "..." button, one of three coordinate edits) by a name that says what it is.

#include <QObject>
#include <QString>

class QLabel;
class QToolBar;
class QWidget;

namespace controlnames {

// A caption as a name: mnemonics dropped ("&&" read as "&"), blanks trimmed, a trailing colon
// dropped.
QString FromCaption(const QString& caption);
// Makes `label` the buddy of `field` and names the field by the label's text.
void Caption(QLabel* label, QWidget* field);
// A label with `text` captioning `field` (see Caption).
QLabel* NewCaption(const QString& text, QWidget* field, QWidget* parent = nullptr);
// Names `widget` by `caption` read as a name.
void Name(QWidget* widget, const QString& caption);
// Names every button of the toolbar by its action's tooltip.
void NameToolButtons(QToolBar* bar);
// Reads the controls under `root` as a screen reader would and names them by what they show:
// a field without a name by the label whose buddy it is, a check or radio button whose text
// carries blanks or a colon by that text as a name, and a name given with a colon or blanks
// without them.
void NameControls(QWidget* root);

// Makes screen readers read a combo box by its caption (its accessible name, else the label whose
// buddy it is), with the row chosen as its value: left to the toolkit, a combo is named after
// its current row on this platform. Installed once however often called; the pages and the main
// window call it.
void InstallComboNames();

// Names the controls of each dialog (see NameControls) when it is shown; installed on the
// application by the main window.
class DialogNamer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace controlnames
