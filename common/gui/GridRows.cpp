/*
 * Adds and removes rows of a table control and reads checked numbers from its cells. The row
 * commands end an open edit before they touch the rows, then settle the selection. The two readers
 * hand a parsed cell to one template, which checks the limits and reports a problem.
 */
#include "common/gui/GridRows.h"

#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"


void AppendGridRow(CTableCtrl& grid, const std::vector<std::string>& row, bool copyLast) {
    grid.EndEdit(true);
    const int selected = grid.GetSelectionMark();
    // This is the row count before the insertion, so it is also the index of the new row: with
    // three rows, row 2 is copied to row 3.
    const int count = grid.GetItemCount();
    const int columns = grid.GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        std::string text;
        if (copyLast && count > 0)
            text = grid.GetItemText(count - 1, c);
        else if (c < static_cast<int>(row.size()))
            text = row[static_cast<size_t>(c)];
        // Column 0 creates the row, so it must come before the SetItem calls that fill the other
        // columns.
        if (c == 0)
            grid.InsertItemText(count, text);
        else
            grid.SetItem(count, c, text);
    }
    grid.SelectRow(selected >= 0 && selected < grid.GetItemCount() ? selected : 0);
}

void DeleteSelectedGridRow(CTableCtrl& grid) {
    grid.EndEdit(true);
    const int selected = grid.GetSelectionMark();
    if (selected >= 0 && selected < grid.GetItemCount())
        grid.DeleteItem(selected);
    // The count is read again because the deletion may have removed the only row.
    if (grid.GetItemCount() > 0)
        grid.SelectRow(0);
}

namespace {

template <class T>
std::optional<T> TakeCell(CTableCtrl& grid, int row, int column, std::optional<T> read,
                          const std::optional<numberedits::Limits>& limits, bool integer,
                          const std::string& caption = {}) {
    // This stays empty when the cell passes; a cell that did not parse skips the range check,
    // having no value to compare.
    std::string problem;
    if (!read)
        problem = integer ? "Enter an integer." : "Enter a number.";
    else if (limits && !numberedits::Within(*limits, static_cast<double>(*read)))
        problem = numberedits::RangeText(*limits, integer);
    if (problem.empty())
        return read;
    platform::MessageBox((caption.empty() ? grid.CellPrefix(row, column) : caption + ": ") + problem,
                         platform::MB_ICONEXCLAMATION);
    grid.SelectRow(row);
    return std::nullopt;
}

} // namespace

std::optional<double> TakeGridNumber(CTableCtrl& grid, int row, int column,
                                     std::optional<numberedits::Limits> limits, const std::string& caption) {
    return TakeCell(grid, row, column, grid.TryGetItemDouble(row, column), limits, false, caption);
}

std::optional<int> TakeGridInteger(CTableCtrl& grid, int row, int column, std::optional<numberedits::Limits> limits) {
    return TakeCell(grid, row, column, grid.TryGetItemInt(row, column), limits, true);
}
