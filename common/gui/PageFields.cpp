/*
 * Builds caption and field pairs in a grid and moves values between fields and variables, a number
 * being stored only after its text and range both pass. New widgets have no parent at first; they
 * get one from the widget the grid is laid out in. The coordinate system functions tie combo row i
 * to element i of the vector, so filling, selecting and reading need the same list in the same
 * order.
 */
#include "common/gui/PageFields.h"

#include "common/LineFunctions.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/ControlNames.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/OverlapPage.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace pagefields {

// A pair fills two columns, so after a pair at column 0 the next one in that row goes to column 2.
QLabel* AddCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    controlnames::Caption(label, field);
    return label;
}

QLineEdit* AddEdit(QGridLayout* grid, int row, int column, const QString& caption) {
    auto* edit = new QLineEdit;
    AddCaptioned(grid, row, column, caption, edit);
    return edit;
}

QComboBox* AddCombo(QGridLayout* grid, int row, int column, const QString& caption) {
    auto* combo = new QComboBox;
    AddCaptioned(grid, row, column, caption, combo);
    return combo;
}

CColorEdit* AddColorEdit(QGridLayout* grid, int row, int column, const QString& caption, QLabel** label) {
    auto* edit = new CColorEdit;
    QLabel* l = AddCaptioned(grid, row, column, caption, edit);
    if (label)
        *label = l;
    return edit;
}

bool CheckRange(QLineEdit* edit, double value, double low, double high, bool integer) {
    // Both ends belong to the range, as lowOpen keeps its default of false; an int passes through
    // double without loss.
    return numberedits::InRange(edit, value, numberedits::Limits{low, high}, integer);
}

bool Number(bool save, QLineEdit* edit, double& value, double low, double high) {
    if (!save) {
        edit->setText(COverlapPage::FormatNumber(value));
        return true;
    }
    const std::optional<double> read = numberedits::Take(edit);
    if (!read || !CheckRange(edit, *read, low, high, false))
        return false;
    value = *read;
    return true;
}

bool Integer(bool save, QLineEdit* edit, int& value, int low, int high) {
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    const std::optional<int> read = numberedits::TakeInt(edit);
    if (!read || !CheckRange(edit, *read, low, high, true))
        return false;
    value = *read;
    return true;
}

QString CoordName(const CCoord& coord) {
    return coord.m_id == 0 ? QString("Global coord. sys.") : QString("COORD[%1]").arg(coord.m_id);
}

// Adding to an empty combo makes Qt select row 0 by itself, so SelectCoordId has to come after
// this.
void FillCoordCombo(QComboBox* combo, const std::vector<CCoord>& coords) {
    combo->clear();
    for (const CCoord& c : coords)
        combo->addItem(CoordName(c));
}

// With ids 0, 5 and 7, id 7 gives row 2 and id 3 gives -1, which clears the selection; of equal
// ids the first wins.
void SelectCoordId(QComboBox* combo, const std::vector<CCoord>& coords, int id) {
    int row = -1;
    for (std::size_t i = 0; i < coords.size(); ++i)
        if (coords[i].m_id == id) {
            row = static_cast<int>(i);
            break;
        }
    combo->setCurrentIndex(row);
}

std::optional<int> SelectedCoordId(const QComboBox* combo, const std::vector<CCoord>& coords) {
    const int row = combo->currentIndex();
    // The upper test covers a list that has become shorter than the combo.
    if (row < 0 || row >= static_cast<int>(coords.size()))
        return std::nullopt;
    return coords[static_cast<std::size_t>(row)].m_id;
}

} // namespace pagefields
