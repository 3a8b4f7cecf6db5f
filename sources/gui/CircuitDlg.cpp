/*
 * Edits an external circuit: its field sources, its power supplies, the matrix connecting them and
 * the resistance and inductance values. The page works on m_work, a copy of the circuit, and the
 * grids mirror that copy row by row. Buttons change m_work and then refresh the grids and button
 * states; OnApply checks the sizes and writes the result to m_circuit. The power source dialog
 * hands its fields back to the page, the resistance and inductance dialog edits a further copy,
 * and the connectivity dialog stores its matrix into m_work when accepted.
 */
#include "sources/gui/CircuitDlg.h"
#include "common/gui/GridRows.h"

#include "app/TOLVDoc.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"
#include "sources/CircuitEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace externalCircuitConnection;
using controlnames::NewCaption;
using pagelayout::OkCancel;

namespace {
// The analysis type for which a supply's initial current can be entered.
constexpr int kTransient = 2;
// The position of a text is the mode number stored in the circuit, so reordering the texts would
// change the meaning of a choice.
const char* const kModeTexts[3] = {"0. Include mutual", "1. Neglect mutual", "2. Neglect all"};
// Shown wherever the connection matrix is locked: the file then declares the unit matrix.
const char* const kUnitConnectionsNote =
    "With \"2. Neglect all\" for the L and R matrix, the connectivity is the unit matrix "
    "(field source n direct connected to power source n) and cannot be edited.";

QLabel* MakeUnitNote(QWidget* parent)
{
    auto* note = new QLabel(QString::fromLatin1(kUnitConnectionsNote), parent);
    note->setObjectName(QStringLiteral("unitConnectionsNote"));
    note->setWordWrap(true);
    return note;
}

CTableCtrl* ListGrid(QWidget* parent, const char* columns, const QString& name)
{
    auto* grid = new CTableCtrl(parent);
    grid->SetColumns(columns);
    grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Cells cannot be typed into; the lists change through the buttons, which keep m_work in step.
    grid->m_editable = 0;
    grid->setAccessibleName(name);
    grid->setMinimumSize(150, 130);
    return grid;
}

} // namespace

// ---- the page ----

CExternalConnectionCircuitDlg::CExternalConnectionCircuitDlg(CExternalConnectionCircuit& circuit, CTOLVDoc* doc)
    : m_circuit(circuit), m_pDoc(doc)
{
    // Just the circuit and the document are remembered here. The widgets and the working copy are
    // made in OnInitDialog, so no other method may run before it.
    setObjectName(QStringLiteral("CExternalConnectionCircuitDlg"));
}

bool CExternalConnectionCircuitDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* grids = new QGridLayout;
    m_sourceGrid = ListGrid(this, "ID,35,0;Type,85,0", QStringLiteral("Field sources:"));
    m_seriesGrid = ListGrid(this, "ID,35,0;Type,85,0", QStringLiteral("Field sources in circuit:"));
    grids->addWidget(NewCaption(QStringLiteral("Field sources:"), m_sourceGrid, this), 0, 0);
    grids->addWidget(m_sourceGrid, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    m_addSeries = pagelayout::Button(this, QStringLiteral("Add -->"));
    middle->addWidget(m_addSeries);
    middle->addStretch(1);
    grids->addLayout(middle, 1, 1);
    grids->addWidget(NewCaption(QStringLiteral("Field sources in circuit:"), m_seriesGrid, this), 0, 2);
    grids->addWidget(m_seriesGrid, 1, 2);
    m_deleteSeries = pagelayout::Button(this, QStringLiteral("Delete"));
    m_deleteSeries->setAccessibleDescription(QStringLiteral("Delete field source from circuit"));
    grids->addWidget(m_deleteSeries, 2, 2);
    layout->addLayout(grids);

    m_supplyGrid = ListGrid(this, "ID,45,0;Type,60,0;TimeID,60,0", QStringLiteral("Power sources (Assigned to field sources):"));
    layout->addWidget(NewCaption(QStringLiteral("Power sources (Assigned to field sources):"), m_supplyGrid, this));
    layout->addWidget(m_supplyGrid);
    auto* supplyButtons = new QHBoxLayout;
    m_addSupply = pagelayout::Button(this, QStringLiteral("Add"), supplyButtons);
    m_deleteSupply = pagelayout::Button(this, QStringLiteral("Delete"), supplyButtons);
    m_editSupply = pagelayout::Button(this, QStringLiteral("Edit"), supplyButtons);
    m_addSupply->setAccessibleDescription(QStringLiteral("Add power source"));
    m_deleteSupply->setAccessibleDescription(QStringLiteral("Delete power source"));
    m_editSupply->setAccessibleDescription(QStringLiteral("Edit power source"));
    supplyButtons->addStretch(1);
    layout->addLayout(supplyButtons);

    auto* fields = new QGridLayout;
    m_regionFactorEdit = new QLineEdit(this);
    m_regionParallelEdit = new QLineEdit(this);
    fields->addWidget(NewCaption(QStringLiteral("Region factor:"), m_regionFactorEdit, this), 0, 0);
    fields->addWidget(m_regionFactorEdit, 0, 1);
    fields->addWidget(NewCaption(QStringLiteral("Region parallel:"), m_regionParallelEdit, this), 1, 0);
    fields->addWidget(m_regionParallelEdit, 1, 1);
    m_connectivity = pagelayout::Button(this, QStringLiteral("Connectivity"));
    fields->addWidget(m_connectivity, 0, 2);
    m_inductanceMode = new QComboBox(this);
    m_resistanceMode = new QComboBox(this);
    for (const char* text : kModeTexts) {
        m_inductanceMode->addItem(QString::fromLatin1(text));
        m_resistanceMode->addItem(QString::fromLatin1(text));
    }
    // Each list is captioned with the matrix it sets.
    fields->addWidget(NewCaption(QStringLiteral("L matrix:"), m_inductanceMode, this), 2, 0);
    fields->addWidget(m_inductanceMode, 2, 1);
    fields->addWidget(NewCaption(QStringLiteral("R matrix:"), m_resistanceMode, this), 3, 0);
    fields->addWidget(m_resistanceMode, 3, 1);
    m_defineRL = pagelayout::Button(this, QStringLiteral("Define R&&L"));
    fields->addWidget(m_defineRL, 2, 2);
    m_unitNote = MakeUnitNote(this);
    fields->addWidget(m_unitNote, 4, 0, 1, 4);
    fields->setColumnStretch(3, 1);
    layout->addLayout(fields);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // Taken before any grid is filled, because the rows below are built from m_work. The caller's
    // circuit stays untouched until OnApply.
    m_work = m_circuit;
    m_regionFactor = m_work.m_regionFactor;
    m_regionParallel = m_work.m_regionParallel;

    for (int i = 0; i < m_work.SupplyCount(); ++i)
        FillSupplyRow(i, true);
    if (m_work.SupplyCount() > 0)
        m_supplyGrid->SelectRow(0);
    // Counts grid rows apart from the position in the source list, since magnets are skipped. With
    // sources 1, 2 and 3, where 2 is a magnet, rows 0 and 1 show the numbers 1 and 3.
    int row = 0;
    if (m_pDoc)
        for (const auto& source : m_pDoc->m_fieldSources.m_sources)
            if (source && source->m_type != 5 /* MAGNET */) {
                m_sourceGrid->InsertItemText(row, std::to_string(source->m_seriesNo));
                m_sourceGrid->SetItem(row++, 1, source->m_name);
            }
    if (row > 0)
        m_sourceGrid->SelectRow(0);
    // Entries whose field source is gone leave the circuit, with their matrix rows.
    for (int j = m_work.SeriesCount() - 1; j >= 0; --j)
        if (!m_pDoc || !m_pDoc->m_fieldSources.FindBySeriesNo(m_work.m_series[static_cast<size_t>(j)].m_first))
            RemoveCircuitSeries(m_work, j);
    // Filled after the removal above, so that rows and entries match. That loop runs from the last
    // entry to the first, because removing an entry shifts those behind it and a forward loop
    // would skip one.
    FillSeriesGrid();

    connect(m_addSupply, &QPushButton::clicked, this, [this] { OnAddSupply(); });
    connect(m_editSupply, &QPushButton::clicked, this, [this] { OnEditSupply(); });
    connect(m_deleteSupply, &QPushButton::clicked, this, [this] { OnDeleteSupply(); });
    connect(m_addSeries, &QPushButton::clicked, this, [this] { OnAddSeries(); });
    connect(m_deleteSeries, &QPushButton::clicked, this, [this] { OnDeleteSeries(); });
    connect(m_defineRL, &QPushButton::clicked, this, [this] { OnDefineRL(); });
    connect(m_connectivity, &QPushButton::clicked, this, [this] { OnConnectivity(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // OnModeChosen can set both lists without being called again.
    connect(m_inductanceMode, &QComboBox::activated, this, [this](int p) { OnModeChosen(p); });
    connect(m_resistanceMode, &QComboBox::activated, this, [this](int p) { OnModeChosen(p); });
    WatchChanges(m_regionFactorEdit);
    WatchChanges(m_regionParallelEdit);
    const bool ok = COverlapPage::OnInitDialog();
    // Runs after the base class's initialisation because it reads the position of the mode list.
    EnableButtons();
    return ok;
}

// Gives an empty name when there is no document or no source with this number, so a grid row can
// still be shown.
std::string CExternalConnectionCircuitDlg::SourceName(int seriesNo) const
{
    if (!m_pDoc)
        return "";
    const fieldSource::CFieldSource* source = m_pDoc->m_fieldSources.FindBySeriesNo(seriesNo);
    return source ? source->m_name : "";
}

// Shows supply `row` of m_work in the grid row of the same index, either as a new row or over the
// old text. The ID is the position plus one and is not stored in the supply.
void CExternalConnectionCircuitDlg::FillSupplyRow(int row, bool insert)
{
    const auto& s = m_work.m_powerSupplies[static_cast<size_t>(row)];
    if (insert)
        m_supplyGrid->InsertItemText(row, std::to_string(row + 1));
    else
        m_supplyGrid->SetItem(row, 0, std::to_string(row + 1));
    m_supplyGrid->SetItem(row, 1, s.m_currentDriven ? "Current" : "Voltage");
    m_supplyGrid->SetItem(row, 2, std::to_string(s.m_timeId));
}

// Rebuilds the whole list so that grid row j is entry j of m_series; OnDeleteSeries uses the
// selected row directly as that index. The selection goes back to the first row.
void CExternalConnectionCircuitDlg::FillSeriesGrid()
{
    m_seriesGrid->DeleteAllItems();
    for (int j = 0; j < m_work.SeriesCount(); ++j) {
        const int seriesNo = m_work.m_series[static_cast<size_t>(j)].m_first;
        m_seriesGrid->InsertItemText(j, std::to_string(seriesNo));
        m_seriesGrid->SetItem(j, 1, SourceName(seriesNo));
    }
    if (m_work.SeriesCount() > 0)
        m_seriesGrid->SelectRow(0);
}

// Must follow each change to the number of sources or supplies and to the modes, since the buttons
// and the note depend on them.
void CExternalConnectionCircuitDlg::EnableButtons()
{
    const int n = m_work.SeriesCount(), m = m_work.SupplyCount();
    m_deleteSupply->setEnabled(m > 0);
    m_editSupply->setEnabled(m > 0);
    m_deleteSeries->setEnabled(n > 0);
    m_connectivity->setEnabled(m > 0);
    // Resistances and inductances are entered per field source, so both a supply and a source must
    // exist. Mode 2 neglects the matrices and leaves nothing to define.
    m_defineRL->setEnabled(m > 0 && n > 0 && m_inductanceMode->currentIndex() != 2);
    m_unitNote->setVisible(m_work.UnitConnectionsAssumed());
}

// Moves the two factors both ways, but the modes just from m_work to the lists. The way back for
// the modes is OnModeChosen, which stores a choice at once.
bool CExternalConnectionCircuitDlg::DoDataExchange(bool save)
{
    if (!save) {
        // A stored mode outside 0 to 2 is shown as position 0, so 7 appears as "0. Include
        // mutual". The value in m_work does not change by being shown.
        m_inductanceMode->setCurrentIndex(m_work.m_inductanceMode >= 0 && m_work.m_inductanceMode <= 2 ? m_work.m_inductanceMode : 0);
        m_resistanceMode->setCurrentIndex(m_work.m_resistanceMode >= 0 && m_work.m_resistanceMode <= 2 ? m_work.m_resistanceMode : 0);
    }
    // A refusal here ends the exchange before the second factor is looked at.
    if (!ExchangeDouble(save, m_regionFactorEdit, m_regionFactor, 1.0, 1000000.0))
        return false;
    return ExchangeDouble(save, m_regionParallelEdit, m_regionParallel, 1.0, 1000000.0);
}

// Passes the supply's values through the dialog's public fields and copies them back when the
// dialog reports a change. Otherwise the supply keeps its old values.
bool CExternalConnectionCircuitDlg::RunSupplyDialog(CExternalConnectionCircuitPowerSource& supply, int id)
{
    CExternalConnectionCircuitPowerSourceDlg dialog(m_pDoc, this);
    dialog.m_id = std::to_string(id);
    dialog.m_timeId = supply.m_timeId;
    dialog.m_initialCurrent = supply.m_initialCurrent;
    // The dialog counts 0 as current and 1 as voltage, the reverse of the flag m_currentDriven, so
    // the value is turned round here and again on the way back.
    dialog.m_drivenType = supply.m_currentDriven ? 0 : 1;
    // Load puts the fields set above into the widgets, so it has to come after them and before
    // exec.
    dialog.Load();
    if (!DialogChanged(dialog.exec()))
        return false;
    supply.m_timeId = dialog.m_timeId;
    supply.m_currentDriven = dialog.m_drivenType == 0 ? 1 : 0;
    supply.m_initialCurrent = dialog.m_initialCurrent;
    return true;
}

void CExternalConnectionCircuitDlg::OnAddSupply()
{
    // The new supply stays outside the circuit until the dialog is confirmed, so cancelling leaves
    // no half-made entry. The ID shown is the position it will get: with two supplies present it
    // is 3.
    CExternalConnectionCircuitPowerSource supply;
    if (!RunSupplyDialog(supply, m_work.SupplyCount() + 1))
        return;
    AddCircuitSupply(m_work, supply);
    const int row = m_work.SupplyCount() - 1;
    FillSupplyRow(row, true);
    m_supplyGrid->SelectRow(row);
    EnableButtons();
    SetModified(true);
}

void CExternalConnectionCircuitDlg::OnEditSupply()
{
    const int row = m_supplyGrid->GetSelectionMark();
    // The selection can be missing or, in an empty grid, point to no supply, so it is checked
    // before it is used as an index.
    if (row < 0 || row >= m_work.SupplyCount())
        return;
    // The supply is edited in place and keeps its position, so rewriting its own row is enough.
    if (RunSupplyDialog(m_work.m_powerSupplies[static_cast<size_t>(row)], row + 1))
        FillSupplyRow(row, false);
}

void CExternalConnectionCircuitDlg::OnDeleteSupply()
{
    const int row = m_supplyGrid->GetSelectionMark();
    if (row < 0 || row >= m_work.SupplyCount())
        return;
    RemoveCircuitSupply(m_work, row);
    // All rows are rebuilt because the IDs are positions. After deleting supply 2 of three, the
    // former supply 3 has to appear as 2.
    m_supplyGrid->DeleteAllItems();
    for (int i = 0; i < m_work.SupplyCount(); ++i)
        FillSupplyRow(i, true);
    if (m_work.SupplyCount() > 0)
        m_supplyGrid->SelectRow(0);
    EnableButtons();
    SetModified(true);
}

void CExternalConnectionCircuitDlg::OnAddSeries()
{
    const int row = m_sourceGrid->GetSelectionMark();
    if (row < 0 || row >= m_sourceGrid->GetItemCount())
        return;
    // The number is read from the ID column and not derived from the row, since skipped magnets
    // make the two differ.
    const int seriesNo = m_sourceGrid->GetItemInt(row, 0);
    // A field source may stand in the circuit once; a second request for it ends without a change.
    for (const CThreeInt& s : m_work.m_series)
        if (s.m_first == seriesNo)
            return;
    CThreeInt entry;
    entry.m_first = seriesNo;
    AddCircuitSeries(m_work, entry);
    FillSeriesGrid();
    EnableButtons();
    SetModified(true);
}

void CExternalConnectionCircuitDlg::OnDeleteSeries()
{
    const int row = m_seriesGrid->GetSelectionMark();
    if (row < 0 || row >= m_work.SeriesCount())
        return;
    // The helper takes the entry out together with its matrix rows, so the remaining rows still
    // belong to their sources.
    RemoveCircuitSeries(m_work, row);
    FillSeriesGrid();
    EnableButtons();
    SetModified(true);
}

void CExternalConnectionCircuitDlg::OnModeChosen(int position)
{
    if (position < 0 || position > 2)
        return;
    // The two modes always go together on this page.
    m_inductanceMode->setCurrentIndex(position);
    m_resistanceMode->setCurrentIndex(position);
    // Stored before EnableButtons, which asks m_work whether the unit matrix applies and shows the
    // note accordingly.
    m_work.m_inductanceMode = position;
    m_work.m_resistanceMode = position;
    EnableButtons();
    SetModified(true);
}

void CExternalConnectionCircuitDlg::OnDefineRL()
{
    // The fields are taken over first, so a factor that is refused stops the method before any
    // matrix is resized.
    if (!UpdateData(true))
        return;
    const std::size_t n = m_work.m_series.size();
    // A vector of the wrong length is filled with zeros, not cut or extended, because its values
    // are found by position. With three sources, mode 0 holds a triangle of 6 values and mode 1 a
    // diagonal of 3; the second of the 6 is entry [2][1], but the second of the 3 is [2][2]. A
    // vector of the right length keeps its values.
    auto resize = [n](std::vector<double>& values, int mode) {
        const std::size_t size = CircuitMatrixSize(mode, n);
        if (values.size() != size)
            values.assign(size, 0.0);
    };
    // This changes m_work itself and not the copy below, so the new lengths remain even if the
    // dialog is cancelled.
    resize(m_work.m_inductances, m_inductanceMode->currentIndex());
    resize(m_work.m_resistances, m_resistanceMode->currentIndex());
    // The dialog updates its rows as it goes: it works on a copy, kept on OK.
    externalCircuitConnection::CExternalConnectionCircuit edited = m_work;
    CExternalConnectionCircuitConectDlg dialog(edited, this);
    if (DialogChanged(dialog.exec()))
        m_work = edited;
}

void CExternalConnectionCircuitDlg::OnConnectivity()
{
    // A matrix whose length is not sources times supplies cannot be indexed by row and column, so
    // it is replaced by the unit connections before the dialog shows it.
    if (m_work.m_connections.size() != m_work.m_series.size() * m_work.m_powerSupplies.size())
        m_work.MakeUnitConnections();
    // The dialog gets m_work directly and needs no copy, because it writes the matrix in its
    // accept and nowhere else.
    CExternalConnectionCircuitConectivityDlg dialog(m_work, this);
    DialogChanged(dialog.exec());
}

// Checks in steps and commits at the end: a refusal returns false with neither m_work's matrices
// nor the caller's circuit changed.
bool CExternalConnectionCircuitDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    const std::size_t n = m_work.m_series.size(), m = m_work.m_powerSupplies.size();
    // Three supplies with two field sources are refused, while equal numbers or fewer supplies
    // pass.
    if (m > n) {
        platform::MessageBox("Error: The number of power sources\nexceeds the number of field elements",
                             platform::MB_ICONERROR);
        return false;
    }
    // The connections are settled on a copy, because the size checks further down can still refuse
    // the circuit.
    CExternalConnectionCircuit checked = m_work;
    // What the page shows is what is kept: while the matrix is locked, the unit one.
    if (checked.UnitConnectionsAssumed())
        checked.AssumeUnitConnections();
    else if (checked.m_connections.size() != n * m)
        checked.MakeUnitConnections();
    else
        checked.m_connectionMode = 0; // with external L or R the file gives the matrix's rows
    const int l = m_inductanceMode->currentIndex(), r = m_resistanceMode->currentIndex();
    // Modes 0 and 1 need values of a matching length, which OnDefineRL provides. Mode 2 uses no
    // values, so old ones of any length do not block applying.
    if ((l == 0 || l == 1) && checked.m_inductances.size() != CircuitMatrixSize(l, n)) {
        platform::MessageBox("Inductance matrix dimension is wrong; please redefine");
        return false;
    }
    if ((r == 0 || r == 1) && checked.m_resistances.size() != CircuitMatrixSize(r, n)) {
        platform::MessageBox("Resistance matrix dimension is wrong: please redefine");
        return false;
    }
    m_work = checked;
    // The factors are set after the copy is taken back, since the copy still carries the values
    // from before the edit.
    m_work.m_regionFactor = m_regionFactor;
    m_work.m_regionParallel = m_regionParallel;
    m_circuit = m_work;
    EnableButtons();
    return true;
}

// ---- power source dialog ----

CExternalConnectionCircuitPowerSourceDlg::CExternalConnectionCircuitPowerSourceDlg(CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CExternalConnectionCircuitPowerSourceDlg"));
    setWindowTitle(QStringLiteral("Power source"));
    auto* layout = new QGridLayout(this);
    m_idEdit = new QLineEdit(this);
    m_idEdit->setMaxLength(3);
    // The ID is for display; it follows from the supply's position and cannot be chosen.
    m_idEdit->setEnabled(false);
    layout->addWidget(NewCaption(QStringLiteral("ID:"), m_idEdit, this), 0, 0);
    layout->addWidget(m_idEdit, 0, 1);
    m_currentEdit = numberedits::Make(this, "initialCurrent");
    layout->addWidget(NewCaption(QStringLiteral("Initial current [A]:"), m_currentEdit, this), 1, 0);
    layout->addWidget(m_currentEdit, 1, 1);
    m_timeList = new QComboBox(this);
    layout->addWidget(NewCaption(QStringLiteral("Time evolution:"), m_timeList, this), 2, 0);
    layout->addWidget(m_timeList, 2, 1);
    auto* group = new QGroupBox(QStringLiteral("Driven type"), this);
    auto* groupLayout = new QHBoxLayout(group);
    m_current = new QRadioButton(QStringLiteral("Current"), group);
    m_voltage = new QRadioButton(QStringLiteral("Voltage"), group);
    groupLayout->addWidget(m_current);
    groupLayout->addWidget(m_voltage);
    layout->addWidget(group, 3, 0, 1, 2);
    layout->addWidget(OkCancel(this), 4, 0, 1, 2);
    // One connection covers both buttons: they exclude each other inside the group box, so a
    // switch in either direction toggles this one.
    connect(m_current, &QRadioButton::toggled, this, [this] { EnableCurrent(); });
}

// Fills the widgets from the public fields, which the caller must have set before. The list is
// cleared first, so a repeated call does not double the entries.
void CExternalConnectionCircuitPowerSourceDlg::Load()
{
    m_idEdit->setText(QString::fromStdString(m_id));
    numberedits::Show(m_currentEdit, m_initialCurrent);
    m_timeList->clear();
    int selected = 0;
    if (m_pDoc)
        for (const auto& evolution : m_pDoc->m_timeEvolutions) {
            // The count before the entry is added equals the position it will get: if the third
            // evolution matches, the count is 2. Without a match the first entry stays selected.
            if (evolution->m_timeId == m_timeId)
                selected = m_timeList->count();
            // The time ID travels with the entry as its data, so accept reads the ID itself and
            // does not depend on the list position.
            m_timeList->addItem(QString::asprintf("%d: %s", evolution->m_timeId, evolution->GetKindText().c_str()),
                                evolution->m_timeId);
        }
    // An empty list gets position -1, which accept refuses.
    m_timeList->setCurrentIndex(m_timeList->count() > 0 ? selected : -1);
    (m_drivenType == 0 ? m_current : m_voltage)->setChecked(true);
    // Called directly because setChecked sends no signal when the button already has that state,
    // or when just the voltage button changes.
    EnableCurrent();
}

// The initial current can be edited for a voltage-driven supply in a transient run with a negative
// restart step. In other cases the field is greyed but still shows its value, and accept still
// reads it.
void CExternalConnectionCircuitPowerSourceDlg::EnableCurrent()
{
    const bool transient = m_pDoc && m_pDoc->m_simulation.m_analysisType == kTransient;
    const bool fromZero = m_pDoc && m_pDoc->m_stepAndInit.m_restartStep < 0;
    m_currentEdit->setEnabled(transient && fromZero && m_voltage->isChecked());
}

void CExternalConnectionCircuitPowerSourceDlg::accept()
{
    // Only a time evolution the model holds can drive the supply.
    if (m_timeList->currentIndex() < 0 || m_timeList->currentData().toInt() <= 0) {
        // Returning without the base class's accept keeps the dialog open, here and for an
        // unreadable current below.
        platform::MessageBox("A Time evolution must be\nselected from list or\ncreated before Exit !");
        return;
    }
    std::optional<double> current = numberedits::Take(m_currentEdit);
    if (!current)
        return;
    // The fields are written after both checks have passed, so a refused or cancelled dialog
    // leaves them as the caller set them.
    m_timeId = m_timeList->currentData().toInt();
    m_initialCurrent = *current;
    m_drivenType = m_voltage->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- resistances and inductances ----

CExternalConnectionCircuitConectDlg::CExternalConnectionCircuitConectDlg(CExternalConnectionCircuit& circuit,
                                                                         QWidget* parent)
    : QDialog(parent), m_circuit(circuit)
{
    setObjectName(QStringLiteral("CExternalConnectionCircuitConectDlg"));
    setWindowTitle(QStringLiteral("Resistances and inductances"));
    auto* layout = new QHBoxLayout(this);
    const char* groups[2] = {"Resistances", "Inductances"};
    const char* units[2] = {"Ohm", "H/m"};
    // Index 0 stands for resistances and 1 for inductances in the widget arrays, and Values and
    // Mode use the same numbering.
    for (int w = 0; w < 2; ++w) {
        auto* group = new QGroupBox(QString::fromLatin1(groups[w]), this);
        auto* g = new QGridLayout(group);
        m_lists[w] = new QListWidget(group);
        m_lists[w]->setAccessibleName(QString::fromLatin1(groups[w]));
        m_lists[w]->setMinimumWidth(230);
        g->addWidget(m_lists[w], 0, 0, 1, 3);
        m_edits[w] = numberedits::Make(group, w == 0 ? "resistance" : "inductance");
        m_edits[w]->setAccessibleName(QString::fromLatin1(w == 0 ? "Resistance" : "Inductance"));
        g->addWidget(m_edits[w], 1, 0);
        g->addWidget(new QLabel(QString::fromLatin1(units[w]), group), 1, 1);
        m_updates[w] = pagelayout::Button(group, QStringLiteral("Update"));
        m_updates[w]->setAccessibleDescription(QStringLiteral("Update ") + QString::fromLatin1(groups[w]).toLower());
        g->addWidget(m_updates[w], 1, 2);
        layout->addWidget(group);
        // In mode 2 the matrix is neglected, so its list and field are disabled.
        const bool on = Mode(w) != 2;
        m_lists[w]->setEnabled(on);
        m_edits[w]->setEnabled(on);
        for (int row = 0; row < static_cast<int>(Values(w).size()); ++row)
            m_lists[w]->addItem(RowText(w, row));
        if (m_lists[w]->count() > 0)
            m_lists[w]->setCurrentRow(0);
        // The first row was selected before the signal below is connected, so its value has to be
        // put into the field here. An empty matrix shows 0.
        numberedits::Show(m_edits[w], Values(w).empty() ? 0.0 : Values(w)[0]);
        m_updates[w]->setEnabled(false);
        // Selecting a row replaces the text in the field, so a number typed but not yet updated is
        // dropped and the button goes off again.
        connect(m_lists[w], &QListWidget::currentRowChanged, this, [this, w](int row) {
            if (row >= 0 && row < static_cast<int>(Values(w).size()))
                m_edits[w]->setText(numberedits::Shortest(Values(w)[static_cast<size_t>(row)]));
            m_updates[w]->setEnabled(false);
        });
        // The textEdited signal comes from typing and not from setText, so showing another row's
        // value does not switch the button on.
        connect(m_edits[w], &QLineEdit::textEdited, this, [this, w] { m_updates[w]->setEnabled(true); });
        connect(m_updates[w], &QPushButton::clicked, this, [this, w] { OnUpdate(w); });
    }
    layout->addWidget(OkCancel(this));
}

// Gives write access although the method is const, because the circuit is held by reference and
// lies outside the dialog. OnUpdate stores through it.
std::vector<double>& CExternalConnectionCircuitConectDlg::Values(int which) const
{
    return which == 0 ? m_circuit.m_resistances : m_circuit.m_inductances;
}

int CExternalConnectionCircuitConectDlg::Mode(int which) const
{
    return which == 0 ? m_circuit.m_resistanceMode : m_circuit.m_inductanceMode;
}

QString CExternalConnectionCircuitConectDlg::RowText(int which, int row) const
{
    // Outside mode 0 the values are diagonal entries, so row 2 is labelled [3] [3].
    int i = row + 1, j = row + 1;
    if (Mode(which) == 0) {
        // Position in the packed lower triangle.
        i = 1;
        // Triangle row i holds i values, so full rows are subtracted until the rest fits. For row
        // 4, taking off 1 leaves 3 and taking off 2 leaves 1, which is less than 3; the label is
        // [3] [2].
        int left = row;
        while (left >= i) {
            left -= i;
            ++i;
        }
        j = left + 1;
    }
    const double value = Values(which)[static_cast<size_t>(row)];
    return which == 0 ? QString::asprintf("R [%2d] [%2d] = %12.5g Ohm", i, j, value)
                      : QString::asprintf("L [%2d] [%2d] = %12.5g H", i, j, value);
}

void CExternalConnectionCircuitConectDlg::OnUpdate(int which)
{
    const int row = m_lists[which]->currentRow();
    if (row < 0 || row >= static_cast<int>(Values(which).size()))
        return;
    std::optional<double> value = numberedits::Take(m_edits[which]);
    // Text that is no number, or a number beyond 1e12 in size, leaves the stored value and the row
    // text alone.
    if (!value || !numberedits::InRange(m_edits[which], *value, -1e12, 1e12))
        return;
    // The value goes into the circuit at once. This is the copy made by OnDefineRL, so cancelling
    // the dialog still discards it.
    Values(which)[static_cast<size_t>(row)] = *value;
    m_lists[which]->item(row)->setText(RowText(which, row));
    m_updates[which]->setEnabled(false);
}

// ---- connectivity ----

CExternalConnectionCircuitConectivityDlg::CExternalConnectionCircuitConectivityDlg(CExternalConnectionCircuit& circuit,
                                                                                   QWidget* parent)
    : QDialog(parent), m_circuit(circuit)
{
    setObjectName(QStringLiteral("CExternalConnectionCircuitConectivityDlg"));
    setWindowTitle(QStringLiteral("Connectivity"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Columns: power sources\nRows:     field sources\n0:            not "
                                                "connected\n1:            direct connected\n-1:           inverse "
                                                "connected"),
                                 this));
    m_grid = new CTableCtrl(this);
    m_grid->setAccessibleName(QStringLiteral("Connection matrix"));
    m_grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Without external inductances and resistances the file declares the unit matrix, so that
    // is what is shown, and it cannot be edited.
    m_locked = circuit.UnitConnectionsAssumed();
    m_grid->m_editable = m_locked ? 0 : 1;
    const int n = circuit.SeriesCount(), m = circuit.SupplyCount();
    for (int k = 0; k < m; ++k)
        m_grid->InsertColumn(k, std::to_string(k + 1), LVCFMT_RIGHT, 45);
    m_grid->SetAllColumnsKind(CTableCtrl::ColumnKind::Real);
    // If the length does not fit the current numbers of sources and supplies, zeros are shown
    // instead of reading past the end of the vector.
    const bool sized = circuit.m_connections.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
    for (int j = 0; j < n && m > 0; ++j)
        for (int k = 0; k < m; ++k) {
            // The matrix is stored row by row, one row per field source. With two supplies, row 2
            // and column 1 is value 2 * 2 + 1 = 5.
            double v = sized ? circuit.m_connections[static_cast<size_t>(j * m + k)] : 0.0;
            if (m_locked)
                v = j == k ? 1.0 : 0.0;
            // The first column creates the grid row, so it must come before the other cells of
            // that row are set.
            if (k == 0)
                m_grid->InsertItemText(j, std::to_string(static_cast<int>(v)));
            else
                m_grid->SetItem(j, k, std::to_string(static_cast<int>(v)));
        }
    m_grid->setMinimumSize(300, 150);
    layout->addWidget(m_grid);
    if (m_locked)
        layout->addWidget(MakeUnitNote(this));
    layout->addWidget(OkCancel(this));
}

void CExternalConnectionCircuitConectivityDlg::accept()
{
    // A locked matrix is for viewing, so OK closes the dialog without storing anything.
    if (m_locked) {
        QDialog::accept();
        return;
    }
    // An edit still open in a cell is ended before the cells are read.
    m_grid->EndEdit(true);
    const int n = m_circuit.SeriesCount(), m = m_circuit.SupplyCount();
    // Values are gathered apart from the circuit, so a cell that gives no number returns with the
    // old matrix intact and the dialog open.
    std::vector<double> values(static_cast<size_t>(n) * static_cast<size_t>(m), 0.0);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < m; ++k) {
            std::optional<double> v = TakeGridNumber(*m_grid, j, k);
            if (!v)
                return;
            // Just the sign counts: 2.5 is stored as 1, -0.3 as -1 and 0 as not connected.
            values[static_cast<size_t>(j * m + k)] = *v > 0 ? 1.0 : (*v < 0 ? -1.0 : 0.0);
        }
    m_circuit.m_connections = values;
    // An edited matrix is written out, never replaced by the unit one.
    m_circuit.m_connectionMode = 0;
    QDialog::accept();
}
