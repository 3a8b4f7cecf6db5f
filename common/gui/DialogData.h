#pragma once
// Field exchange of modal and modeless dialogs: values to their edits (save false) or the
// edits read back (save true). A field that is not a number, or out of its range, is refused
// with the usual box ("Enter an integer.", "Enter an integer between 1 and 90.", "Enter a
// number.", "Enter a number between 1 and 2."), selected, and the value is left untouched.

#include <QString>

class QLineEdit;

namespace dialogdata {

bool Int(bool save, QLineEdit* edit, int& value);
bool IntRange(bool save, QLineEdit* edit, int& value, int low, int high);
bool Real(bool save, QLineEdit* edit, double& value);
bool RealRange(bool save, QLineEdit* edit, double& value, double low, double high);
bool Text(bool save, QLineEdit* edit, QString& value);

} // namespace dialogdata
