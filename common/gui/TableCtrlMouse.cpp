// Clicks and keys on the grid itself: the first click selects a row and a second one edits its cell,
// check boxes toggle by their mode, and the row chosen becomes the selection mark.
#include "common/gui/TableCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <set>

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

void CTableCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableWidget::selectionChanged(selected, deselected);
    // A row the user (or an assistive tool) selects becomes the mark before anyone hears of the
    // change, so the pages' selection handlers read the row just chosen.
    const QModelIndexList rows = selected.indexes();
    if (m_ownSelection > 0)
        return;
    if (rows.isEmpty()) {
        // A key onto a row already among several chosen only takes the others out: the one row
        // left is the row chosen.
        std::set<int> left;
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            left.insert(index.row());
        if (!deselected.isEmpty() && left.size() == 1)
            m_selectionMark = *left.begin();
        return;
    }
    const QModelIndex current = currentIndex();
    m_selectionMark = current.isValid() && selected.contains(current) ? current.row() : rows.first().row();
}
