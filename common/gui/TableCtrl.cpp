#include "common/gui/TableCtrl.h"

#include "common/LineFunctions.h"
#include "common/Table.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Cell roles: the colours as COLORREF (absent = the system's window colours) and, on column 0,
// the caller's data word.
constexpr int kTextColorRole = Qt::UserRole + 1;
constexpr int kBkColorRole = Qt::UserRole + 2;
constexpr int kDataRole = Qt::UserRole + 3;
constexpr COLORREF kSystemColor = 0xFFFFFFFFu;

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

    m_pEdit = new QLineEdit(viewport());
    m_pEdit->setObjectName(QStringLiteral("cellEdit"));
    m_pEdit->hide();
    m_pEdit->installEventFilter(this);
}

CTableCtrl::~CTableCtrl()
{
    m_pEdit->removeEventFilter(this);
}

// ---------------------------------------------------------------- columns

int CTableCtrl::SetColumns(const std::string& columnText)
{
    EndEdit(true);
    DeleteAllItems(TC_ITEM_ALL);
    DeleteAllColumns();
    int made = 0;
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
    return made > 0 ? 1 : 0;
}

int CTableCtrl::InsertColumn(int index, const std::string& heading, int format, int width)
{
    EndEdit(true);
    if (index < 0)
        return -1;
    index = std::min(index, columnCount());
    insertColumn(index);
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
    return ValidColumn(column) ? m_columnFormats[size_t(column)] : -1;
}

void CTableCtrl::SetGridLines(bool on)
{
    setShowGrid(on);
}

void CTableCtrl::SetExtendedStyle(unsigned style)
{
    SetGridLines((style & LVS_EX_GRIDLINES) != 0);
    if (style & LVS_EX_CHECKBOXES)
        SetCheckboxes(m_checkMode != 0 ? m_checkMode : 1);
    else if (m_checkboxesShown)
        SetCheckboxes(0);
}

unsigned CTableCtrl::GetExtendedStyle() const
{
    return LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | (showGrid() ? LVS_EX_GRIDLINES : 0u) |
           (m_checkboxesShown ? LVS_EX_CHECKBOXES : 0u);
}

// ---------------------------------------------------------------- cells

QTableWidgetItem* CTableCtrl::Cell(int row, int column, bool create)
{
    if (!ValidRow(row) || !ValidColumn(column))
        return nullptr;
    QTableWidgetItem* cell = item(row, column);
    if (!cell && create) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        cell->setTextAlignment(AlignmentOf(m_columnFormats[size_t(column)]));
        if (column == 0 && m_checkboxesShown) {
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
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
    row = std::min(row, rowCount());
    insertRow(row);
    FillRowItems(row);
    QTableWidgetItem* first = Cell(row, 0, false);
    first->setText(QString::fromStdString(text));
    first->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    if (m_selectionMark >= row)
        ++m_selectionMark;
    return row;
}

int CTableCtrl::InsertItemText(int row, const std::string& text, std::uint64_t data, COLORREF bkColor)
{
    row = InsertItem(row, text, data);
    if (row < 0)
        return -1;
    SetItemTextColor(row, 0, 0xFFFFFFu - (bkColor & 0xFFFFFFu), true);
    SetItemBkColor(row, 0, bkColor, true);
    return row;
}

int CTableCtrl::SetItemText(int row, int column, const std::string& text, std::uint64_t data,
                            COLORREF bkColor)
{
    // Rows come only from the insert calls: a caller that still means "append" here is caught.
    Q_ASSERT_X(ValidRow(row), "CTableCtrl::SetItemText", "no such row; InsertItemText adds rows");
    return SetItem(row, column, text, data, bkColor, true) ? row : -1;
}

bool CTableCtrl::SetItem(int row, int column, const std::string& text, std::uint64_t data,
                         COLORREF bkColor, bool redraw)
{
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setText(QString::fromStdString(text));
    if (data != 0)
        SetItemData(row, data);
    SetItemTextColor(row, column, 0xFFFFFFu - (bkColor & 0xFFFFFFu), redraw);
    SetItemBkColor(row, column, bkColor, redraw);
    return true;
}

bool CTableCtrl::SetCellText(int row, int column, const std::string& text)
{
    EndEdit(true);
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setText(QString::fromStdString(text));
    return true;
}

std::string CTableCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = ValidRow(row) && ValidColumn(column) ? item(row, column) : nullptr;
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
    return TryGetItemInt(row, column).value_or(0);
}

double CTableCtrl::GetItemDouble(int row, int column) const
{
    return TryGetItemDouble(row, column).value_or(0.0);
}

std::uint64_t CTableCtrl::GetItemData(int row) const
{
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
        cell->setData(role, QVariant());
        cell->setData(paintRole, QVariant());
    } else {
        cell->setData(role, QVariant::fromValue<uint>(color & 0xFFFFFFu));
        cell->setData(paintRole, QBrush(ToQColor(color)));
    }
}

void CTableCtrl::SetColorRange(int row, int column, bool text, COLORREF color, bool redraw)
{
    const bool allRows = !ValidRow(row);
    const bool allColumns = !ValidColumn(column);
    for (int r = allRows ? 0 : row; r < (allRows ? rowCount() : row + 1); ++r)
        for (int c = allColumns ? 0 : column; c < (allColumns ? columnCount() : column + 1); ++c)
            ApplyColors(r, c, text, color);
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
    EndEdit(m_editRow != row);
    if (selectNext && ValidRow(row + 1))
        SetItemStates(row + 1, TC_ITEM_SELECTED);
    removeRow(row);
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
        const int row = InsertItem(0, columns == 4 ? "0" : "0.0");
        if (columns == 4) {
            for (int c = 1; c < 4; ++c)
                Cell(row, c, true)->setText(QStringLiteral("0.0"));
        } else if (columns > 1) {
            Cell(row, 1, true)->setText(QStringLiteral("0.0"));
        }
    } else {
        const int last = rowCount() - 1;
        const int row = InsertItem(last + 1, GetItemText(last, 0));
        for (int c = 1; c < columns; ++c)
            Cell(row, c, true)->setText(QString::fromStdString(GetItemText(last, c)));
    }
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
    std::vector<std::string> texts;
    for (int c = 0; c < columnCount(); ++c)
        texts.push_back(GetItemText(row, c));
    const int inserted = InsertItem(row, texts.empty() ? std::string() : texts[0]);
    for (int c = 1; c < columnCount(); ++c)
        Cell(inserted, c, true)->setText(QString::fromStdString(texts[size_t(c)]));
    SelectRow(inserted);
    return true;
}

// ---------------------------------------------------------------- states

bool CTableCtrl::IsRowSelected(int row) const
{
    return ValidRow(row) && columnCount() > 0 && selectionModel() &&
           selectionModel()->isSelected(model()->index(row, 0));
}

void CTableCtrl::SetRowSelected(int row, bool selected)
{
    if (!ValidRow(row) || columnCount() == 0)
        return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    if (!selected)
        flags |= QItemSelectionModel::Deselect;
    else if (selectionMode() == QAbstractItemView::SingleSelection)
        flags |= QItemSelectionModel::ClearAndSelect;
    else
        flags |= QItemSelectionModel::Select;
    ++m_ownSelection;
    selectionModel()->select(model()->index(row, 0), flags);
    --m_ownSelection;
}

void CTableCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableWidget::selectionChanged(selected, deselected);
    // A row the user (or an assistive tool) selects becomes the mark before anyone hears of the
    // change, so the pages' selection handlers read the row just chosen.
    const QModelIndexList rows = selected.indexes();
    if (m_ownSelection > 0 || rows.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    m_selectionMark = current.isValid() && selected.contains(current) ? current.row() : rows.first().row();
}

bool CTableCtrl::GetCheck(int row) const
{
    if (!m_checkboxesShown || !ValidRow(row) || columnCount() == 0)
        return false;
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

unsigned CTableCtrl::GetItemStates(int row) const
{
    unsigned states = IsRowSelected(row) ? TC_ITEM_SELECTED : TC_ITEM_UNSELECTED;
    states += GetCheck(row) ? TC_ITEM_CHECKED : TC_ITEM_UNCHECKED;
    states += (ValidRow(row) && currentIndex().isValid() && currentRow() == row) ? TC_ITEM_FOCUSED
                                                                                 : TC_ITEM_UNFOCUSED;
    return states;
}

bool CTableCtrl::HasStates(int row, unsigned mask) const
{
    if (mask == 0 || !ValidRow(row))
        return false;
    if (mask & TC_ITEM_ALL)
        return true;
    return (GetItemStates(row) & mask) == mask;
}

int CTableCtrl::FindNextItem(unsigned mask, int afterRow) const
{
    for (int row = std::max(0, afterRow + 1); row < rowCount(); ++row)
        if (HasStates(row, mask))
            return row;
    return -1;
}

bool CTableCtrl::SetCheck(int row, bool checked)
{
    if (!m_checkboxesShown || !ValidRow(row) || columnCount() == 0)
        return false;
    Cell(row, 0, true)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (checked && m_checkMode == 2)
        for (int r = row + 1; r < rowCount(); ++r)
            if (GetCheck(r))
                item(r, 0)->setCheckState(Qt::Unchecked);
    return true;
}

bool CTableCtrl::SetItemStates(int row, unsigned actions)
{
    if (!ValidRow(row))
        return false;
    bool ok = true;
    if (actions & TC_ITEM_SELECTED)
        SetRowSelected(row, true);
    if (actions & TC_ITEM_UNSELECTED)
        SetRowSelected(row, false);
    if (actions & TC_ITEM_CHECKED)
        ok = SetCheck(row, true) && ok;
    if (actions & TC_ITEM_UNCHECKED)
        ok = SetCheck(row, false) && ok;
    if (actions & TC_ITEM_FOCUSED)
        selectionModel()->setCurrentIndex(model()->index(row, std::max(0, currentColumn())),
                                          QItemSelectionModel::NoUpdate);
    if ((actions & TC_ITEM_UNFOCUSED) && currentIndex().isValid() && currentRow() == row)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    return ok;
}

int CTableCtrl::SetAllItemStates(unsigned mask, unsigned actions)
{
    if (mask == 0 || actions == 0)
        return 0;
    const int savedMode = m_checkMode;
    m_checkMode = 1; // the mode-2 rule is applied once, below
    int changed = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (HasStates(row, mask) && SetItemStates(row, actions))
            ++changed;
    m_checkMode = savedMode;
    if ((actions & TC_ITEM_CHECKED) && m_checkMode == 2)
        EnforceSingleCheck(-1, true);
    return changed;
}

bool CTableCtrl::SetItemState(int row, unsigned state, unsigned stateMask)
{
    if (!ValidRow(row))
        return false;
    if (stateMask & LVIS_SELECTED)
        SetRowSelected(row, (state & LVIS_SELECTED) != 0);
    if (stateMask & LVIS_FOCUSED)
        SetItemStates(row, (state & LVIS_FOCUSED) ? TC_ITEM_FOCUSED : TC_ITEM_UNFOCUSED);
    return true;
}

void CTableCtrl::EnforceSingleCheck(int keepRow, bool keepFirst)
{
    bool kept = false;
    for (int row = 0; row < rowCount(); ++row) {
        if (!GetCheck(row))
            continue;
        const bool keep = keepFirst ? !kept : row == keepRow;
        if (keep)
            kept = true;
        else
            item(row, 0)->setCheckState(Qt::Unchecked);
    }
}

void CTableCtrl::SetCheckboxes(int mode)
{
    m_checkMode = mode;
    if (mode != 0) {
        if (!m_checkboxesShown) {
            m_checkboxesShown = true;
            for (int row = 0; row < rowCount() && columnCount() > 0; ++row) {
                QTableWidgetItem* cell = Cell(row, 0, true);
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(Qt::Unchecked);
            }
        }
        if (mode == 2)
            EnforceSingleCheck(-1, true);
    } else if (m_checkboxesShown) {
        m_checkboxesShown = false;
        for (int row = 0; row < rowCount() && columnCount() > 0; ++row) {
            QTableWidgetItem* cell = Cell(row, 0, true);
            cell->setFlags(cell->flags() & ~Qt::ItemIsUserCheckable);
            cell->setData(Qt::CheckStateRole, QVariant());
        }
    }
}

void CTableCtrl::InvertStates(int which)
{
    for (int row = 0; row < rowCount(); ++row) {
        if (which == 0)
            SetRowSelected(row, !IsRowSelected(row));
        else if (which == 1 && m_checkboxesShown)
            Cell(row, 0, true)->setCheckState(GetCheck(row) ? Qt::Unchecked : Qt::Checked);
    }
}

int CTableCtrl::SetSelectionMark(int row)
{
    const int previous = m_selectionMark;
    m_selectionMark = ValidRow(row) ? row : -1;
    return previous;
}

void CTableCtrl::EnsureVisible(int row)
{
    if (ValidRow(row) && columnCount() > 0)
        scrollToItem(Cell(row, 0, true));
}

void CTableCtrl::SelectRow(int row)
{
    if (!ValidRow(row))
        return;
    clearSelection();
    SetRowSelected(row, true);
    EnsureVisible(row);
    m_selectionMark = row;
}

// ---------------------------------------------------------------- in-place editing

bool CTableCtrl::IsEditing() const
{
    return m_editRow >= 0 && ValidRow(m_editRow) && ValidColumn(m_editCol);
}

bool CTableCtrl::AcceptsText(int column, const QString& text) const
{
    switch (GetColumnKind(column)) {
    case ColumnKind::Real: return ToFiniteReal(text.toStdString()).has_value();
    case ColumnKind::Integer: return ToInt(text.toStdString()).has_value();
    case ColumnKind::Text: break;
    }
    return true;
}

void CTableCtrl::PlaceEditor()
{
    if (!IsEditing())
        return;
    QRect rect = visualRect(model()->index(m_editRow, m_editCol));
    m_pEdit->setGeometry(rect);
}

bool CTableCtrl::StartEdit(int row, int column)
{
    if (!m_editable || !ValidRow(row) || !ValidColumn(column) ||
        (column == 0 && !m_firstColumnEditable))
        return false;
    if (IsEditing() && m_editRow == row && m_editCol == column)
        return true;
    EndEdit(true);
    m_editRow = row;
    m_editCol = column;
    clearSelection();
    SetRowSelected(row, true);
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
    scrollTo(model()->index(row, column));

    const int format = m_columnFormats[size_t(column)];
    const int align = format == LVCFMT_CENTER ? ES_CENTER : format == LVCFMT_RIGHT ? ES_RIGHT : ES_LEFT;
    m_editAlign = align;
    m_pEdit->setAlignment(align == ES_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                          : align == ES_RIGHT ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
    m_pEdit->setFont(font());
    m_pEdit->setGeometry(visualRect(model()->index(row, column)));
    m_pEdit->setText(QString::fromStdString(GetItemText(row, column)));
    m_pEdit->show();
    m_pEdit->raise();
    m_pEdit->selectAll();
    m_pEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CTableCtrl::EndEdit(bool commit)
{
    if (m_editRow < 0)
        return false;
    const int row = m_editRow;
    const int column = m_editCol;
    m_editRow = m_editCol = -1;
    const bool hadFocus = m_pEdit->hasFocus();
    m_pEdit->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (!commit || !m_editable || !ValidRow(row) || !ValidColumn(column))
        return false;
    const QString text = m_pEdit->text();
    QTableWidgetItem* cell = Cell(row, column, true);
    if (text == cell->text())
        return false;
    if (!AcceptsText(column, text)) {
        emit editRefused(row, column, text);
        return false;
    }
    cell->setText(text);
    emit cellEdited(row, column);
    return true;
}

bool CTableCtrl::RefuseTypedText()
{
    const int row = m_editRow;
    const int column = m_editCol;
    const QString text = m_pEdit->text();
    if (text == QString::fromStdString(GetItemText(row, column)) || AcceptsText(column, text))
        return false;
    // Leave the typed text in the box so that it can be corrected (or dropped with Esc).
    emit editRefused(row, column, text);
    platform::MessageBox(GetColumnKind(column) == ColumnKind::Integer ? "Enter an integer." : "Enter a number.",
                         platform::MB_ICONEXCLAMATION);
    if (IsEditing()) {
        m_pEdit->setFocus(Qt::OtherFocusReason);
        m_pEdit->selectAll();
    }
    return true;
}

bool CTableCtrl::HandleEditKey(int key)
{
    const int row = m_editRow;
    const int column = m_editCol;
    const bool commits = key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter ||
                         (key == Qt::Key_Up && row > 0) ||
                         (key == Qt::Key_Down && row < rowCount() - 1);
    if (key == Qt::Key_Escape) {
        EndEdit(false);
        return true;
    }
    if (!commits)
        return false;
    if (RefuseTypedText())
        return true;
    EndEdit(true);
    switch (key) {
    case Qt::Key_Tab: {
        const int next = column + 1 < columnCount() ? column + 1 : 0;
        StartEdit(row, next); // refused for a column 0 that may not be edited: the edit just ends
        break;
    }
    case Qt::Key_Up:
        StartEdit(row - 1, column);
        EnsureVisible(row - 1);
        break;
    case Qt::Key_Down:
        StartEdit(row + 1, column);
        EnsureVisible(row + 1);
        break;
    default: break;
    }
    return true;
}

bool CTableCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit) {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                if (IsEditing() && HandleEditKey(key->key()))
                    return true;
                break;
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut && IsEditing()) {
            // Focus taken by another control of the page (its Apply button, say): the typed text
            // is committed first. Clicks into the grid end the edit themselves; a popup or a
            // window switch leaves it open.
            auto* focus = static_cast<QFocusEvent*>(event);
            QWidget* next = QApplication::focusWidget();
            const bool inside = next == this || next == viewport() || next == m_pEdit;
            if (!inside && focus->reason() != Qt::PopupFocusReason &&
                focus->reason() != Qt::ActiveWindowFocusReason)
                EndEdit(true);
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void CTableCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !IsEditing()) {
        event->accept(); // neither reaches the list nor toggles a check box
        return;
    }
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != before && ValidRow(currentRow()))
        m_selectionMark = currentRow();
}

void CTableCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceEditor();
}

// ---------------------------------------------------------------- mouse

bool CTableCtrl::OnCheckIndicator(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!m_checkboxesShown || !index.isValid() || index.column() != 0)
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.text = index.data().toString();
    const QRect check = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return check.contains(pos);
}

bool CTableCtrl::ActOnCheckChange(int row, Qt::CheckState before, int button)
{
    if (!m_checkboxesShown || !ValidRow(row))
        return false;
    const Qt::CheckState now = GetCheck(row) ? Qt::Checked : Qt::Unchecked;
    if (now == before)
        return false;
    switch (m_checkMode) {
    case 3:
        item(row, 0)->setCheckState(before);
        return true;
    case 2:
        if (now == Qt::Checked)
            EnforceSingleCheck(row, false);
        [[fallthrough]];
    case 1:
        clearSelection();
        SetRowSelected(row, true);
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
        m_selectionMark = row;
        emit checkToggled(row, button);
        return true;
    default: return false;
    }
}

void CTableCtrl::HandleMouse(QMouseEvent* event, bool doubleClick)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const int column = index.isValid() ? index.column() : -1;
    const Qt::CheckState before = GetCheck(row) ? Qt::Checked : Qt::Unchecked;
    const bool wasEditing = IsEditing();
    if (wasEditing && RefuseTypedText()) {
        event->accept(); // the click is dropped: the edit stays open for a correction
        return;
    }
    EndEdit(true);
    const bool left = event->button() == Qt::LeftButton;
    const bool wasSelectedAndFocused =
        left && ValidRow(row) && IsRowSelected(row) && currentIndex().isValid() && currentRow() == row;
    if (doubleClick)
        QTableWidget::mouseDoubleClickEvent(event);
    else
        QTableWidget::mousePressEvent(event);
    if (ValidRow(row))
        m_selectionMark = row;
    const bool acted = ActOnCheckChange(row, before, int(event->button()));
    if (left && m_editable && !acted && !wasEditing && wasSelectedAndFocused &&
        !OnCheckIndicator(event->position().toPoint()))
        StartEdit(row, column);
}

void CTableCtrl::mousePressEvent(QMouseEvent* event)
{
    HandleMouse(event, false);
}

void CTableCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    HandleMouse(event, true);
}

void CTableCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Check boxes toggle on the release here: only the check-box rule applies.
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const Qt::CheckState before = GetCheck(row) ? Qt::Checked : Qt::Unchecked;
    QTableWidget::mouseReleaseEvent(event);
    ActOnCheckChange(row, before, int(event->button()));
}

// ---------------------------------------------------------------- numeric tables

bool CTableCtrl::LoadTable(const std::string& columnText, const CTable* table, int editable,
                           int firstColumnEditable)
{
    EndEdit(false);
    DeleteAllItems(TC_ITEM_ALL);
    DeleteAllColumns();
    m_editable = editable;
    m_firstColumnEditable = firstColumnEditable;
    SetGridLines(true);
    if (!SetColumns(columnText))
        return false;
    // The columns of a numeric table hold numbers; with four columns the first is the id.
    SetAllColumnsKind(ColumnKind::Real);
    if (columnCount() == 4)
        SetColumnKind(0, ColumnKind::Integer);
    if (!table)
        return false;
    FillFromTable(*table);
    return true;
}

void CTableCtrl::FillFromTable(const CTable& table)
{
    EndEdit(false);
    DeleteAllItems(TC_ITEM_ALL);
    if (columnCount() == 0)
        return;
    const bool magnetisation = table.m_type == TABLE_MAGNETIZATION;
    for (int i = 0; i < table.GetRowCount(); ++i) {
        if (magnetisation) {
            const int row = InsertItemText(i, std::to_string(table.GetId(i)), 0, 0xFFFFFF);
            for (int c = 1; c < 4 && c < columnCount(); ++c)
                SetItem(row, c, FormatNumber(table.GetValue(c - 1, i)), 0, 0xFFFFFF, false);
        } else {
            const int row = InsertItemText(i, FormatNumber(table.GetValue(0, i)), 0, 0xFFFFFF);
            if (columnCount() > 1)
                SetItem(row, 1, FormatNumber(table.GetValue(1, i)), 0, 0xFFFFFF, false);
        }
    }
    if (rowCount() > 0)
        SelectRow(0);
    viewport()->update();
}

bool CTableCtrl::SaveToTable(CTable& table)
{
    EndEdit(true);
    m_badCell = {-1, -1};
    const int columns = columnCount();
    const bool magnetisation = columns == 4;
    if (columns != 2 && !magnetisation)
        return false;
    if (columns == 2 && table.m_type == TABLE_MAGNETIZATION)
        return false;

    // Check every cell before anything is stored, so that a refused grid leaves the table whole.
    const int rows = rowCount();
    std::vector<int> ids(static_cast<size_t>(magnetisation ? rows : 0));
    std::vector<std::vector<double>> values(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            if (magnetisation && c == 0) {
                std::optional<int> id = TryGetItemInt(row, 0);
                if (!id) {
                    m_badCell = {row, 0};
                    return false;
                }
                ids[size_t(row)] = *id;
                continue;
            }
            std::optional<double> v = TryGetItemDouble(row, c);
            if (!v) {
                m_badCell = {row, c};
                return false;
            }
            values[size_t(row)].push_back(*v);
        }
    }
    for (int row = 0; row < rows; ++row) {
        const auto& v = values[size_t(row)];
        if (magnetisation)
            table.SetRowWithId(row, ids[size_t(row)], v[0], v[1], v[2]);
        else
            table.SetRow(row, v[0], v[1]);
    }
    table.SetRowCount(rows);
    return true;
}

bool CTableCtrl::RefuseBadCell() {
    const auto [row, column] = m_badCell;
    platform::MessageBox("Enter a number.", platform::MB_ICONEXCLAMATION);
    SelectRow(row);
    StartEdit(row, column);
    return false;
}
