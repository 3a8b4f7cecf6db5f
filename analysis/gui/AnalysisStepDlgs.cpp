/*
 * Builds three modal dialogs for calculation steps, initial conditions and the steady state, and
 * moves their values to and from the document. Each constructor loads the widgets and sets which
 * of them the analysis type or the data allow. The first two read their fields when OK is pressed
 * and stay open if one is refused. The steady state dialog instead edits a working list of regular
 * meshes: each change turns OK off, Update checks the list and turns it on again, and accept()
 * copies the list to the document.
 */
#include "analysis/gui/AnalysisStepDlgs.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "common/gui/FieldExchange.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/GridRows.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace analysisGUI {

namespace {

using analysis::ANALYSIS_AC;

QPushButton* MakeButton(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default in Qt, so Return could press Add or Delete;
    // switching this off leaves Return to the OK button.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeRadio(const char* text, const char* name) {
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

void Error(const std::string& text) { platform::MessageBox(text, platform::MB_ICONERROR); }

} // namespace

// ---------------------------------------------------------------- calculation steps

CAnalysisCalculationStepsDlg::CAnalysisCalculationStepsDlg(CTOLVDoc* doc, int analysisType, QWidget* parent)
    : QDialog(parent), m_steps(&doc->m_stepAndInit), m_analysisType(analysisType) {
    // Every field is created whatever the analysis type, and the ones that do not apply are
    // disabled or hidden at the end. accept() can therefore look up each field without asking for
    // the type.
    setWindowTitle(QStringLiteral("Calculation and outputted steps"));
    const analysis::CAnalysisStepAndInit& s = *m_steps;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    // Time stepping (every type but AC).
    auto* left = new QGridLayout;
    top->addLayout(left);
    fields::Show(fields::AddField(left, 0, 0, "Initial time:", "initialTime"), s.m_initialTime);
    auto* gridLabel = new QLabel(QStringLiteral("Time steps:"));
    m_grid = new CTableCtrl;
    m_grid->setObjectName(QStringLiteral("timeSteps"));
    controlnames::Name(m_grid, gridLabel->text());
    gridLabel->setBuddy(m_grid);
    m_grid->SetColumns("No. steps,85,1;Time step [s],95,1");
    m_grid->SetColumnKind(0, CTableCtrl::ColumnKind::Integer);
    m_grid->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
    m_grid->m_editable = 1;
    m_grid->setMinimumHeight(110);
    // The step table may be absent, in which case the grid starts empty. Column 0 holds the number
    // of steps and column 1 the step length, and each table row becomes one grid row.
    if (s.m_pSteps) {
        for (int i = 0; i < s.m_pSteps->GetRowCount(); ++i) {
            // The cast makes the count print as a whole number, as the integer column expects: 10
            // and not 10.000000.
            m_grid->InsertItemText(i, std::to_string(static_cast<long long>(s.m_pSteps->GetValue(0, i))));
            m_grid->SetItem(i, 1, CTableCtrl::FormatNumber(s.m_pSteps->GetValue(1, i)));
        }
    }
    if (m_grid->GetItemCount() > 0)
        m_grid->SelectRow(0);
    left->addWidget(gridLabel, 1, 0);
    left->addWidget(m_grid, 2, 0, 1, 2);
    auto* add = MakeButton("Add", "addStep");
    m_delete = MakeButton("Delete", "deleteStep");
    left->addWidget(add, 3, 0);
    left->addWidget(m_delete, 3, 1);
    connect(add, &QPushButton::clicked, this, &CAnalysisCalculationStepsDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CAnalysisCalculationStepsDlg::OnDelete);

    auto* output = new QGroupBox(QStringLiteral("Outputted steps"));
    auto* outGrid = new QGridLayout(output);
    fields::Show(fields::AddField(outGrid, 0, 0, "Initial step:", "outputFirstStep"), s.m_outputFirstStep);
    fields::Show(fields::AddField(outGrid, 1, 0, "Last step:", "outputLastStep"), s.m_outputLastStep);
    fields::Show(fields::AddField(outGrid, 2, 0, "Step interval [s]:", "outputStepInterval"), s.m_outputStepInterval);
    left->addWidget(output, 4, 0, 1, 2);

    auto* right = new QGridLayout;
    top->addLayout(right);
    auto* sol = new QGroupBox(QStringLiteral("Write results in sol. file:"));
    auto* solLayout = new QVBoxLayout(sol);
    m_allSteps = MakeRadio("At all time steps", "allSteps");
    m_selectedSteps = MakeRadio("At selected steps", "selectedSteps");
    solLayout->addWidget(m_allSteps);
    solLayout->addWidget(m_selectedSteps);
    (s.m_restartFileOption == 1 ? m_selectedSteps : m_allSteps)->setChecked(true);
    auto* diff = new QGroupBox(QStringLiteral("Time diff. with:"));
    auto* diffLayout = new QVBoxLayout(diff);
    m_twoPoints = MakeRadio("2 points", "twoPoints");
    m_threePoints = MakeRadio("3 points", "threePoints");
    diffLayout->addWidget(m_twoPoints);
    diffLayout->addWidget(m_threePoints);
    (s.m_threePoint == 1 ? m_threePoints : m_twoPoints)->setChecked(true);
    right->addWidget(sol, 0, 0, 1, 2);
    right->addWidget(diff, 1, 0, 1, 2);

    // AC.
    fields::Show(fields::AddField(right, 2, 0, "Frequency [Hz]:", "frequency"), s.m_frequency);
    fields::Show(fields::AddField(right, 3, 0, "Initial phase [deg]:", "initialPhase"), s.m_initialPhase);
    fields::Show(fields::AddField(right, 4, 0, "Last phase [deg]:", "lastPhase"), s.m_lastPhase);
    fields::Show(fields::AddField(right, 5, 0, "Phase interval [deg]:", "phaseInterval"), s.m_phaseInterval);

    // Corrections.
    QLabel* cyclicLabel = nullptr;
    // The label is fetched along with the field so that both can be hidden together below.
    QLineEdit* cyclic = fields::AddField(right, 6, 0, "Cyclic steps:", "cyclic", &cyclicLabel);
    fields::Show(cyclic, s.m_cyclic);
    fields::Show(fields::AddField(right, 7, 0, "Time correction steps:", "nCorrect"), s.m_nCorrect);
    fields::Show(fields::AddField(right, 8, 0, "N_BACK corrections:", "nBack"), s.m_nBack);
    m_tpEec = new QCheckBox(QStringLiteral("Simplified TP-EEC"));
    m_tpEec->setObjectName(QStringLiteral("tpEec"));
    m_tpEec->setChecked(s.m_tpEecOption != 0);
    right->addWidget(m_tpEec, 9, 0, 1, 2);
    fields::AddOkCancel(this, layout);

    // AC uses the frequency and phase fields, every other type the time stepping ones, so the two
    // groups are enabled in opposite ways. Edit() searches the children of the dialog, so this
    // must wait until the layouts have taken the fields in.
    const bool ac = analysisType == ANALYSIS_AC;
    for (QWidget* w : std::initializer_list<QWidget*>{Edit("initialTime"), m_grid, add, m_delete,
                                                      Edit("outputFirstStep"), Edit("outputLastStep"),
                                                      Edit("outputStepInterval"), m_allSteps, m_selectedSteps,
                                                      m_twoPoints, m_threePoints})
        w->setEnabled(!ac);
    for (const char* name : {"frequency", "initialPhase", "lastPhase", "phaseInterval"})
        Edit(name)->setEnabled(ac);
    // Has to follow the loop above, which enables Delete for every type but AC. Here it also needs
    // a second row, so that the last time step cannot be removed.
    m_delete->setEnabled(!ac && m_grid->GetItemCount() > 1);
    // Cyclic steps are offered only with at least one coil and a motion type of 1 or more. A
    // hidden field keeps its loaded value, and accept() still reads it.
    const bool cyclicShown = doc->m_fieldSources.CountCoils() >= 1 && doc->m_simulation.m_motionType >= 1;
    cyclic->setVisible(cyclicShown);
    cyclicLabel->setVisible(cyclicShown);
}

// Finds a field by its object name, at any depth below the dialog. The result is null for an
// unknown name and the callers use it unchecked, so the names here and in the AddField calls must
// stay the same.
QLineEdit* CAnalysisCalculationStepsDlg::Edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void CAnalysisCalculationStepsDlg::OnAdd() {
    // The new row holds one step of 0.001 s, values that already meet the limits accept() sets.
    AppendGridRow(*m_grid, {"1", "0.001"});
    m_delete->setEnabled(m_grid->GetItemCount() > 1);
}

void CAnalysisCalculationStepsDlg::OnDelete() {
    DeleteSelectedGridRow(*m_grid);
    // Checked again after each deletion: going from two rows to one turns the button off.
    m_delete->setEnabled(m_grid->GetItemCount() > 1);
}

// Tests the rules that span several fields and returns the first one broken as a message, or an
// empty string when all hold. It looks at the values in s, but takes the number of time step rows
// from the grid.
std::string CAnalysisCalculationStepsDlg::Check(const analysis::CAnalysisStepAndInit& s) const {
    if (m_analysisType == analysis::ANALYSIS_MAGNETOSTATIC || m_analysisType == analysis::ANALYSIS_TRANSIENT) {
        if (s.m_outputLastStep < s.m_outputFirstStep)
            return "Last outputed step must be greater or equal to initial step";
        // The interval must fit into the output window, both ends counted. Steps 1 to 10 make 10 -
        // 1 + 1 = 10, so an interval of 10 passes and 11 is refused.
        if (s.m_outputLastStep - s.m_outputFirstStep + 1 < s.m_outputStepInterval)
            return "Difference between Last Outputted Step and Initial Outputted Step\nis smaller than Step Interval";
        if (m_grid->GetItemCount() == 0)
            return "Time steps must be set one at least";
    } else if (m_analysisType == ANALYSIS_AC && s.m_initialPhase > s.m_lastPhase) {
        return "Final phase must be greater or equal to initial phase";
    }
    // From here on the rules apply to every analysis type. They matter only for a correction count
    // other than 0, because accept() clears N_BACK and the TP-EEC option when the count is 0. A
    // negative count excludes N_BACK, a positive one excludes TP-EEC.
    if (s.m_nCorrect < 0 && s.m_nBack > 0)
        return "N_BACK > 0, Time correction steps must be >0";
    if (s.m_nCorrect > 0 && s.m_tpEecOption)
        return "Simplified TP-EEC is on, Time correction steps must be <0";
    if (s.m_nBack > 0 && s.m_tpEecOption)
        return "N_BACK and Simplified TP-EEC can not use at the same time";
    return {};
}

void CAnalysisCalculationStepsDlg::accept() {
    // An open cell editor holds text the grid does not have yet. It is committed first, and if the
    // grid refuses it the dialog stays open.
    if (m_grid->IsEditing() && !m_grid->EndEdit(true))
        return;
    // The fields are read into s, which starts as a copy so that settings this dialog does not
    // show keep their values.
    analysis::CAnalysisStepAndInit s = *m_steps;
    constexpr double kMaxStep = 10000000;
    if (!fields::Take(Edit("initialTime"), s.m_initialTime) ||
        !fields::Take(Edit("frequency"), s.m_frequency, fields::Range{0, 1e12}) ||
        !fields::Take(Edit("outputFirstStep"), s.m_outputFirstStep, fields::Range{1, kMaxStep}) ||
        !fields::Take(Edit("outputLastStep"), s.m_outputLastStep, fields::Range{1, kMaxStep}) ||
        !fields::Take(Edit("outputStepInterval"), s.m_outputStepInterval, fields::Range{1, kMaxStep}) ||
        !fields::Take(Edit("initialPhase"), s.m_initialPhase, fields::Range{-360, 360}) ||
        !fields::Take(Edit("lastPhase"), s.m_lastPhase, fields::Range{-360, 360}) ||
        !fields::Take(Edit("phaseInterval"), s.m_phaseInterval, fields::Range{1e-5, 360}) ||
        !fields::Take(Edit("cyclic"), s.m_cyclic, fields::Range{0, 100000}) ||
        !fields::Take(Edit("nCorrect"), s.m_nCorrect, fields::Range{-kMaxStep, kMaxStep}) ||
        !fields::Take(Edit("nBack"), s.m_nBack, fields::Range{0, kMaxStep}))
        return;
    // The solver reads FREQUENCY with five decimals: a smaller frequency would be saved as 0.
    if (s.m_frequency != 0 && s.m_frequency < 0.00001) {
        numberedits::Refuse(Edit("frequency"), numberedits::RangeText({0.00001, 1e12}, false));
        return;
    }
    s.m_restartFileOption = m_selectedSteps->isChecked() ? 1 : 0;
    s.m_threePoint = m_threePoints->isChecked() ? 1 : 0;
    s.m_tpEecOption = m_tpEec->isChecked() ? 1 : 0;
    // Must come before Check(): with no correction steps the two dependent options are reset
    // quietly, instead of being reported as a conflict.
    if (s.m_nCorrect == 0) {
        s.m_nBack = 0;
        s.m_tpEecOption = 0;
    }
    const int rows = m_grid->GetItemCount();
    // The solver steps forward only: a count below 1 or a step not above 0 is refused where the
    // user can change it (the grid is off for AC).
    const bool stepping = m_grid->isEnabled();
    using Limits = numberedits::Limits;
    // No limits are passed while the grid is off, so rows the user cannot reach do not block OK by
    // being out of range. The third argument of the step limits leaves out 0 itself.
    const std::optional<Limits> countLimits = stepping ? std::optional(Limits{1, 2147483647}) : std::nullopt;
    const std::optional<Limits> stepLimits = stepping ? std::optional(Limits{0, 1e300, true}) : std::nullopt;
    // Wider than int because each row may hold up to 2147483647 steps, so two rows could already
    // overflow.
    long long totalSteps = 0;
    for (int i = 0; i < rows; ++i) {
        // An empty result means the cell was refused, and the dialog stays open. The order of rows
        // is kept, as row i of the grid becomes step i.
        const std::optional<int> count = TakeGridInteger(*m_grid, i, 0, countLimits);
        if (!count)
            return;
        const std::optional<double> delta = TakeGridNumber(*m_grid, i, 1, stepLimits);
        if (!delta)
            return;
        s.SetStep(i, *count, *delta);
        totalSteps += *count;
    }
    // Sets the length after the rows are written, which drops the tail when the list became
    // shorter: three steps before and two now leave two. Without rows SetStep never ran and the
    // table may be null, so it is not touched.
    if (rows > 0)
        s.m_pSteps->SetRowCount(rows);
    if (const std::string reason = Check(s); !reason.empty()) {
        Error(reason);
        return;
    }
    // No output step beyond the last calculated one.
    if (stepping && rows > 0 && s.m_outputLastStep > totalSteps &&
        (m_analysisType == analysis::ANALYSIS_MAGNETOSTATIC || m_analysisType == analysis::ANALYSIS_TRANSIENT)) {
        numberedits::Refuse(Edit("outputLastStep"), numberedits::RangeText({1, double(totalSteps)}, true));
        return;
    }
    *m_steps = s;
    QDialog::accept();
}

// ---------------------------------------------------------------- initial conditions

CAnalysisInitialConditionsDlg::CAnalysisInitialConditionsDlg(analysis::CAnalysisStepAndInit* steps, int analysisType,
                                                             QWidget* parent)
    : QDialog(parent), m_steps(steps), m_analysisType(analysisType) {
    // The choice between a zero start and a restart is kept in one number: a restart step of -1
    // means zero initial conditions, and any other value is the step to restart from.
    setWindowTitle(QStringLiteral("Initial computation step"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Initial step"));
    auto* groupLayout = new QGridLayout(group);
    m_zero = MakeRadio("Zero initial conditions", "zeroInitial");
    m_previous = MakeRadio("Inital step from previous run", "previousRun");
    groupLayout->addWidget(m_zero, 0, 0, 1, 2);
    groupLayout->addWidget(m_previous, 1, 0, 1, 2);
    m_stepNo = fields::AddField(groupLayout, 2, 0, "Step no.", "stepNo");
    layout->addWidget(group);
    auto* typeGroup = new QGroupBox(QStringLiteral("Data type"));
    auto* typeLayout = new QVBoxLayout(typeGroup);
    m_dataType = new QListWidget;
    m_dataType->setObjectName(QStringLiteral("dataType"));
    m_dataType->setAccessibleName(QStringLiteral("Data type"));
    m_dataType->addItems({"0. Restart from Static or Transient", "1. Restart from AC", "2. Restart from Steady current"});
    // Room for four rows, one more than the list has, so the three entries show without scrolling.
    m_dataType->setMaximumHeight(m_dataType->sizeHintForRow(0) * 4);
    typeLayout->addWidget(m_dataType);
    layout->addWidget(typeGroup);
    auto* grid = new QGridLayout;
    m_phase = fields::AddField(grid, 0, 0, "Initial phase:", "restartPhase");
    m_multi = fields::AddField(grid, 1, 0, "Multi:", "multi");
    layout->addLayout(grid);
    fields::AddOkCancel(this, layout);

    const bool restart = steps->m_restartStep != -1;
    (restart ? m_previous : m_zero)->setChecked(true);
    // Without a restart the field offers 1 rather than the -1 marker. A restart stored as step 25
    // shows 25, except for AC, where the field is locked and shows 0.
    fields::Show(m_stepNo, !restart ? 1 : analysisType == ANALYSIS_AC ? 0 : steps->m_restartStep);
    m_dataType->setCurrentRow(steps->m_dataType >= 0 && steps->m_dataType <= 2 ? steps->m_dataType : 0);
    fields::Show(m_phase, steps->m_restartPhase);
    fields::Show(m_multi, steps->m_multi);
    // Watching one of the two radio buttons is enough: they exclude each other, so choosing either
    // one toggles m_zero.
    connect(m_zero, &QRadioButton::toggled, this, &CAnalysisInitialConditionsDlg::UpdateEnabling);
    connect(m_dataType, &QListWidget::currentRowChanged, this, &CAnalysisInitialConditionsDlg::UpdateEnabling);
    // The connections were made after the loaded values were set, so the first state has to be
    // worked out by a direct call.
    UpdateEnabling();
}

// Works out the enabled state from the analysis type, the start choice and the data type row. For
// AC the two radio buttons are locked, so the choice stays as it was loaded. The phase needs a
// restart from row 1 or 2, the multi value one from row 2.
void CAnalysisInitialConditionsDlg::UpdateEnabling() {
    const bool notAc = m_analysisType != ANALYSIS_AC;
    const bool previous = m_previous->isChecked();
    const int type = m_dataType->currentRow();
    m_zero->setEnabled(notAc);
    m_previous->setEnabled(notAc);
    m_stepNo->setEnabled(notAc && previous);
    m_dataType->setEnabled(previous);
    m_phase->setEnabled(previous && (type == 1 || type == 2));
    m_multi->setEnabled(previous && type == 2);
}

void CAnalysisInitialConditionsDlg::accept() {
    // All three fields are read, even disabled ones, before the first setting is written. A
    // refused phase thus leaves the stored step number alone.
    int stepNo = 0;
    double phase = m_steps->m_restartPhase;
    int multi = m_steps->m_multi;
    if (!fields::Take(m_stepNo, stepNo, fields::Range{0, 100000}) || !fields::Take(m_phase, phase) ||
        !fields::Take(m_multi, multi))
        return;
    // The list reports -1 when no row is current; that is stored as row 0.
    m_steps->m_dataType = m_dataType->currentRow() >= 0 ? m_dataType->currentRow() : 0;
    // Writes the -1 marker for a zero start, whatever number the greyed step field still shows.
    m_steps->m_restartStep = m_zero->isChecked() ? -1 : stepNo;
    m_steps->m_restartPhase = phase;
    m_steps->m_multi = multi;
    QDialog::accept();
}

// ---------------------------------------------------------------- steady state

CAnalysisSteadyCurrentDlg::CAnalysisSteadyCurrentDlg(CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_work(doc->m_steadyCurrent.m_regularMeshes) {
    // m_work starts as a copy of the document's regular meshes. Row i of the mesh table stands for
    // m_work[i] throughout, so rows and entries must be added and removed in pairs.
    setWindowTitle(QStringLiteral("Steady state options"));
    auto* layout = new QVBoxLayout(this);
    m_phiOption = new QCheckBox(QStringLiteral("Phi option"));
    m_phiOption->setObjectName(QStringLiteral("phiOption"));
    m_fixedCoordinate = new QCheckBox(QStringLiteral("Fixed coordinate"));
    m_fixedCoordinate->setObjectName(QStringLiteral("fixedCoordinate"));
    m_phiOption->setChecked(doc->m_simulation.m_phiOption != 0);
    m_fixedCoordinate->setChecked(doc->m_simulation.m_fixedCoordinate != 0);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_phiOption);
    checks->addWidget(m_fixedCoordinate);
    layout->addLayout(checks);

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    auto* meshGroup = new QGroupBox(QStringLiteral("Regular meshes"));
    auto* meshLayout = new QGridLayout(meshGroup);
    m_meshes = new CTableCtrl;
    m_meshes->setObjectName(QStringLiteral("regularMeshes"));
    m_meshes->setAccessibleName(QStringLiteral("Regular meshes"));
    m_meshes->SetColumns("No. mat.,55,1;Velocity,60,1;Divisions,70,1");
    m_meshes->SetColumnKind(0, CTableCtrl::ColumnKind::Integer);
    m_meshes->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
    m_meshes->SetColumnKind(2, CTableCtrl::ColumnKind::Integer);
    m_meshes->m_editable = 1;
    // The first column shows how many materials a mesh has. It follows from the id list, so it is
    // not open to typing.
    m_meshes->m_firstColumnEditable = 0;
    meshLayout->addWidget(m_meshes, 0, 0, 1, 3);
    m_addMesh = MakeButton("Add", "addMesh");
    m_deleteMesh = MakeButton("Delete", "deleteMesh");
    m_update = MakeButton("Update", "update");
    meshLayout->addWidget(m_addMesh, 1, 0);
    meshLayout->addWidget(m_deleteMesh, 1, 1);
    meshLayout->addWidget(m_update, 1, 2);
    groups->addWidget(meshGroup);

    auto* matGroup = new QGroupBox(QStringLiteral("Material ID's"));
    auto* matLayout = new QGridLayout(matGroup);
    m_materials = new CTableCtrl;
    m_materials->setObjectName(QStringLiteral("volumeMaterials"));
    m_materials->setAccessibleName(QStringLiteral("Volume materials"));
    m_ids = new CTableCtrl;
    m_ids->setObjectName(QStringLiteral("meshMaterials"));
    m_ids->setAccessibleName(QStringLiteral("Materials of the regular mesh"));
    // Left are the volume materials to choose from, right the ids of the mesh shown. Both are
    // plain one-column lists that change only through the buttons below them.
    for (CTableCtrl* grid : {m_materials, m_ids}) {
        grid->SetColumns(",60,1");
        grid->horizontalHeader()->hide();
        grid->m_editable = 0;
    }
    matLayout->addWidget(m_materials, 0, 0);
    matLayout->addWidget(m_ids, 0, 1);
    auto* addMaterial = MakeButton("Add", "addMaterial");
    m_deleteMaterial = MakeButton("Delete", "deleteMaterial");
    matLayout->addWidget(addMaterial, 1, 0);
    matLayout->addWidget(m_deleteMaterial, 1, 1);
    groups->addWidget(matGroup);

    auto* box = fields::AddOkCancel(this, layout);
    // Kept because its enabled state tells whether the working list has passed its checks;
    // accept() asks for it too.
    m_ok = box->button(QDialogButtonBox::Ok);

    const int volumes = doc->m_materials.GetVolumeMaterialCount();
    for (int i = 0; i < volumes; ++i) {
        const int id = doc->m_materials.GetVolumeMaterial(i)->m_id;
        m_materials->InsertItemText(i, std::to_string(id), 0, IdColour(id));
    }
    if (volumes > 0)
        m_materials->SelectRow(0);
    for (int i = 0; i < static_cast<int>(m_work.size()); ++i)
        FillMeshRow(i);
    if (!m_work.empty())
        m_meshes->SelectRow(0);
    // The value -1 clears the id list when there is no mesh to show.
    ShowIds(m_work.empty() ? -1 : 0);
    m_ok->setEnabled(false);
    m_update->setEnabled(false);
    m_addMesh->setEnabled(true);
    m_deleteMesh->setEnabled(!m_work.empty());
    m_deleteMaterial->setEnabled(!m_work.empty() && !m_work[0].m_matIds.empty());
    // A dialog opened on regular meshes that already pass may be left with OK at once.
    if (std::all_of(m_work.begin(), m_work.end(), [](const auto& m) {
            return !m.m_matIds.empty() && m.m_velocity > 0 && m.m_nDiv > 0;
        }))
        m_ok->setEnabled(true);

    connect(m_addMesh, &QPushButton::clicked, this, &CAnalysisSteadyCurrentDlg::OnAddMesh);
    connect(m_deleteMesh, &QPushButton::clicked, this, &CAnalysisSteadyCurrentDlg::OnDeleteMesh);
    connect(m_update, &QPushButton::clicked, this, &CAnalysisSteadyCurrentDlg::OnUpdate);
    connect(addMaterial, &QPushButton::clicked, this, &CAnalysisSteadyCurrentDlg::OnAddMaterial);
    connect(m_deleteMaterial, &QPushButton::clicked, this, &CAnalysisSteadyCurrentDlg::OnDeleteMaterial);
    // Both signals are needed: a click on the mesh already shown does not change the selection,
    // while moving by keys sends no click.
    connect(m_meshes, &QTableWidget::cellClicked, this, &CAnalysisSteadyCurrentDlg::OnClickMesh);
    // A mesh chosen by keys must list its own ids too, or Delete would take an id of the mesh shown before.
    connect(m_meshes, &QTableWidget::itemSelectionChanged, this, [this] {
        if (SelectedMesh() == m_shownMesh)
            return;
        ShowIds(SelectedMesh());
        m_deleteMaterial->setEnabled(SelectedMesh() >= 0 && m_ids->GetItemCount() > 0);
    });
    // An edited cell is so far only text in the table, so OK goes off until Update has read it
    // into m_work.
    connect(m_meshes, &CTableCtrl::cellEdited, this, [this] { SetButtons(false); });
}

// Gives the colour of the mesh property with this id, or white when the mesh has no such property.
unsigned CAnalysisSteadyCurrentDlg::IdColour(int id) const {
    const int index = m_doc->m_pMesh->FindPropertyIndex(id);
    return index >= 0 ? m_doc->m_pMesh->PropertyColour(index) : 0xFFFFFF;
}

// The selected row counts only if m_work has an entry for it. The two can differ for a moment:
// when OnDeleteMesh has erased the second of two meshes but not yet its row, row 1 gives -1
// instead of an index past the end.
int CAnalysisSteadyCurrentDlg::SelectedMesh() const {
    const int row = m_meshes->GetSelectionMark();
    return row >= 0 && row < static_cast<int>(m_work.size()) ? row : -1;
}

// Writes one entry of m_work to the table. A row beyond the present ones is inserted, so the same
// method serves the first filling, a new mesh and a changed one.
void CAnalysisSteadyCurrentDlg::FillMeshRow(int row) {
    const auto& mesh = m_work[static_cast<size_t>(row)];
    if (row < m_meshes->GetItemCount())
        m_meshes->SetItem(row, 0, std::to_string(mesh.GetMatCount()));
    else
        m_meshes->InsertItemText(row, std::to_string(mesh.GetMatCount()));
    m_meshes->SetItem(row, 1, CTableCtrl::FormatNumber(mesh.m_velocity));
    m_meshes->SetItem(row, 2, std::to_string(mesh.m_nDiv));
}

void CAnalysisSteadyCurrentDlg::ShowIds(int mesh) {
    // Remembered so that the selection handler can tell a real change of mesh from a repeated
    // signal, and does not rebuild the list for nothing.
    m_shownMesh = mesh;
    m_ids->DeleteAllItems();
    if (mesh < 0)
        return;
    const auto& ids = m_work[static_cast<size_t>(mesh)].m_matIds;
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        m_ids->InsertItemText(i, std::to_string(ids[static_cast<size_t>(i)]), 0, IdColour(ids[static_cast<size_t>(i)]));
    if (!ids.empty())
        m_ids->SelectRow(0);
}

// OK and Update are opposites: true means the list has just passed, false that it must go through
// Update first. The delete buttons follow from what is left, so call this after m_work and the id
// list have been brought up to date.
void CAnalysisSteadyCurrentDlg::SetButtons(bool okEnabled) {
    m_ok->setEnabled(okEnabled);
    m_update->setEnabled(!okEnabled);
    m_addMesh->setEnabled(true);
    m_deleteMesh->setEnabled(!m_work.empty());
    m_deleteMaterial->setEnabled(SelectedMesh() >= 0 && m_ids->GetItemCount() > 0);
}

void CAnalysisSteadyCurrentDlg::OnAddMesh() {
    // The new mesh has a usable velocity and division count but no materials, so Update will not
    // pass it until one is added.
    analysis::CAnalysisSteadyCurrentRegularData mesh;
    mesh.m_velocity = 1.0;
    mesh.m_nDiv = 1;
    m_work.push_back(mesh);
    const int row = static_cast<int>(m_work.size()) - 1;
    FillMeshRow(row);
    m_meshes->SelectRow(row);
    ShowIds(row);
    SetButtons(false);
    // Has to come after SetButtons(), which turns Add on. It comes back with the next action that
    // calls SetButtons(), such as adding a material.
    m_addMesh->setEnabled(false);
}

void CAnalysisSteadyCurrentDlg::OnClickMesh() {
    // Selecting a mesh by click also asks for a new Update, even if no value was changed.
    ShowIds(SelectedMesh());
    SetButtons(false);
}

void CAnalysisSteadyCurrentDlg::OnAddMaterial() {
    const int mesh = SelectedMesh();
    const int row = m_materials->GetSelectionMark();
    // Needs a selected mesh on one side and a selected material on the other; otherwise the button
    // does nothing.
    if (mesh < 0 || row < 0 || row >= m_materials->GetItemCount())
        return;
    auto& ids = m_work[static_cast<size_t>(mesh)].m_matIds;
    // Tested before the id is added, so a full list stays at its limit and no display needs
    // refreshing.
    if (static_cast<int>(ids.size()) >= analysis::CAnalysisSteadyCurrentRegularData::kMaxMaterialIds) {
        platform::MessageBox("A regular mesh holds at most 20 material ids.", platform::MB_ICONEXCLAMATION);
        return;
    }
    const int id = m_materials->GetItemInt(row, 0);
    // Only ids the mesh knows as a property are taken. An unknown one leaves the list as it is,
    // though the rows are still redrawn and Update is asked for.
    if (m_doc->m_pMesh->FindPropertyIndex(id) >= 0)
        ids.push_back(id);
    FillMeshRow(mesh);
    ShowIds(mesh);
    SetButtons(false);
}

void CAnalysisSteadyCurrentDlg::OnDeleteMaterial() {
    const int mesh = SelectedMesh();
    const int row = m_ids->GetSelectionMark();
    if (mesh < 0 || row < 0 || row >= m_ids->GetItemCount())
        return;
    auto& ids = m_work[static_cast<size_t>(mesh)].m_matIds;
    // The id list is shown in the order of m_matIds, so the selected row is also the position to
    // erase. The same id elsewhere in the list would stay.
    ids.erase(ids.begin() + row);
    FillMeshRow(mesh);
    ShowIds(mesh);
    SetButtons(false);
}

void CAnalysisSteadyCurrentDlg::OnDeleteMesh() {
    const int mesh = SelectedMesh();
    if (mesh < 0)
        return;
    // The entry goes first, then its table row, which brings the two back in step.
    m_work.erase(m_work.begin() + mesh);
    m_meshes->DeleteItem(mesh);
    if (!m_work.empty())
        m_meshes->SelectRow(0);
    // Called directly because the selection handler may see no change: after deleting mesh 0 the
    // next one moves up to row 0, and m_shownMesh is 0 already while the ids on display belong to
    // the deleted mesh.
    ShowIds(m_work.empty() ? -1 : 0);
    SetButtons(false);
}

void CAnalysisSteadyCurrentDlg::OnUpdate() {
    // Commits a cell that is still being edited, so that its value takes part in the check below.
    m_meshes->EndEdit(true);
    // Values are taken whole first: a refused row stores nothing of the grid.
    std::vector<analysis::CAnalysisSteadyCurrentRegularData> work = m_work;
    for (int i = 0; i < static_cast<int>(work.size()); ++i) {
        const std::optional<double> velocity = m_meshes->TryGetItemDouble(i, 1);
        const std::optional<int> divisions = m_meshes->TryGetItemInt(i, 2);
        auto& mesh = work[static_cast<size_t>(i)];
        // Written as "not above 0" so that a value that is not a number is caught too, since every
        // comparison with it is false. Infinity is above 0 and needs its own test.
        if (mesh.m_matIds.empty() || !velocity || !(*velocity > 0) || !std::isfinite(*velocity) || !divisions ||
            *divisions <= 0) {
            // One bad row is enough to keep OK off. The typed text stays in the table, where it
            // can be corrected before the next Update.
            SetButtons(false);
            return;
        }
        mesh.m_velocity = *velocity;
        mesh.m_nDiv = *divisions;
    }
    m_work = std::move(work);
    // The one place where a change made in the dialog leads back to an enabled OK.
    SetButtons(true);
}

void CAnalysisSteadyCurrentDlg::accept() {
    // accept() is a slot and can be reached without a click on OK, so the button's state is
    // checked here as well. This keeps an unchecked list out of the document.
    if (!m_ok->isEnabled())
        return;
    // The two check boxes are read only now; they take no part in Update, and changing them does
    // not turn OK off.
    m_doc->m_steadyCurrent.m_regularMeshes = m_work;
    m_doc->m_simulation.m_phiOption = m_phiOption->isChecked() ? 1 : 0;
    m_doc->m_simulation.m_fixedCoordinate = m_fixedCoordinate->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace analysisGUI
