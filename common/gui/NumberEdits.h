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

} // namespace numberedits
