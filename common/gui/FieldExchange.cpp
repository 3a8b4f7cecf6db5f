#include "common/gui/FieldExchange.h"

#include "common/LineFunctions.h"
#include "common/gui/OverlapPage.h"
#include "platform/Platform.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace fields {

namespace {

void Refuse(QLineEdit* edit, const std::string& text) {
    platform::MessageBox(text, platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

std::string Bound(double value) { return COverlapPage::FormatNumber(value).toStdString(); }

} // namespace

void Show(QLineEdit* edit, double value) { edit->setText(COverlapPage::FormatNumber(value)); }

void Show(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

bool Take(QLineEdit* edit, double& value, std::optional<Range> range) {
    std::optional<double> read = ToReal(edit->text().trimmed().toStdString());
    if (read && !std::isfinite(*read))
        read.reset();
    if (!read || (range && (*read < range->low || *read > range->high))) {
        Refuse(edit, range ? "Enter a number between " + Bound(range->low) + " and " + Bound(range->high) + "."
                           : std::string("Enter a number."));
        return false;
    }
    value = *read;
    return true;
}

bool Take(QLineEdit* edit, int& value, std::optional<Range> range) {
    std::optional<int> read = ToInt(edit->text().trimmed().toStdString());
    if (!read || (range && (*read < range->low || *read > range->high))) {
        Refuse(edit, range ? "Enter an integer between " + std::to_string(static_cast<long long>(range->low)) +
                                 " and " + std::to_string(static_cast<long long>(range->high)) + "."
                           : std::string("Enter an integer."));
        return false;
    }
    value = *read;
    return true;
}

QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& caption, const char* objectName,
                    QLabel** label) {
    auto* text = new QLabel(caption);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    text->setBuddy(edit);
    edit->setAccessibleName(caption);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    if (label)
        *label = text;
    return edit;
}

QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
    return box;
}

} // namespace fields
