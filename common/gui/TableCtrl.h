#pragma once
// The editable grid of every page: columns from one text ("Time,75,1;Value,75,1"), a text and
// a background colour per cell, check boxes, and in-place editing with the keyboard (Tab, Enter,
// Esc, Up, Down). A first click selects a row, a second click on a cell of that row edits it.
//
// Typical page use:
//
//     m_grid->SetColumns("ID,35,0;Type,80,0;Details,120,0");
//     m_grid->InsertItemText(row, "3", 0, 0xFFFFFF);   // a new row with its first cell
//     m_grid->SetItem(row, 1, "Carthesian", 0, 0xFFFFFF);  // another cell, text and colours
//     m_grid->SetItemText(row, 1, "Cartesian");            // the text alone
//
//     m_grid->LoadTable("H [A/m],75,0;B [ T ],75,0", &curve, 1, 1);   // numbers in, exactly
//     ...
//     if (!m_grid->SaveToTable(curve)) { /* a cell is not a number: the curve is unchanged */ }
//
// Numbers are shown in their shortest form that reads back to the same double, with "." as the
// decimal point whatever the locale. The columns of LoadTable hold numbers (with four columns the
// first holds whole ids); SetColumnKind declares others, or makes one a text column again. A
// numeric column refuses a text that is not a number: the cell keeps its old text and
// `editRefused` is emitted. Keys and clicks in the grid that would commit such a text say
// "Please enter a number." and leave the edit open for a correction (Esc drops it).

#include <QTableWidget>

#include <type_traits>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CTable;
class QLineEdit;

using COLORREF = std::uint32_t; // 0x00BBGGRR

// Row state masks: as tests of a row and as actions on it.
enum : unsigned {
    TC_ITEM_ALL = 1,
    TC_ITEM_SELECTED = 2,
    TC_ITEM_UNSELECTED = 4,
    TC_ITEM_CHECKED = 8,
    TC_ITEM_UNCHECKED = 16,
    TC_ITEM_FOCUSED = 32,
    TC_ITEM_UNFOCUSED = 64,
};

// Item states of the list-control form (SetItemState): the focused row is the current row.
enum : unsigned {
    LVIS_FOCUSED = 0x1,
    LVIS_SELECTED = 0x2,
};

// Extended styles.
enum : unsigned {
    LVS_EX_GRIDLINES = 0x1,
    LVS_EX_SUBITEMIMAGES = 0x2,
    LVS_EX_CHECKBOXES = 0x4,
    LVS_EX_FULLROWSELECT = 0x20,
};

// Column formats of InsertColumn.
enum : int {
    LVCFMT_LEFT = 0,
    LVCFMT_RIGHT = 1,
    LVCFMT_CENTER = 2,
};

// Alignment of the in-place edit box.
enum : int {
    ES_LEFT = 0,
    ES_CENTER = 1,
    ES_RIGHT = 2,
};

// Colour records of one row: the caller's data word and one text and background colour per cell.
class CItemData {
public:
    virtual ~CItemData() = default;
    std::uint64_t m_data = 0;
    std::vector<COLORREF> m_textColors;
    std::vector<COLORREF> m_bkColors;
};

class CTableCtrl : public QTableWidget {
    Q_OBJECT
public:
    // What a column holds, for the check on commit and the typed getters.
    enum class ColumnKind { Text, Real, Integer };

    explicit CTableCtrl(QWidget* parent = nullptr);
    ~CTableCtrl() override;

    // --- columns ---
    // Deletes all rows and columns, ends any edit, and makes the columns of the text:
    // entries separated by ";", fields by "," (empty ones dropped): heading, width in pixels
    // (100 when absent), format 1 right, 2 centred, else left. Nonzero if a column was made.
    int SetColumns(const std::string& columnText);
    int InsertColumn(int index, const std::string& heading, int format = LVCFMT_LEFT, int width = 100);
    bool DeleteColumn(int index);
    void DeleteAllColumns();
    int GetColumnCount() const { return columnCount(); }
    void SetColumnKind(int column, ColumnKind kind);
    void SetAllColumnsKind(ColumnKind kind);
    ColumnKind GetColumnKind(int column) const;
    // Format of a column (LVCFMT_*), -1 outside the grid.
    int GetColumnFormat(int column) const;

    // Extended style: grid lines and check boxes (check boxes shown this way keep the current
    // mode, 1 after construction); full-row selection is always on.
    void SetExtendedStyle(unsigned style);
    unsigned GetExtendedStyle() const;
    void SetGridLines(bool on);

    // --- rows and cells ---
    // Inserts a row at `row` (clamped to the end) with a column-0 text; returns its index.
    int InsertItem(int row, const std::string& text, std::uint64_t data = 0);
    // The same with the first cell in the colours of SetItem.
    int InsertItemText(int row, const std::string& text, std::uint64_t data = 0, COLORREF bkColor = 0xFFFFFF);
    // The text of a cell of an existing row (any column, 0 too); its colours and the row's data
    // word stay. Never inserts; false outside the grid.
    bool SetItemText(int row, int column, const std::string& text);
    // The whole cell of an existing row: its text, its background and, as text colour,
    // 0xFFFFFF - background (black on white by default), and a nonzero data word as the row's.
    // With redraw the grid repaints at once. Never inserts; false outside the grid.
    bool SetItem(int row, int column, const std::string& text, std::uint64_t data = 0,
                 COLORREF bkColor = 0xFFFFFF, bool redraw = true);
    // Ends an edit (committing), then sets the text of an existing cell as SetItemText does.
    bool SetCellText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const;
    bool SetItemInt(int row, int column, int value);
    bool SetItemUInt(int row, int column, unsigned value);
    bool SetItemChar(int row, int column, char value);
    // decimals >= 0: fixed point with that many decimals; negative: the shortest exact form.
    bool SetItemDouble(int row, int column, double value, int decimals = -1);

    // Typed getters: 0 for an empty cell or a text that is not a number.
    int GetItemInt(int row, int column) const;
    double GetItemDouble(int row, int column) const;
    // The same, std::nullopt unless the whole text is a number.
    std::optional<int> TryGetItemInt(int row, int column) const;
    std::optional<double> TryGetItemDouble(int row, int column) const;

    std::uint64_t GetItemData(int row) const;
    bool SetItemData(int row, std::uint64_t data);

    // Colour of a cell; column -1 (or outside) means the whole row, row -1 the whole column,
    // both every cell. Colour -1 (0xFFFFFFFF) restores the system's window colours.
    void SetItemBkColor(int row, int column, COLORREF color, bool redraw = true);
    void SetItemTextColor(int row, int column, COLORREF color, bool redraw = true);
    COLORREF GetItemBkColor(int row, int column) const;
    COLORREF GetItemTextColor(int row, int column) const;
    // The colour records of one row (copy), empty for a row outside the grid.
    CItemData GetRowRecord(int row) const;

    int GetItemCount(unsigned mask = TC_ITEM_ALL) const;
    bool DeleteItem(int row, bool selectNext = false);
    int DeleteAllItems(unsigned mask = TC_ITEM_ALL);
    // Appends a copy of the last row (on an empty grid: "0","0.0","0.0","0.0" with 4 columns,
    // else "0.0","0.0"); the selection stays where it was. Returns 1.
    int AddRow();
    // Inserts before `row` a copy of it and selects the new row; false for a negative row or an
    // empty grid.
    bool InsertRow(int row);

    // --- states and check boxes ---
    unsigned GetItemStates(int row) const;
    bool HasStates(int row, unsigned mask) const;
    int FindNextItem(unsigned mask, int afterRow = -1) const;
    bool SetItemStates(int row, unsigned actions);
    int SetAllItemStates(unsigned mask, unsigned actions);
    bool SetItemState(int row, unsigned state, unsigned stateMask);
    bool GetCheck(int row) const;
    bool SetCheck(int row, bool checked = true);
    // 0 none, 1 any number checked, 2 one checked, 3 read-only.
    void SetCheckboxes(int mode);
    int GetCheckMode() const { return m_checkMode; }
    void InvertStates(int which);
    int GetSelectionMark() const { return m_selectionMark; }
    int SetSelectionMark(int row);
    void EnsureVisible(int row);
    // Deselects every row, then selects `row` without giving it the focus, scrolls it into view
    // and makes it the selection mark; what pages do after refilling.
    void SelectRow(int row);

    // --- in-place editing ---
    bool StartEdit(int row, int column);
    // Ends the edit; with commit, a changed text is stored (unless refused) and `cellEdited` is
    // emitted. Returns whether the cell changed.
    bool EndEdit(bool commit);
    bool IsEditing() const;
    QLineEdit* GetEditControl() const { return m_pEdit; }
    int GetEditRow() const { return m_editRow; }
    int GetEditColumn() const { return m_editCol; }

    // --- numeric tables ---
    // Remakes the columns (an open edit is dropped) with grid lines, stores the two flags and, with
    // a table, fills the rows from it (row 0 selected). FALSE when no column was made or the table
    // is null.
    bool LoadTable(const std::string& columnText, const CTable* table, int editable,
                   int firstColumnEditable);
    // Refills the rows from the table (an open edit is dropped), columns and flags kept; row 0
    // selected.
    void FillFromTable(const CTable& table);
    // Two columns: x, y per row; four columns: id and three values of a magnetisation table.
    // Every cell is checked first: a cell that is not a number leaves the table unchanged and
    // returns false (GetBadCell tells which). An empty grid empties the table.
    bool SaveToTable(CTable& table);
    std::pair<int, int> GetBadCell() const { return m_badCell; }
    // After a refused SaveToTable: "Enter a number." and the bad cell opened for editing; false.
    bool RefuseBadCell();
    // "Time step [s], row 2: ", which leads a refusal of that cell.
    std::string CellPrefix(int row, int column) const;

    // Shortest text that reads back to the same value, "." as decimal point.
    static std::string FormatNumber(double value);
    // A value held as float: shortest text that reads back to the same float ("0.1").
    static std::string FormatNumber(float value);
    template <typename T>
        requires std::is_integral_v<T>
    static std::string FormatNumber(T value) { return FormatNumber(static_cast<double>(value)); }

    int m_editable = 0;
    int m_firstColumnEditable = 1;

signals:
    // An in-place edit changed the text of a cell.
    void cellEdited(int row, int column);
    // A committed text was not a number; the cell kept its old text.
    void editRefused(int row, int column, const QString& text);
    // A click toggled the check box of a row (modes 1 and 2); `button` is the mouse button.
    void checkToggled(int row, int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    QTableWidgetItem* Cell(int row, int column, bool create);
    void FillRowItems(int row);
    void ApplyColors(int row, int column, bool text, COLORREF color);
    void SetColorRange(int row, int column, bool text, COLORREF color, bool redraw);
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    void EnforceSingleCheck(int keepRow, bool keepFirst);
    bool ValidRow(int row) const { return row >= 0 && row < rowCount(); }
    bool ValidColumn(int column) const { return column >= 0 && column < columnCount(); }
    bool AcceptsText(int column, const QString& text) const;
    void PlaceEditor();
    bool OnCheckIndicator(const QPoint& pos) const;
    // Mouse handling shared by the three button messages.
    void HandleMouse(QMouseEvent* event, bool doubleClick);
    bool ActOnCheckChange(int row, Qt::CheckState before, int button);
    bool HandleEditKey(int key);
    // Typed text that a numeric column cannot take: told, kept in the open box; true if refused.
    bool RefuseTypedText();

    QLineEdit* m_pEdit = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;
    int m_checkMode = 1;
    int m_editAlign = ES_LEFT;
    int m_selectionMark = -1;
    int m_ownSelection = 0; // > 0 while the grid itself selects (the mark is then set by the caller)
    bool m_checkboxesShown = false;
    std::vector<ColumnKind> m_columnKinds;
    std::vector<int> m_columnFormats;
    std::pair<int, int> m_badCell{-1, -1};
};
