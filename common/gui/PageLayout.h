#pragma once
// Small builders shared by the pages and dialogs: buttons named by their text, the Apply row and
// the OK and Cancel buttons. Captions that name their fields are controlnames::NewCaption.

#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace pagelayout {

// A push button whose accessible name is its text as shown ("&&" read as "&").
QPushButton* Button(QWidget* parent, const QString& text, QBoxLayout* row = nullptr);
// The "Apply" button at the right end of a row added to `layout`, the rest of the layout's
// height left empty under it, so that the page keeps its controls at the top.
QPushButton* ApplyRow(QWidget* page, QBoxLayout* layout);

// OK and Cancel buttons wired to the dialog's accept and reject; OK is the default button.
QDialogButtonBox* OkCancel(QDialog* dialog);

} // namespace pagelayout
