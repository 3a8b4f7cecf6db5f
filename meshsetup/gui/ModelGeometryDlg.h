#pragma once
// The model geometry page (geometry kind and the thickness or angle of a 2D model) and the input
// mesh page (format, unit, distance judge, number of meshes, meshless). Both take copies of the
// model's values when they open and write them back only on Apply.

#include "common/gui/OverlapPage.h"

#include <string>

class CModelGeometry;
class CTOLVDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CModelGeometryDlg : public COverlapPage {
    Q_OBJECT
public:
    CModelGeometryDlg(CModelGeometry& geometry, CTOLVDoc* doc);

    QListWidget* KindList() const { return m_kindList; }
    QLineEdit* DeltaEdit() const { return m_deltaEdit; }

    int m_geometryKind = 0;
    double m_deltaZ = 1.0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void EnableDelta();

    CModelGeometry& m_geometry;
    CTOLVDoc* m_pDoc;
    QListWidget* m_kindList = nullptr;
    QLineEdit* m_deltaEdit = nullptr;
};

class CModelMeshDlg : public COverlapPage {
    Q_OBJECT
public:
    CModelMeshDlg(CModelGeometry& geometry, CTOLVDoc* doc);

    // Row of the format list for a format (12 is row 7) and back.
    static int FormatRow(int format);
    static int RowFormat(int row);

    QListWidget* FormatList() const { return m_formatList; }
    QLineEdit* DistanceEdit() const { return m_distanceEdit; }
    QButtonGroup* UnitButtons() const { return m_unitButtons; }
    QComboBox* MeshesList() const { return m_meshesList; }
    QCheckBox* MeshlessCheck() const { return m_meshlessCheck; }
    QLineEdit* MeshFileEdit() const { return m_meshFileEdit; }
    QPushButton* MeshFileButton() const { return m_meshFileButton; }

    int m_geometryKind = 0;
    int m_inputMeshFile = 5;
    int m_unit = 0;
    double m_deltaZ = 1.0;
    double m_distanceJudge = 1e-5;
    int m_noMeshes = 1;
    int m_meshless = 0;
    std::string m_meshFile; // the file of the first mesh; Apply reads it when it or the format changed

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void ChooseMeshFile();

    CModelGeometry& m_geometry;
    CTOLVDoc* m_pDoc;
    QListWidget* m_formatList = nullptr;
    QLineEdit* m_distanceEdit = nullptr;
    QButtonGroup* m_unitButtons = nullptr;
    QLabel* m_meshesLabel = nullptr;
    QComboBox* m_meshesList = nullptr;
    QCheckBox* m_meshlessCheck = nullptr;
    QLineEdit* m_meshFileEdit = nullptr;
    QPushButton* m_meshFileButton = nullptr;
};
