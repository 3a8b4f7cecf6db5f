#pragma once
// Row commands that grids of points and lines share: Add appends a copy of the last row (or
// the first row given, on an empty grid) and keeps the selection; Delete removes the selected
// row and selects the first. Both end an edit under way first.

#include "common/gui/NumberEdits.h"

#include <optional>
#include <string>
#include <vector>

class CTableCtrl;

// `row` is appended when the grid is empty or `copyLast` is false.
void AppendGridRow(CTableCtrl& grid, const std::vector<std::string>& row, bool copyLast = true);
void DeleteSelectedGridRow(CTableCtrl& grid);

// The number in a grid cell, or std::nullopt after "Enter a number." ("Enter an integer.") or
// the range prompt, each led by the column's caption and the row (or by `caption`, where the
// row is named: "Period [s]: "), the row then selected.
std::optional<double> TakeGridNumber(CTableCtrl& grid, int row, int column,
                                     std::optional<numberedits::Limits> limits = std::nullopt,
                                     const std::string& caption = {});
std::optional<int> TakeGridInteger(CTableCtrl& grid, int row, int column,
                                   std::optional<numberedits::Limits> limits = std::nullopt);
