// The grid's model: columns and their kinds, rows, cells with their texts, data words and colours.
#include "common/gui/TableCtrl.h"

#include "common/LineFunctions.h"

#include <QHeaderView>
#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Cell roles: the colours as COLORREF (absent = the system's window colours) and, on column 0,
// the caller's data word.
constexpr int kTextColorRole = Qt::UserRole + 1;
// The caller's colours are kept as numbers beside Qt's own brush roles, so the getters can tell a
// set colour from an absent one.
constexpr int kBkColorRole = Qt::UserRole + 2;
constexpr int kDataRole = Qt::UserRole + 3;
// A real colour uses only the low 24 bits, so this value cannot be confused with white, 0xFFFFFF.
constexpr COLORREF kSystemColor = 0xFFFFFFFFu;

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToQColor(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

COLORREF FromQColor(const QColor& c)
{
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
}

Qt::Alignment AlignmentOf(int format)
{
    switch (format) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Empty parts vanish and later ones move up, so "a,,b" gives a and b. Blanks are not trimmed.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// Infinity and NaN count as no number, for reading a cell as well as for checking an edit.
std::optional<double> ToFiniteReal(std::string_view text)
{
    std::optional<double> value = ToReal(text);
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace

CTableCtrl::CTableCtrl(QWidget* parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // A child of the viewport shares the coordinates of the cells and is covered by the headers'
    // area rather than drawn over it. Qt's own edit triggers are off, so this one box serves the
    // whole grid.
    m_pEdit = new QLineEdit(viewport());
    m_pEdit->setObjectName(QStringLiteral("cellEdit"));
    m_pEdit->hide();
    m_pEdit->installEventFilter(this);
}

CTableCtrl::~CTableCtrl()
{
    // The base class deletes the box later, when this class's part of the object is already gone;
    // its last events must not be sent to the filter.
    m_pEdit->removeEventFilter(this);
}

// ---------------------------------------------------------------- columns

int CTableCtrl::SetColumns(const std::string& columnText)
{
    EndEdit(true);
    DeleteAllItems(TC_ITEM_ALL);
    DeleteAllColumns();
    int made = 0;
    // "Name,80,1;Size" makes a right-aligned column 80 wide and a left-aligned one with the
    // default width of 100. A width that is not a number reads as 0, and an unknown format falls
    // back to left.
    for (const std::string& entry : SplitDroppingEmpty(columnText, ';')) {
        std::vector<std::string> fields = SplitDroppingEmpty(entry, ',');
        if (fields.empty())
            continue;
        // An entry that starts with its comma is a column without heading (",60,1").
        if (entry.front() == ',')
            fields.insert(fields.begin(), std::string());
        const int width = fields.size() > 1 ? std::atoi(fields[1].c_str()) : 100;
        int format = fields.size() > 2 ? std::atoi(fields[2].c_str()) : LVCFMT_LEFT;
        if (format != LVCFMT_RIGHT && format != LVCFMT_CENTER)
            format = LVCFMT_LEFT;
        if (InsertColumn(columnCount(), fields[0], format, width) >= 0)
            ++made;
    }
    // The result says whether at least one column was made, not how many.
    return made > 0 ? 1 : 0;
}

int CTableCtrl::InsertColumn(int index, const std::string& heading, int format, int width)
{
    EndEdit(true);
    if (index < 0)
        return -1;
    // An index past the end appends, while a negative one was refused above.
    index = std::min(index, columnCount());
    insertColumn(index);
    // Both vectors run parallel to Qt's columns. They must be in step before the loop below,
    // because Cell looks up the alignment of a new cell by column index.
    m_columnFormats.insert(m_columnFormats.begin() + index, format);
    m_columnKinds.insert(m_columnKinds.begin() + index, ColumnKind::Text);
    auto* header = new QTableWidgetItem(QString::fromStdString(heading));
    header->setTextAlignment(AlignmentOf(format));
    setHorizontalHeaderItem(index, header);
    setColumnWidth(index, std::max(0, width));
    for (int row = 0; row < rowCount(); ++row)
        Cell(row, index, true);
    return index;
}

bool CTableCtrl::DeleteColumn(int index)
{
    EndEdit(true);
    if (!ValidColumn(index))
        return false;
    removeColumn(index);
    m_columnFormats.erase(m_columnFormats.begin() + index);
    m_columnKinds.erase(m_columnKinds.begin() + index);
    return true;
}

void CTableCtrl::DeleteAllColumns()
{
    while (columnCount() > 0)
        DeleteColumn(0);
}

// Sets only what AcceptsText will demand from now on; texts already in the column are not checked
// or changed.
void CTableCtrl::SetColumnKind(int column, ColumnKind kind)
{
    if (ValidColumn(column))
        m_columnKinds[size_t(column)] = kind;
}

void CTableCtrl::SetAllColumnsKind(ColumnKind kind)
{
    for (auto& k : m_columnKinds)
        k = kind;
}

CTableCtrl::ColumnKind CTableCtrl::GetColumnKind(int column) const
{
    return ValidColumn(column) ? m_columnKinds[size_t(column)] : ColumnKind::Text;
}

int CTableCtrl::GetColumnFormat(int column) const
{
    // -1 marks a missing column, since 0 is the value of left alignment.
    return ValidColumn(column) ? m_columnFormats[size_t(column)] : -1;
}

// What a column holds decides what an edit may commit to it.
bool CTableCtrl::AcceptsText(int column, const QString& text) const
{
    switch (GetColumnKind(column)) {
    // SetItemText does not pass through this check, so the program itself can put any text into a
    // numeric column.
    case ColumnKind::Real: return ToFiniteReal(text.toStdString()).has_value();
    case ColumnKind::Integer: return ToInt(text.toStdString()).has_value();
    case ColumnKind::Text: break;
    }
    return true;
}

void CTableCtrl::SetGridLines(bool on)
{
    setShowGrid(on);
}

void CTableCtrl::SetExtendedStyle(unsigned style)
{
    SetGridLines((style & LVS_EX_GRIDLINES) != 0);
    // Switching checkboxes on keeps a check mode that is already set and otherwise takes mode 1.
    // They are switched off only if they are shown, so a call that just changes the grid lines
    // leaves the rest alone.
    if (style & LVS_EX_CHECKBOXES)
        SetCheckboxes(m_checkMode != 0 ? m_checkMode : 1);
    else if (m_checkboxesShown)
        SetCheckboxes(0);
}

unsigned CTableCtrl::GetExtendedStyle() const
{
    // The first two styles are reported whatever SetExtendedStyle was given; the other two reflect
    // the present state.
    return LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | (showGrid() ? LVS_EX_GRIDLINES : 0u) |
           (m_checkboxesShown ? LVS_EX_CHECKBOXES : 0u);
}

// ---------------------------------------------------------------- cells

QTableWidgetItem* CTableCtrl::Cell(int row, int column, bool create)
{
    // Null means either an index outside the table or, without `create`, a cell that has no item
    // yet.
    if (!ValidRow(row) || !ValidColumn(column))
        return nullptr;
    QTableWidgetItem* cell = item(row, column);
    if (!cell && create) {
        cell = new QTableWidgetItem;
        // Leaving out the editable flag keeps Qt's own cell editor from opening.
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        cell->setTextAlignment(AlignmentOf(m_columnFormats[size_t(column)]));
        if (column == 0 && m_checkboxesShown) {
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a checkbox only for an item that has a check state, so the flag alone would
            // show nothing.
            cell->setCheckState(Qt::Unchecked);
        }
        setItem(row, column, cell);
    }
    return cell;
}

void CTableCtrl::FillRowItems(int row)
{
    for (int column = 0; column < columnCount(); ++column)
        Cell(row, column, true);
}

int CTableCtrl::InsertItem(int row, const std::string& text, std::uint64_t data)
{
    EndEdit(true);
    if (row < 0 || columnCount() == 0)
        return -1;
    // A row past the end appends.
    row = std::min(row, rowCount());
    insertRow(row);
    FillRowItems(row);
    QTableWidgetItem* first = Cell(row, 0, false);
    first->setText(QString::fromStdString(text));
    // The data word is stored as qulonglong, and GetItemData must ask for the same type.
    first->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    // The mark stays with its row: with the mark on 3, inserting at 3 or above moves it to 4,
    // while inserting at 4 leaves it.
    if (m_selectionMark >= row)
        ++m_selectionMark;
    return row;
}

int CTableCtrl::InsertItemText(int row, const std::string& text, std::uint64_t data, COLORREF bkColor)
{
    row = InsertItem(row, text, data);
    // The 0 makes SetItem leave the data word alone, which InsertItem has just stored.
    if (row >= 0)
        SetItem(row, 0, text, 0, bkColor, true);
    return row;
}

bool CTableCtrl::SetItemText(int row, int column, const std::string& text)
{
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setText(QString::fromStdString(text));
    return true;
}

bool CTableCtrl::SetItem(int row, int column, const std::string& text, std::uint64_t data,
                         COLORREF bkColor, bool redraw)
{
    if (!SetItemText(row, column, text))
        return false;
    // Zero means "keep the present data word", so clearing it takes a direct SetItemData call.
    if (data != 0)
        SetItemData(row, data);
    // The text gets the complement of the background: on yellow, 0x00FFFF, it becomes blue,
    // 0xFF0000. The system colour value is masked to white here, so its text is set to an explicit
    // black while the background goes back to the palette.
    SetItemTextColor(row, column, 0xFFFFFFu - (bkColor & 0xFFFFFFu), redraw);
    SetItemBkColor(row, column, bkColor, redraw);
    return true;
}

bool CTableCtrl::SetCellText(int row, int column, const std::string& text)
{
    // Ends an open edit first, which SetItemText does not do.
    EndEdit(true);
    return SetItemText(row, column, text);
}

std::string CTableCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = ValidRow(row) && ValidColumn(column) ? item(row, column) : nullptr;
    // A missing row, a missing column and an empty cell all read as an empty text.
    return cell ? cell->text().toStdString() : std::string();
}

bool CTableCtrl::SetItemInt(int row, int column, int value)
{
    return SetCellText(row, column, std::to_string(value));
}

bool CTableCtrl::SetItemUInt(int row, int column, unsigned value)
{
    return SetCellText(row, column, std::to_string(value));
}

bool CTableCtrl::SetItemChar(int row, int column, char value)
{
    return SetCellText(row, column, std::string(1, value));
}

bool CTableCtrl::SetItemDouble(int row, int column, double value, int decimals)
{
    if (decimals < 0)
        return SetCellText(row, column, FormatNumber(value));
    // The longest double has 309 digits before the point; with a sign, the point and 60 decimals
    // that makes 371 characters, so the buffer holds it.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   std::min(decimals, 60));
    if (ec != std::errc())
        return SetCellText(row, column, FormatNumber(value));
    return SetCellText(row, column, std::string(buffer, end));
}

std::string CTableCtrl::FormatNumber(double value)
{
    return ShortestText(value);
}

std::string CTableCtrl::FormatNumber(float value)
{
    return ShortestText(value);
}

std::optional<int> CTableCtrl::TryGetItemInt(int row, int column) const
{
    return ToInt(GetItemText(row, column));
}

std::optional<double> CTableCtrl::TryGetItemDouble(int row, int column) const
{
    return ToFiniteReal(GetItemText(row, column));
}

int CTableCtrl::GetItemInt(int row, int column) const
{
    // Unreadable text also gives 0; a caller that must tell it from a real 0 uses TryGetItemInt.
    return TryGetItemInt(row, column).value_or(0);
}

double CTableCtrl::GetItemDouble(int row, int column) const
{
    return TryGetItemDouble(row, column).value_or(0.0);
}

std::uint64_t CTableCtrl::GetItemData(int row) const
{
    // The data word lives on the item in column 0, and 0 is also the answer when there is no such
    // item.
    const QTableWidgetItem* cell = ValidRow(row) && columnCount() > 0 ? item(row, 0) : nullptr;
    return cell ? cell->data(kDataRole).value<qulonglong>() : 0;
}

bool CTableCtrl::SetItemData(int row, std::uint64_t data)
{
    QTableWidgetItem* cell = Cell(row, 0, true);
    if (!cell)
        return false;
    cell->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

// ---------------------------------------------------------------- colours

void CTableCtrl::ApplyColors(int row, int column, bool text, COLORREF color)
{
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return;
    const int role = text ? kTextColorRole : kBkColorRole;
    const int paintRole = text ? Qt::ForegroundRole : Qt::BackgroundRole;
    if (color == kSystemColor) {
        // An invalid variant removes the entry, so the getter and the painting both fall back to
        // the palette.
        cell->setData(role, QVariant());
        cell->setData(paintRole, QVariant());
    } else {
        // One entry is the number the getters return, the other the brush Qt paints with; they
        // must change together.
        cell->setData(role, QVariant::fromValue<uint>(color & 0xFFFFFFu));
        cell->setData(paintRole, QBrush(ToQColor(color)));
    }
}

void CTableCtrl::SetColorRange(int row, int column, bool text, COLORREF color, bool redraw)
{
    // An index outside the table stands for all: row -1 with column 2 colours the whole of column
    // 2, and -1 for both colours every cell. This holds for a row past the end too, so a caller
    // that means one cell must pass valid indexes.
    const bool allRows = !ValidRow(row);
    const bool allColumns = !ValidColumn(column);
    for (int r = allRows ? 0 : row; r < (allRows ? rowCount() : row + 1); ++r)
        for (int c = allColumns ? 0 : column; c < (allColumns ? columnCount() : column + 1); ++c)
            ApplyColors(r, c, text, color);
    // Paints at once, while the changes above would otherwise wait for the event loop.
    if (redraw)
        viewport()->repaint();
}

void CTableCtrl::SetItemBkColor(int row, int column, COLORREF color, bool redraw)
{
    SetColorRange(row, column, false, color, redraw);
}

void CTableCtrl::SetItemTextColor(int row, int column, COLORREF color, bool redraw)
{
    SetColorRange(row, column, true, color, redraw);
}

COLORREF CTableCtrl::GetItemBkColor(int row, int column) const
{
    const QTableWidgetItem* cell = ValidRow(row) && ValidColumn(column) ? item(row, column) : nullptr;
    QVariant v = cell ? cell->data(kBkColorRole) : QVariant();
    // A cell without its own colour reports the palette's, not the system colour value. Writing
    // that result back would fix the colour, and the cell would no longer follow the palette.
    return v.isValid() ? COLORREF(v.toUInt()) : FromQColor(palette().color(QPalette::Base));
}

COLORREF CTableCtrl::GetItemTextColor(int row, int column) const
{
    const QTableWidgetItem* cell = ValidRow(row) && ValidColumn(column) ? item(row, column) : nullptr;
    QVariant v = cell ? cell->data(kTextColorRole) : QVariant();
    return v.isValid() ? COLORREF(v.toUInt()) : FromQColor(palette().color(QPalette::Text));
}

CItemData CTableCtrl::GetRowRecord(int row) const
{
    // A row outside the table gives the record as constructed; otherwise both colour lists hold
    // one entry per column, in column order.
    CItemData record;
    if (!ValidRow(row))
        return record;
    record.m_data = GetItemData(row);
    for (int c = 0; c < columnCount(); ++c) {
        record.m_textColors.push_back(GetItemTextColor(row, c));
        record.m_bkColors.push_back(GetItemBkColor(row, c));
    }
    return record;
}

// ---------------------------------------------------------------- rows

int CTableCtrl::GetItemCount(unsigned mask) const
{
    // The "all" bit wins over the other bits in the mask, and no row is tested.
    if (mask & TC_ITEM_ALL)
        return rowCount();
    int count = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (HasStates(row, mask))
            ++count;
    return count;
}

bool CTableCtrl::DeleteItem(int row, bool selectNext)
{
    if (!ValidRow(row))
        return false;
    // The edit ends before the rows move, because m_editRow would otherwise name a different row.
    // EndEdit gets false when the edited row is the one to go.
    EndEdit(m_editRow != row);
    // The neighbour is selected while it still has index row + 1; after the removal it takes the
    // deleted row's place. Deleting the last row selects nothing.
    if (selectNext && ValidRow(row + 1))
        SetItemStates(row + 1, TC_ITEM_SELECTED);
    removeRow(row);
    // With the mark on 5, deleting row 2 moves it to 4; deleting row 5 itself leaves no mark.
    if (m_selectionMark == row)
        m_selectionMark = -1;
    else if (m_selectionMark > row)
        --m_selectionMark;
    return true;
}

int CTableCtrl::DeleteAllItems(unsigned mask)
{
    if (mask == 0)
        return 0;
    setUpdatesEnabled(false);
    int deleted = 0;
    if (mask & TC_ITEM_ALL) {
        EndEdit(false);
        deleted = rowCount();
        setRowCount(0);
        m_selectionMark = -1;
    } else {
        // Runs from the bottom up, since a deletion shifts the rows below it: going down, deleting
        // row 2 would bring row 3 to index 2 and the loop would step over it.
        for (int row = rowCount() - 1; row >= 0; --row) {
            if (HasStates(row, mask)) {
                DeleteItem(row, false);
                ++deleted;
            }
        }
    }
    setUpdatesEnabled(true);
    return deleted;
}

int CTableCtrl::AddRow()
{
    const int mark = m_selectionMark;
    const int columns = columnCount();
    if (columns == 0)
        return 1;
    if (rowCount() == 0) {
        // A first row in a table of four columns reads 0, 0.0, 0.0, 0.0. With another number of
        // columns, only the first two are filled, with 0.0, and the rest stay empty.
        const int row = InsertItem(0, columns == 4 ? "0" : "0.0");
        if (columns == 4) {
            for (int c = 1; c < 4; ++c)
                Cell(row, c, true)->setText(QStringLiteral("0.0"));
        } else if (columns > 1) {
            Cell(row, 1, true)->setText(QStringLiteral("0.0"));
        }
    } else {
        const int last = rowCount() - 1;
        // Later rows start as a copy of the last one. Only the texts are taken over, not its
        // colours or its data word.
        const int row = InsertItem(last + 1, GetItemText(last, 0));
        for (int c = 1; c < columns; ++c)
            Cell(row, c, true)->setText(QString::fromStdString(GetItemText(last, c)));
    }
    // The selection goes back to the row marked before the call, not to the new row; without a
    // valid mark it goes to row 0.
    const int keep = ValidRow(mark) ? mark : 0;
    SetItemStates(keep, TC_ITEM_SELECTED);
    EnsureVisible(keep);
    m_selectionMark = keep;
    return 1;
}

bool CTableCtrl::InsertRow(int row)
{
    if (row < 0 || rowCount() == 0 || row >= rowCount())
        return false;
    // The texts are read before the insertion, because afterwards `row` is the index of the new
    // row. The copy lands above its source, which moves to row + 1.
    std::vector<std::string> texts;
    for (int c = 0; c < columnCount(); ++c)
        texts.push_back(GetItemText(row, c));
    const int inserted = InsertItem(row, texts.empty() ? std::string() : texts[0]);
    for (int c = 1; c < columnCount(); ++c)
        Cell(inserted, c, true)->setText(QString::fromStdString(texts[size_t(c)]));
    SelectRow(inserted);
    return true;
}
