#pragma once
// The item editor of a MAGNET source: regular magnets (a magnetisation per material),
// distributed ones (a table of element magnetisations, edited in its own dialog and kept in
// four-column files), harmonic orders and hand-written functions. Materials and orders added
// or deleted change the source at once; everything else is stored by Apply.

#include "sources/gui/SourcePage.h"

#include <QDialog>

#include <string>
#include <vector>

class CColorEdit;
class CTableCtrl;
class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace fieldSource {
class CFieldSourceMAGNET;
}

class CFieldSourceMagnetDlg : public CSourcePage<fieldSource::CFieldSourceMAGNET> {
    Q_OBJECT
public:
    CFieldSourceMagnetDlg(CTOLVDoc& doc, int sourceIndex);

    void OnAddMaterial();
    void OnDeleteMaterial();
    void OnSelectMaterial();
    void OnInputType();
    void OnSet();
    void OnAddOrder();
    void OnDeleteOrder();

    QComboBox* m_comboTime = nullptr;
    QListWidget* m_inputType = nullptr;
    CTableCtrl* m_materials = nullptr;
    QListWidget* m_included = nullptr;
    CColorEdit* m_colour = nullptr;
    QComboBox* m_comboCoord = nullptr;
    QLineEdit* m_editM[3] = {};
    QLineEdit* m_editPoles = nullptr;
    QLineEdit* m_editAngle = nullptr;
    CTableCtrl* m_orders = nullptr;
    QPushButton* m_addOrder = nullptr;
    QPushButton* m_deleteOrder = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_addMaterial = nullptr;
    QPushButton* m_deleteMaterial = nullptr;

    std::vector<std::string> m_handLines;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    int SelectedMaterial() const;
    void ShowMaterial(int index);
    void FillOrders();
    // The controls of the input type selected in the list enabled, the others disabled.
    void EnableForType();
    void UpdateButtons();

    int m_noPoles = 0;
    double m_angle = 0, m_m[3] = {0, 0, 0};
};

// "Set Magnet distribution": the element magnetisations of a distributed magnet.
class CFieldSourceMagnetDistributionDlg : public QDialog {
    Q_OBJECT
public:
    CFieldSourceMagnetDistributionDlg(fieldSource::CFieldSourceMAGNET& source, QWidget* parent = nullptr);

    void OnAdd();
    void OnDelete();
    void OnLoad();
    void OnSave();
    void OnApply();

    QLineEdit* m_editMaterial = nullptr;
    CTableCtrl* m_grid = nullptr;
    QCheckBox* m_checkInRotor = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_apply = nullptr;

private:
    // The grid into the source's table; false (table unchanged) on a cell that is not a number.
    bool GridToTable();

    fieldSource::CFieldSourceMAGNET& m_source;
};
