#pragma once
// The geometry modeller's creation dialogs: a point, a straight line from two points, an arc
// about a centre point, and boundary and parametric surfaces from picked curves. Each stays
// open over any number of OKs; its Cancel ends the edit mode.

#include "modeller/gui/GeometryDlgBase.h"

#include <QString>

#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace geometryModelGUI {

class CGeometryPointDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometryPointDlg(CTOLVView* view, QWidget* parent = nullptr);
    void Start() override;
    // A click in the view: the position's x and y become the X and Y fields.
    void SetPickedPosition(double x, double y);

    QLineEdit* m_editId;
    QLineEdit* m_editX;
    QLineEdit* m_editY;
    QLineEdit* m_editZ;
    double m_dX = 0, m_dY = 0, m_dZ = 0;
    int m_nId = 1;

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;
};

class CGeometryLineDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometryLineDlg(CTOLVView* view, QWidget* parent = nullptr);
    void Start() override;
    // The first pick fills From Point, every later one To Point.
    void AddPickedPoint(int id);

    int m_bNextIsFrom = 1;
    QLineEdit* m_editTo;
    QLineEdit* m_editFrom;
    int m_nFrom = 0; // 0: empty
    int m_nTo = 0;

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;
};

class CGeometryArcDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometryArcDlg(CTOLVView* view, QWidget* parent = nullptr);
    void Start() override;
    // Picks fill Center, Start and End in turn; later picks replace End.
    void AddPickedPoint(int id);

    QLineEdit* m_editRadius;
    QLineEdit* m_editFrom;
    QLineEdit* m_editTo;
    QLineEdit* m_editCentre;
    QLabel* m_labels[4]; // Center, Radius, From, To
    QString m_strCentre, m_strRadius, m_strFrom, m_strTo;
    int m_nPickState = 1; // the field the next pick fills: 1 Center, 3 Start, 4 End

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;
};

class CGeometrySurfaceDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometrySurfaceDlg(CTOLVView* view, QWidget* parent = nullptr);
    void Start() override;
    void AddPickedEdge(int id);
    void OnMore();
    void OnDeleteEntry();
    void OnReset();
    void OnSelectAll() {}
    void ResetList();

    std::vector<int> m_edgeIds;
    QLineEdit* m_editEdge;
    QListWidget* m_list;
    int m_nEdge = 1;

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;
};

class CGeometrySurfaceParamDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometrySurfaceParamDlg(CTOLVView* view, QWidget* parent = nullptr);
    void Start() override;
    // Picks fill Edge 1 to Edge 4 in turn; a fifth only moves the focus to OK.
    void AddPickedEdge(int id);
    void OnThreeEdges();
    void ClearEdges();

    int m_pickedEdges[4] = {0, 0, 0, 0};
    int m_nPicked = 0;
    QLabel* m_labelEdge4;
    QPushButton* m_ok;
    QLineEdit* m_editEdge4;
    QLineEdit* m_editEdge3;
    QLineEdit* m_editEdge2;
    QLineEdit* m_editEdge1;
    QCheckBox* m_checkThree;
    int m_nEdge1 = 0, m_nEdge3 = 0, m_nEdge2 = 0, m_nEdge4 = 0; // 0: empty
    int m_bThreeEdges = 0;

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;
};

} // namespace geometryModelGUI
