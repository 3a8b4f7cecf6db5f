#pragma once
// Number fields of the small modal dialogs: shown with 15 significant digits, read back in the
// "C" notation; text that is not a number is refused with the usual box and the field focused.

#include <QLineEdit>

#include <optional>

class QWidget;

namespace numberedits {

QLineEdit* Make(QWidget* parent, const char* objectName);
void Show(QLineEdit* edit, double value);
// A value held as float, in the float's shortest form ("0.1").
void Show(QLineEdit* edit, float value);
// The value of the field, or std::nullopt after "Please enter a number." (field selected).
std::optional<double> Take(QLineEdit* edit);
// The whole-number value of the field, or std::nullopt after "Enter an integer.".
std::optional<int> TakeInt(QLineEdit* edit);

// Range checks of a value already taken from `edit`: false after "Enter a number between %1 and
// %2." ("Enter an integer between %1 and %2."), the field selected.
bool InRange(QLineEdit* edit, double value, double low, double high);
bool InRange(QLineEdit* edit, int value, int low, int high);
// Shortest text that reads back to the same double.
QString Shortest(double value);

} // namespace numberedits
