#pragma once
// The modal "Formulation settings" and "Solver settings" dialogs of the analysis page. Both
// check every field before OK stores anything; Cancel leaves the settings as they were.

#include "analysis/AnalysisCalculationOptions.h"

#include <QDialog>

class CMaterialSet;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace analysisGUI {

class CAnalysisFormulationDlg : public QDialog {
    Q_OBJECT
public:
    CAnalysisFormulationDlg(analysis::CAnalysisCalculationOptions* options, CMaterialSet* materials, bool nonlinear,
                            int nodalForceMethod, QWidget* parent = nullptr);

    // "Ignore Maxwell stresses in magnetic bodies:" as OK left it; the page stores it.
    int m_nodalForceMethod;

public slots:
    void accept() override;

private:
    analysis::CAnalysisCalculationOptions* m_options;
    CMaterialSet* m_materials;
    QComboBox* m_treeGauge = nullptr;
    QComboBox* m_gauss = nullptr;
    QComboBox* m_hammer = nullptr;
    QComboBox* m_matPoints = nullptr;
    QCheckBox* m_thin = nullptr;
    QLineEdit* m_thinCriterion = nullptr;
    QLineEdit* m_parallelNo = nullptr;
    QCheckBox* m_nodalForce = nullptr;
    // The 0/1 switches and the option each edits.
    std::vector<std::pair<QCheckBox*, int analysis::CAnalysisCalculationOptions::*>> m_switches;
};

class CAnalysisSolverDlg : public QDialog {
    Q_OBJECT
public:
    CAnalysisSolverDlg(analysis::CAnalysisICCG* iccg, analysis::CAnalysisNonlinear* nonlinear, bool nonlinearOn,
                       QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    analysis::CAnalysisICCG* m_iccg;
    analysis::CAnalysisNonlinear* m_nonlinear;
    QLineEdit* m_edits[10] = {};
    QComboBox* m_initOption = nullptr;
};

} // namespace analysisGUI
