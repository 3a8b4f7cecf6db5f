// Numeric tables in the grid: filled with numbers that read back exactly, stored only when every
// cell is a number.
#include "common/gui/TableCtrl.h"

#include "common/Table.h"
#include "platform/Platform.h"

// A null table makes this return false only after the editing flags and the new columns are in
// place, so false does not mean that the grid is unchanged.
bool CTableCtrl::LoadTable(const std::string& columnText, const CTable* table, int editable,
                           int firstColumnEditable)
{
    EndEdit(false);
    m_editable = editable;
    m_firstColumnEditable = firstColumnEditable;
    SetGridLines(true);
    if (!SetColumns(columnText))
        return false;
    // The columns of a numeric table hold numbers; with four columns the first is the id.
    SetAllColumnsKind(ColumnKind::Real);
    if (columnCount() == 4)
        SetColumnKind(0, ColumnKind::Integer);
    if (!table)
        return false;
    FillFromTable(*table);
    return true;
}

void CTableCtrl::FillFromTable(const CTable& table)
{
    DeleteAllItems(TC_ITEM_ALL);
    if (columnCount() == 0)
        return;
    // The type of the table, not the number of grid columns, picks the row layout: an id and up to
    // three values, or two plain values.
    const bool magnetisation = table.m_type == TABLE_MAGNETIZATION;
    for (int i = 0; i < table.GetRowCount(); ++i) {
        if (magnetisation) {
            const int row = InsertItemText(i, std::to_string(table.GetId(i)), 0, 0xFFFFFF);
            // Column 0 holds the id, so value c - 1 goes to column c. A grid with fewer than four
            // columns shows only the values it has room for.
            for (int c = 1; c < 4 && c < columnCount(); ++c)
                SetItem(row, c, FormatNumber(table.GetValue(c - 1, i)), 0, 0xFFFFFF, false);
        } else {
            const int row = InsertItemText(i, FormatNumber(table.GetValue(0, i)), 0, 0xFFFFFF);
            if (columnCount() > 1)
                SetItem(row, 1, FormatNumber(table.GetValue(1, i)), 0, 0xFFFFFF, false);
        }
    }
    if (rowCount() > 0)
        SelectRow(0);
    viewport()->update();
}

// The column count decides what a row means: two values, or an id and three values. After a false
// return m_badCell tells the two causes apart: it names the cell that is no number, or stays {-1,
// -1} when the columns do not suit the table.
bool CTableCtrl::SaveToTable(CTable& table)
{
    EndEdit(true);
    m_badCell = {-1, -1};
    const int columns = columnCount();
    const bool magnetisation = columns == 4;
    if (columns != 2 && !magnetisation)
        return false;
    // Two columns carry no ids, which the rows of a magnetisation table need.
    if (columns == 2 && table.m_type == TABLE_MAGNETIZATION)
        return false;

    // Check every cell before anything is stored, so that a refused grid leaves the table whole.
    const int rows = rowCount();
    std::vector<int> ids(static_cast<size_t>(magnetisation ? rows : 0));
    std::vector<std::vector<double>> values(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            if (magnetisation && c == 0) {
                std::optional<int> id = TryGetItemInt(row, 0);
                if (!id) {
                    m_badCell = {row, 0};
                    return false;
                }
                ids[size_t(row)] = *id;
                continue;
            }
            std::optional<double> v = TryGetItemDouble(row, c);
            if (!v) {
                m_badCell = {row, c};
                return false;
            }
            // The id was passed over above, so in a four-column grid v[0] comes from grid column 1
            // and v[2] from column 3.
            values[size_t(row)].push_back(*v);
        }
    }
    for (int row = 0; row < rows; ++row) {
        const auto& v = values[size_t(row)];
        if (magnetisation)
            table.SetRowWithId(row, ids[size_t(row)], v[0], v[1], v[2]);
        else
            table.SetRow(row, v[0], v[1]);
    }
    table.SetRowCount(rows);
    return true;
}

// Rows are counted from 1 for the user: row 2 under the caption "H" gives "H, row 3: ", and
// without a caption "row 3: ".
std::string CTableCtrl::CellPrefix(int row, int column) const {
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    const QString caption = header ? header->text().trimmed() : QString();
    return (caption.isEmpty() ? std::string() : caption.toStdString() + ", ") + "row " + std::to_string(row + 1) + ": ";
}

// Needs m_badCell to name a real cell, so it belongs after a SaveToTable that stopped at one. The
// result is false in every case, which lets a caller return it directly.
bool CTableCtrl::RefuseBadCell() {
    const auto [row, column] = m_badCell;
    platform::MessageBox(CellPrefix(row, column) + "Enter a number.", platform::MB_ICONEXCLAMATION);
    SelectRow(row);
    StartEdit(row, column);
    return false;
}
