#pragma once
// The item editors of one material of the material set: the volume page, the surface page and
// the permittivity or conductivity page of the electrostatic and current-flow analyses. Each
// edits the material at its position in the document's list, looked up again on Apply, and
// refuses what the input file could not carry (a negative conductivity or permeability, whose
// sign the file uses as the anisotropy flag).

#include "common/gui/OverlapPage.h"

class CColorEdit;
class CMaterialProperty;
class CMaterialPropertySurface;
class CMaterialPropertyVolume;
class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Range of a relative permeability or permittivity: above 0, since its sign carries the flag.
inline constexpr double kMinRelative = 1e-6;
inline constexpr double kMaxRelative = 1e10;
inline constexpr double kMaxConductivity = 1e24;
inline constexpr int kMaxMaterialId = 1000000;

class CMaterialVolumeDlg : public COverlapPage {
    Q_OBJECT
public:
    CMaterialVolumeDlg(CTOLVDoc& doc, int index);

    void OnMore();

    CColorEdit* m_editId = nullptr;
    QLineEdit* m_editType = nullptr;
    QCheckBox* m_checkReduced = nullptr;
    QLineEdit* m_editPotential = nullptr;
    QCheckBox* m_checkNonlinear = nullptr;
    QLineEdit* m_editSigma = nullptr;
    QLineEdit* m_editMu = nullptr;
    QComboBox* m_comboCurve = nullptr;
    QPushButton* m_more = nullptr;
    QCheckBox* m_checkDeformable = nullptr;
    QCheckBox* m_checkRigid = nullptr;
    QCheckBox* m_checkDynamicForce = nullptr;
    QCheckBox* m_checkThin = nullptr;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    CMaterialPropertyVolume* Material() const;
    void UpdateEnabling();

    CTOLVDoc& m_doc;
    int m_index;
    int m_id = 0, m_reduced = 0, m_potential = 1, m_nonlinear = 0;
    int m_deformable = 0, m_rigid = 0, m_dynamicForce = 0, m_thin = 0;
    double m_sigma = 0, m_mu = 1;
};

class CMaterialSurfaceDlg : public COverlapPage {
    Q_OBJECT
public:
    CMaterialSurfaceDlg(CTOLVDoc& doc, int index);

    void OnMore();

    CColorEdit* m_editId = nullptr;
    QComboBox* m_comboType = nullptr;
    QComboBox* m_comboImpType = nullptr;
    QLineEdit* m_editThickness = nullptr;
    QLineEdit* m_editSigma = nullptr;
    QLineEdit* m_editMu = nullptr;
    QComboBox* m_comboCurve = nullptr;
    QLineEdit* m_editAgarwal = nullptr;
    QLineEdit* m_editK = nullptr;
    QLineEdit* m_editHKnee = nullptr;
    QPushButton* m_more = nullptr;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    CMaterialPropertySurface* Material() const;
    void UpdateEnabling();

    CTOLVDoc& m_doc;
    int m_index;
    int m_id = 0, m_type = 3, m_impType = 0;
    double m_thickness = 0, m_sigma = 0, m_mu = 1, m_agarwal = 0, m_k = 0, m_hKnee = 1000;
};

// Mode 0 edits the permittivity (analysis type 4), mode 1 the conductivity (type 5).
class CMaterialElectrostaticsDlg : public COverlapPage {
    Q_OBJECT
public:
    CMaterialElectrostaticsDlg(CTOLVDoc& doc, int index, int mode);

    CColorEdit* m_editId = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_editValue = nullptr;
    QCheckBox* m_checkAniso = nullptr;
    QLineEdit* m_editFactor[3] = {};
    QComboBox* m_comboCoord = nullptr;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    CMaterialPropertyVolume* Material() const;
    void UpdateEnabling();

    CTOLVDoc& m_doc;
    int m_index;
    int m_mode;
    int m_id = 0, m_aniso = 0;
    double m_value = 0, m_factor[3] = {0, 0, 0};
};
