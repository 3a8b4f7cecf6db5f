// The grid's in-place edit box: opening it on a cell, the keys that move or end it, and what
// committing it stores.
#include "common/gui/TableCtrl.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

// The edit position is kept as plain numbers, so it is checked against the grid's present size:
// after rows or columns are removed it can point at nothing, and this then returns false. EndEdit
// tests only the row for -1 and so still closes the box in that state.
bool CTableCtrl::IsEditing() const
{
    return m_editRow >= 0 && ValidRow(m_editRow) && ValidColumn(m_editCol);
}

void CTableCtrl::PlaceEditor()
{
    if (!IsEditing())
        return;
    // visualRect depends on the scroll position, so scrollContentsBy calls this after the base
    // class has scrolled.
    QRect rect = visualRect(model()->index(m_editRow, m_editCol));
    m_pEdit->setGeometry(rect);
}

bool CTableCtrl::StartEdit(int row, int column)
{
    if (!m_editable || !ValidRow(row) || !ValidColumn(column) ||
        (column == 0 && !m_firstColumnEditable))
        return false;
    // Asking again for the cell already open leaves the box alone, so text typed so far is kept.
    if (IsEditing() && m_editRow == row && m_editCol == column)
        return true;
    // Must come before the new position is stored, because EndEdit reads the cell to commit from
    // m_editRow and m_editCol. Its result is ignored: a refused text does not stop the new edit.
    EndEdit(true);
    m_editRow = row;
    m_editCol = column;
    // SetRowSelected may only add to the selection, so the old one is cleared first. Neither call
    // moves the selection mark.
    clearSelection();
    SetRowSelected(row, true);
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
    // Scroll first: the rectangle given to the box below is only right for the final scroll
    // position.
    scrollTo(model()->index(row, column));

    const int format = m_columnFormats[size_t(column)];
    // The two sets of constants differ, so the value cannot be passed through: format 1 is right
    // but ES_RIGHT is 2, and format 2 is centre but ES_CENTER is 1.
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
    // Cleared before the box is hidden. Hiding a focused box sends FocusOut to eventFilter, which
    // would otherwise find an edit open and commit a second time.
    m_editRow = m_editCol = -1;
    const bool hadFocus = m_pEdit->hasFocus();
    m_pEdit->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    // Text is also dropped when the grid was made read-only during the edit or the cell no longer
    // exists.
    if (!commit || !m_editable || !ValidRow(row) || !ValidColumn(column))
        return false;
    const QString text = m_pEdit->text();
    QTableWidgetItem* cell = Cell(row, column, true);
    if (text == cell->text())
        return false;
    // Keys and clicks run RefuseTypedText beforehand; this check serves the other ways to commit,
    // such as loss of focus, where the box is already closed and only the signal tells of the
    // refusal.
    if (!AcceptsText(column, text)) {
        emit editRefused(row, column, text);
        return false;
    }
    cell->setText(text);
    emit cellEdited(row, column);
    return true;
}

// Needs an open edit; the callers test IsEditing first.
bool CTableCtrl::RefuseTypedText()
{
    const int row = m_editRow;
    const int column = m_editCol;
    const QString text = m_pEdit->text();
    // An unchanged text passes even if it is not a number, so a numeric column's cell that already
    // holds such a text can be left again.
    if (text == QString::fromStdString(GetItemText(row, column)) || AcceptsText(column, text))
        return false;
    // Leave the typed text in the box so that it can be corrected (or dropped with Esc).
    emit editRefused(row, column, text);
    platform::MessageBox(CellPrefix(row, column) +
                             (GetColumnKind(column) == ColumnKind::Integer ? "Enter an integer." : "Enter a number."),
                         platform::MB_ICONEXCLAMATION);
    // Tested again because a handler of editRefused may have ended the edit.
    if (IsEditing()) {
        m_pEdit->setFocus(Qt::OtherFocusReason);
        m_pEdit->selectAll();
    }
    return true;
}

bool CTableCtrl::HandleEditKey(int key)
{
    // Copied now, since EndEdit resets both members to -1 before the next cell is worked out.
    const int row = m_editRow;
    const int column = m_editCol;
    // Up in the first row and Down in the last do not commit: the key is reported as unhandled and
    // the edit stays open. With 5 rows, Down commits in rows 0 to 3.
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
        // Tab wraps within the row: with 4 columns, column 2 leads to 3 and column 3 to 0.
        const int next = column + 1 < columnCount() ? column + 1 : 0;
        StartEdit(row, next); // refused for a column 0 that may not be edited: the edit just ends
        break;
    }
    case Qt::Key_Up:
        StartEdit(row - 1, column);
        // This scrolls to column 0 of the row, which can move the view sideways; the box follows
        // through scrollContentsBy.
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
                // Accepting the override makes Qt deliver the key to the box as a KeyPress instead
                // of triggering a shortcut. The key is acted on only at that KeyPress, so it takes
                // effect once.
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

void CTableCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceEditor();
}
