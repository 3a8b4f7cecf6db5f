#pragma once
// "Cyclic symmetry": up to three symmetry directions and, for a slide motion, the sliding
// surfaces with their line input. The dialog works on a copy: OK checks the direction form and
// every surface cell and only then stores the whole copy into the model; Cancel stores nothing.

#include "meshsetup/ModelCyclic.h"

#include <QDialog>

class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The labels of the direction types, indexed by type - 1.
extern const char* const CyclicTypeLabels[4];

class CModelCyclicDlg : public QDialog {
    Q_OBJECT
public:
    CModelCyclicDlg(CModelCyclic& cyclic, CTOLVDoc* doc, QWidget* parent = nullptr);

    void OnAddDirection();
    void OnEditDirection();
    void OnDeleteDirection();
    void OnDirectionRow(int row);
    void OnAddSurface();
    void OnDeleteSurface();

    QComboBox* TypeCombo() const { return m_type; }
    QCheckBox* AntisymmetryCheck() const { return m_antisymmetry; }
    QLineEdit* DistanceEdit(int axis) const { return m_distance[axis]; }
    QLineEdit* AngleEdit() const { return m_angle; }
    QLineEdit* PitchEdit() const { return m_pitch; }
    QLabel* PitchLabel() const { return m_pitchLabel; }
    CTableCtrl* DirectionGrid() const { return m_directionGrid; }
    CTableCtrl* SurfaceGrid() const { return m_surfaceGrid; }
    CTableCtrl* LineGrid() const { return m_lineGrid; }
    QCheckBox* LineInputCheck() const { return m_lineInput; }

public slots:
    void accept() override;

private:
    void EnableForm();
    // The form's values; false after a message for a field that is refused. The angle of a
    // rotational or claw direction is checked only for a direction being added or edited.
    bool TakeForm(int& type, int& anti, double distance[3], double& angle, double& field, bool forDirection = true);
    void SetDirectionRow(int row, bool insert);
    void FillSurfaceRows(int row, bool insert);
    bool SlideMotion() const;
    double Release() const;

    CModelCyclic& m_target;
    CModelCyclic m_cyclic; // what the dialog shows
    CTOLVDoc* m_pDoc;
    QComboBox* m_type = nullptr;
    QCheckBox* m_antisymmetry = nullptr;
    QLineEdit* m_distance[3] = {};
    QLineEdit* m_angle = nullptr;
    QLineEdit* m_pitch = nullptr;
    QLabel* m_pitchLabel = nullptr;
    CTableCtrl* m_directionGrid = nullptr;
    CTableCtrl* m_surfaceGrid = nullptr;
    CTableCtrl* m_lineGrid = nullptr;
    QCheckBox* m_lineInput = nullptr;
    QPushButton* m_addSurface = nullptr;
    QPushButton* m_deleteSurface = nullptr;
};
