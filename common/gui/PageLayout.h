#pragma once
// Small builders shared by the pages and dialogs: a caption that names its field (the field's
// accessible name is the caption), and the row of buttons under a list.

#include <QLabel>
#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace pagelayout {

// A label with `text` whose buddy is `field`; the field also takes the text, without a trailing
// colon, as its accessible name, as every captioned field does.
QLabel* Caption(QWidget* parent, const QString& text, QWidget* field);
// A push button whose accessible name is its text as shown ("&&" read as "&").
QPushButton* Button(QWidget* parent, const QString& text, QBoxLayout* row = nullptr);
// The "Apply" button at the right end of a row added to `layout`, the rest of the layout's
// height left empty under it, so that the page keeps its controls at the top.
QPushButton* ApplyRow(QWidget* page, QBoxLayout* layout);

// OK and Cancel buttons wired to the dialog's accept and reject; OK is the default button.
QDialogButtonBox* OkCancel(QDialog* dialog);

} // namespace pagelayout
