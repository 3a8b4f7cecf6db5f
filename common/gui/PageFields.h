#pragma once
// Small builders and checks that the item pages share: a captioned field (the caption is the
// field's buddy, so the field is found by what the user reads), the framework's range prompts,
// and the combo of the document's coordinate systems, which lists names but stores ids.

#include "common/Coord.h"

#include <QString>

#include <optional>
#include <vector>

class CColorEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace pagefields {

// A caption at (row, column) and `field` right of it; the field's accessible name is the
// caption without its colon. Returns the caption's label.
QLabel* AddCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field);
// The same with a new field of each kind; `label`, where given, receives the caption's label.
QLineEdit* AddEdit(QGridLayout* grid, int row, int column, const QString& caption);
QComboBox* AddCombo(QGridLayout* grid, int row, int column, const QString& caption);
CColorEdit* AddColorEdit(QGridLayout* grid, int row, int column, const QString& caption, QLabel** label = nullptr);

// Within [low, high], or "Enter an integer between %1 and %2." ("Enter a number between ...")
// with the field selected, and false.
bool CheckRange(QLineEdit* edit, double value, double low, double high, bool integer);

// Exchange of a number field with a range: shown in the shortest exact form; read back, text
// that is not a number gets "Enter a number." ("Enter an integer."), a number outside the range
// the range prompt; then the field is selected, the value untouched, and false returned.
bool Number(bool save, QLineEdit* edit, double& value, double low = -1e300, double high = 1e300);
bool Integer(bool save, QLineEdit* edit, int& value, int low = -2147483647, int high = 2147483647);

// "Global coord. sys." for id 0 and "COORD[id]" for the others, in list order.
QString CoordName(const CCoord& coord);
void FillCoordCombo(QComboBox* combo, const std::vector<CCoord>& coords);
// Selects the row of the system with that id; no row when none has it.
void SelectCoordId(QComboBox* combo, const std::vector<CCoord>& coords, int id);
// Id of the selected system; nullopt when no row is selected.
std::optional<int> SelectedCoordId(const QComboBox* combo, const std::vector<CCoord>& coords);

} // namespace pagefields
