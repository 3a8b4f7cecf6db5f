#pragma once
// The motion pages: one motion in the item-editor row (its id, the time evolution of each
// component and the coordinate system of a rotation, chosen by its id), and the global motions
// of the first panel (the motion each binds with its slip coefficient, the deformation positions,
// THETA_MOTION and the control volume).

#include "common/gui/OverlapPage.h"

#include <functional>

class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CMotionDlg : public COverlapPage {
    Q_OBJECT
public:
    // Edits motion `index` of the document's motion set, looked up again on every Apply.
    CMotionDlg(CTOLVDoc* doc, int index);

    void SetOnApplied(std::function<void()> onApplied) { m_onApplied = std::move(onApplied); }

    QLineEdit* IdEdit() const { return m_idEdit; }
    // 0 X, 1 Y, 2 Z, 3 rotation.
    QCheckBox* ComponentBox(int n) const { return m_checks[n]; }
    QComboBox* ComponentCombo(int n) const { return m_combos[n]; }
    QComboBox* CoordCombo() const { return m_coord; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    CTOLVDoc* m_doc;
    int m_index;
    int m_motionId = 1;
    std::function<void()> m_onApplied;
    QLineEdit* m_idEdit = nullptr;
    QCheckBox* m_checks[4] = {};
    QComboBox* m_combos[4] = {};
    QComboBox* m_coord = nullptr;
};

class CMotionGlobalDlg : public COverlapPage {
    Q_OBJECT
public:
    explicit CMotionGlobalDlg(CTOLVDoc* doc);

    CTableCtrl* Grid() const { return m_grid; }
    QListWidget* MotionList() const { return m_motions; }
    QLineEdit* SlipEdit() const { return m_slip; }
    QCheckBox* ControlVolumeBox() const { return m_controlBox; }

    void OnClickGrid();

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    void FillGrid();
    int MotionRowOf(int globalIndex) const;

    CTOLVDoc* m_doc;
    double m_slipValue = 1.0;
    double m_position0 = 0, m_position1 = 0, m_theta = 0.5;
    int m_controlVolume = 0;
    int m_controlChecked = 0;
    CTableCtrl* m_grid = nullptr;
    QListWidget* m_motions = nullptr;
    QLineEdit* m_slip = nullptr;
    QLabel* m_slipLabel = nullptr;
    QLineEdit* m_positions[2] = {};
    QLabel* m_positionLabels[2] = {};
    QLineEdit* m_thetaEdit = nullptr;
    QCheckBox* m_controlBox = nullptr;
    QLineEdit* m_controlEdit = nullptr;
};
