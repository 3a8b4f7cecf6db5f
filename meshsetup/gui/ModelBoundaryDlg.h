#pragma once
// The boundary page: far boundary type, the infinite element's expansion order and centre, the
// BN0 ("Dirichlet") and HT0 ("Neumann") planes and AT0 lines, and whether the 3D view shows
// them. The page edits copies of all of it; Apply checks the fields and only then stores them
// and redraws the view. "Cyclic cond." opens the symmetry dialog on the model.

#include "common/ValueTypes.h"
#include "common/gui/OverlapPage.h"

#include <cstdint>
#include <string>
#include <vector>

class CModelBoundary;
class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CModelBoundaryDlg : public COverlapPage {
    Q_OBJECT
public:
    enum AddKind { ADD_DIRICHLET = 0, ADD_NEUMANN = 1, ADD_AT0 = 2 };

    CModelBoundaryDlg(CModelBoundary& boundary, CTOLVDoc* doc);

    // The three Add commands of the popup, Edit and Delete of the selected row, and the cyclic
    // dialog.
    void OnAdd(int kind);
    void OnEdit();
    void OnDelete();
    void OnCyclic();

    QListWidget* TypeList() const { return m_typeList; }
    CTableCtrl* Grid() const { return m_grid; }
    QLineEdit* OrderEdit() const { return m_orderEdit; }
    QLineEdit* CentreEdit(int axis) const { return m_centreEdits[axis]; }
    QCheckBox* ShowCheck() const { return m_showCheck; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }

    int m_farBoundaryType = 0;
    int m_noBeTerms = 3;
    double m_centre[3] = {1.0, 1.0, 1.0};
    int m_showInMeshView = 0;
    std::vector<CPlane> m_bn0Planes;
    std::vector<CPlane> m_ht0Planes;
    std::vector<CLine> m_at0Lines;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void FillGrid(int selectRow);
    // The row of a plane or line: inserted, or its cells replaced, in the colour of its kind.
    void ShowGridRow(int row, const std::string& type, const std::string& text, std::uint32_t colour, bool insert);
    // The grid row chosen, -1 when it stands for no plane or line.
    int ChosenRow() const;
    void EnableEdits();
    void EnableRowButtons();
    bool Electrostatic() const;

    CModelBoundary& m_boundary;
    CTOLVDoc* m_pDoc;
    QListWidget* m_typeList = nullptr;
    QLineEdit* m_orderEdit = nullptr;
    QLineEdit* m_centreEdits[3] = {};
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_cyclic = nullptr;
    QCheckBox* m_showCheck = nullptr;
};
