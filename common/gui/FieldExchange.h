#pragma once
// Number fields of pages and modal dialogs: values shown in their shortest exact form, read
// back in the "C" notation and checked against a range with the usual messages ("Enter a
// number.", "Enter an integer between 1 and 100."); a refused field is focused and selected.
// Labelled fields take their caption as accessible name.

#include <QString>

#include <optional>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace fields {

struct Range {
    double low;
    double high;
    bool lowOpen = false; // `low` itself refused
};

// Shows the value in its shortest exact form.
void Show(QLineEdit* edit, double value);
void Show(QLineEdit* edit, int value);
// Reads the field into `value`; false after the message, `value` untouched.
bool Take(QLineEdit* edit, double& value, std::optional<Range> range = std::nullopt);
bool Take(QLineEdit* edit, int& value, std::optional<Range> range = std::nullopt);

// A caption and its field in row `row` of `grid` (caption in `column`, field right of it).
QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& caption, const char* objectName,
                    QLabel** label = nullptr);

// OK and Cancel of a modal dialog at the end of `layout`, wired to accept() and reject().
QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout);

} // namespace fields
