#pragma once
// The modal dialogs of the analysis page for the time stepping: "Calculation and outputted
// steps", "Initial computation step" and "Steady state options". Each checks everything before
// OK stores anything, so a refused OK or a Cancel leaves the document as it was.

#include "analysis/AnalysisSteadyCurrent.h"
#include "analysis/AnalysisStepAndInit.h"

#include <QDialog>

class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace analysisGUI {

class CAnalysisCalculationStepsDlg : public QDialog {
    Q_OBJECT
public:
    CAnalysisCalculationStepsDlg(CTOLVDoc* doc, int analysisType, QWidget* parent = nullptr);

    CTableCtrl* StepGrid() const { return m_grid; }
    void OnAdd();
    void OnDelete();

public slots:
    void accept() override;

private:
    QLineEdit* Edit(const char* name) const;
    // Why the values cannot be stored (the first failed check); empty when they can.
    std::string Check(const analysis::CAnalysisStepAndInit& s) const;

    analysis::CAnalysisStepAndInit* m_steps;
    int m_analysisType;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_delete = nullptr;
    QRadioButton* m_allSteps = nullptr;
    QRadioButton* m_selectedSteps = nullptr;
    QRadioButton* m_twoPoints = nullptr;
    QRadioButton* m_threePoints = nullptr;
    QCheckBox* m_tpEec = nullptr;
};

class CAnalysisInitialConditionsDlg : public QDialog {
    Q_OBJECT
public:
    CAnalysisInitialConditionsDlg(analysis::CAnalysisStepAndInit* steps, int analysisType, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void UpdateEnabling();

    analysis::CAnalysisStepAndInit* m_steps;
    int m_analysisType;
    QRadioButton* m_zero = nullptr;
    QRadioButton* m_previous = nullptr;
    QLineEdit* m_stepNo = nullptr;
    QListWidget* m_dataType = nullptr;
    QLineEdit* m_phase = nullptr;
    QLineEdit* m_multi = nullptr;
};

// Works on a copy of the regular meshes; OK stores them and the two flags.
class CAnalysisSteadyCurrentDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAnalysisSteadyCurrentDlg(CTOLVDoc* doc, QWidget* parent = nullptr);

    CTableCtrl* MeshGrid() const { return m_meshes; }
    CTableCtrl* MaterialGrid() const { return m_materials; }
    CTableCtrl* IdGrid() const { return m_ids; }
    void OnAddMesh();
    void OnDeleteMesh();
    void OnUpdate();
    void OnAddMaterial();
    void OnDeleteMaterial();
    void OnClickMesh();

public slots:
    void accept() override;

private:
    int SelectedMesh() const;
    void ShowIds(int mesh);
    void FillMeshRow(int row);
    void SetButtons(bool okEnabled);
    unsigned IdColour(int id) const;

    CTOLVDoc* m_doc;
    std::vector<analysis::CAnalysisSteadyCurrentRegularData> m_work;
    QCheckBox* m_phiOption = nullptr;
    QCheckBox* m_fixedCoordinate = nullptr;
    CTableCtrl* m_meshes = nullptr;
    CTableCtrl* m_materials = nullptr;
    CTableCtrl* m_ids = nullptr;
    int m_shownMesh = -1; // whose ids m_ids lists
    QPushButton* m_ok = nullptr;
    QPushButton* m_addMesh = nullptr;
    QPushButton* m_deleteMesh = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_deleteMaterial = nullptr;
};

} // namespace analysisGUI
