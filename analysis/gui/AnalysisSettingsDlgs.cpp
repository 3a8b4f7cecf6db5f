/*
 * Builds two modal settings dialogs and carries values between their widgets and the analysis
 * settings. Each constructor fills the widgets from structures passed by pointer, which must
 * outlive the dialog. accept() goes the other way: it takes the typed numbers into locals or
 * copies, returns with the dialog still open when one is refused, and writes to the settings only
 * after the last check. Combo boxes and check boxes can only hold listed states, so they are read
 * without a check.
 */
#include "analysis/gui/AnalysisSettingsDlgs.h"
#include "common/gui/ControlNames.h"

#include "common/gui/FieldExchange.h"
#include "sources/MaterialSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace analysisGUI {

namespace {

using Options = analysis::CAnalysisCalculationOptions;

// Adds a captioned combo box whose row number is the stored setting. Because accept() saves the
// row on display, a stored 15 in a list of five shows row 0, and OK then replaces the 15 with 0.
QComboBox* AddCombo(QGridLayout* grid, int row, const QString& caption, const char* name, const QStringList& items,
                    int current) {
    auto* label = new QLabel(caption);
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    // Rows outside the list (a value read from an odd file) show the first row.
    combo->setCurrentIndex(current >= 0 && current < combo->count() ? current : 0);
    label->setBuddy(combo);
    combo->setAccessibleName(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

// Any value but 0 shows as checked. The accept() methods write back only 0 or 1, so a stored 2
// becomes 1 after OK.
QCheckBox* AddCheck(QGridLayout* grid, int row, int column, const QString& caption, const char* name, int value) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(value != 0);
    grid->addWidget(box, row, column);
    return box;
}

} // namespace

CAnalysisFormulationDlg::CAnalysisFormulationDlg(Options* options, CMaterialSet* materials, bool nonlinear,
                                                 int nodalForceMethod, QWidget* parent)
    : QDialog(parent), m_nodalForceMethod(nodalForceMethod), m_options(options), m_materials(materials) {
    // The nodal force switch arrives by value and is kept in m_nodalForceMethod, since it is not
    // part of the options; the caller has to fetch it after OK.
    setWindowTitle(QStringLiteral("Formulation settings"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_treeGauge = AddCombo(grid, 0, "Tree gauging:", "treeGauge",
                           {"No gauging", "Complete random", "Complete oriented X", "Complete oriented Y",
                            "Complete oriented Z"},
                           options->m_treeGauge);
    // The setting is the row, not the number of points: the list skips 11, so row 10 stands for 12
    // points. Inserting an entry would change the meaning of the rows after it.
    m_gauss = AddCombo(grid, 1, "Number of Gauss integration points:", "gaussPoints",
                       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12"}, options->m_gaussIndex);
    // Here too the row is stored: row 1 is "-3" and row 2 is "3".
    m_hammer = AddCombo(grid, 2, "Number of Hammer integration points:", "hammerPoints",
                        {"1", "-3", "3", "4", "6", "7", "12"}, options->m_hammerIndex);
    m_matPoints = AddCombo(grid, 3, "Points in nonlinear material:", "materialPoints",
                           {"Center point only", "All Gauss points"}, options->m_matPoints);
    // Greyed out for a linear problem, yet accept() still stores its row, which is the one loaded
    // here.
    m_matPoints->setEnabled(nonlinear);

    int row = 4;
    m_thin = AddCheck(grid, row, 0, "Thin element:", "thinElement", options->m_thinElement);
    m_thinCriterion = new QLineEdit;
    m_thinCriterion->setObjectName(QStringLiteral("thinCriterion"));
    m_thinCriterion->setAccessibleName(QStringLiteral("Thin element criterion"));
    fields::Show(m_thinCriterion, materials->m_thinCriterion);
    // Sets the starting state by hand, because the toggled signal is connected only afterwards and
    // reports later changes, not the present one.
    m_thinCriterion->setEnabled(m_thin->isChecked());
    grid->addWidget(m_thinCriterion, row++, 1);
    connect(m_thin, &QCheckBox::toggled, m_thinCriterion, &QLineEdit::setEnabled);
    m_parallelNo = fields::AddField(grid, row++, 0, "Parallel No:", "parallelNo");
    fields::Show(m_parallelNo, options->m_parallelNo);
    m_nodalForce = AddCheck(grid, row++, 0, "Ignore Maxwell stresses in magnetic bodies:", "nodalForceMethod",
                            nodalForceMethod);

    // Ties a check box to an option through a pointer to member, so one loop here and one in
    // accept() serve the whole table. A new 0/1 option needs just one more row.
    struct Switch {
        const char* caption;
        const char* name;
        int Options::*member;
    };
    const Switch switches[] = {
        {"Quadratic node elements:", "nodeOrder", &Options::m_nodeOrder},
        {"Quadratic edge elements:", "edgeOrder", &Options::m_edgeOrder},
        {"Regularization:", "regularization", &Options::m_regularization},
        {"Scaling:", "scaling", &Options::m_scaling},
        {"Renumbering:", "renumbering", &Options::m_renumbering},
        {"Line search:", "lineSearch", &Options::m_lineSearch},
        {"Metric:", "metric", &Options::m_metric},
        {"Allow direct coupling triang.-quads:        ", "quadTri", &Options::m_quadTri},
        {"Calculate inductance:", "calcInductance", &Options::m_calcInductance},
        {"Parallel option:", "parallelOption", &Options::m_parallelOption},
    };
    int i = 0;
    for (const Switch& s : switches) {
        // Fills two columns from left to right below the rows used so far. With row at 7, the
        // switch with i = 7 lands in row 7 + 3 = 10, column 1.
        QCheckBox* box = AddCheck(grid, row + i / 2, i % 2, s.caption, s.name, options->*s.member);
        // The pairs keep each box with its member, so accept() does not depend on the order of the
        // table.
        m_switches.emplace_back(box, s.member);
        ++i;
    }
    fields::AddOkCancel(this, layout);
}

void CAnalysisFormulationDlg::accept() {
    // Both typed numbers go into locals first, so a bad parallel number cannot leave a new thin
    // element criterion behind. The criterion is read even while its field is greyed out.
    double criterion = m_materials->m_thinCriterion;
    int parallelNo = m_options->m_parallelNo;
    if (!fields::Take(m_thinCriterion, criterion) || !fields::Take(m_parallelNo, parallelNo, fields::Range{analysis::kParallelNoMin, analysis::kParallelNoMax}))
        return;
    m_options->m_treeGauge = m_treeGauge->currentIndex();
    m_options->m_gaussIndex = m_gauss->currentIndex();
    m_options->m_hammerIndex = m_hammer->currentIndex();
    m_options->m_matPoints = m_matPoints->currentIndex();
    m_options->m_thinElement = m_thin->isChecked() ? 1 : 0;
    m_options->m_parallelNo = parallelNo;
    for (auto& [box, member] : m_switches)
        m_options->*member = box->isChecked() ? 1 : 0;
    m_materials->m_thinCriterion = criterion;
    // Left in the dialog's own member, where the caller reads it once the dialog has closed.
    m_nodalForceMethod = m_nodalForce->isChecked() ? 1 : 0;
    QDialog::accept();
}

CAnalysisSolverDlg::CAnalysisSolverDlg(analysis::CAnalysisICCG* iccg, analysis::CAnalysisNonlinear* nonlinear,
                                       bool nonlinearOn, QWidget* parent)
    : QDialog(parent), m_iccg(iccg), m_nonlinear(nonlinear) {
    // The edit fields are addressed by index: 0 to 4 belong to the ICCG options, 5 to 9 to the
    // nonlinear ones. The Show calls below, the enabling loop and accept() rely on this split, so
    // a field added in the middle shifts them all.
    setWindowTitle(QStringLiteral("Solver settings"));
    auto* layout = new QVBoxLayout(this);
    auto* iccgGroup = new QGroupBox(QStringLiteral("ICCG options"));
    auto* iccgGrid = new QGridLayout(iccgGroup);
    m_edits[0] = fields::AddField(iccgGrid, 0, 0, "Stop error:", "iccgConv");
    m_edits[1] = fields::AddField(iccgGrid, 1, 0, "Acceleration factor:", "accelFactor");
    m_edits[2] = fields::AddField(iccgGrid, 2, 0, "Divergence factor:", "divFactor");
    m_edits[3] = fields::AddField(iccgGrid, 3, 0, "Divergence iterations:", "divIter");
    m_edits[4] = fields::AddField(iccgGrid, 4, 0, "Time integration factor (Theta CrankNicholson):", "theta");
    // Two fields carry the caption "Stop error:", so each gets a description that tells them apart
    // for assistive tools.
    m_edits[0]->setAccessibleDescription(QStringLiteral("ICCG stop error"));
    layout->addWidget(iccgGroup);

    auto* nlGroup = new QGroupBox(QStringLiteral("Nonlinear problem options"));
    auto* nlGrid = new QGridLayout(nlGroup);
    m_edits[5] = fields::AddField(nlGrid, 0, 0, "Stop error:", "conv");
    m_edits[5]->setAccessibleDescription(QStringLiteral("Nonlinear stop error"));
    m_edits[6] = fields::AddField(nlGrid, 1, 0, "Relaxation factor:", "relaxation");
    m_edits[7] = fields::AddField(nlGrid, 2, 0, "Maximum number of iterations:", "noIterations");
    auto* initLabel = new QLabel(QStringLiteral("Initial value:"));
    m_initOption = new QComboBox;
    m_initOption->setObjectName(QStringLiteral("initOption"));
    m_initOption->addItems({"From previous step", "Reset to zero"});
    // Any stored value other than 1 shows as "From previous step".
    m_initOption->setCurrentIndex(nonlinear->m_initOption == 1 ? 1 : 0);
    initLabel->setBuddy(m_initOption);
    controlnames::Name(m_initOption, initLabel->text());
    nlGrid->addWidget(initLabel, 3, 0);
    nlGrid->addWidget(m_initOption, 3, 1);
    m_edits[8] = fields::AddField(nlGrid, 4, 0, "ICCG Conv. ratio:", "iccgConvRatio");
    m_edits[9] = fields::AddField(nlGrid, 5, 0, "Check B:", "checkB");
    layout->addWidget(nlGroup);

    fields::Show(m_edits[0], iccg->m_iccgConv);
    fields::Show(m_edits[1], iccg->m_accelFactor);
    fields::Show(m_edits[2], iccg->m_divFactor);
    fields::Show(m_edits[3], iccg->m_divIter);
    fields::Show(m_edits[4], iccg->m_theta);
    fields::Show(m_edits[5], nonlinear->m_conv);
    fields::Show(m_edits[6], nonlinear->m_relaxation);
    fields::Show(m_edits[7], nonlinear->m_noIterations);
    fields::Show(m_edits[8], nonlinear->m_iccgConvRatio);
    fields::Show(m_edits[9], nonlinear->m_checkB);
    // The nonlinear half can be edited only when the nonlinear switch is on; accept() later reads
    // the state of field 5 to learn which case applies.
    for (int i = 5; i < 10; ++i)
        m_edits[i]->setEnabled(nonlinearOn);
    m_initOption->setEnabled(nonlinearOn);
    fields::AddOkCancel(this, layout);
}

// Works on copies of both structures and assigns them at the end, so a refused nonlinear field
// also holds back the ICCG values already taken.
void CAnalysisSolverDlg::accept() {
    analysis::CAnalysisICCG iccg = *m_iccg;
    analysis::CAnalysisNonlinear nl = *m_nonlinear;
    // The nonlinear fields are read only while they can be edited.
    const bool nonlinearOn = m_edits[5]->isEnabled();
    // The tests run from left to right and stop at the first refusal, so one bad field is handled
    // at a time. A stop error of 0.2 is over the limit of 0.1 and keeps the dialog open.
    if (!fields::Take(m_edits[0], iccg.m_iccgConv, fields::Range{1e-15, 0.1}) ||
        !fields::Take(m_edits[1], iccg.m_accelFactor) || !fields::Take(m_edits[2], iccg.m_divFactor) ||
        !fields::Take(m_edits[3], iccg.m_divIter) || !fields::Take(m_edits[4], iccg.m_theta, fields::Range{0, 1}))
        return;
    // For a linear problem these fields are skipped, and nl goes back with the values it came
    // with.
    if (nonlinearOn &&
        (!fields::Take(m_edits[5], nl.m_conv, fields::Range{1e-14, 0.1}) ||
         !fields::Take(m_edits[6], nl.m_relaxation, fields::Range{0.5, 1}) ||
         !fields::Take(m_edits[7], nl.m_noIterations, fields::Range{1, 100}) ||
         !fields::Take(m_edits[8], nl.m_iccgConvRatio) || !fields::Take(m_edits[9], nl.m_checkB)))
        return;
    if (nonlinearOn)
        nl.m_initOption = m_initOption->currentIndex();
    *m_iccg = iccg;
    *m_nonlinear = nl;
    QDialog::accept();
}

} // namespace analysisGUI
