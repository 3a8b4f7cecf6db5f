/*
 * Edits the far boundary and three lists of planes and lines, shown together in one table. The
 * table holds no data of its own: its rows are the Dirichlet planes, then the Neumann planes, then
 * the lines, and a row number is turned into a list index by taking off the sizes of the lists
 * before it. Adding, editing and deleting therefore change a list and its table row together and
 * mark the page as modified. The model receives the lists and fields in OnApply, whereas the
 * cyclic dialog is given the model's own data.
 */
#include "meshsetup/gui/ModelBoundaryDlg.h"

#include "app/TOLVDoc.h"
#include "common/gui/LineDlg.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/ModelBoundary.h"
#include "meshsetup/gui/ModelCyclicDlg.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using controlnames::NewCaption;

namespace {
// COLORREF keeps red in its lowest byte: 255 is pure red, 61695 (0x00F0FF) a yellow and 15793920
// (0xF0FF00) a cyan.
constexpr COLORREF kBn0Colour = 255;
constexpr COLORREF kHt0Colour = 61695;
constexpr COLORREF kAt0Colour = 15793920;
constexpr int kElectrostatic = 4;
} // namespace

CModelBoundaryDlg::CModelBoundaryDlg(CModelBoundary& boundary, CTOLVDoc* doc) : m_boundary(boundary), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CModelBoundaryDlg"));
}

// Without a document the analysis counts as not electrostatic, so all four far boundary types are
// offered.
bool CModelBoundaryDlg::Electrostatic() const
{
    return m_pDoc && m_pDoc->m_simulation.m_analysisType == kElectrostatic;
}

// Copies of the model are taken before FillGrid, which shows the page's lists and not the model's.
bool CModelBoundaryDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_typeList = new QListWidget(this);
    m_typeList->addItem(QStringLiteral("0. Dirichlet"));
    m_typeList->addItem(QStringLiteral("1. Neumann"));
    // The row number is stored as the boundary type, so these two can be left out only because
    // they come last; the rows before them keep their numbers.
    if (!Electrostatic()) {
        m_typeList->addItem(QStringLiteral("2. Infinite"));
        m_typeList->addItem(QStringLiteral("3. Neumann & COIL"));
    }
    m_typeList->setMaximumHeight(90);
    top->addWidget(NewCaption(QStringLiteral("Far boundary condition:"), m_typeList, this), 0, 0, 1, 2);
    top->addWidget(m_typeList, 1, 0, 4, 1);
    m_orderEdit = new QLineEdit(this);
    const char* captions[4] = {"Expansion order:", "Cnt. X [m]:", "Cnt. Y[m]:", "Cnt. Z[m]:"};
    for (int i = 0; i < 4; ++i) {
        // The first pass uses the order field made above, and passes 1 to 3 create the centre
        // fields 0 to 2, so caption and field stay in step.
        QLineEdit* edit = i == 0 ? m_orderEdit : (m_centreEdits[i - 1] = new QLineEdit(this));
        edit->setMaximumWidth(110);
        top->addWidget(NewCaption(QString::fromLatin1(captions[i]), edit, this), 1 + i, 1);
        top->addWidget(edit, 1 + i, 2);
    }
    top->setColumnStretch(0, 1);
    layout->addLayout(top);

    m_grid = new CTableCtrl(this);
    m_grid->SetColumns("Type,60,0;Description,185,0");
    m_grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_grid->setAccessibleName(QStringLiteral("Boundary planes and lines"));
    m_grid->setMinimumHeight(140);
    layout->addWidget(m_grid);
    auto* rowButtons = new QHBoxLayout;
    m_add = pagelayout::Button(this, QStringLiteral("Add"), rowButtons);
    m_delete = pagelayout::Button(this, QStringLiteral("Delete"), rowButtons);
    m_edit = pagelayout::Button(this, QStringLiteral("Edit"), rowButtons);
    rowButtons->addStretch(1);
    m_cyclic = pagelayout::Button(this, QStringLiteral("Cyclic cond."), rowButtons);
    layout->addLayout(rowButtons);
    auto* bottom = new QHBoxLayout;
    m_showCheck = new QCheckBox(QStringLiteral("Show in mesh view"), this);
    bottom->addWidget(m_showCheck);
    bottom->addStretch(1);
    QPushButton* apply = pagelayout::Button(this, QStringLiteral("Apply"), bottom);
    layout->addLayout(bottom);
    layout->addStretch(1);
    SetApplyButton(apply);

    m_farBoundaryType = m_boundary.m_farBoundaryType;
    m_noBeTerms = m_boundary.m_noBeTerms;
    m_centre[0] = m_boundary.m_beCenterX;
    m_centre[1] = m_boundary.m_beCenterY;
    m_centre[2] = m_boundary.m_beCenterZ;
    m_showInMeshView = m_boundary.m_showInMeshView;
    m_bn0Planes = m_boundary.m_bn0Planes;
    m_ht0Planes = m_boundary.m_ht0Planes;
    m_at0Lines = m_boundary.m_at0Lines;
    FillGrid(0);

    connect(m_typeList, &QListWidget::currentRowChanged, this, [this] { EnableEdits(); });
    // The menu is made anew for each click, and the position of a text in it is the AddKind handed
    // to OnAdd; the two orders must agree.
    connect(m_add, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        const char* texts[3] = {"Dirichlet", "Neumann", "At=0"};
        for (int k = 0; k < 3; ++k)
            menu.addAction(QString::fromLatin1(texts[k]), this, [this, k] { OnAdd(k); });
        menu.exec(QCursor::pos());
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_cyclic, &QPushButton::clicked, this, [this] { OnCyclic(); });
    WatchChoice(m_typeList);
    WatchChanges(m_orderEdit);
    for (QLineEdit* edit : m_centreEdits)
        WatchChanges(edit);
    WatchChanges(m_showCheck);
    const bool ok = COverlapPage::OnInitDialog();
    // The row signal comes only when the current row changes. A stored type the list lacks leaves
    // it without a row, so the state of the fields is set here once in any case.
    EnableEdits();
    return ok;
}

// Rebuilds the table from the three lists. The order of the loops is the one OnAdd, OnEdit and
// OnDelete compute their rows from, so it cannot change here alone.
void CModelBoundaryDlg::FillGrid(int selectRow)
{
    m_grid->DeleteAllItems();
    int row = 0;
    for (const CPlane& plane : m_bn0Planes)
        ShowGridRow(row++, "Dirichlet", plane.m_text, kBn0Colour, true);
    for (const CPlane& plane : m_ht0Planes)
        ShowGridRow(row++, "Neumann", plane.m_text, kHt0Colour, true);
    // The rows made here say "AT=0", those added or edited later "At=0", as the page always did.
    for (const CLine& line : m_at0Lines)
        ShowGridRow(row++, "AT=0", line.m_text, kAt0Colour, true);
    // The wanted row is forced into the table: with 4 rows, 9 becomes 3 and -1 becomes 0. An empty
    // table gets no selection.
    if (row > 0)
        m_grid->SelectRow(std::min(std::max(selectRow, 0), row - 1));
    EnableRowButtons();
}

void CModelBoundaryDlg::ShowGridRow(int row, const std::string& type, const std::string& text, std::uint32_t colour,
                                    bool insert)
{
    // A new row must exist before its second cell can be set, hence the insert with the first
    // cell.
    if (insert)
        m_grid->InsertItemText(row, type, 0, colour);
    else
        m_grid->SetItem(row, 0, type, 0, colour);
    m_grid->SetItem(row, 1, text, 0, colour);
}

// Checks the grid's mark against the lists and not against the grid, so a result of 0 or more can
// be used as an index once the sizes of the earlier lists are taken off.
int CModelBoundaryDlg::ChosenRow() const
{
    const int row = m_grid->GetSelectionMark();
    const size_t rows = m_bn0Planes.size() + m_ht0Planes.size() + m_at0Lines.size();
    return row >= 0 && static_cast<size_t>(row) < rows ? row : -1;
}

// The expansion order and centre belong to the infinite type only; for others the fields keep
// their text but cannot be edited.
void CModelBoundaryDlg::EnableEdits()
{
    const bool infinite = m_typeList->currentRow() == FAR_INFINITE;
    m_orderEdit->setEnabled(infinite);
    for (QLineEdit* edit : m_centreEdits)
        edit->setEnabled(infinite);
}

// Delete and Edit need a row to work on, so this has to run after each change in the number of
// rows.
void CModelBoundaryDlg::EnableRowButtons()
{
    const bool rows = m_grid->GetItemCount() > 0;
    m_add->setEnabled(true);
    m_delete->setEnabled(rows);
    m_edit->setEnabled(rows);
}

bool CModelBoundaryDlg::DoDataExchange(bool save)
{
    if (save) {
        // A stored type the list does not offer (2 or 3 in an electrostatic analysis) stays
        // until a listed one is chosen.
        if (m_typeList->currentRow() >= 0)
            m_farBoundaryType = m_typeList->currentRow();
    } else {
        // A stored 3 with only two rows in the list gives -1, no choice. Saving then skips the
        // assignment above, and the 3 survives Apply.
        m_typeList->setCurrentRow(m_farBoundaryType >= 0 && m_farBoundaryType < m_typeList->count()
                                      ? m_farBoundaryType
                                      : -1);
    }
    if (!ExchangeCheck(save, m_showCheck, m_showInMeshView))
        return false;
    // The infinite element's values are checked only where they are used.
    const bool infinite = !save || m_farBoundaryType == FAR_INFINITE;
    // Saving another type leaves the earlier order and centre in place, and whatever stands in the
    // disabled fields is not looked at. Loading goes on, so that the fields are filled for a later
    // switch.
    if (!infinite)
        return true;
    if (!ExchangeInt(save, m_orderEdit, m_noBeTerms, 1, 6))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!ExchangeDouble(save, m_centreEdits[i], m_centre[i], 0.0, 10.0))
            return false;
    return true;
}

// A refused field returns before the first assignment, so the model is not changed in part. The
// cyclic data is not among what is stored here.
bool CModelBoundaryDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    m_boundary.m_farBoundaryType = m_farBoundaryType;
    m_boundary.m_noBeTerms = m_noBeTerms;
    m_boundary.m_beCenterX = m_centre[0];
    m_boundary.m_beCenterY = m_centre[1];
    m_boundary.m_beCenterZ = m_centre[2];
    m_boundary.m_showInMeshView = m_showInMeshView;
    m_boundary.m_bn0Planes = m_bn0Planes;
    m_boundary.m_ht0Planes = m_ht0Planes;
    m_boundary.m_at0Lines = m_at0Lines;
    if (m_pDoc) {
        // The view options carry their own copy of the tick, which has to be set before the redraw
        // to have an effect on it.
        m_pDoc->m_viewOptions.m_showBoundary = m_showInMeshView;
        if (m_pDoc->Views())
            m_pDoc->Views()->Redraw3DView();
    }
    return true;
}

// The entry goes into its list first; the row is then worked out from the new sizes, which is why
// 1 is taken off below. Cancelling the dialog changes nothing.
void CModelBoundaryDlg::OnAdd(int kind)
{
    int row = -1;
    if (kind == ADD_AT0) {
        CLineDlg dialog(this);
        dialog.m_endX = 1.0;
        if (dialog.exec() != QDialog::Accepted)
            return;
        CLine line;
        line.m_start = Pt(dialog.m_startX, dialog.m_startY, dialog.m_startZ);
        line.m_end = Pt(dialog.m_endX, dialog.m_endY, dialog.m_endZ);
        line.FormatText();
        m_at0Lines.push_back(line);
        // Lines come last, so the row is the total less one: with 2 Dirichlet planes, 1 Neumann
        // plane and a first line it is 2 + 1 + 1 - 1 = 3.
        row = static_cast<int>(m_bn0Planes.size() + m_ht0Planes.size() + m_at0Lines.size()) - 1;
    } else {
        CPlaneDlg dialog(this);
        dialog.m_cx = 1.0;
        if (dialog.exec() != QDialog::Accepted)
            return;
        CPlane plane;
        plane.m_cx = dialog.m_cx;
        plane.m_cy = dialog.m_cy;
        plane.m_cz = dialog.m_cz;
        plane.m_c = dialog.m_c;
        plane.FormatText();
        std::vector<CPlane>& planes = kind == ADD_DIRICHLET ? m_bn0Planes : m_ht0Planes;
        planes.push_back(plane);
        // Starting from 2 Dirichlet planes and 1 Neumann plane, a new Dirichlet plane gets row 3 -
        // 1 = 2 and pushes the Neumann row down. A new Neumann plane gets 2 - 1 + 2 = 3.
        row = static_cast<int>(m_bn0Planes.size()) - 1;
        if (kind == ADD_NEUMANN)
            row += static_cast<int>(m_ht0Planes.size());
    }
    // The new row goes last in its group; the other rows stay as they are.
    if (kind == ADD_AT0)
        ShowGridRow(row, "At=0", m_at0Lines.back().m_text, kAt0Colour, true);
    else if (kind == ADD_DIRICHLET)
        ShowGridRow(row, "Dirichlet", m_bn0Planes.back().m_text, kBn0Colour, true);
    else
        ShowGridRow(row, "Neumann", m_ht0Planes.back().m_text, kHt0Colour, true);
    m_grid->SelectRow(row);
    EnableRowButtons();
    SetModified(true);
}

// The dialog starts from the values of the chosen entry, and the entry is written only after it
// was accepted. The kind of an entry cannot be changed here, so its row stays where it is.
void CModelBoundaryDlg::OnEdit()
{
    const int row = ChosenRow();
    if (row < 0)
        return;
    const int bn0 = static_cast<int>(m_bn0Planes.size());
    const int ht0 = static_cast<int>(m_ht0Planes.size());
    if (row >= bn0 + ht0) {
        CLine& line = m_at0Lines[static_cast<size_t>(row - bn0 - ht0)];
        CLineDlg dialog(this);
        dialog.m_startX = line.m_start.m_x;
        dialog.m_startY = line.m_start.m_y;
        dialog.m_startZ = line.m_start.m_z;
        dialog.m_endX = line.m_end.m_x;
        dialog.m_endY = line.m_end.m_y;
        dialog.m_endZ = line.m_end.m_z;
        if (dialog.exec() != QDialog::Accepted)
            return;
        line.m_start = Pt(dialog.m_startX, dialog.m_startY, dialog.m_startZ);
        line.m_end = Pt(dialog.m_endX, dialog.m_endY, dialog.m_endZ);
        line.FormatText();
        ShowGridRow(row, "At=0", line.m_text, kAt0Colour, false);
    } else {
        const bool dirichlet = row < bn0;
        CPlane& plane = dirichlet ? m_bn0Planes[static_cast<size_t>(row)] : m_ht0Planes[static_cast<size_t>(row - bn0)];
        CPlaneDlg dialog(this);
        dialog.m_cx = plane.m_cx;
        dialog.m_cy = plane.m_cy;
        dialog.m_cz = plane.m_cz;
        dialog.m_c = plane.m_c;
        if (dialog.exec() != QDialog::Accepted)
            return;
        plane.m_cx = dialog.m_cx;
        plane.m_cy = dialog.m_cy;
        plane.m_cz = dialog.m_cz;
        plane.m_c = dialog.m_c;
        // The text is made again from the new numbers before the row is shown, as the table
        // displays m_text and not the coefficients.
        plane.FormatText();
        ShowGridRow(row, dirichlet ? "Dirichlet" : "Neumann", plane.m_text, dirichlet ? kBn0Colour : kHt0Colour, false);
    }
    SetModified(true);
}

// The sizes are read before the erase, because the row was chosen against the old lists.
void CModelBoundaryDlg::OnDelete()
{
    const int row = ChosenRow();
    if (row < 0)
        return;
    const int bn0 = static_cast<int>(m_bn0Planes.size());
    const int ht0 = static_cast<int>(m_ht0Planes.size());
    if (row < bn0)
        m_bn0Planes.erase(m_bn0Planes.begin() + row);
    else if (row < bn0 + ht0)
        m_ht0Planes.erase(m_ht0Planes.begin() + (row - bn0));
    else
        m_at0Lines.erase(m_at0Lines.begin() + (row - bn0 - ht0));
    // List and table lose the same entry, so the rows below move up by one in both and the mapping
    // holds without a rebuild.
    m_grid->DeleteItem(row);
    if (m_grid->GetItemCount() > 0)
        m_grid->SelectRow(0);
    EnableRowButtons();
    SetModified(true);
}

// OK in that dialog writes to the model directly, without Apply, so the result is not looked at
// and the page is not marked as modified.
void CModelBoundaryDlg::OnCyclic()
{
    CModelCyclicDlg dialog(m_boundary.m_cyclic, m_pDoc, this);
    dialog.exec();
}
