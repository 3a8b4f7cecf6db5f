#pragma once
// Row commands that grids of points and lines share: Add appends a copy of the last row (or
// the first row given, on an empty grid) and keeps the selection; Delete removes the selected
// row and selects the first. Both end an edit under way first.

#include <string>
#include <vector>

class CTableCtrl;

// `row` is appended when the grid is empty or `copyLast` is false.
void AppendGridRow(CTableCtrl& grid, const std::vector<std::string>& row, bool copyLast = true);
void DeleteSelectedGridRow(CTableCtrl& grid);
