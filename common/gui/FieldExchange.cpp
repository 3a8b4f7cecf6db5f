/*
 * Shows numbers in line edits, reads them back through numberedits, and builds captioned fields
 * and the OK and Cancel row. Reading parses first, then checks the optional range, and writes the
 * caller's variable only when both succeed.
 */
#include "common/gui/FieldExchange.h"

#include "common/gui/NumberEdits.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace fields {

void Show(QLineEdit* edit, double value) { edit->setText(COverlapPage::FormatNumber(value)); }

void Show(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

bool Take(QLineEdit* edit, double& value, std::optional<Range> range) {
    const std::optional<double> read = numberedits::Take(edit);
    // Whichever test fails has already shown its message, and stopping there keeps it to one. With
    // the range {0, 1, true}, 0 is refused and 1 is accepted.
    if (!read || (range && !numberedits::InRange(edit, *read, {range->low, range->high, range->lowOpen})))
        return false;
    value = *read;
    return true;
}

bool Take(QLineEdit* edit, int& value, std::optional<Range> range) {
    const std::optional<int> read = numberedits::TakeInt(edit);
    // The final true words a range refusal for an integer.
    if (!read || (range && !numberedits::InRange(edit, *read, {range->low, range->high, range->lowOpen}, true)))
        return false;
    value = *read;
    return true;
}

QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& caption, const char* objectName,
                    QLabel** label) {
    auto* text = new QLabel(caption);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    // Through the buddy link a refusal in numberedits finds the caption that names this field.
    text->setBuddy(edit);
    edit->setAccessibleName(caption);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    if (label)
        *label = text;
    return edit;
}

QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    QDialogButtonBox* box = pagelayout::OkCancel(dialog);
    layout->addWidget(box);
    return box;
}

} // namespace fields
