/*
 * Edits the block mesh parameters in two grids and a list of ratios. Values go from the model into
 * the page's members, from there into the grids, and return through TakeGrids when the user
 * applies or asks for ratios; OnApply alone writes the model. A negative division count -n stands
 * for n divisions with a ratio each, and all ratios lie in one flat list, by axis and then by
 * segment. That list must be as long as RatiosAsked says before Apply goes through. The ratio
 * dialog walks the counts in the same order to label its lines.
 */
#include "meshsetup/gui/ModelAutoMeshDlg.h"
#include "common/gui/GridRows.h"

#include "app/TOLVDoc.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/ModelAutoMesh.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

using controlnames::NewCaption;

namespace {
constexpr COLORREF kButtonFace = 0xF0F0F0;
// The order is that of the second index of m_limits and of the grid rows, so entry 2 names
// m_limits[a][2].
const char* const kLimitNames[4] = {"Lower air limit", "Lower material limit", "Upper material limit",
                                    "Upper air limit"};
const char* const kSegmentNames[3] = {"Lower air", "Material", "Upper air"};
const char* const kAxisNames[3] = {"X", "Y", "Z"};
// The blank after "Material" brings all three names to nine characters, which keeps the lines of
// the ratio list aligned.
const char* const kRatioSegmentNames[3] = {"Lower air", "Material ", "Upper air"};

// Both grids come from here: cells can be edited except in the first column, which holds the row
// names.
CTableCtrl* MakeGrid(QWidget* parent, const char* columns, const QString& name)
{
    auto* grid = new CTableCtrl(parent);
    grid->SetColumns(columns);
    grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    grid->m_editable = 1;
    grid->m_firstColumnEditable = 0;
    grid->setObjectName(name);
    grid->setAccessibleName(name);
    return grid;
}
} // namespace

CModelAutoMeshDlg::CModelAutoMeshDlg(CModelAutoMesh& autoMesh, CTOLVDoc* doc) : m_autoMesh(autoMesh), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CModelAutoMeshDlg"));
}

// The copies of the model must be taken before FillGrids and before the first state of "Set ratio"
// is set, since both read the page's members and not the model.
bool CModelAutoMeshDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    m_elementType = new QComboBox(this);
    // The position in the list is the number each text starts with, so entries cannot be reordered
    // without changing what a stored element type means.
    for (const char* text : {"0. Hexahedral elements", "1. Triangular prism elements", "2. Tetrahedral elements"})
        m_elementType->addItem(QString::fromLatin1(text));
    typeRow->addWidget(NewCaption(QStringLiteral("CMeshElement type:"), m_elementType, this));
    typeRow->addWidget(m_elementType);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    m_limitsGrid = MakeGrid(this, "Limits,100,0;X:,60,1;Y:,60,1;Z:,60,1", QStringLiteral("Coordinates:"));
    m_divisionsGrid = MakeGrid(this, "Divisions,100,0;X:,60,1;Y:,60,1;Z:,60,1", QStringLiteral("Mesh divisions:"));
    // Column 0 holds the row names, so axis a (0 to 2) lives in column a + 1 throughout this page.
    for (int c = 1; c <= 3; ++c) {
        m_limitsGrid->SetColumnKind(c, CTableCtrl::ColumnKind::Real);
        m_divisionsGrid->SetColumnKind(c, CTableCtrl::ColumnKind::Integer);
    }
    m_limitsGrid->setMinimumHeight(140);
    m_divisionsGrid->setMinimumHeight(115);
    layout->addWidget(NewCaption(QStringLiteral("Coordinates:"), m_limitsGrid, this));
    layout->addWidget(m_limitsGrid);
    layout->addWidget(NewCaption(QStringLiteral("Mesh divisions:"), m_divisionsGrid, this));
    layout->addWidget(m_divisionsGrid);

    auto* row = new QHBoxLayout;
    m_setRatio = pagelayout::Button(this, QStringLiteral("Set ratio"), row);
    m_showCheck = new QCheckBox(QStringLiteral("Show in mesh view"), this);
    row->addWidget(m_showCheck);
    row->addStretch(1);
    QPushButton* apply = pagelayout::Button(this, QStringLiteral("Apply"), row);
    layout->addLayout(row);
    layout->addStretch(1);
    SetApplyButton(apply);

    m_showInMeshView = m_autoMesh.m_showInMeshView;
    m_elementTypeValue = m_autoMesh.m_elementType;
    m_limits = m_autoMesh.m_limits;
    m_divisions = m_autoMesh.m_divisions;
    m_ratios = m_autoMesh.m_ratios;
    FillGrids();
    // Ratios already held can be looked at and edited without touching a count first.
    m_setRatio->setEnabled(!m_ratios.empty());
    connect(m_setRatio, &QPushButton::clicked, this, [this] { OnSetRatio(); });
    // Runs after each cell edit and reads the cells themselves, because m_divisions is brought up
    // to date only by TakeGrids.
    connect(m_divisionsGrid, &CTableCtrl::cellEdited, this, [this] {
        // A negative count asks for ratios.
        bool negative = false;
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c <= 3; ++c)
                negative = negative || m_divisionsGrid->GetItemInt(r, c) < 0;
        m_setRatio->setEnabled(negative || !m_ratios.empty());
    });
    WatchChanges(this);
    return COverlapPage::OnInitDialog();
}

// Arrays are indexed axis first while the grids have one row per limit or segment, so the indices
// swap: m_limits[1][2], the upper material limit of Y, lands in row 2, column 2.
void CModelAutoMeshDlg::FillGrids()
{
    m_limitsGrid->DeleteAllItems();
    for (int r = 0; r < 4; ++r) {
        m_limitsGrid->InsertItemText(r, kLimitNames[r], 0, kButtonFace);
        for (int a = 0; a < 3; ++a)
            m_limitsGrid->SetItemDouble(r, a + 1, m_limits[a][r]);
    }
    m_divisionsGrid->DeleteAllItems();
    for (int r = 0; r < 3; ++r) {
        m_divisionsGrid->InsertItemText(r, kSegmentNames[r], 0, kButtonFace);
        for (int a = 0; a < 3; ++a)
            m_divisionsGrid->SetItemInt(r, a + 1, m_divisions[a][r]);
    }
    m_limitsGrid->SelectRow(0);
    m_divisionsGrid->SelectRow(0);
}

// All or nothing: the cells are read into local copies, and the members change only after the last
// cell has passed.
bool CModelAutoMeshDlg::TakeGrids()
{
    // An edit still open in a cell is finished first, so that the text just typed counts.
    m_limitsGrid->EndEdit(true);
    m_divisionsGrid->EndEdit(true);
    auto limits = m_limits;
    auto divisions = m_divisions;
    for (int a = 0; a < 3; ++a) {
        for (int r = 0; r < 4; ++r) {
            std::optional<double> v = TakeGridNumber(*m_limitsGrid, r, a + 1);
            if (!v)
                return false;
            limits[a][r] = *v;
        }
        for (int r = 0; r < 3; ++r) {
            // The range is symmetric because the sign only says whether ratios are wanted; the
            // number of divisions is the magnitude.
            const double limit = CModelAutoMesh::kMaxDivisions;
            std::optional<int> n = TakeGridInteger(*m_divisionsGrid, r, a + 1, numberedits::Limits{-limit, limit});
            if (!n)
                return false;
            divisions[a][r] = *n;
        }
    }
    m_limits = limits;
    m_divisions = divisions;
    return true;
}

// Adds up the magnitudes of the negative counts. With X = {-3, 5, 0}, Y = {2, -4, 1} and no
// negative count on Z the result is 3 + 4 = 7. It reads m_divisions, so TakeGrids has to succeed
// first if the grid may have changed.
int CModelAutoMeshDlg::RatiosAsked() const
{
    int sum = 0;
    for (const auto& axis : m_divisions)
        for (int n : axis)
            if (n < 0)
                sum -= n;
    return sum;
}

// Only the check box and the combo box go both ways here; the grids are read on save and are
// filled by FillGrids.
bool CModelAutoMeshDlg::DoDataExchange(bool save)
{
    if (!ExchangeCheck(save, m_showCheck, m_showInMeshView))
        return false;
    if (!ExchangeCombo(save, m_elementType, m_elementTypeValue))
        return false;
    if (save)
        return TakeGrids();
    return true;
}

// The order matters: take the fields, compare the ratio count, store, then compute and redraw.
// Both early returns leave the model untouched, though the page's own members may already hold the
// new values.
bool CModelAutoMeshDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    const int asked = RatiosAsked();
    m_setRatio->setEnabled(asked != 0);
    // Counts asking for 7 ratios with 5 in the list are refused here, since the flat list could
    // not be shared out among the segments. With no negative count the list length does not
    // matter.
    if (asked != 0 && asked != static_cast<int>(m_ratios.size())) {
        platform::MessageBox("Divisions and Division Ratios unmatching\nEdit the Division Ratios before exit",
                             platform::MB_ICONERROR);
        return false;
    }
    // Old ratios go when no count asks for them, so a later negative count starts from a new list.
    if (asked == 0)
        m_ratios.clear();
    m_autoMesh.m_showInMeshView = m_showInMeshView;
    m_autoMesh.m_elementType = m_elementTypeValue;
    m_autoMesh.m_limits = m_limits;
    m_autoMesh.m_divisions = m_divisions;
    m_autoMesh.m_ratios = m_ratios;
    // The page also works without a document or a mesh; the block properties are then not
    // registered, but the parameters are still stored.
    if (m_pDoc && m_pDoc->m_pMesh)
        CModelAutoMesh::RegisterBlockProperties(*m_pDoc->m_pMesh);
    // Has to follow the assignments above, as it works on m_autoMesh itself, and has to come
    // before the redraw so that the view finds the new grid.
    m_autoMesh.ComputeBlockGrid();
    if (m_pDoc && m_pDoc->Views())
        m_pDoc->Views()->Redraw3DView();
    return true;
}

void CModelAutoMeshDlg::OnSetRatio()
{
    // The counts are brought up to date first, because both the number of ratios and the labels of
    // the dialog depend on them.
    if (!TakeGrids())
        return;
    const int asked = RatiosAsked();
    // The button can be enabled by ratios held from before while no count is negative any more;
    // the old list is then left alone until Apply clears it.
    if (asked == 0) {
        platform::MessageBox("Empty vector @!!");
        return;
    }
    const int held = static_cast<int>(m_ratios.size());
    // Only the totals are compared. Equal totals keep the list as it is, even when the negative
    // counts have moved to another axis or segment.
    if (asked != held) {
        const std::string question =
            QString::asprintf("Ratio number changed(%3d --> %3d)\nIf you continue, old Ratio list will be deleted\n"
                              "Select 'No' if you want to stop\nSelect 'Yes' if you want to continue",
                              asked, held)
                .toStdString();
        if (platform::MessageBox(question, platform::MB_YESNO) != platform::IDYES)
            return;
        // The whole list is replaced, not extended: going from 5 to 7 gives seven ratios of 1.0.
        // This happens before the dialog opens, so cancelling the dialog does not bring the old
        // list back.
        m_ratios.assign(static_cast<size_t>(asked), 1.0);
        SetModified(true);
    }
    // The dialog updates its rows as it goes: it works on a copy, kept on OK.
    std::vector<double> ratios = m_ratios;
    CModelAutoMeshRatioDlg dialog(ratios, m_divisions, this);
    if (DialogChanged(dialog.exec()))
        m_ratios = ratios;
}

// ---- ratio dialog ----

CModelAutoMeshRatioDlg::CModelAutoMeshRatioDlg(std::vector<double>& ratios,
                                               const std::array<std::array<int, 3>, 3>& divisions, QWidget* parent)
    : QDialog(parent), m_ratios(ratios), m_divisions(divisions)
{
    setObjectName(QStringLiteral("CModelAutoMeshRatioDlg"));
    setWindowTitle(QStringLiteral("Ratio for selected divisions"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(QStringLiteral("Division ratios"));
    m_list->setMinimumWidth(360);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    m_edit = numberedits::Make(this, "ratio");
    row->addWidget(NewCaption(QStringLiteral("Ratio:"), m_edit, this));
    row->addWidget(m_edit);
    m_update = pagelayout::Button(this, QStringLiteral("Update"), row);
    layout->addLayout(row);
    layout->addWidget(pagelayout::OkCancel(this));

    // One line per ratio in list order, so a row number serves directly as an index into m_ratios.
    for (int i = 0; i < static_cast<int>(m_ratios.size()); ++i)
        m_list->addItem(LineText(i));
    // The row signal is not connected yet, so the field is filled by hand for the first row. An
    // empty list leaves the field without a ratio.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        numberedits::Show(m_edit, m_ratios[0]);
    }
    m_update->setEnabled(false);
    // Choosing another row replaces the text in the field, and a ratio typed but not stored with
    // Update is dropped. The row is -1 when nothing is current.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_ratios.size()))
            m_edit->setText(numberedits::Shortest(m_ratios[static_cast<size_t>(row)]));
        m_update->setEnabled(false);
    });
    // Qt sends textEdited only for typing, not for setText, so showing a row's ratio does not turn
    // Update on.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_update->setEnabled(true); });
    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
}

// Finds the segment a flat index belongs to by counting through the negative counts. With X = {-2,
// 4, 0} and Y = {-3, 1, 1}, indices 0 and 1 belong to the lower air of X; index 3 is the second
// ratio of the lower air of Y and shows as Ratio[ 2] there.
QString CModelAutoMeshRatioDlg::LineText(int index) const
{
    int k = 0;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 3; ++s) {
            const int n = m_divisions[a][s];
            for (int j = 0; n < 0 && j < -n; ++j, ++k)
                if (k == index)
                    return QString::asprintf("nDiv[ %s ][ %s ], Ratio[%2d] = %12.5g", kAxisNames[a],
                                             kRatioSegmentNames[s], j + 1, m_ratios[static_cast<size_t>(index)]);
        }
    // Reached when the index lies beyond what the negative counts ask for; the line then carries
    // the plain position in the list.
    return QString::asprintf("Ratio[%2d] = %12.5g", index + 1, m_ratios[static_cast<size_t>(index)]);
}

// Writes straight into the caller's vector, so the caller has to pass a copy if cancelling is to
// undo it. A refused value leaves the list, the field and the enabled button as they were.
void CModelAutoMeshRatioDlg::OnUpdate()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_ratios.size()))
        return;
    std::optional<double> value = numberedits::Take(m_edit);
    if (!value || !numberedits::InRange(m_edit, *value, 1e-5, 10000.0))
        return;
    m_ratios[static_cast<size_t>(row)] = *value;
    m_list->item(row)->setText(LineText(row));
    m_update->setEnabled(false);
}
