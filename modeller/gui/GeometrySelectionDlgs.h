#pragma once
// The geometry modeller's entity selection ("Entity selection"), which serves the delete,
// copy, mesh-density, material and mesh modes, and the modal dialogs its OK asks through:
// the rotation or translation of copies, the mesh density of curves and the material of
// surfaces.

#include "modeller/gui/GeometryDlgBase.h"

#include <vector>

class CTableCtrl;
class QButtonGroup;
class QGroupBox;
class QListWidget;
class QRadioButton;
namespace mesh {
class CMeshData;
}

namespace geometryModelGUI {

class CGeometryDeleteDlg : public CGeometryDlgBase {
    Q_OBJECT
public:
    explicit CGeometryDeleteDlg(CTOLVView* view, QWidget* parent = nullptr);
    // Caption of the view's mode, list emptied.
    void Start() override;
    void AddPickedEntity(int id);
    void OnSelectAll();
    void OnReset();
    void OnDeleteEntry();
    void OnMore();

    std::vector<int> m_ids; // in list order, duplicates allowed
    QListWidget* m_list;
    QLineEdit* m_editId;
    QLineEdit* m_editTo;
    QLineEdit* m_editBy;
    int m_nBy = 1;
    int m_nId = 1;
    int m_nTo = 1;

protected:
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Append(int id);
    int Mode() const;
    void RunAction(int mode);
    // Ids of `ids` that no entity of the mode's set has, refused with one message.
    bool CheckIds(int mode);
};

class CGeometryMeshDensityDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGeometryMeshDensityDlg(QWidget* parent = nullptr);
    void accept() override;
    // Enables the concentration and the factor for a geometric progression.
    void EnableGeometric(bool on);

    int m_nDivisions = 0;
    int m_nProgression = -1;   // 0 arithmetic, 1 geometric, -1 none checked
    int m_nConcentration = -1; // 0 start, 1 end, 2 centre, 3 both ends (the last two hidden)
    double m_dFactor = 0.0;

    QLineEdit* m_editDivisions;
    QLineEdit* m_editFactor;
    QButtonGroup* m_progression;
    QButtonGroup* m_concentration;
    QGroupBox* m_geometricGroup;

protected:
    void showEvent(QShowEvent* event) override;
};

class CGeometryRotationTranslationDefinitionDlg : public QDialog {
    Q_OBJECT
public:
    // `translate`: an origin and an end point; otherwise a centre and an angle in degrees.
    CGeometryRotationTranslationDefinitionDlg(bool translate, QWidget* parent = nullptr);
    void accept() override;

    double m_dX = 0, m_dY = 0, m_dZ = 0;
    double m_dEndY = 0, m_dEndZ = 0;
    double m_dAngleOrEndX = 0;
    QLineEdit* m_edits[6]; // X, Y, Z, angle or end X, end Y, end Z

protected:
    void showEvent(QShowEvent* event) override;
};

class CGeometrySetPropertyDlg : public QDialog {
    Q_OBJECT
public:
    CGeometrySetPropertyDlg(mesh::CMeshData* mesh, QWidget* parent = nullptr);
    void accept() override;
    // A property of the next free id, dimension 2, added to the mesh and selected.
    void OnNewProperty();

    CTableCtrl* m_list;
    int m_nSelected = -1;
    mesh::CMeshData* m_pMesh;

private:
    void AddRow(int index);
};

} // namespace geometryModelGUI
