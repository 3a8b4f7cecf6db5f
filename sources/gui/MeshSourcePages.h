#pragma once
// The item editors of the field sources imposed on the mesh: ELMCUR, SDEFCOIL and PHICOIL (a
// list of parts, each a volume material with its surfaces, current and conductivity; parts are
// added and deleted at once, their values stored by Apply) and SUFCUR and EPOTSUF (one surface
// material of the mesh with a time evolution).

#include "sources/gui/SourcePage.h"

#include <vector>

class CColorEdit;
class CTableCtrl;
class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace fieldSource {
class CFieldSource;
class CFieldSourceMeshFieldElement;
}

// ELMCUR (kind 1), SDEFCOIL (2) or PHICOIL (3).
class CMeshPartsSourceDlg : public CSourcePage<fieldSource::CFieldSource> {
    Q_OBJECT
public:
    CMeshPartsSourceDlg(CTOLVDoc& doc, int sourceIndex);

    void OnAddPart();
    void OnDeletePart();
    void OnSelectPart();

    QCheckBox* m_checkDensity = nullptr;
    QCheckBox* m_checkInRotor = nullptr;
    CTableCtrl* m_materials = nullptr;
    QLabel* m_includedLabel = nullptr;
    QListWidget* m_included = nullptr;
    CColorEdit* m_colour = nullptr;
    QLabel* m_surfaceLabel[4] = {};
    CColorEdit* m_surface[4] = {};
    QLabel* m_currentLabel = nullptr;
    QLineEdit* m_editCurrent = nullptr;
    QLineEdit* m_editSigma = nullptr;
    QPushButton* m_addPart = nullptr;
    QPushButton* m_deletePart = nullptr;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    std::vector<fieldSource::CFieldSourceMeshFieldElement>* Parts() const;
    int SurfaceCount() const;
    void ShowPart(int index);
    void ShowNoPart();
    void UpdateButtons();
    void ShowCurrentCaption(bool density);
    void ColourSurface(int i, int id);
    int SelectedPart() const;

    int m_kind = 1;
    int m_density = 0, m_inRotor = 0;
    int m_surfaces[4] = {1, 2, 3, 4};
    double m_current = 0, m_sigma = 0;
};

// SUFCUR (kind 4) or EPOTSUF (6).
class CSurfaceSourceDlg : public CSourcePage<fieldSource::CFieldSource> {
    Q_OBJECT
public:
    CSurfaceSourceDlg(CTOLVDoc& doc, int sourceIndex);

    void OnSetSurface();

    QLineEdit* m_editCurrent = nullptr;  // SUFCUR
    QCheckBox* m_checkInRotor = nullptr; // SUFCUR
    QListWidget* m_type = nullptr;       // EPOTSUF
    QComboBox* m_comboTime = nullptr;
    CTableCtrl* m_properties = nullptr;
    CColorEdit* m_editSurface = nullptr;
    QPushButton* m_setSurface = nullptr;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    bool IsSufcur() const;

    int m_inRotor = 0, m_surfaceId = -1, m_type0 = 0;
    double m_current = 1;
};

// The pages by the kind they edit.
class CFieldSourceElmcurDlg : public CMeshPartsSourceDlg {
    Q_OBJECT
public:
    CFieldSourceElmcurDlg(CTOLVDoc& doc, int sourceIndex) : CMeshPartsSourceDlg(doc, sourceIndex) {
        setObjectName("CFieldSourceElmcurDlg");
    }
};

// SDEFCOIL or PHICOIL, by the source it is given.
class CFieldSourceSdefcoilDlg : public CMeshPartsSourceDlg {
    Q_OBJECT
public:
    CFieldSourceSdefcoilDlg(CTOLVDoc& doc, int sourceIndex) : CMeshPartsSourceDlg(doc, sourceIndex) {
        setObjectName("CFieldSourceSdefcoilDlg");
    }
};

class CFieldSourceSufcurDlg : public CSurfaceSourceDlg {
    Q_OBJECT
public:
    CFieldSourceSufcurDlg(CTOLVDoc& doc, int sourceIndex) : CSurfaceSourceDlg(doc, sourceIndex) {
        setObjectName("CFieldSourceSufcurDlg");
    }
};

class CFieldSourceEpotsufDlg : public CSurfaceSourceDlg {
    Q_OBJECT
public:
    CFieldSourceEpotsufDlg(CTOLVDoc& doc, int sourceIndex) : CSurfaceSourceDlg(doc, sourceIndex) {
        setObjectName("CFieldSourceEpotsufDlg");
    }
};
