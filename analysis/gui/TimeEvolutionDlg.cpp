/*
 * Edits one time evolution of the document as an equation, a data table, a harmonic or
 * hand-written lines, and draws its curve. The grid holds the values being edited and m_kindRow
 * says how they are to be read, so ShowKindGrid() and TakeGrid() must agree on the row order for
 * each kind. Plot() reads the grid into a temporary copy and never changes the time evolution.
 * OnApply() also works on a copy and moves it into *m_te only after every check has passed, so a
 * refused Apply leaves the old values whole.
 */
#include "analysis/gui/TimeEvolutionDlg.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "app/gui/GraphHandOff.h"
#include "common/LineFunctions.h"
#include "common/gui/FieldExchange.h"
#include "common/gui/GridRows.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <fstream>

namespace {

constexpr COLORREF kNameColour = 0xF0F0F0; // the system's button face
constexpr const char* kEquationText =
    "f(t) =  C0  +\n         C1 * t +\n         C2 * ext(-t/Te) +\n         C3 * sin(2*PI*t/Tc) +\n"
    "         C4 * cos(2*PI*t/Tc + PHASE4) +\n         C5 * exp(-t/Te) * sin(2*PI*t/Tc) +\n"
    "         C6 * exp(-t/Te) * cos(2*PI*t/Tc)";

// Finds the list row for a stored kind, the reverse of kKinds[row]. Row and kind differ: the
// fourth entry is labelled 11 but sits in row 3.
int RowOfKind(int kind) {
    for (int row = 0; row < 4; ++row)
        if (CTimeEvolutionDlg::kKinds[row] == kind)
            return row;
    return -1; // a kind the page does not edit (PSIM): no row until the user chooses one
}

// Writes one named parameter per row into a grid that already has its columns and no rows. The
// position in the list becomes the row number by which TakeGrid() finds the value again.
void FillParameters(CTableCtrl* grid, const std::vector<std::pair<const char*, double>>& rows) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        grid->InsertItemText(i, rows[static_cast<size_t>(i)].first, 0, kNameColour);
        grid->SetItem(i, 1, CTableCtrl::FormatNumber(rows[static_cast<size_t>(i)].second));
    }
}

} // namespace

CTimeEvolutionDlg::CTimeEvolutionDlg(CTOLVDoc* doc, CTimeEvolution* timeEvolution)
    : m_doc(doc), m_te(timeEvolution) {}

// Builds the controls, copies the stored values into the page's members and shows the grid of the
// stored kind. The first Plot() comes last, as it needs the grid filled and m_kindRow set.
bool CTimeEvolutionDlg::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    m_idEdit = fields::AddField(grid, 0, 0, "ID:", "timeId");
    auto* typeLabel = new QLabel(QStringLiteral("Type:"), this);
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName(QStringLiteral("kind"));
    controlnames::Name(m_kinds, typeLabel->text());
    typeLabel->setBuddy(m_kinds);
    m_kinds->addItems({"0.  Described by equation", "1.  Data table", "2.  Harmonic time evolution",
                       "11. Hand-written functions"});
    // Five row heights for four entries, so the list need not scroll.
    m_kinds->setMaximumHeight(m_kinds->sizeHintForRow(0) * 5);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(m_kinds, 1, 1);
    m_cycleEdit = fields::AddField(grid, 2, 0, "Cycle:", "cycle", &m_cycleLabel);

    m_grid = new CTableCtrl(this);
    m_grid->setObjectName(QStringLiteral("values"));
    m_grid->setAccessibleName(QStringLiteral("Values"));
    m_grid->setMinimumSize(240, 200);
    grid->addWidget(m_grid, 0, 2, 5, 1);
    m_equation = new QLabel(QString::fromLatin1(kEquationText), this);
    m_equation->setObjectName(QStringLiteral("equation"));
    grid->addWidget(m_equation, 0, 3, 5, 1, Qt::AlignTop);

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("add"));
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_delete->setObjectName(QStringLiteral("delete"));
    m_load = new QPushButton(QStringLiteral("Load table"), this);
    m_load->setObjectName(QStringLiteral("loadTable"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("apply"));
    grid->addWidget(m_add, 3, 0);
    grid->addWidget(m_delete, 3, 1);
    grid->addWidget(m_load, 4, 0);
    grid->addWidget(apply, 4, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(5, 1);
    SetApplyButton(apply);
    connect(m_add, &QPushButton::clicked, this, &CTimeEvolutionDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CTimeEvolutionDlg::OnDelete);
    connect(m_load, &QPushButton::clicked, this, &CTimeEvolutionDlg::OnLoadTable);

    m_kindRow = RowOfKind(m_te->m_option);
    m_timeId = m_te->m_timeId;
    m_cycle = m_te->m_cycle;
    // Selected before the signal is connected, so opening the page does not run OnSelectKind() and
    // mark it as modified.
    m_kinds->setCurrentRow(m_kindRow);
    ShowKindGrid(m_kindRow);
    WatchChanges(this);
    // Selections made while the page loads its values are ignored; only later ones switch the
    // grid.
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this] {
        if (!IsLoading())
            OnSelectKind();
    });
    const bool ok = COverlapPage::OnInitDialog();
    Plot();
    return ok;
}

bool CTimeEvolutionDlg::DoDataExchange(bool save) {
    if (!save) {
        fields::Show(m_idEdit, m_timeId);
        fields::Show(m_cycleEdit, m_cycle);
        return true;
    }
    // The ID must lie between 1 and 100000000. If it is refused, the cycle is not read at all. The
    // cycle is read for every kind, although OnApply() stores it only for a table.
    return fields::Take(m_idEdit, m_timeId, fields::Range{1, 100000000}) && fields::Take(m_cycleEdit, m_cycle);
}

// Sets up columns, rows and buttons for one kind. The values come from *m_te, so they are those
// last applied and not what another grid held before. Row -1 leaves an empty grid without columns.
void CTimeEvolutionDlg::ShowKindGrid(int row) {
    // An open cell editor is closed before the row under it is deleted.
    m_grid->EndEdit(false);
    m_grid->DeleteAllItems();
    const CTimeEvolution& te = *m_te;
    switch (row) {
    case 0:
        m_grid->SetColumns("Parameter,75,1;Value,75,1");
        m_grid->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
        // The names in the first column are fixed. TakeGrid() also reads this flag to tell whether
        // the first cell names the parameter.
        m_grid->m_firstColumnEditable = 0;
        // The order C0 to C6, Te, Tc, PHASE4 must match the ten targets in TakeGrid(); swapping
        // two rows here alone would store each value in the other's field.
        FillParameters(m_grid, {{"C0", te.m_c[0]}, {"C1", te.m_c[1]}, {"C2", te.m_c[2]}, {"C3", te.m_c[3]},
                                {"C4", te.m_c[4]}, {"C5", te.m_c[5]}, {"C6", te.m_c[6]}, {"Te [s]", te.m_texp},
                                {"Tc [s]", te.m_tcycle}, {"PHASE4 [deg.]", te.m_phase4}});
        break;
    case 1:
        m_grid->SetColumns("Time,75,1;Value,75,1");
        m_grid->SetAllColumnsKind(CTableCtrl::ColumnKind::Real);
        m_grid->m_firstColumnEditable = 1;
        // A time evolution without a table gives an empty grid. GetValue() takes the column first:
        // 0 is the time, 1 the value.
        if (te.m_pTable)
            for (int i = 0; i < te.m_pTable->GetRowCount(); ++i) {
                m_grid->InsertItemText(i, CTableCtrl::FormatNumber(te.m_pTable->GetValue(0, i)));
                m_grid->SetItem(i, 1, CTableCtrl::FormatNumber(te.m_pTable->GetValue(1, i)));
            }
        break;
    case 2:
        m_grid->SetColumns("Parameter,75,1;Value,75,1");
        m_grid->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
        m_grid->m_firstColumnEditable = 0;
        FillParameters(m_grid, {{"Amplitude", te.m_amplitude}, {"Period [s]", te.m_period}, {"Phase [deg.]", te.m_phase}});
        break;
    case -1:
        m_grid->DeleteAllColumns();
        break;
    default:
        m_grid->SetColumns("Handwritten value,160,1");
        m_grid->SetColumnKind(0, CTableCtrl::ColumnKind::Text);
        m_grid->m_firstColumnEditable = 1;
        for (int i = 0; i < te.GetLineCount(); ++i)
            m_grid->InsertItemText(i, te.m_lines[static_cast<size_t>(i)]);
        break;
    }
    m_grid->m_editable = 1;
    if (m_grid->GetItemCount() > 0)
        m_grid->SelectRow(0);

    // Only tables and hand-written lines have a free number of rows; the parameter kinds have a
    // fixed set, so Add and Delete are hidden for them.
    const bool rows = row == 1 || row == 3;
    m_add->setVisible(rows);
    m_delete->setVisible(rows);
    m_equation->setVisible(row == 0);
    m_cycleLabel->setVisible(row == 1);
    m_cycleEdit->setVisible(row == 1);
    m_load->setVisible(row == 1);
    UpdateDeleteButton();
}

void CTimeEvolutionDlg::UpdateDeleteButton() { m_delete->setEnabled(m_grid->GetItemCount() > 0); }

// Reads the grid into te according to m_kindRow and stops at the first cell that gives no number.
// With quiet set the cells are read without limits, for Plot(); otherwise they go through
// TakeGridNumber() with the limits. On failure te may be partly filled: if C2 is unreadable, C0
// and C1 are already new. Callers must therefore pass a copy.
bool CTimeEvolutionDlg::TakeGrid(CTimeEvolution& te, bool quiet) const {
    const int rows = m_grid->GetItemCount();
    auto cell = [&](int row, int column, double& value, std::optional<numberedits::Limits> limits = std::nullopt) {
        // A parameter row is named by its first cell ("Period [s]").
        const std::string name = m_grid->m_firstColumnEditable ? std::string() : m_grid->GetItemText(row, 0);
        const std::optional<double> v =
            quiet ? m_grid->TryGetItemDouble(row, column) : TakeGridNumber(*m_grid, row, column, limits, name);
        if (!v)
            return false;
        value = *v;
        return true;
    };
    switch (m_kindRow) {
    case -1:
        return true;
    case 0: {
        double* targets[10] = {&te.m_c[0], &te.m_c[1], &te.m_c[2], &te.m_c[3], &te.m_c[4],
                               &te.m_c[5], &te.m_c[6], &te.m_texp, &te.m_tcycle, &te.m_phase4};
        // Bounded by the grid as well as the targets, so missing rows leave their parameters as
        // they were.
        for (int i = 0; i < 10 && i < rows; ++i)
            if (!cell(i, 1, *targets[i]))
                return false;
        return true;
    }
    case 1: {
        if (rows == 0)
            return true; // an empty grid keeps the points
        // The points are collected in a separate table and assigned after the last row, so one bad
        // cell keeps the earlier table complete.
        CTable table;
        table.AllocateColumns(2);
        for (int i = 0; i < rows; ++i) {
            double t = 0, v = 0;
            if (!cell(i, 0, t) || !cell(i, 1, v))
                return false;
            table.SetRow(i, t, v);
        }
        te.m_pTable = table;
        return true;
    }
    case 2: {
        double* targets[3] = {&te.m_amplitude, &te.m_period, &te.m_phase};
        // A period of 0 or below has no curve: the solver divides by it.
        const numberedits::Limits period{0, 1e300, true};
        // Only row 1, the period, has a limit; amplitude and phase may be any number.
        for (int i = 0; i < 3 && i < rows; ++i)
            if (!cell(i, 1, *targets[i], i == 1 ? std::optional(period) : std::nullopt))
                return false;
        return true;
    }
    default:
        if (rows == 0)
            return true; // an empty grid keeps the lines
        te.m_lines.clear();
        for (int i = 0; i < rows; ++i)
            te.m_lines.push_back(m_grid->GetItemText(i, 0));
        return true;
    }
}

// Draws the curve for the grid as it stands, applied or not. The result of TakeGrid() is ignored:
// values from an unreadable cell onward stay as last applied.
void CTimeEvolutionDlg::Plot() {
    m_grid->EndEdit(true);
    CTimeEvolution te = *m_te;
    TakeGrid(te, true);
    // For a kind the page does not edit, the row is -1 and the copy keeps its own kind.
    if (m_kindRow >= 0)
        te.m_option = kKinds[m_kindRow];
    // An empty table grid draws the single point (0, 0), whatever the time evolution holds.
    if (m_kindRow == 1 && m_grid->GetItemCount() == 0)
        te.m_pTable.reset();
    // A harmonic without a positive period has no curve; Apply says why.
    const bool noCurve = m_kindRow == 2 && !(te.m_period > 0);
    const PlotPoints clean = noCurve ? PlotPoints{} : CleanPlotPoints(TimeEvolutionPoints(te));
    m_points = clean.points;
    if (clean.skipped > 0)
        platform::MessageBox(std::to_string(clean.skipped) +
                                 " points of the function are not finite numbers; the graph leaves them out.",
                             platform::MB_ICONWARNING);
    if (m_points.empty()) {
        // The curve of what was shown before is not this one's.
        m_doc->SetGraph({}, nullptr);
        return;
    }
    ShowGraph(PlotGraph(m_points, "t [s]", "F [ ]"), *m_doc);
}

void CTimeEvolutionDlg::OnSelectKind() {
    // The grid of the kind left is kept in the working copy only: the time evolution changes on Apply.
    const int row = m_kinds->currentRow();
    // Row -1 means no selection; it must not become m_kindRow, or the grid would lose its columns.
    if (row < 0)
        return;
    // The editor is closed while the old columns are still there. m_kindRow is then set before
    // Plot(), because reading the new grid under the old kind would put its cells into the wrong
    // fields.
    m_grid->EndEdit(true);
    m_kindRow = row;
    ShowKindGrid(row);
    Plot();
    SetModified();
}

// Adds a row to the grid alone. The graph is not redrawn; it follows at the next Apply, table load
// or change of kind.
void CTimeEvolutionDlg::OnAdd() {
    if (m_kindRow != 1 && m_kindRow != 3)
        return;
    if (m_kindRow == 3)
        AppendGridRow(*m_grid, {"f(t)=;;"}, false);
    else
        AppendGridRow(*m_grid, {"0.0", "0.0"});
    UpdateDeleteButton();
    SetModified();
}

void CTimeEvolutionDlg::OnDelete() {
    if (m_kindRow != 1 && m_kindRow != 3)
        return;
    DeleteSelectedGridRow(*m_grid);
    UpdateDeleteButton();
    SetModified();
}

// Replaces the grid with the number pairs of a text file. The time evolution itself keeps its
// table until Apply.
void CTimeEvolutionDlg::OnLoadTable() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.filters = {{"Two column text data file", {"*.txt"}}};
    request.defaultSuffix = "table";
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Settings", "Table data", ""));
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;
    platform::Profile().WriteString("Settings", "Table data", *path);
    std::ifstream in(*path);
    // Tested before the grid is cleared, so a file that cannot be opened leaves the rows in place.
    if (!in) {
        platform::MessageBox("problem opening data file");
        return;
    }
    m_grid->EndEdit(false);
    m_grid->DeleteAllItems();
    // Counts accepted lines only, so skipped ones leave no gaps in the grid.
    int row = 0;
    int skipped = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string word = FirstWord(line);
        // The first line without a word ends the table; whatever follows it is not read.
        if (word.empty())
            break;
        // Heading and marker lines are passed over without being counted as skipped.
        if (EqualsNoCase(word, "TimeStep") || word == "*")
            continue;
        double t = 0, v = 0;
        // Both numbers must be read: "0.1 abc" yields 1 and is skipped, while "0.1 5 7" yields 2
        // and its third number is ignored.
        if (std::sscanf(line.c_str(), "%lf %lf", &t, &v) < 2) {
            ++skipped;
            continue;
        }
        m_grid->InsertItemText(row, CTableCtrl::FormatNumber(t));
        m_grid->SetItem(row, 1, CTableCtrl::FormatNumber(v));
        ++row;
    }
    if (row > 0)
        m_grid->SelectRow(0);
    UpdateDeleteButton();
    SetModified();
    if (skipped > 0)
        platform::MessageBox(std::to_string(skipped) + " lines without two numbers were left out.",
                             platform::MB_ICONWARNING);
    Plot();
}

// Checks in order the ID and cycle, the grid, and the hand-written lines. Each failure returns
// false before *m_te is touched.
bool CTimeEvolutionDlg::OnApply() {
    m_grid->EndEdit(true);
    if (!UpdateData(true))
        return false;
    CTimeEvolution te = *m_te;
    if (!TakeGrid(te, false))
        return false;
    if (m_kindRow >= 0)
        te.m_option = kKinds[m_kindRow];
    te.m_timeId = m_timeId;
    // The cycle field is visible for a table only, so the other kinds keep the stored cycle.
    if (m_kindRow == 1)
        te.m_cycle = m_cycle;
    if (m_kindRow == 3) {
        // An empty reason means the lines can be read back; otherwise the reason is shown to the
        // user.
        if (const std::string reason = CheckHandWrittenLines(te.m_lines); !reason.empty()) {
            platform::MessageBox("The lines cannot be read back as written:\n" + reason, platform::MB_ICONEXCLAMATION);
            return false;
        }
    }
    // Counts the other time evolutions with this ID. The edited one is left out by its address,
    // since its own ID may be unchanged. A duplicate does not stop the Apply; it gives a warning
    // once the values are stored.
    int sameId = 0;
    for (const auto& other : m_doc->m_timeEvolutions)
        if (other.get() != m_te && other->m_timeId == m_timeId)
            ++sameId;
    *m_te = std::move(te);
    Plot();
    // Called after the new values are in place, so the listener sees them.
    if (m_onApplied)
        m_onApplied();
    if (sameId > 0)
        platform::MessageBox("Another time evolution has the ID " + std::to_string(m_timeId) +
                                 "; what refers to it will take the first of them.",
                             platform::MB_ICONWARNING);
    return true;
}
