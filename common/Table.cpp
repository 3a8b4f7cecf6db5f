/*
 * Holds numbers column by column and moves them to and from a block of the solver input file. The
 * row setters go through EnsureRow, which makes the columns match m_columnCount and the capacity
 * cover the row before a cell is written. m_capacity is the length of the stored columns and
 * m_rowCount the part in use; the getters check against m_rowCount, so spare rows stay hidden.
 * Read fills the table through the setters, and Write takes it out through the getters.
 */
#include "common/Table.h"

#include "common/LineFunctions.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kGrowth = 100;

struct TableError {
    const char* text;
};
} // namespace

void CTable::AllocateColumns(int n) {
    // Depends on m_type, so set the type first: n = 4 gives three value columns for a
    // magnetisation table and four for the others.
    const int wanted = std::max(0, m_type == TABLE_MAGNETIZATION ? n - 1 : n);
    m_columnCount = wanted;
    EnsureColumns();
}

int CTable::GetColumnCount() const {
    return m_columnCount + (m_type == TABLE_MAGNETIZATION ? 1 : 0);
}

void CTable::EnsureColumns() {
    if (static_cast<int>(m_columns.size()) != m_columnCount)
        m_columns.resize(static_cast<size_t>(m_columnCount));
    // Added cells start at 0.0; a capacity below the present length cuts rows off.
    for (auto& column : m_columns)
        column.resize(static_cast<size_t>(m_capacity), 0.0);
    if (m_type == TABLE_MAGNETIZATION)
        m_ids.resize(static_cast<size_t>(m_capacity), 0);
}

void CTable::Resize(int capacity) {
    m_capacity = capacity;
    EnsureColumns();
}

void CTable::EnsureRow(int row) {
    // Needed even when the row fits: a setter may have just raised m_columnCount, and the new
    // columns must exist before they are indexed.
    EnsureColumns();
    // Grows to whole blocks of 100 rows, so filling row by row does not resize each time: row 99
    // needs 100 rows, row 100 needs 200.
    if (row >= m_capacity)
        Resize((row / kGrowth + 1) * kGrowth);
}

void CTable::SetRowCount(int n) {
    n = std::max(0, n);
    m_rowCount = n;
    // The capacity becomes exactly n with no spare, so rows cut off are lost. With 5 rows, storing
    // row 5 then grows it to 100.
    Resize(n);
}

void CTable::SetRow(int row, double x, double y) {
    if (row < 0)
        return;
    if (m_columnCount < 2)
        m_columnCount = 2;
    EnsureRow(row);
    m_columns[0][static_cast<size_t>(row)] = x;
    m_columns[1][static_cast<size_t>(row)] = y;
    m_rowCount = std::max(m_rowCount, row + 1);
}

void CTable::SetRowWithId(int row, int id, double v1, double v2, double v3) {
    if (row < 0)
        return;
    // Set before EnsureRow, because EnsureColumns sizes m_ids only for a magnetisation table.
    m_type = TABLE_MAGNETIZATION;
    if (m_columnCount < 3)
        m_columnCount = 3;
    EnsureRow(row);
    const auto r = static_cast<size_t>(row);
    m_ids[r] = id;
    m_columns[0][r] = v1;
    m_columns[1][r] = v2;
    m_columns[2][r] = v3;
    m_rowCount = std::max(m_rowCount, row + 1);
}

void CTable::SetRowValues(int row, const std::vector<double>& values) {
    if (row < 0)
        return;
    EnsureRow(row);
    // Surplus values are dropped, and columns without a value keep what the cell held. Unlike
    // SetRow, this never raises the column count.
    const size_t n = std::min(values.size(), m_columns.size());
    for (size_t c = 0; c < n; ++c)
        m_columns[c][static_cast<size_t>(row)] = values[c];
    m_rowCount = std::max(m_rowCount, row + 1);
}

void CTable::Clear() {
    m_columns.clear();
    m_ids.clear();
    m_rowCount = 0;
    m_capacity = 0;
}

double CTable::GetValue(int column, int row) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || row < 0 || row >= m_rowCount ||
        row >= static_cast<int>(m_columns[static_cast<size_t>(column)].size()))
        return 0.0;
    return m_columns[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

std::string CTable::GetTypeText() const {
    switch (m_type) {
    case 0: return "Isotropic";
    case TABLE_MAGNETIZATION: return "Magnet Distribution";
    default: return "Anisotropic";
    }
}

int CTable::GetId(int row) const {
    if (row < 0 || row >= m_rowCount || row >= static_cast<int>(m_ids.size()))
        return 0;
    return m_ids[static_cast<size_t>(row)];
}

int CTable::Read(std::FILE* file, int type) {
    int rowsRead = 0;
    int count = 0;
    try {
        if (type == TABLE_BH_CURVE || type == TABLE_CURRENT_VOLTAGE) {
            m_type = type;
            AllocateColumns(2);
        } else if (type == TABLE_MAGNETIZATION) {
            m_type = type;
            if (m_columnCount != 3)
                AllocateColumns(4);
        } else {
            return 0;
        }

        if (type == TABLE_MAGNETIZATION) {
            count = m_rowCount; // the owner has set it from its own section
        } else {
            auto line = ReadDataLine(file);
            int id = 0;
            if (!line || ScanLine(line->c_str(), "%d %d", &id, &count) < 2 || count < 0)
                throw TableError{"TABLE: type."};
            m_id = id;
        }

        // Reset so that the setters count up the rows of this block alone. A magnetisation table's
        // expected count had to be saved above first.
        m_rowCount = 0;
        for (int i = 0; i < count; ++i) {
            auto line = ReadDataLine(file);
            if (!line)
                throw TableError{"TABLE: rows."};
            if (type == TABLE_MAGNETIZATION) {
                int id = 0;
                double a = 0, b = 0, c = 0;
                if (ScanLine(line->c_str(), "%d %lf %lf %lf", &id, &a, &b, &c) < 4)
                    throw TableError{"TABLE: rows."};
                SetRowWithId(i, id, a, b, c);
            } else {
                double x = 0, y = 0;
                if (ScanLine(line->c_str(), "%lf %lf", &x, &y) < 2)
                    throw TableError{"TABLE: rows."};
                SetRow(i, x, y);
            }
            rowsRead = i + 1;
        }
        m_rowCount = count;
        return 1;
    } catch (const TableError& error) {
        // Rows read before the bad one stay usable; a bad header leaves the count at 0.
        m_rowCount = rowsRead;
        platform::MessageBox(std::string("Error reading file: ") + error.text, platform::MB_ICONERROR);
        return 0;
    }
}

int CTable::Write(std::FILE* file, int type, int index) {
    m_type = type;
    switch (type) {
    case TABLE_BH_CURVE:
    case TABLE_CURRENT_VOLTAGE:
        if (type == TABLE_BH_CURVE) {
            std::fprintf(file, "* BH_CURVE_ID * NO_DATA *\n");
            // A B-H curve is numbered by its place in the list, so index 0 is written as 1. The
            // current-voltage block writes m_id instead.
            std::fprintf(file, "\t%5d          %5d\n", index + 1, m_rowCount);
            std::fprintf(file, "*      H [A/m]    *    B [T]    *\n");
        } else {
            std::fprintf(file, "* ID  * NO_DATA  *\n");
            std::fprintf(file, "\t%5d          %5d\n", m_id, m_rowCount);
            std::fprintf(file, "* CURRENT * VOLTAGE *\n");
        }
        for (int i = 0; i < m_rowCount; ++i)
            std::fprintf(file, "  %12.8lf          %12.8lf\n", GetValue(0, i), GetValue(1, i));
        break;
    case TABLE_MAGNETIZATION:
        // No row count is written, which matches Read: for this type it takes the count from
        // m_rowCount.
        std::fprintf(file, "* ELEM_ID * MX * MY * MZ *\n");
        for (int i = 0; i < m_rowCount; ++i)
            std::fprintf(file, "%10d   %12.8lf   %12.8lf   %12.8lf\n", GetId(i), GetValue(0, i),
                         GetValue(1, i), GetValue(2, i));
        break;
    default:
        break;
    }
    return 1;
}
