#pragma once
// Read-only report grids of the information dialogs: grid lines, whole-row selection,
// white cells.

#include <QTableWidget>

#include <string>
#include <utility>
#include <vector>

namespace infotable {

QTableWidget* Create(QWidget* parent, const char* objectName, const std::vector<std::pair<const char*, int>>& columns);
void AddRow(QTableWidget* table, const std::vector<std::string>& cells);
// Selects and shows row 0 when there is one.
void SelectFirstRow(QTableWidget* table);

} // namespace infotable
