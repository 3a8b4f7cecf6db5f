#pragma once
// A panel page run as a modal dialog under OK and Cancel. OK applies a changed page and closes
// only when the page took every value; Cancel (Escape, the close box) closes it committing
// nothing, like a page closed in its panel.

#include <QDialog>

class COverlapPage;
class QString;

// Takes the page (built, not yet created); returns QDialog::Accepted or QDialog::Rejected.
int RunPageAsDialog(COverlapPage* page, const QString& title, QWidget* parent);
