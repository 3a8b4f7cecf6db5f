#pragma once
// The block mesh page: element type, the four limits and three division counts of each axis,
// the division ratios (through the ratio dialog) and the preview flag. The page edits copies of
// the parameters, ratios included; Apply checks them all and only then stores them and
// recomputes the preview's grid.

#include "common/gui/OverlapPage.h"

#include <QDialog>

#include <array>
#include <vector>

class CModelAutoMesh;
class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CModelAutoMeshDlg : public COverlapPage {
    Q_OBJECT
public:
    CModelAutoMeshDlg(CModelAutoMesh& autoMesh, CTOLVDoc* doc);

    CTableCtrl* LimitsGrid() const { return m_limitsGrid; }
    CTableCtrl* DivisionsGrid() const { return m_divisionsGrid; }
    QComboBox* ElementTypeList() const { return m_elementType; }
    QPushButton* SetRatioButton() const { return m_setRatio; }
    QCheckBox* ShowCheck() const { return m_showCheck; }

    // "Set ratio": matches the ratio list to the negative division counts of the grid (asking
    // first when the number changes), then runs the ratio dialog on the page's ratios.
    void OnSetRatio();

    int m_showInMeshView = 1;
    int m_elementTypeValue = 0;
    std::array<std::array<double, 4>, 3> m_limits{};
    std::array<std::array<int, 3>, 3> m_divisions{};
    std::vector<double> m_ratios;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void FillGrids();
    // The grids' cells into the page's limits and counts; false (with a message) for a cell that
    // is not a number or a count out of range.
    bool TakeGrids();
    int RatiosAsked() const;

    CModelAutoMesh& m_autoMesh;
    CTOLVDoc* m_pDoc;
    QComboBox* m_elementType = nullptr;
    CTableCtrl* m_limitsGrid = nullptr;
    CTableCtrl* m_divisionsGrid = nullptr;
    QPushButton* m_setRatio = nullptr;
    QCheckBox* m_showCheck = nullptr;
};

// "Ratio for selected divisions": one line per ratio of the negative division counts; the
// selected ratio is edited in the field and stored by "Update".
class CModelAutoMeshRatioDlg : public QDialog {
    Q_OBJECT
public:
    CModelAutoMeshRatioDlg(std::vector<double>& ratios, const std::array<std::array<int, 3>, 3>& divisions,
                           QWidget* parent = nullptr);

    QListWidget* RatioList() const { return m_list; }
    QLineEdit* RatioEdit() const { return m_edit; }
    QPushButton* UpdateButton() const { return m_update; }
    void OnUpdate();

private:
    QString LineText(int index) const;

    std::vector<double>& m_ratios;
    std::array<std::array<int, 3>, 3> m_divisions;
    QListWidget* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_update = nullptr;
};
