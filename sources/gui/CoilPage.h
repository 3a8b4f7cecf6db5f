#pragma once
// The item editor of a coil: its ID, time evolution, motion, potential and line-approximation
// limit (stored by Apply), and its elements (Add, Delete, Copy and Update change the coil at
// once, and the 3D view redraws it).

#include "sources/CoilElementFields.h"
#include "sources/gui/SourcePage.h"

class CTableCtrl;
class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace fieldSource {
class CCoilFieldSource;
}

class CCoilDlg : public CSourcePage<fieldSource::CCoilFieldSource> {
    Q_OBJECT
public:
    CCoilDlg(CTOLVDoc& doc, int sourceIndex);

    void OnAdd();
    void OnDelete();
    void OnCopy();
    void OnClickElement();
    void OnSelectKind();
    void OnUpdate();
    void OnDefault();

    CTableCtrl* m_elements = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_copy = nullptr;
    QListWidget* m_kinds = nullptr;
    QComboBox* m_comboCoord = nullptr;
    QLabel* m_aFormLabel = nullptr;
    QComboBox* m_comboAForm = nullptr;
    QLabel* m_labels[fieldSource::kCoilFieldCount] = {};
    QLineEdit* m_fields[fieldSource::kCoilFieldCount] = {};
    QPushButton* m_update = nullptr;
    QPushButton* m_default = nullptr;
    QComboBox* m_comboTime = nullptr;
    QComboBox* m_comboMotion = nullptr;
    QComboBox* m_comboPotential = nullptr;
    QCheckBox* m_checkLineApprox = nullptr;
    QLineEdit* m_editLimit = nullptr;

    int m_currentElement = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void ShowElementFields(int kind);
    // Shows element m_currentElement; `combos` false after Add and Copy (the combos stay).
    void ShowElement(bool combos);
    void ShowNoElement();
    void EnableElementControls(bool on);
    void FillElementRow(int row, bool insert);
    void UpdateElementButtons();
    // The 17 fields into m_values; false after a refused field.
    bool TakeFields();
    void ShowFields();
    void FieldChanged();
    void Redraw();

    double m_limit = 0;
    int m_lineApprox = 0;
    fieldSource::CoilFields m_values{};
    int m_shownKind = 0; // the kind whose fields are shown
    std::vector<int> m_potentials;
};
