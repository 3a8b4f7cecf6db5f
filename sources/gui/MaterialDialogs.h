#pragma once
// The two "Material properties" dialogs opened from the material pages: anisotropy, packing and
// iron loss of a volume material, and the conductivity anisotropy of a non-magnetic plate. OK
// checks every field first and stores only when all are good; Cancel changes nothing.

#include "common/Coord.h"

#include <QDialog>

#include <memory>
#include <vector>

class CMaterialProperty;
class CMaterialPropertyVolume;
class CTable;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CMaterialDlg : public QDialog {
    Q_OBJECT
public:
    CMaterialDlg(CMaterialPropertyVolume& material, const std::vector<CCoord>& coords,
                 const std::vector<std::unique_ptr<CTable>>& curves, QWidget* parent = nullptr);

    void accept() override;
    void UpdateEnabling();

    QCheckBox* m_checkSigma = nullptr;
    QLineEdit* m_sigma[3] = {};
    QComboBox* m_coordSigma = nullptr;
    QCheckBox* m_checkMu = nullptr;
    QLineEdit* m_mu[3] = {};
    QComboBox* m_coordMu = nullptr;
    QCheckBox* m_checkBhMu = nullptr;
    QComboBox* m_curve[3] = {};
    QCheckBox* m_checkPacking = nullptr;
    QLineEdit* m_direction[3] = {};
    QLineEdit* m_packingFactor = nullptr;
    QComboBox* m_coordPacking = nullptr;
    QCheckBox* m_checkIronLoss = nullptr;
    QLineEdit* m_massDensity = nullptr;
    QLineEdit* m_ke = nullptr;
    QLineEdit* m_kh = nullptr;
    QComboBox* m_coordIronLoss = nullptr;

private:
    CMaterialPropertyVolume& m_material;
    const std::vector<CCoord>& m_coords;
    const std::vector<std::unique_ptr<CTable>>& m_curves;
};

class CMaterialSurfaceMoreDlg : public QDialog {
    Q_OBJECT
public:
    CMaterialSurfaceMoreDlg(CMaterialProperty& material, const std::vector<CCoord>& coords, QWidget* parent = nullptr);

    void accept() override;

    QCheckBox* m_checkSigma = nullptr;
    QLineEdit* m_factor[3] = {};
    QComboBox* m_coord = nullptr;

private:
    CMaterialProperty& m_material;
    const std::vector<CCoord>& m_coords;
};

// The packing factor as the input file's "%9.5g" column prints it, so that the block the writer
// adds and the block the reader expects agree.
double RoundAsPrinted(double value);
