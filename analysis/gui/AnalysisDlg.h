#pragma once
// The "Analysis" page: analysis type, potential, execution flags, nonlinear switch, motion type,
// electric circuit kind, dynamic motion and temperature dependence, and the buttons of the five
// settings dialogs. Apply writes the settings, adds or removes the time evolution that marks the
// dynamic motion definition, and shows or hides the command-tree items the settings call for.

#include "common/gui/OverlapPage.h"

class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QDialog;
class QListWidget;
class QPushButton;

namespace analysisGUI {

class CAnalysisDlg : public COverlapPage {
    Q_OBJECT
public:
    explicit CAnalysisDlg(CTOLVDoc* doc);

    QListWidget* TypeList() const { return m_type; }
    QListWidget* PotentialList() const { return m_potential; }
    QComboBox* MotionCombo() const { return m_motion; }
    QComboBox* CircuitCombo() const { return m_circuit; }
    QCheckBox* NonlinearBox() const { return m_nonlinear; }
    QCheckBox* DynamicBox() const { return m_dynamic; }
    QCheckBox* TempBox() const { return m_temp; }
    QCheckBox* FlagBox(int n) const { return m_flags[n]; }
    QPushButton* SteadyButton() const { return m_steady; }

    void OnSelectType();
    void OnSelectMotion();
    void OnCalculationSteps();
    void OnInitialConditions();
    void OnSolverSettings();
    void OnFormulationSettings();
    void OnSteadyState();

    int m_nonLinear = 0;
    int m_flagValues[4] = {};
    int m_dynamicMotion = 0;
    int m_tempDepend = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;
    // Runs a settings dialog modally; tests replace it.
    virtual int RunDialog(QDialog& dialog);

private:
    void UpdateEnabling();
    int Row(QListWidget* list, int fallback) const;
    void UpdateDynamicMotionEvolution();
    void UpdateTree();

    CTOLVDoc* m_doc;
    QListWidget* m_type = nullptr;
    QListWidget* m_potential = nullptr;
    QCheckBox* m_nonlinear = nullptr;
    QCheckBox* m_flags[4] = {};
    QComboBox* m_circuit = nullptr;
    QComboBox* m_motion = nullptr;
    QCheckBox* m_dynamic = nullptr;
    QCheckBox* m_temp = nullptr;
    QPushButton* m_steady = nullptr;
};

} // namespace analysisGUI
