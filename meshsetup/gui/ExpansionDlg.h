#pragma once
// The 2D-to-3D expansion page: z intervals, material layers (one column per base material),
// copy-created surfaces, the coordinate system, the base plane and the rotation flag. The three
// grids are the page's copies: their row commands and typed values reach the expansion only
// through Apply, which checks every row first and then stores all of them, registers new
// material ids and redraws the preview.

#include "common/gui/OverlapPage.h"

#include <vector>

namespace expansion {
class CExpansion;
}
class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CExpansionDlg : public COverlapPage {
    Q_OBJECT
public:
    enum Grid { GRID_Z = 0, GRID_LAYERS = 1, GRID_SURFACES = 2 };

    CExpansionDlg(expansion::CExpansion& expansion, CTOLVDoc* doc);

    void OnAdd(int grid);
    void OnInsert(int grid);
    void OnDelete(int grid);

    CTableCtrl* ZGrid() const { return m_grids[GRID_Z]; }
    CTableCtrl* LayerGrid() const { return m_grids[GRID_LAYERS]; }
    CTableCtrl* SurfaceGrid() const { return m_grids[GRID_SURFACES]; }
    QComboBox* CoordList() const { return m_coordList; }
    QLineEdit* BaseEdit() const { return m_baseEdit; }
    QCheckBox* RotationCheck() const { return m_rotationCheck; }
    QPushButton* AddButton(int grid) const { return m_add[grid]; }
    QPushButton* DeleteButton(int grid) const { return m_delete[grid]; }

    double m_baseZ = 0.0;
    int m_rotation = 0;
    int m_coordIndex = 0;
    std::vector<int> m_baseMaterialIds;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void FillGrids();
    void SetLayerRow(int row, int count, bool visible, const std::vector<int>& ids, bool insert);
    void SetSurfaceRow(int row, int base, int id, int layer, int sign, bool insert);
    void ColourLayerCells(int row);
    void ColourSurfaceCells(int row);
    void EnableButtons();
    // A refused row: the message, "1" written into the cell, the row selected.
    void RefuseDivision(int grid, int row, const std::string& message);

    expansion::CExpansion& m_expansion;
    CTOLVDoc* m_pDoc;
    CTableCtrl* m_grids[3] = {};
    QPushButton* m_add[3] = {};
    QPushButton* m_insert[3] = {};
    QPushButton* m_delete[3] = {};
    QComboBox* m_coordList = nullptr;
    QLineEdit* m_baseEdit = nullptr;
    QCheckBox* m_rotationCheck = nullptr;
    bool m_layerAddLocked = false;
};
