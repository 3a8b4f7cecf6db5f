/*
 * Builds the page that edits the equation of motion and its springs, dampers and additional
 * forces, and moves the values between the widgets and m_work. The record list shows the three
 * vectors of m_work as one run of rows, so ClassOfRow and Record turn a row into a vector and
 * index, and each insertion or deletion has to change vector and list alike. ShowRecord loads the
 * selected record into the law editor and PlotLaw draws it. Edits there reach m_work only through
 * OnUpdate, which works on the selected row, so a row has to be selected before its record is
 * shown. OnApply takes the scalars, then runs OnUpdate, then checks the force lines, and only
 * after that writes to *m_dynamic.
 */
#include "analysis/gui/TimeEvolutionDynamicDlg.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "app/gui/GraphHandOff.h"
#include "common/LineFunctions.h"
#include "common/gui/FieldExchange.h"
#include "common/gui/GridRows.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// Row colours of the record list (0x00BBGGRR): springs cyan, dampers red, forces magenta.
constexpr COLORREF kClassColour[3] = {0xFFFF00, 0x0000FF, 0xFF00FF};
// Indexed by RecordClass, as kClassColour is, so RECORD_NONE (-1) has to be ruled out before
// either is read.
constexpr const char* kClassText[3] = {"Spring", "Damper", "Add. force"};

// One scalar field: the pointer to member lets the same table entry create the edit, show the
// value and take it back. Without a range, no limits are handed to fields::Take.
struct Scalar {
    const char* caption;
    const char* name;
    double CTimeEvolutionDynamic::*member;
    std::optional<fields::Range> range;
};

// The position in this table is also the index into m_scalarEdits. Entry 8 is switched on and off
// by the time evolution combo, and entry 10 is placed in the electromagnetic group, so reordering
// the entries means changing those uses too.
const Scalar kScalars[11] = {
    {"Initial position:", "initialPosition", &CTimeEvolutionDynamic::m_initialPosition, fields::Range{-999, 999}},
    {"Initial velocity:", "initialVelocity", &CTimeEvolutionDynamic::m_initialVelocity, std::nullopt},
    {"Inertial mass:", "mass", &CTimeEvolutionDynamic::m_mass, std::nullopt},
    {"Position error:", "positionError", &CTimeEvolutionDynamic::m_positionError, std::nullopt},
    {"Position lower limit:", "lowerLimit", &CTimeEvolutionDynamic::m_lowerLimit, fields::Range{-999, 999}},
    {"Position upper limit:", "upperLimit", &CTimeEvolutionDynamic::m_upperLimit, fields::Range{-999, 999}},
    {"Lower reflexion:", "lowerReflection", &CTimeEvolutionDynamic::m_lowerReflection, fields::Range{0, 1}},
    {"Upper reflexion:", "upperReflection", &CTimeEvolutionDynamic::m_upperReflection, fields::Range{0, 1}},
    {"Additional force:", "constForce", &CTimeEvolutionDynamic::m_constForce, std::nullopt},
    {"Static friction:", "staticFriction", &CTimeEvolutionDynamic::m_staticFriction, std::nullopt},
    {"Region factor:", "regionFactor", &CTimeEvolutionDynamic::m_regionFactor, fields::Range{1, 1000}},
};

// Limits for the law fields, in the order of LawEdit: both range ends within -999 to 999, C2 from
// 0 to 1e12, and C3 to C5 without limits. C2 is the spring constant of a linear spring and the
// frictional force of a polynomial damper, so both share one limit.
const std::optional<fields::Range> kLawRanges[6] = {fields::Range{-999, 999}, fields::Range{-999, 999},
                                                     fields::Range{0, 1e12}, std::nullopt, std::nullopt,
                                                     std::nullopt};

// Returns the vector itself, so changes through the reference go straight into `d`. Any class
// other than 0 or 1 yields the forces, which is why callers exclude RECORD_NONE first.
std::vector<CTimeEvolution>& ListOf(CTimeEvolutionDynamic& d, int cls) {
    return cls == 0 ? d.m_springs : cls == 1 ? d.m_dampers : d.m_forces;
}

} // namespace

// The definition is copied into m_work here, while the document and the target of Apply are kept
// as raw pointers, so both must outlive the page.
CTimeEvolutionDynamicDlg::CTimeEvolutionDynamicDlg(CTOLVDoc* doc, CTimeEvolutionDynamic* dynamic)
    : m_doc(doc), m_dynamic(dynamic), m_work(*dynamic) {}

// Builds the widgets, fills the combo and the record list from m_work, and only then loads the
// first record. The record list is filled row by row through FillRecordRow, which reads m_work, so
// both start out in the same order.
bool CTimeEvolutionDynamicDlg::OnInitDialog() {
    auto* top = new QGridLayout(this);
    auto* scalars = new QGroupBox(QStringLiteral("Position, velocity, forces and mass"), this);
    auto* sGrid = new QGridLayout(scalars);
    // Ten scalars go into two blocks of five rows, each block two grid columns apart: i = 7 lands
    // in row 2, column 2. The eleventh belongs to the electromagnetic group and is added there.
    for (int i = 0; i < 10; ++i)
        m_scalarEdits[i] = fields::AddField(sGrid, i % 5, (i / 5) * 2, kScalars[i].caption, kScalars[i].name);
    auto* timeLabel = new QLabel(QStringLiteral("Time evolution of additional force:"), scalars);
    m_forceTime = new QComboBox(scalars);
    m_forceTime->setObjectName(QStringLiteral("forceTimeEvolution"));
    controlnames::Name(m_forceTime, timeLabel->text());
    timeLabel->setBuddy(m_forceTime);
    sGrid->addWidget(timeLabel, 5, 0, 1, 2);
    sGrid->addWidget(m_forceTime, 5, 2, 1, 2);
    top->addWidget(scalars, 0, 0);

    auto* em = new QGroupBox(QStringLiteral("Electromagnetic component of force"), this);
    auto* emGrid = new QGridLayout(em);
    auto* matGroup = new QGroupBox(QStringLiteral("Materials used for computation of force"), em);
    auto* matLayout = new QVBoxLayout(matGroup);
    m_forceType = new QButtonGroup(this);
    auto* useList = new QRadioButton(QStringLiteral("Use definition in list of  materials"), matGroup);
    useList->setObjectName(QStringLiteral("forceTypeList"));
    auto* predefined = new QRadioButton(QStringLiteral("Predefined (rotor materials)"), matGroup);
    predefined->setObjectName(QStringLiteral("forceTypePredefined"));
    // The button ids are the values of m_forceType, which DoDataExchange reads back with
    // checkedId.
    m_forceType->addButton(useList, 0);
    m_forceType->addButton(predefined, 1);
    matLayout->addWidget(useList);
    matLayout->addWidget(predefined);
    emGrid->addWidget(matGroup, 0, 0, 1, 2);
    m_scalarEdits[10] = fields::AddField(emGrid, 1, 0, kScalars[10].caption, kScalars[10].name);
    top->addWidget(em, 0, 1);

    auto* laws = new QGroupBox(QStringLiteral("Springs, dampers and additional force equations"), this);
    auto* lGrid = new QGridLayout(laws);
    auto* recordsLabel = new QLabel(QStringLiteral("Springs, dampers and additional force equations:"), laws);
    m_records = new CTableCtrl(laws);
    m_records->setObjectName(QStringLiteral("records"));
    controlnames::Name(m_records, recordsLabel->text());
    recordsLabel->setBuddy(m_records);
    m_records->SetColumns("Type,60,0;Details,175,0");
    m_records->m_editable = 0;
    m_records->setMinimumSize(240, 100);
    lGrid->addWidget(recordsLabel, 0, 0, 1, 2);
    lGrid->addWidget(m_records, 1, 0, 4, 2);
    auto* addRecord = new QPushButton(QStringLiteral("Add"), laws);
    addRecord->setObjectName(QStringLiteral("addRecord"));
    m_deleteRecord = new QPushButton(QStringLiteral("Delete"), laws);
    m_deleteRecord->setObjectName(QStringLiteral("deleteRecord"));
    lGrid->addWidget(addRecord, 5, 0);
    lGrid->addWidget(m_deleteRecord, 5, 1);
    m_lawType = new QListWidget(laws);
    m_lawType->setObjectName(QStringLiteral("lawType"));
    m_lawType->setAccessibleName(QStringLiteral("Law type"));
    m_lawType->setMaximumHeight(70);
    lGrid->addWidget(m_lawType, 0, 2, 2, 4);
    // Two fields per row, each with its label on the left: n = 3 puts the label in row 3, column 4
    // and the edit in column 5. ApplyLayout sets the label texts, as they depend on the law.
    for (int n = 0; n < 6; ++n) {
        m_lawLabels[n] = new QLabel(laws);
        m_lawEdits[n] = new QLineEdit(laws);
        m_lawEdits[n]->setObjectName(QStringLiteral("law%1").arg(n));
        m_lawLabels[n]->setBuddy(m_lawEdits[n]);
        lGrid->addWidget(m_lawLabels[n], 2 + n / 2, 2 + (n % 2) * 2);
        lGrid->addWidget(m_lawEdits[n], 2 + n / 2, 3 + (n % 2) * 2);
    }
    m_law = new CTableCtrl(laws);
    m_law->setObjectName(QStringLiteral("lawGrid"));
    m_law->setAccessibleName(QStringLiteral("Law points"));
    m_law->setMinimumSize(200, 120);
    lGrid->addWidget(m_law, 0, 6, 5, 3);
    m_addLaw = new QPushButton(QStringLiteral("Add"), laws);
    m_addLaw->setObjectName(QStringLiteral("addLawRow"));
    m_deleteLaw = new QPushButton(QStringLiteral("Delete"), laws);
    m_deleteLaw->setObjectName(QStringLiteral("deleteLawRow"));
    m_update = new QPushButton(QStringLiteral("Update"), laws);
    m_update->setObjectName(QStringLiteral("update"));
    lGrid->addWidget(m_addLaw, 5, 6);
    lGrid->addWidget(m_deleteLaw, 5, 7);
    lGrid->addWidget(m_update, 5, 8);
    // One row: the item-editor row is low and wide.
    top->addWidget(laws, 0, 2);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("apply"));
    top->addWidget(apply, 1, 2, Qt::AlignRight);
    top->setRowStretch(2, 1);
    top->setColumnStretch(3, 1);
    SetApplyButton(apply);

    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Spring data"), this, [this] { OnAddRecord(RECORD_SPRING); });
    menu->addAction(QStringLiteral("Damper data"), this, [this] { OnAddRecord(RECORD_DAMPER); });
    menu->addAction(QStringLiteral("Additional force data"), this, [this] { OnAddRecord(RECORD_FORCE); });
    addRecord->setMenu(menu);
    connect(m_deleteRecord, &QPushButton::clicked, this, &CTimeEvolutionDynamicDlg::OnDeleteRecord);
    connect(m_records, &QTableWidget::cellClicked, this, &CTimeEvolutionDynamicDlg::OnClickRecord);
    connect(m_addLaw, &QPushButton::clicked, this, &CTimeEvolutionDynamicDlg::OnAddLawRow);
    connect(m_deleteLaw, &QPushButton::clicked, this, &CTimeEvolutionDynamicDlg::OnDeleteLawRow);
    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });

    // Time evolutions for the additional force (the marker of this definition is no time function).
    m_forceTime->addItem(QStringLiteral("0. No selection"), 0);
    // Row 0 stays chosen when the stored id matches no listed time evolution; the next save then
    // stores id 0. Each item carries its time id as data, because skipped entries make the row
    // number useless as an id.
    int timeRow = 0;
    for (const auto& te : m_doc->m_timeEvolutions) {
        if (te->m_option == TIME_EVOLUTION_DYNAMIC)
            continue;
        m_forceTime->addItem(QStringLiteral("%1: %2").arg(te->m_timeId).arg(QString::fromStdString(te->GetKindText())),
                             te->m_timeId);
        if (te->m_timeId == m_work.m_constForceTimeId)
            timeRow = m_forceTime->count() - 1;
    }
    m_forceTime->setCurrentIndex(timeRow);
    // The constant force can be edited only while no time evolution is selected; OnForceTimeChange
    // keeps to the same rule. The signal is connected after the combo has its row, so filling it
    // does not mark the page as modified.
    m_scalarEdits[8]->setEnabled(timeRow == 0);
    connect(m_forceTime, &QComboBox::currentIndexChanged, this, &CTimeEvolutionDynamicDlg::OnForceTimeChange);

    const int total = static_cast<int>(m_work.m_springs.size() + m_work.m_dampers.size() + m_work.m_forces.size());
    for (int row = 0; row < total; ++row)
        FillRecordRow(row, true);
    // The law group is left out: its edits only enable Update, and the page is marked as modified
    // once OnUpdate has stored them.
    WatchChanges(scalars);
    WatchChanges(em);
    // textEdited comes from typing and not from setText, so filling a field by program does not
    // enable Update.
    for (int n = 0; n < 6; ++n)
        connect(m_lawEdits[n], &QLineEdit::textEdited, this, [this] { m_update->setEnabled(true); });
    connect(m_law, &QTableWidget::cellClicked, this, [this] { m_update->setEnabled(true); });
    connect(m_law, &CTableCtrl::cellEdited, this, [this] { m_update->setEnabled(true); });
    connect(m_lawType, &QListWidget::currentRowChanged, this, [this] {
        if (!IsLoading())
            OnLawTypeChange();
    });
    const bool ok = COverlapPage::OnInitDialog();
    // The row is selected before ShowRecord, because FillLawGrid and PlotLaw look up the record
    // through the selection and not through the row passed to ShowRecord.
    if (total > 0)
        m_records->SelectRow(0);
    // Row -1 has no record, so an empty definition shows the editor with its fields, grid and
    // Update button hidden.
    ShowRecord(total > 0 ? 0 : -1);
    m_deleteRecord->setEnabled(total > 0);
    return ok;
}

// Moves the scalars, the material choice and the force's time id; the law fields go through
// TakeLawFields instead.
bool CTimeEvolutionDynamicDlg::DoDataExchange(bool save) {
    if (!save) {
        for (int i = 0; i < 11; ++i)
            fields::Show(m_scalarEdits[i], m_work.*kScalars[i].member);
        if (QAbstractButton* b = m_forceType->button(m_work.m_forceType == 0 ? 0 : 1))
            b->setChecked(true);
        return true;
    }
    // Values are taken into a copy, so a field refused halfway leaves m_work as it was. The copy
    // also carries the record vectors along, so they survive the assignment at the end.
    CTimeEvolutionDynamic taken = m_work;
    for (int i = 0; i < 11; ++i)
        if (!fields::Take(m_scalarEdits[i], taken.*kScalars[i].member, kScalars[i].range))
            return false;
    // Any id other than 0 is stored as 1, including the -1 that Qt returns when no button is
    // checked.
    taken.m_forceType = m_forceType->checkedId() == 0 ? 0 : 1;
    const int row = m_forceTime->currentIndex();
    if (row >= 0)
        taken.m_constForceTimeId = m_forceTime->currentData().toInt();
    m_work = std::move(taken);
    return true;
}

// Rows run through springs, then dampers, then forces. With 2 springs, 1 damper and 2 forces, row
// 2 is damper 0 and row 3 is force 0 (3 - 2 - 1). For a row outside the lists the result is
// RECORD_NONE and *index is left untouched.
CTimeEvolutionDynamicDlg::RecordClass CTimeEvolutionDynamicDlg::ClassOfRow(int row, int* index) const {
    const int s = static_cast<int>(m_work.m_springs.size());
    const int d = static_cast<int>(m_work.m_dampers.size());
    const int f = static_cast<int>(m_work.m_forces.size());
    if (row < 0 || row >= s + d + f)
        return RECORD_NONE;
    RecordClass cls = row < s ? RECORD_SPRING : row < s + d ? RECORD_DAMPER : RECORD_FORCE;
    if (index)
        *index = cls == RECORD_SPRING ? row : cls == RECORD_DAMPER ? row - s : row - s - d;
    return cls;
}

// The pointer leads into a vector of m_work, so it is good only until a record is added or removed
// or m_work is replaced. It is null when the row has no record.
CTimeEvolution* CTimeEvolutionDynamicDlg::Record(int row) {
    int index = 0;
    const RecordClass cls = ClassOfRow(row, &index);
    if (cls == RECORD_NONE)
        return nullptr;
    return &ListOf(m_work, cls)[static_cast<size_t>(index)];
}

// The record must already be in m_work, since class, colour and details are looked up from the
// row. With `insert` a new list row is made and later rows move down; without it the existing row
// is rewritten.
void CTimeEvolutionDynamicDlg::FillRecordRow(int row, bool insert) {
    const RecordClass cls = ClassOfRow(row);
    const CTimeEvolution* record = Record(row);
    if (!record)
        return;
    if (insert)
        m_records->InsertItem(row, kClassText[cls]);
    m_records->SetItem(row, 0, kClassText[cls], 0, kClassColour[cls]);
    m_records->SetItem(row, 1, record->GetDetailsText(), 0, kClassColour[cls]);
}

// Shows only the fields the law uses. TakeLawFields skips hidden fields, so this choice also
// decides which values are read and checked.
void CTimeEvolutionDynamicDlg::ApplyLayout(RecordClass cls, int type) {
    static const char* const kSpringLabels[4] = {"Spring const.:", "Equilibrium pos.:", "", ""};
    static const char* const kDamperLabels[4] = {"Frictional force:", "Viscous coeff.:", "Quadratic coeff.:",
                                                 "Cubic coeff.:"};
    const bool law = cls != RECORD_NONE;
    const bool ranged = cls == RECORD_SPRING || cls == RECORD_DAMPER;
    m_lawType->setVisible(ranged);
    m_update->setVisible(law);
    m_lawLabels[0]->setText(ranged ? QStringLiteral("Lower range:") : QString());
    m_lawLabels[1]->setText(ranged ? QStringLiteral("Upper range:") : QString());
    m_lawEdits[0]->setVisible(ranged);
    m_lawEdits[1]->setVisible(ranged);
    // A caption without its field would be read out as an empty label.
    m_lawLabels[0]->setVisible(ranged);
    m_lawLabels[1]->setVisible(ranged);
    // The labels and edits from index 2 on hold the coefficients, so labels[n - 2] names them. A
    // linear spring shows two and a polynomial damper four; the table laws and the forces show
    // none.
    int shownEdits = 0;
    const char* const* labels = nullptr;
    if (cls == RECORD_SPRING && type == 0) {
        shownEdits = 2;
        labels = kSpringLabels;
    } else if (cls == RECORD_DAMPER && type == 0) {
        shownEdits = 4;
        labels = kDamperLabels;
    }
    for (int n = 2; n < 6; ++n) {
        m_lawLabels[n]->setText(labels ? QString::fromLatin1(labels[n - 2]) : QString());
        m_lawEdits[n]->setVisible(n - 2 < shownEdits);
        m_lawLabels[n]->setVisible(n - 2 < shownEdits);
        controlnames::Name(m_lawEdits[n], m_lawLabels[n]->text());
    }
    controlnames::Name(m_lawEdits[0], m_lawLabels[0]->text());
    controlnames::Name(m_lawEdits[1], m_lawLabels[1]->text());
    // Forces need the grid for their lines and the nonlinear laws need it for their points; the
    // laws of type 0 are given by coefficients alone.
    const bool grid = cls == RECORD_FORCE || (ranged && type > 0);
    m_law->setVisible(grid);
    m_addLaw->setVisible(grid);
    m_deleteLaw->setVisible(grid);
}

// Rebuilds the columns for the given law, then fills them from the stored record, so grid edits
// not yet taken by OnUpdate are dropped.
void CTimeEvolutionDynamicDlg::FillLawGrid(RecordClass cls, int type) {
    // Any open cell edit is ended before the rows and columns it belongs to are removed.
    m_law->EndEdit(false);
    m_law->DeleteAllItems();
    m_law->DeleteAllColumns();
    m_law->m_editable = 1;
    m_law->m_firstColumnEditable = 1;
    const CTimeEvolution* record = Record(m_records->GetSelectionMark());
    std::string columns;
    if (cls == RECORD_SPRING && type == 1)
        columns = "x [m],60,1;F [N],60,1";
    else if (cls == RECORD_DAMPER && type == 1)
        columns = "x [m],60,1;C1 [N/m],60,1";
    else if (cls == RECORD_DAMPER && type == 2)
        columns = "v [m/s],60,1;F  [N],60,1";
    else if (cls == RECORD_FORCE)
        columns = "Add. force,120,0";
    if (!columns.empty())
        m_law->SetColumns(columns);
    if (cls == RECORD_FORCE) {
        m_law->SetColumnKind(0, CTableCtrl::ColumnKind::Text);
        if (record)
            for (int i = 0; i < record->GetLineCount(); ++i)
                m_law->InsertItemText(i, record->m_lines[static_cast<size_t>(i)]);
    } else if (!columns.empty()) {
        m_law->SetAllColumnsKind(CTableCtrl::ColumnKind::Real);
        // The same stored points are shown for both damper tables: switching between type 1 and
        // type 2 changes the headings, not the numbers. Column 0 of the table goes to grid column
        // 0 and column 1 to grid column 1.
        if (record && record->m_pTable)
            for (int i = 0; i < record->m_pTable->GetRowCount(); ++i) {
                m_law->InsertItemText(i, CTableCtrl::FormatNumber(record->m_pTable->GetValue(0, i)));
                m_law->SetItem(i, 1, CTableCtrl::FormatNumber(record->m_pTable->GetValue(1, i)));
            }
    }
    if (m_law->GetItemCount() > 0)
        m_law->SelectRow(0);
    m_deleteLaw->setEnabled(m_law->GetItemCount() > 0);
}

// Loads the record of `row` into the law editor, replacing whatever was there. A row without a
// record gives zero values and an empty type list.
void CTimeEvolutionDynamicDlg::ShowRecord(int row) {
    int index = 0;
    const RecordClass cls = ClassOfRow(row, &index);
    const CTimeEvolution* record = Record(row);
    // Clearing and refilling the list changes its current row. With signals on, this would run
    // OnLawTypeChange in the middle of the load, against a half-filled editor.
    const bool blocked = m_lawType->blockSignals(true);
    m_lawType->clear();
    int type = 0;
    if (cls == RECORD_SPRING) {
        m_lawType->addItems({"0. Linear force-position function.", "1. Nonlin. force-position funct. table."});
        // The type is the distance from the first option of the class, so the option constants of
        // each class must stay consecutive and in the order of the list texts. OnUpdate relies on
        // the same order when it adds the type back.
        type = record->m_option - TIME_EVOLUTION_SPRING_LINEAR;
    } else if (cls == RECORD_DAMPER) {
        m_lawType->addItems({"0. Polynomial function of velocity.", "1. Damper coeficient is pos. depend.",
                             "2. Damping force is veloc. depend."});
        type = record->m_option - TIME_EVOLUTION_DAMPER_POLYNOMIAL;
    }
    if (type >= 0 && type < m_lawType->count())
        m_lawType->setCurrentRow(type);
    m_lawType->blockSignals(blocked);
    for (double& v : m_lawValues)
        v = 0;
    if (record) {
        for (int n = 0; n < 6; ++n)
            m_lawValues[n] = record->m_c[static_cast<size_t>(n)];
    }
    for (int n = 0; n < 6; ++n)
        fields::Show(m_lawEdits[n], m_lawValues[n]);
    // The layout comes before the plot, because PlotLaw reads just the fields that the layout has
    // left visible.
    ApplyLayout(cls, type);
    FillLawGrid(cls, type);
    // The editor now matches the stored record, so there is nothing to update until the next edit.
    m_update->setEnabled(false);
    PlotLaw();
}

void CTimeEvolutionDynamicDlg::OnClickRecord() {
    const int row = m_records->GetSelectionMark();
    if (ClassOfRow(row) != RECORD_NONE)
        ShowRecord(row);
}

// Shows the editor for another law without changing the record: its m_option stays as it is until
// OnUpdate. The coefficients in the fields are kept, including those that the new layout hides.
void CTimeEvolutionDynamicDlg::OnLawTypeChange() {
    const int row = m_records->GetSelectionMark();
    const RecordClass cls = ClassOfRow(row);
    const int type = m_lawType->currentRow();
    if (cls == RECORD_NONE || type < 0)
        return;
    ApplyLayout(cls, type);
    FillLawGrid(cls, type);
    m_update->setEnabled(true);
    PlotLaw();
}

// Appends a record with the first law of its class and selects it. The record goes into m_work
// first, because FillRecordRow finds it by row.
void CTimeEvolutionDynamicDlg::OnAddRecord(int recordClass) {
    if (recordClass < RECORD_SPRING || recordClass > RECORD_FORCE)
        return;
    CTimeEvolution record;
    record.m_option = recordClass == RECORD_SPRING   ? TIME_EVOLUTION_SPRING_LINEAR
                      : recordClass == RECORD_DAMPER ? TIME_EVOLUTION_DAMPER_POLYNOMIAL
                                                     : TIME_EVOLUTION_ADDITIONAL_FORCE;
    auto& list = ListOf(m_work, recordClass);
    list.push_back(record);
    // The index within the class becomes a list row by adding the classes before it. With 2
    // springs and 1 damper, a first force gets 0 + 2 + 1 = row 3, and a second damper gets 1 + 2 =
    // row 3, pushing the forces down.
    int row = static_cast<int>(list.size()) - 1;
    if (recordClass >= RECORD_DAMPER)
        row += static_cast<int>(m_work.m_springs.size());
    if (recordClass == RECORD_FORCE)
        row += static_cast<int>(m_work.m_dampers.size());
    FillRecordRow(row, true);
    m_records->SelectRow(row);
    ShowRecord(row);
    m_deleteRecord->setEnabled(true);
    SetModified();
}

// The index is worked out before the erase, since the sizes it depends on change with it. Vector
// and list lose the same entry before ShowRecord looks up a row again; the selection then goes
// back to the first record, if one is left.
void CTimeEvolutionDynamicDlg::OnDeleteRecord() {
    const int row = m_records->GetSelectionMark();
    int index = 0;
    const RecordClass cls = ClassOfRow(row, &index);
    if (cls == RECORD_NONE)
        return;
    auto& list = ListOf(m_work, cls);
    list.erase(list.begin() + index);
    m_records->DeleteItem(row);
    const int remaining = m_records->GetItemCount();
    if (remaining > 0)
        m_records->SelectRow(0);
    ShowRecord(remaining > 0 ? 0 : -1);
    m_deleteRecord->setEnabled(remaining > 0);
    SetModified();
}

// A force gets one text line as a starting point, the table laws a pair of zeros, matching the
// column counts set by FillLawGrid.
void CTimeEvolutionDynamicDlg::OnAddLawRow() {
    const RecordClass cls = ClassOfRow(m_records->GetSelectionMark());
    AppendGridRow(*m_law, cls == RECORD_FORCE ? std::vector<std::string>{"f(t)=0.0;;"}
                                              : std::vector<std::string>{"0.0", "0.0"});
    m_deleteLaw->setEnabled(true);
    m_update->setEnabled(true);
}

void CTimeEvolutionDynamicDlg::OnDeleteLawRow() {
    DeleteSelectedGridRow(*m_law);
    m_deleteLaw->setEnabled(m_law->GetItemCount() > 0);
    m_update->setEnabled(true);
}

void CTimeEvolutionDynamicDlg::OnForceTimeChange() {
    m_scalarEdits[8]->setEnabled(m_forceTime->currentIndex() == 0);
    SetModified();
}

// Reads the visible law fields into m_lawValues. The quiet way, used for plotting, gives no
// message, applies no range and keeps the previous value where the text is no finite number. The
// other way stops at the first refused field.
bool CTimeEvolutionDynamicDlg::TakeLawFields(bool quiet) {
    // The values are collected here first, so a refusal leaves all of m_lawValues unchanged.
    double taken[6];
    for (int n = 0; n < 6; ++n) {
        taken[n] = m_lawValues[n];
        // isVisibleTo(this) tells whether the field would show if the page did. isVisible would be
        // false for every field while the page itself is not on screen, and nothing would be read.
        if (!m_lawEdits[n]->isVisibleTo(this))
            continue;
        if (quiet) {
            const std::optional<double> v = ToReal(m_lawEdits[n]->text().trimmed().toStdString());
            if (v && std::isfinite(*v))
                taken[n] = *v;
        } else if (!fields::Take(m_lawEdits[n], taken[n], kLawRanges[n])) {
            return false;
        }
    }
    std::copy(std::begin(taken), std::end(taken), std::begin(m_lawValues));
    return true;
}

// Draws what the editor holds, not what the record stores, so a law can be seen before it is
// updated.
void CTimeEvolutionDynamicDlg::PlotLaw() {
    m_law->EndEdit(true);
    TakeLawFields(true);
    const RecordClass cls = ClassOfRow(m_records->GetSelectionMark());
    const int type = m_lawType->currentRow();
    const int rows = m_law->GetItemCount();
    // A cell that cannot be read counts as 0 in the graph only; OnUpdate refuses such a cell.
    auto cell = [&](int r, int c) { return m_law->TryGetItemDouble(r, c).value_or(0); };
    std::vector<CPair> points;
    if (cls == RECORD_SPRING && type == 0) {
        // An empty or reversed range is drawn 2000 wide from the lower end. With both ends 0, x
        // runs from 0 to 1960 in steps of 40; the upper end itself is not among the 50 points.
        const double span = m_lawValues[1] - m_lawValues[0] > 0 ? m_lawValues[1] - m_lawValues[0] : 2000;
        for (int i = 0; i < 50; ++i) {
            const double x = m_lawValues[0] + i * span / 50;
            points.emplace_back(x, -m_lawValues[2] * (x - m_lawValues[3]));
        }
        m_xName = "x [m]";
        m_yName = "F [N]";
    } else if (cls == RECORD_SPRING && type == 1) {
        if (rows >= 2)
            for (int r = 0; r < rows; ++r)
                points.emplace_back(cell(r, 0), cell(r, 1));
        m_xName = "x [m]";
        m_yName = "F [N]";
    } else if (cls == RECORD_DAMPER && type == 0) {
        for (int i = 0; i < 50; ++i) {
            // Speeds run from -50 to 48 in steps of 2, with i = 25 giving 0. The polynomial is
            // taken of |v| and given the sign of v: with C2 = 5, C3 = 2 and the rest 0, v = -10
            // gives -(5 + 20) = -25. At v = 0 the force is 0 whatever C2 is.
            const double v = 2.0 * i - 50;
            const double a = std::fabs(v);
            const double sign = v > 0 ? 1 : v < 0 ? -1 : 0;
            points.emplace_back(v, sign * (m_lawValues[2] + m_lawValues[3] * a + m_lawValues[4] * v * v + m_lawValues[5] * a * a * a));
        }
        m_xName = "v [m/s]";
        m_yName = "F [N]";
    } else if (cls == RECORD_DAMPER && (type == 1 || type == 2) && rows >= 2) {
        for (int r = 0; r < rows; ++r) {
            const double x = cell(r, 0);
            points.emplace_back(x, type == 2 ? cell(r, 1) : -x * cell(r, 1));
        }
        m_xName = "v [m/s]";
        m_yName = "F [N]";
    }
    // Forces, an empty selection and tables with fewer than two rows give no curve, so a flat line
    // from 0 to 1 replaces the previous graph.
    if (points.empty()) {
        points.emplace_back(0, 0);
        points.emplace_back(1, 0);
    }
    const PlotPoints clean = CleanPlotPoints(points);
    m_points = clean.points;
    if (clean.skipped > 0)
        platform::MessageBox(std::to_string(clean.skipped) +
                                 " points of the law are not finite numbers; the graph leaves them out.",
                             platform::MB_ICONWARNING);
    if (!m_points.empty())
        ShowGraph(PlotGraph(m_points, m_xName, m_yName), *m_doc);
}

// Returns true without storing anything when no record is selected, so that OnApply can go on with
// an empty list.
bool CTimeEvolutionDynamicDlg::OnUpdate() {
    m_law->EndEdit(true);
    if (!TakeLawFields(false))
        return false;
    // The law is drawn before the grid is checked, so the graph follows the editor even if a cell
    // is refused below.
    PlotLaw();
    const int row = m_records->GetSelectionMark();
    int index = 0;
    const RecordClass cls = ClassOfRow(row, &index);
    const int type = m_lawType->currentRow();
    if (cls == RECORD_NONE)
        return true;
    // Changes are made to a copy and assigned back at the end; an early return on a bad cell or
    // line leaves the stored record whole.
    CTimeEvolution record = *Record(row);
    const int rows = m_law->GetItemCount();
    auto storeGrid = [&] {
        if (rows == 0)
            return true; // an empty grid keeps the record's points or lines
        if (cls == RECORD_FORCE) {
            record.m_lines.clear();
            for (int r = 0; r < rows; ++r)
                record.m_lines.push_back(m_law->GetItemText(r, 0));
            return true;
        }
        CTable table;
        table.AllocateColumns(2);
        for (int r = 0; r < rows; ++r) {
            // One unreadable cell gives up the entire table, so no partly read set of points
            // reaches the record.
            const auto x = TakeGridNumber(*m_law, r, 0);
            if (!x)
                return false;
            const auto y = TakeGridNumber(*m_law, r, 1);
            if (!y)
                return false;
            table.SetRow(r, *x, *y);
        }
        record.m_pTable = table;
        return true;
    };
    if (cls == RECORD_SPRING && (type == 0 || type == 1)) {
        record.m_c[0] = m_lawValues[0];
        record.m_c[1] = m_lawValues[1];
        if (type == 0) {
            record.m_c[2] = m_lawValues[2];
            record.m_c[3] = m_lawValues[3];
        } else if (!storeGrid()) {
            return false;
        }
        record.m_option = TIME_EVOLUTION_SPRING_LINEAR + type;
    } else if (cls == RECORD_DAMPER && type >= 0 && type <= 2) {
        // A table law stores only its two range ends. C2 to C5 stay in the record and are there
        // again if the damper is switched back to the polynomial.
        const int count = type == 0 ? 6 : 2;
        for (int n = 0; n < count; ++n)
            record.m_c[static_cast<size_t>(n)] = m_lawValues[n];
        if (type > 0 && !storeGrid())
            return false;
        record.m_option = TIME_EVOLUTION_DAMPER_POLYNOMIAL + type;
    } else if (cls == RECORD_FORCE) {
        if (!storeGrid())
            return false;
        // An empty reason means that the lines pass. The check also covers lines kept from before
        // because the grid was empty.
        if (const std::string reason = CheckHandWrittenLines(record.m_lines); !reason.empty()) {
            platform::MessageBox("The lines cannot be read back as written:\n" + reason, platform::MB_ICONEXCLAMATION);
            return false;
        }
        record.m_option = TIME_EVOLUTION_ADDITIONAL_FORCE;
    } else {
        return true;
    }
    *Record(row) = std::move(record);
    // The details text is built from the record, so the row is rewritten once the new values are
    // in m_work.
    FillRecordRow(row, false);
    m_update->setEnabled(false);
    SetModified();
    return true;
}

// Any refusal returns before *m_dynamic is written, though m_work may already hold the values
// taken up to then.
bool CTimeEvolutionDynamicDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    if (!OnUpdate())
        return false;
    // OnUpdate checks the selected record alone, while OnAddRecord puts new forces into m_work
    // unchecked, so every force is checked here. The number in the message counts from 1 among the
    // forces, not among all rows of the list.
    for (size_t i = 0; i < m_work.m_forces.size(); ++i)
        if (const std::string reason = CheckHandWrittenLines(m_work.m_forces[i].m_lines); !reason.empty()) {
            platform::MessageBox("Additional force " + std::to_string(i + 1) + ": the lines cannot be read back as written:\n" +
                                     reason,
                                 platform::MB_ICONEXCLAMATION);
            return false;
        }
    *m_dynamic = m_work;
    return true;
}
