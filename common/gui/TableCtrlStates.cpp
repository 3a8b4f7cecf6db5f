// Row states of the grid: selection, focus and check boxes, tested and set by their masks, and the
// check-box modes.
#include "common/gui/TableCtrl.h"

#include <QItemSelectionModel>

bool CTableCtrl::IsRowSelected(int row) const
{
    // Column 0 stands for the whole row, which works because SetRowSelected selects by rows.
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
    // While this is above 0, selectionChanged leaves the selection mark alone. A counter, not a
    // flag, keeps that true when a selection handler calls back into this method.
    ++m_ownSelection;
    selectionModel()->select(model()->index(row, 0), flags);
    --m_ownSelection;
}

// Accepts any row number: the mouse code passes -1 for a click outside the cells and gets false. A
// missing cell counts as unchecked.
bool CTableCtrl::GetCheck(int row) const
{
    if (!m_checkboxesShown || !ValidRow(row) || columnCount() == 0)
        return false;
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

// One bit of each pair is added, so the sum equals a bitwise or. A selected, unchecked, focused
// row gives 2 + 16 + 32 = 50.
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
    // TC_ITEM_ALL overrides the other bits: mask 9 (1 + 8) also matches unchecked rows.
    if (mask & TC_ITEM_ALL)
        return true;
    // Every bit asked for must be present. Mask 10 wants a row both selected and checked; mask 6,
    // selected and unselected, matches none.
    return (GetItemStates(row) & mask) == mask;
}

int CTableCtrl::FindNextItem(unsigned mask, int afterRow) const
{
    // The search starts after afterRow, so passing back the last result walks through all matches;
    // -1 starts at row 0.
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

// The actions run in the order below, so of two opposite bits the later wins: selected with
// unselected leaves the row unselected. A check box action that fails makes the result false but
// does not stop the others.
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
    // Keeps the current column; without a current cell currentColumn is -1, hence the lower bound
    // of 0.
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
    // In mode 2, SetCheck would uncheck later rows during the loop and so change which of them
    // still match the mask.
    m_checkMode = 1; // the mode-2 rule is applied once, below
    int changed = 0;
    // Counts rows whose actions succeeded, including those already in the wanted state.
    for (int row = 0; row < rowCount(); ++row)
        if (HasStates(row, mask) && SetItemStates(row, actions))
            ++changed;
    m_checkMode = savedMode;
    if ((actions & TC_ITEM_CHECKED) && m_checkMode == 2)
        EnforceSingleCheck(-1, true);
    return changed;
}

// stateMask picks the states to touch and state gives their new values: state 0 with mask 3 takes
// away both selection and focus, while mask 0 changes nothing.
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

// With keepFirst the topmost checked row stays and keepRow is ignored: of rows 1, 3 and 4, row 1
// is left. Otherwise only keepRow may stay checked.
void CTableCtrl::EnforceSingleCheck(int keepRow, bool keepFirst)
{
    bool kept = false;
    for (int row = 0; row < rowCount(); ++row) {
        if (!GetCheck(row))
            continue;
        const bool keep = keepFirst ? !kept : row == keepRow;
        // GetCheck was true for this row, so its item exists and can be used without a null test.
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
        // Boxes start unchecked only when they were hidden; a change between nonzero modes keeps
        // the present ticks.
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
            // Taking the flag away only stops the user from toggling; the empty value removes the
            // check state itself, so no box is drawn.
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

// Returns the old mark so that the caller can restore it; a row outside the grid stores -1.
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
    // The mark first: the page's selection handler, called from within, reads the row chosen.
    m_selectionMark = row;
    // This call is not covered by m_ownSelection, but it leaves no row selected, and
    // selectionChanged then keeps the mark set above.
    clearSelection();
    SetRowSelected(row, true);
    EnsureVisible(row);
}
