#pragma once
// A numeric table of double columns with an optional id column, and its block of the
// solver input file (B-H curve, current-voltage characteristic, element magnetisation).

#include <cstdio>
#include <string>
#include <vector>

enum TableType : int {
    TABLE_BH_CURVE = 0,        // two columns: x-y tables in general
    TABLE_CURRENT_VOLTAGE = 2, // two columns
    TABLE_MAGNETIZATION = 4,   // id column plus three value columns
};

class CTable {
public:
    CTable() = default;
    virtual ~CTable() = default;
    CTable(const CTable&) = default;
    CTable& operator=(const CTable&) = default;
    CTable(CTable&&) = default;
    CTable& operator=(CTable&&) = default;

    // n logical columns; a magnetisation table counts its id column among them. A table whose
    // columns do not match gets them re-made (data of the columns kept is kept).
    void AllocateColumns(int n);
    // Logical columns: value columns plus the id column of a magnetisation table.
    int GetColumnCount() const;
    int GetRowCount() const { return m_rowCount; }
    // Sets the rows in use; storage always follows, new rows are zero.
    void SetRowCount(int n);
    // Store one row, growing the storage to fit any row index; the row count rises to row+1.
    void SetRow(int row, double x, double y);
    void SetRowWithId(int row, int id, double v1, double v2, double v3);
    void SetRowValues(int row, const std::vector<double>& values);
    // Frees all rows; the column count stays, so the next store allocates again.
    void Clear();

    // Value of a value column (0-based, not counting the id column); 0 outside the table.
    double GetValue(int column, int row) const;
    int GetId(int row) const;
    // Type column of the B-H curve list: "Isotropic", "Magnet Distribution" or "Anisotropic".
    std::string GetTypeText() const;

    // One block of the input file. Read returns 1, or 0 after showing its message; on failure
    // the row count is the number of rows actually read.
    int Read(std::FILE* file, int type);
    int Write(std::FILE* file, int type, int index);

    int m_type = TABLE_BH_CURVE;
    std::string m_name = "UnNamed";
    int m_columnCount = 0; // value columns, not counting the id column
    std::vector<std::vector<double>> m_columns;
    std::vector<int> m_ids; // id column of a magnetisation table, else empty
    int m_rowCount = 0;
    int m_id = 1;
    int m_capacity = 0; // rows held by every column

private:
    void EnsureColumns();
    void EnsureRow(int row);
    void Resize(int capacity);
};
