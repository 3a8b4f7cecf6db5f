#pragma once
// The item editor of one B-H curve: its (H, B) points in a grid, loaded from and saved to
// two-column "*.bh" files, checked (at least two points, H and B strictly rising) and drawn in
// the graph view.

#include "common/gui/OverlapPage.h"

#include <vector>

class CTable;
class CTableCtrl;
class CTOLVDoc;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CMaterialBHDataDlg : public COverlapPage {
    Q_OBJECT
public:
    CMaterialBHDataDlg(CTOLVDoc& doc, int index);

    void OnAdd();
    void OnDelete();
    void OnInsert();
    void OnLoad();
    void OnSave();

    QLineEdit* m_editId = nullptr;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QCheckBox* m_checkLastPoint = nullptr;

    std::vector<double> m_h;
    std::vector<double> m_b;

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    CTable* Curve() const;
    // The grid into the curve (and the "Add last point" point, once); false on a cell that is
    // not a number, with the curve unchanged.
    bool GridToCurve();
    // Checks the curve and draws it; the messages only when asked.
    bool CheckAndGraph(bool messages);
    void UpdateRowButtons();

    CTOLVDoc& m_doc;
    int m_index;
};
