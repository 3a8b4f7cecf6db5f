/*
 * Moves one value between a dialog's variable and its line edit, in the direction that save
 * selects. Loading formats the value and cannot fail. Saving trims and parses the text, checks any
 * bounds and writes the variable last, so a refused field leaves it as it was. Refusals share one
 * helper, whose false result goes straight back to the caller.
 */
#include "common/gui/DialogData.h"

#include "common/LineFunctions.h"
#include "common/gui/OverlapPage.h"
#include "platform/Platform.h"

#include <QLineEdit>

namespace dialogdata {

namespace {

// The focus and selection follow the message, so the user returns to the refused text and types
// over it.
bool Refuse(QLineEdit* edit, const QString& text) {
    platform::MessageBox(text.toStdString(), platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    return false;
}

} // namespace

bool Int(bool save, QLineEdit* edit, int& value) {
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    const std::optional<int> read = ToInt(edit->text().trimmed().toStdString());
    if (!read)
        return Refuse(edit, "Enter an integer.");
    value = *read;
    return true;
}

bool IntRange(bool save, QLineEdit* edit, int& value, int low, int high) {
    if (!save)
        return Int(false, edit, value);
    // Both bounds are accepted: with 1 and 90, an entry of 90 is stored and 91 is refused.
    const std::optional<int> read = ToInt(edit->text().trimmed().toStdString());
    if (!read || *read < low || *read > high)
        return Refuse(edit, QString("Enter an integer between %1 and %2.").arg(low).arg(high));
    value = *read;
    return true;
}

bool Real(bool save, QLineEdit* edit, double& value) {
    if (!save) {
        edit->setText(COverlapPage::FormatNumber(value));
        return true;
    }
    const std::optional<double> read = ToReal(edit->text().trimmed().toStdString());
    if (!read)
        return Refuse(edit, "Enter a number.");
    value = *read;
    return true;
}

bool RealRange(bool save, QLineEdit* edit, double& value, double low, double high) {
    // Loading skips the bounds, so a value outside them is still shown.
    if (!save)
        return Real(false, edit, value);
    const std::optional<double> read = ToReal(edit->text().trimmed().toStdString());
    if (!read || *read < low || *read > high)
        return Refuse(edit, QString("Enter a number between %1 and %2.")
                                .arg(COverlapPage::FormatNumber(low), COverlapPage::FormatNumber(high)));
    value = *read;
    return true;
}

// The text is kept as typed, blanks included.
bool Text(bool save, QLineEdit* edit, QString& value) {
    if (save)
        value = edit->text();
    else
        edit->setText(value);
    return true;
}

} // namespace dialogdata
