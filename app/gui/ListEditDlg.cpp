/*
 * Shows the items of one kind from the document as grid rows and keeps grid, command buttons and
 * item editor in step with m_core, which holds the list logic and decides what may be added or
 * deleted. Grid row i stands for item i of m_core, so a change goes to m_core first and then to
 * the same row of the grid. Before an item is opened, added or deleted, unapplied edits in the
 * second panel are resolved, and the editor is closed before items can move. Editors report back
 * through RefreshListRow, which finds the list page again and has it rewrite one row.
 */
#include "app/gui/ListEditDlg.h"

#include "app/TOLVDoc.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/TableCtrl.h"

#include "common/gui/ControlNames.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace listEdit;

CListEditDlg::CListEditDlg(CTOLVDoc* doc, int kind) : m_pDoc(doc), m_nKind(kind), m_core(*doc, kind) {
    setObjectName("CListEditDlg");
}

bool CListEditDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QString::fromLatin1(m_core.Title()), this);
    m_list = new CTableCtrl(this);
    controlnames::Caption(m_title, m_list);
    m_list->setObjectName("list");
    m_add = new QPushButton("Add", this);
    m_delete = new QPushButton("Delete", this);
    m_edit = new QPushButton("Edit", this);
    m_extendTotal = new QCheckBox("Extend total", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    buttons->addWidget(m_extendTotal);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    // The header and four rows at least: the panel keeps them beside a tall item editor.
    m_list->setMinimumHeight(m_list->horizontalHeader()->sizeHint().height() +
                             4 * m_list->verticalHeader()->defaultSectionSize() + 2 * m_list->frameWidth());
    layout->addLayout(buttons);
    // The button stays hidden, as a click on a row opens the editor; its enabled state is still
    // kept up to date along with the Delete button's.
    m_edit->hide();

    m_extendTotal->setVisible(m_core.ShowsExtendTotal());
    if (m_core.ShowsExtendTotal())
        m_bExtendTotal = m_core.ExtendTotal() ? 1 : 0;

    m_list->m_editable = 0;
    m_list->SetGridLines(true);
    m_list->SetColumns(m_core.Columns());
    for (int i = 0; i < m_core.Count(); ++i)
        FillRow(i, true);
    if (m_core.Count() > 0)
        m_list->SelectRow(0);
    m_edit->setEnabled(m_core.Count() > 0);
    m_delete->setEnabled(m_core.DeleteEnabledAtOpen());

    // Connected after the rows are filled and the first one is selected, so the set-up above runs
    // none of these handlers.
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    // Qt emits clicked for the user's action and not for setChecked, so writing the stored value
    // into the box does not come back here as a change.
    connect(m_extendTotal, &QCheckBox::clicked, this, [this] { OnExtendTotal(); });
    connect(m_list, &QTableWidget::cellClicked, this, [this] { OnClickList(); });
    return COverlapPage::OnInitDialog();
}

QMenu* CListEditDlg::Popup() const { return m_popup.data(); }

bool CListEditDlg::DoDataExchange(bool saveAndValidate) {
    return ExchangeCheck(saveAndValidate, m_extendTotal, m_bExtendTotal);
}

// With insert the row does not exist yet: writing column 0 creates it, and columns 1 and 2 then
// fill it, so the columns must go in ascending order. Without insert the three cells of an
// existing row are rewritten. Only the id column takes the item's own background.
void CListEditDlg::FillRow(int index, bool insert) {
    const CListRow row = m_core.Row(index);
    for (int column = 0; column < 3; ++column) {
        const COLORREF background = column == 0 ? row.idBackground : kWhite;
        const std::string& text = row.texts[static_cast<std::size_t>(column)];
        if (insert && column == 0)
            m_list->InsertItemText(index, text, 0, background);
        else
            m_list->SetItem(index, column, text, 0, background, insert);
    }
}

// An empty value means that m_core has no opinion, and the button keeps the state it had.
void CListEditDlg::ApplyDeleteState(std::optional<bool> enabled) {
    if (enabled)
        m_delete->setEnabled(*enabled);
}

CSecondPanelView* CListEditDlg::SecondPanel() const { return SecondPanelOf(this); }

// A page that sits in a window with its own second panel closes the editor there; otherwise the
// document's views are asked to close theirs.
void CListEditDlg::CloseItemEditor() {
    if (CSecondPanelView* second = SecondPanel())
        second->ClosePage();
    else if (m_pDoc->Views())
        m_pDoc->Views()->CloseItemEditor();
}

void CListEditDlg::ShowEditor(int editorKind, int index) {
    // Called as the user reads it: the list's title and the item's id ("Time evolutions 2").
    QString caption = QString::fromLatin1(m_core.Title()).trimmed();
    // A title such as "Time evolutions:" loses its colon, so that the caption for the item with id
    // 2 reads "Time evolutions 2".
    if (caption.endsWith(':'))
        caption.chop(1);
    if (CSecondPanelView* second = SecondPanel())
        second->ShowItem(editorKind, index, caption + " " + QString::fromStdString(m_core.Row(index).texts[0]));
}

bool CListEditDlg::LeaveItemEditor() {
    CSecondPanelView* second = SecondPanel();
    if (!second || second->ResolvePendingEdits())
        return true;
    const int row = second->Index();
    if (row >= 0 && row < m_list->rowCount()) {
        // The user has already clicked another row, so the selection is put back. The table's
        // signals are blocked meanwhile, so that its listeners do not take this for a new choice.
        const QSignalBlocker block(m_list);
        m_list->SelectRow(row);
    }
    return false;
}

void CListEditDlg::RefreshCommandState() {
    if (m_pDoc->Views())
        m_pDoc->Views()->RefreshCommandState();
}

// With no choices to offer, the item is added at once with command 0. Otherwise a popup is opened
// that does not block: this method returns while the menu is still up, and OnNewItem runs later
// from its triggered signal.
void CListEditDlg::OnAdd() {
    const std::vector<CAddChoice> choices = m_core.AddChoices();
    if (choices.empty()) {
        OnNewItem(0);
    } else {
        if (m_popup)
            m_popup->close();
        auto* menu = new QMenu(this);
        // The menu deletes itself on closing, and m_popup, being a QPointer, then turns null by
        // itself.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const CAddChoice& choice : choices) {
            // Command 0 marks a separator in the list of choices.
            if (choice.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromStdString(choice.text));
            action->setData(choice.command);
        }
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { OnNewItem(action->data().toInt()); });
        m_popup = menu;
        menu->popup(QCursor::pos());
    }
    RefreshCommandState();
}

// The order matters: pending edits are resolved, the editor is closed, and only then does m_core
// add the item. The new index need not be the last one, so the grid row is inserted at exactly
// that index to keep both lists aligned.
void CListEditDlg::OnNewItem(int command) {
    if (IsClosing() || !LeaveItemEditor())
        return;
    // The open editor may hold an element the list is about to move.
    CloseItemEditor();
    const int index = m_core.Add(command);
    if (index < 0)
        return;
    if (IDocumentViews* views = m_pDoc->Views()) {
        views->ShowSecondPanel(true);
        views->ShowFirstPanel(true, true);
    }
    ShowEditor(m_core.EditorKind(index), index);
    FillRow(index, true);
    m_list->SelectRow(index);
    ApplyDeleteState(m_core.DeleteEnabledAfterAdd(index));
    RefreshCommandState();
}

void CListEditDlg::OnClickList() {
    if (!UpdateData(true))
        return;
    const int row = m_list->GetSelectionMark();
    if (row < 0 || row >= m_core.Count() || !LeaveItemEditor())
        return;
    IDocumentViews* views = m_pDoc->Views();
    if (views) {
        views->ShowSecondPanel(true);
        views->ShowFirstPanel(true, true);
    }
    ApplyDeleteState(m_core.DeleteEnabledAfterClick(row));
    const int editor = m_core.EditorKind(row);
    // The dynamic motion page needs the room of the whole column.
    if (editor == EDIT_DYNAMIC_MOTION && views)
        views->ShowFirstPanel(false, false);
    ShowEditor(editor, row);
    RefreshCommandState();
}

void CListEditDlg::OnEdit() {
    if (!UpdateData(true))
        return;
    const int row = m_list->GetSelectionMark();
    if (row < 0 || row >= m_core.Count() || !LeaveItemEditor())
        return;
    if (IDocumentViews* views = m_pDoc->Views()) {
        views->ShowSecondPanel(true);
        views->ShowFirstPanel(true, true);
    }
    // Kind 0 means that there is no editor to open for this row; the panels have been shown by
    // then all the same.
    if (const int editor = m_core.EditEditorKind(row))
        ShowEditor(editor, row);
}

void CListEditDlg::OnDelete() {
    if (!UpdateData(true))
        return;
    const int row = m_list->GetSelectionMark();
    if (!m_core.CanDelete(row))
        return;
    // The changes to the item deleted go with it; those to another item are asked about.
    const CSecondPanelView* second = SecondPanel();
    if ((!second || second->Index() != row) && !LeaveItemEditor())
        return;
    // The editor goes first: it may edit this very item, or one the deletion moves.
    CloseItemEditor();
    // The grid row is removed only after m_core has deleted the item, so a refusal here leaves
    // both lists as they were, with the editor closed.
    if (!m_core.Delete(row))
        return;
    m_list->DeleteItem(row, false);
    if (m_core.Count() > 0)
        m_list->SelectRow(0);
    if (IDocumentViews* views = m_pDoc->Views()) {
        views->ShowSecondPanel(false);
        views->ShowFirstPanel(true, true);
    }
    m_edit->setEnabled(m_core.Count() > 0);
    m_delete->setEnabled(m_core.DeleteEnabledAfterDelete());
    RefreshCommandState();
}

void CListEditDlg::UpdateItem(int index) {
    if (IsClosing() || !UpdateData(true))
        return;
    if (index < 0)
        index = m_list->GetSelectionMark();
    // Checked against both lists, because an editor may pass an index that the grid or m_core no
    // longer has, and a negative one remains when no row is selected.
    if (index < 0 || index >= m_core.Count() || index >= m_list->rowCount())
        return;
    FillRow(index, false);
    m_edit->setEnabled(m_core.Count() > 0);
    m_delete->setEnabled(m_core.DeleteEnabledAfterUpdate());
}

void CListEditDlg::OnExtendTotal() {
    if (UpdateData(true))
        m_core.SetExtendTotal(m_bExtendTotal != 0);
}

// The cast gives null when the first panel holds no page or one of another type, and the kind
// check rejects a list of other items. In both cases the index would mean nothing here, so no row
// is touched.
void RefreshListRow(QWidget* editor, int listKind, int index) {
    auto* list = dynamic_cast<CListEditDlg*>(FirstPanelPageOf(editor));
    if (!list || list->Kind() != listKind)
        return;
    list->UpdateItem(index);
    list->update();
}
