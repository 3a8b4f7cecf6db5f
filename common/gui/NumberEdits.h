#pragma once
// Number fields of pages and dialogs: shown in their shortest form, read back in the "C"
// notation; text that is not a number is refused with the framework's words ("Enter a number.",
// "Enter an integer."), a number outside its range with the range prompt, the field focused and
// selected. Every check of a typed number in the program goes through here, so all say the same.

#include <QLineEdit>

#include <optional>
#include <string>

class QWidget;

namespace numberedits {

// A range of accepted values; `lowOpen` leaves `low` itself out (a period above 0). A bound at
// or beyond 1e300 (the largest int, for integers) is no bound.
struct Limits {
    double low;
    double high;
    bool lowOpen = false;
};

QLineEdit* Make(QWidget* parent, const char* objectName);
void Show(QLineEdit* edit, double value);
// A value held as float, in the float's shortest form ("0.1").
void Show(QLineEdit* edit, float value);
// The value of the field, or std::nullopt after "Enter a number." (field selected).
std::optional<double> Take(QLineEdit* edit);
// The whole-number value of the field, or std::nullopt after "Enter an integer.".
std::optional<int> TakeInt(QLineEdit* edit);

// Whether `value` lies within the limits (never for NaN).
bool Within(const Limits& limits, double value);
// "Enter a number between 0.5 and 1.", "Enter an integer between 1 and 100000.", "Enter a number
// greater than 0." ...: the bounds as a user would type them.
std::string RangeText(const Limits& limits, bool integer);
// A number as a user would type it: 100000, 0.001, 1e-15, 1e12 (never 1e+05).
QString Typed(double value);
// Shows `text` about `edit` (exclamation icon), then focuses and selects the field. Where another
// field of the same window carries the same caption, the message names the field by its group.
// `informationIcon`: an information icon in place of the exclamation mark.
void Refuse(QLineEdit* edit, const std::string& text, bool informationIcon = false);

// Range checks of a value already taken from `edit`: false after the range prompt.
bool InRange(QLineEdit* edit, double value, const Limits& limits, bool integer = false);
bool InRange(QLineEdit* edit, double value, double low, double high);
bool InRange(QLineEdit* edit, int value, int low, int high);
// Shortest text that reads back to the same double.
QString Shortest(double value);

} // namespace numberedits
