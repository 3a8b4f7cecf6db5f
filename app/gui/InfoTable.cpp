/*
 * Builds and fills plain report grids for dialogs. A caller first makes an empty table from
 * caption and width pairs, then appends rows of strings, and selects the top row last, since that
 * call does nothing while the table is empty.
 */
#include "app/gui/InfoTable.h"

#include <QHeaderView>

namespace infotable {

QTableWidget* Create(QWidget* parent, const char* objectName, const std::vector<std::pair<const char*, int>>& columns) {
    auto* table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(true);
    table->verticalHeader()->setVisible(false);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(columns[static_cast<size_t>(c)].first)));
        table->setColumnWidth(c, columns[static_cast<size_t>(c)].second);
    }
    return table;
}

// The row is appended at the end. Strings beyond the table's columns are dropped, and a shorter
// list leaves the remaining cells without items: three strings in a two-column table fill two
// cells.
void AddRow(QTableWidget* table, const std::vector<std::string>& cells) {
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < static_cast<int>(cells.size()) && c < table->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(cells[static_cast<size_t>(c)]));
        item->setBackground(Qt::white);
        table->setItem(row, c, item);
    }
}

void SelectFirstRow(QTableWidget* table) {
    if (table->rowCount() == 0)
        return;
    table->selectRow(0);
    table->scrollToItem(table->item(0, 0));
}

} // namespace infotable
