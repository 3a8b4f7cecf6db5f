/*
 * Builds the analysis settings page, fills it from the document and writes the choices back on
 * Apply. Check boxes pass through DoDataExchange into fields of the page, while lists and combo
 * boxes are read directly from the controls. A new analysis type or motion is first tested against
 * the other, then UpdateEnabling adjusts the controls that depend on them. OnApply stores the
 * settings before it brings the global motions, the dynamic motion record and the project tree
 * into line with them. The buttons open further dialogs once the check boxes have been taken over.
 */
#include "analysis/gui/AnalysisDlg.h"
#include "common/gui/ControlNames.h"

#include "analysis/gui/AnalysisSettingsDlgs.h"
#include "analysis/gui/AnalysisStepDlgs.h"
#include "app/TOLVDoc.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace analysisGUI {

namespace {

constexpr const char* kOptionNotAllowed = "Option not allowed\n";

// AC goes with no motion and with slide motion, but not with source motion or mesh deformation.
// Both selection handlers ask here, so the rule holds whichever control changes last.
bool RefusedTogether(int analysisType, int motionType) {
    return analysisType == analysis::ANALYSIS_AC &&
           (motionType == analysis::MOTION_SOURCE || motionType == analysis::MOTION_MESH_DEFORM);
}

QListWidget* MakeList(QWidget* parent, const char* name, const QString& caption, const QStringList& rows) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(caption);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addItems(rows);
    // The rows must be in the list before this line, because sizeHintForRow gives -1 for a row
    // that does not exist. Six rows allow a height of seven.
    list->setMaximumHeight(list->sizeHintForRow(0) * (static_cast<int>(rows.size()) + 1));
    return list;
}

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

CAnalysisDlg::CAnalysisDlg(CTOLVDoc* doc) : m_doc(doc) {}

bool CAnalysisDlg::OnInitDialog() {
    // One column: the first panel is narrow.
    auto* column = new QVBoxLayout(this);
    auto* typeLabel = new QLabel(QStringLiteral("Analysis type:"), this);
    // The row number is itself the stored analysis type, so the order of these names must follow
    // the numbering of the analysis constants. The potential, motion and circuit choices are
    // stored by position too.
    m_type = MakeList(this, "analysisType", typeLabel->text(),
                      {"Magnetostatic", "AC", "Transient", "Steady-State", "Electrostatic", "Stationary current flow"});
    typeLabel->setBuddy(m_type);
    auto* potentialLabel = new QLabel(QStringLiteral("Potential:"), this);
    m_potential = MakeList(this, "potential", potentialLabel->text(),
                           {"0. A-Ar", "1. A-Or", "2. A+phi-Ar", "3. A+phi-Or", "4. As+phi"});
    potentialLabel->setBuddy(m_potential);
    column->addWidget(typeLabel);
    column->addWidget(m_type);
    column->addWidget(potentialLabel);
    column->addWidget(m_potential);

    m_nonlinear = Named(new QCheckBox(QStringLiteral("Nonlinear"), this), "nonlinear");
    m_temp = Named(new QCheckBox(QStringLiteral("Temp. dependence"), this), "tempDependence");
    column->addWidget(m_nonlinear);
    column->addWidget(m_temp);

    auto* execution = new QGroupBox(QStringLiteral("Execution control"), this);
    auto* execLayout = new QVBoxLayout(execution);
    const char* flagNames[4] = {"Preprocessor", "Make System", "Solver", "Postprocessor"};
    // Index i ties each box to m_flagValues[i], which is loaded below and stored by OnApply in the
    // same order.
    for (int i = 0; i < 4; ++i) {
        m_flags[i] = new QCheckBox(QString::fromLatin1(flagNames[i]), execution);
        m_flags[i]->setObjectName(QStringLiteral("flag%1").arg(i));
        execLayout->addWidget(m_flags[i]);
    }
    column->addWidget(execution);

    auto* combos = new QGridLayout;
    auto* circuitLabel = new QLabel(QStringLiteral("Electric circuit:"), this);
    m_circuit = Named(new QComboBox(this), "circuit");
    m_circuit->addItems({"None", "CIRCUIT input", "NETWORK input"});
    circuitLabel->setBuddy(m_circuit);
    controlnames::Name(m_circuit, circuitLabel->text());
    auto* motionLabel = new QLabel(QStringLiteral("Motion:"), this);
    m_motion = Named(new QComboBox(this), "motion");
    m_motion->addItems({"0. No motion", "1. Source motion", "2. Slide motion", "3. Mesh deform."});
    motionLabel->setBuddy(m_motion);
    controlnames::Name(m_motion, motionLabel->text());
    combos->addWidget(circuitLabel, 0, 0);
    combos->addWidget(m_circuit, 0, 1);
    combos->addWidget(motionLabel, 1, 0);
    combos->addWidget(m_motion, 1, 1);
    column->addLayout(combos);
    m_dynamic = Named(new QCheckBox(QStringLiteral("Define Dynamic motion"), this), "dynamicMotion");
    column->addWidget(m_dynamic);

    struct Button {
        const char* name;
        const char* text;
        void (CAnalysisDlg::*handler)();
    };
    const Button buttons[] = {
        {"calculationSteps", "Calculation steps...", &CAnalysisDlg::OnCalculationSteps},
        {"initialConditions", "Initial conditions...", &CAnalysisDlg::OnInitialConditions},
        {"solverSettings", "Solver settings...", &CAnalysisDlg::OnSolverSettings},
        {"formulationSettings", "Formulation settings...", &CAnalysisDlg::OnFormulationSettings},
        {"steadyState", "Steady state...", &CAnalysisDlg::OnSteadyState},
    };
    for (const Button& b : buttons) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.text), this), b.name);
        connect(button, &QPushButton::clicked, this, b.handler);
        column->addWidget(button);
        if (b.handler == &CAnalysisDlg::OnSteadyState)
            m_steady = button;
    }
    auto* apply = Named(new QPushButton(QStringLiteral("Apply"), this), "apply");
    column->addWidget(apply);
    column->addStretch(1);
    SetApplyButton(apply);

    m_nonLinear = m_doc->m_nonlinear.m_nonLinear;
    const auto& sim = m_doc->m_simulation;
    m_flagValues[0] = sim.m_preProcessing;
    m_flagValues[1] = sim.m_makeSystemMatrices;
    m_flagValues[2] = sim.m_solveEquation;
    m_flagValues[3] = sim.m_postProcessing;
    m_tempDepend = sim.m_tempDepend;
    // Without motion the stored flag is ignored, so the box starts clear even if the document
    // still holds 1.
    m_dynamicMotion = sim.m_motionType > 0 && sim.m_dynamicMotion ? 1 : 0;
    // A stored number outside the list is shown as the nearest row: 7 selects row 5, and a later
    // Apply stores 5. These selections are made before the two selection handlers are connected,
    // so filling the page does not set them off.
    m_type->setCurrentRow(std::clamp(sim.m_analysisType, 0, 5));
    m_potential->setCurrentRow(std::clamp(sim.m_potential, 0, 4));
    m_motion->setCurrentIndex(std::clamp(sim.m_motionType, 0, 3));
    m_circuit->setCurrentIndex(std::clamp(sim.m_externalConnection, 0, 2));

    WatchChanges(this);
    connect(m_type, &QListWidget::currentRowChanged, this, [this] { if (!IsLoading()) OnSelectType(); });
    connect(m_motion, &QComboBox::currentIndexChanged, this, [this] { if (!IsLoading()) OnSelectMotion(); });
    const bool ok = COverlapPage::OnInitDialog();
    UpdateEnabling();
    return ok;
}

// Qt gives -1 when no row is current. The caller chooses what counts then: 0 while the page is
// edited, the document's value on Apply.
int CAnalysisDlg::Row(QListWidget* list, int fallback) const {
    const int row = list->currentRow();
    return row >= 0 ? row : fallback;
}

bool CAnalysisDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, m_nonlinear, m_nonLinear);
    for (int i = 0; i < 4; ++i)
        ExchangeCheck(save, m_flags[i], m_flagValues[i]);
    ExchangeCheck(save, m_dynamic, m_dynamicMotion);
    ExchangeCheck(save, m_temp, m_tempDepend);
    return true;
}

void CAnalysisDlg::UpdateEnabling() {
    const int type = Row(m_type, 0);
    const int motion = std::max(m_motion->currentIndex(), 0);
    m_steady->setEnabled(type == analysis::ANALYSIS_STEADY_STATE);
    m_temp->setEnabled(type >= 1 && type <= 3);
    m_dynamic->setEnabled(motion > 0);
    // Clearing the box here means the next Apply stores 0 and UpdateDynamicMotionEvolution removes
    // the dynamic motion record.
    if (motion == 0 && m_dynamic->isChecked())
        m_dynamic->setChecked(false);
}

void CAnalysisDlg::OnSelectType() {
    UpdateData(true);
    if (RefusedTogether(Row(m_type, 0), m_motion->currentIndex())) {
        // Blocks currentRowChanged, which would otherwise call this method again from inside
        // itself when the row is put back.
        const QSignalBlocker block(m_type);
        m_type->setCurrentRow(analysis::ANALYSIS_MAGNETOSTATIC);
        platform::MessageBox(kOptionNotAllowed, platform::MB_ICONWARNING);
        // A mouse press goes on to highlight the row it hit once this returns: the row kept is
        // highlighted again after it, so that the list shows what Apply stores.
        QTimer::singleShot(0, m_type, [list = m_type] { list->setCurrentRow(list->currentRow()); });
    }
    UpdateEnabling();
    SetModified();
}

// The control changed last gives way: here the motion returns to none and the analysis type stays,
// the reverse of OnSelectType. UpdateEnabling comes after that, so it judges by the motion kept.
void CAnalysisDlg::OnSelectMotion() {
    UpdateData(true);
    if (RefusedTogether(Row(m_type, 0), m_motion->currentIndex())) {
        const QSignalBlocker block(m_motion);
        m_motion->setCurrentIndex(analysis::MOTION_NONE);
        platform::MessageBox(kOptionNotAllowed, platform::MB_ICONWARNING);
    }
    UpdateEnabling();
    SetModified();
}

int CAnalysisDlg::RunDialog(QDialog& dialog) { return dialog.exec(); }

void CAnalysisDlg::OnCalculationSteps() {
    if (!UpdateData(true))
        return;
    // The dialog gets the type selected on the page, which may differ from the document's until
    // Apply.
    CAnalysisCalculationStepsDlg dlg(m_doc, Row(m_type, 0), this);
    RunDialog(dlg);
}

void CAnalysisDlg::OnInitialConditions() {
    if (!UpdateData(true))
        return;
    CAnalysisInitialConditionsDlg dlg(&m_doc->m_stepAndInit, Row(m_type, 0), this);
    RunDialog(dlg);
}

void CAnalysisDlg::OnSolverSettings() {
    if (!UpdateData(true))
        return;
    CAnalysisSolverDlg dlg(&m_doc->m_iccg, &m_doc->m_nonlinear, m_nonLinear != 0, this);
    RunDialog(dlg);
}

void CAnalysisDlg::OnFormulationSettings() {
    if (!UpdateData(true))
        return;
    CAnalysisFormulationDlg dlg(&m_doc->m_calcOptions, &m_doc->m_materials, m_nonLinear != 0,
                                m_doc->m_simulation.m_nodalForceMethod, this);
    // The force method is copied back only after the dialog is accepted; on cancel the document
    // keeps its own.
    if (RunDialog(dlg) == QDialog::Accepted)
        m_doc->m_simulation.m_nodalForceMethod = dlg.m_nodalForceMethod;
}

void CAnalysisDlg::OnSteadyState() {
    if (!UpdateData(true))
        return;
    CAnalysisSteadyCurrentDlg dlg(m_doc, this);
    RunDialog(dlg);
}

// The motion type must be stored before FitGlobalMotions is called with it, and UpdateTree comes
// last because it shows the state left by the steps before it.
bool CAnalysisDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    auto& sim = m_doc->m_simulation;
    // The comparison below needs the old type, so it stands before the assignment. Going from AC
    // to transient sets the factor to 1.2; applying again without a new type leaves the factor
    // alone.
    const int type = Row(m_type, sim.m_analysisType);
    // The solver's acceleration factor follows the analysis type when the type changes.
    if (type != sim.m_analysisType)
        m_doc->m_iccg.m_accelFactor = type == analysis::ANALYSIS_AC ? 1.02 : 1.2;
    sim.m_preProcessing = m_flagValues[0];
    sim.m_makeSystemMatrices = m_flagValues[1];
    sim.m_solveEquation = m_flagValues[2];
    sim.m_postProcessing = m_flagValues[3];
    sim.m_analysisType = type;
    if (m_motion->currentIndex() >= 0)
        sim.m_motionType = m_motion->currentIndex();
    sim.m_potential = Row(m_potential, sim.m_potential);
    if (m_circuit->currentIndex() >= 0)
        sim.m_externalConnection = m_circuit->currentIndex();
    sim.m_tempDepend = m_tempDepend;
    sim.m_dynamicMotion = m_dynamicMotion;
    m_doc->m_nonlinear.m_nonLinear = m_nonLinear;
    // The file carries as many global motions as the motion type takes; the others would stop
    // every save.
    if (const std::string dropped = m_doc->m_motions.FitGlobalMotions(sim.m_motionType, m_doc->m_geometry.m_noMeshes);
        !dropped.empty())
        platform::MessageBox(dropped, platform::MB_ICONWARNING);
    UpdateDynamicMotionEvolution();
    UpdateTree();
    return true;
}

// Keeps the list of time evolutions in line with the check box: adds a record of the dynamic kind
// when the box is set and none exists, and removes the last one of that kind when the box is
// clear. Applying again with the box still set adds no second record.
void CAnalysisDlg::UpdateDynamicMotionEvolution() {
    auto& list = m_doc->m_timeEvolutions;
    auto last = std::find_if(list.rbegin(), list.rend(),
                             [](const auto& te) { return te->m_option == TIME_EVOLUTION_DYNAMIC; });
    if (m_dynamicMotion && last == list.rend()) {
        int largest = 0;
        for (const auto& te : list)
            largest = std::max(largest, te->m_timeId);
        auto te = std::make_unique<CTimeEvolution>();
        te->m_option = TIME_EVOLUTION_DYNAMIC;
        // Ids 1, 2 and 7 give 8, and an empty list gives 1. INT_MAX cannot be raised by 1 without
        // overflow, so the document is asked for an id instead.
        te->m_timeId = largest < INT_MAX ? largest + 1 : m_doc->NextTimeEvolutionId();
        // The size before push_back is the index the new record will have.
        te->UpdateLabel(static_cast<int>(list.size()));
        list.push_back(std::move(te));
    } else if (!m_dynamicMotion && last != list.rend()) {
        // An editor open on it must go before it does.
        if (m_doc->Views())
            m_doc->Views()->CloseItemEditor();
        // A reverse iterator's base() points one element further on. For a match at index 1,
        // last.base() is index 2 and std::next(last).base() is index 1, the element to erase.
        list.erase(std::next(last).base());
    }
}

// Takes the motion, circuit and analysis type from the document, so it has to follow the
// assignments in OnApply. A document without views has no tree to update.
void CAnalysisDlg::UpdateTree() {
    IDocumentViews* views = m_doc->Views();
    if (!views)
        return;
    const auto& sim = m_doc->m_simulation;
    views->ShowBHCurvesItem(m_nonLinear && sim.m_analysisType != analysis::ANALYSIS_ELECTROSTATIC &&
                            sim.m_analysisType != analysis::ANALYSIS_STATIONARY_CURRENT);
    views->ShowCircuitItem(sim.m_externalConnection == analysis::EXTERNAL_CIRCUIT);
    views->ShowNetworkItem(sim.m_externalConnection == analysis::EXTERNAL_NETWORK);
    views->ShowMotionItems(sim.m_motionType > 0);
    views->ShowDynamicMotionItem(sim.m_motionType > 0 && sim.m_dynamicMotion);
}

} // namespace analysisGUI
