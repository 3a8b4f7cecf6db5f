#include "common/gui/GridRows.h"

#include "common/gui/TableCtrl.h"

void AppendGridRow(CTableCtrl& grid, const std::vector<std::string>& row, bool copyLast) {
    grid.EndEdit(true);
    const int selected = grid.GetSelectionMark();
    const int count = grid.GetItemCount();
    const int columns = grid.GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        std::string text;
        if (copyLast && count > 0)
            text = grid.GetItemText(count - 1, c);
        else if (c < static_cast<int>(row.size()))
            text = row[static_cast<size_t>(c)];
        if (c == 0)
            grid.InsertItemText(count, text);
        else
            grid.SetItemText(count, c, text);
    }
    grid.SelectRow(selected >= 0 && selected < grid.GetItemCount() ? selected : 0);
}

void DeleteSelectedGridRow(CTableCtrl& grid) {
    grid.EndEdit(true);
    const int selected = grid.GetSelectionMark();
    if (selected >= 0 && selected < grid.GetItemCount())
        grid.DeleteItem(selected);
    if (grid.GetItemCount() > 0)
        grid.SelectRow(0);
}
