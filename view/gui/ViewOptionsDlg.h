#pragma once
// "View options": the display switches of the 3D view, the visibility and colour of the
// mesh's material domains and the visibility of the coils. Modeless, kept by the view; its
// Apply stores into the options and repaints the view.

#include <QDialog>

class CTOLVDoc;
class CViewOptions;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace mesh {
class CMeshData;
}

class CViewOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CViewOptionsDlg(CViewOptions* options, CTOLVDoc* doc, QWidget* parent = nullptr);

    // The mesh whose property list the dialog shows (null: none).
    void SetProperties(mesh::CMeshData* mesh);
    // Refills the controls and both lists from the options, the properties and the coils.
    void LoadFromOptions();
    // Apply: controls to the options, row checks to the properties; false when a field is refused.
    bool Apply();
    // The "Color" button's choice for the selected property; a test hands the colour in.
    void ColourSelectedProperty(const QColor& colour);

    CViewOptions* m_pOptions;
    CTOLVDoc* m_pDoc;
    mesh::CMeshData* m_pProperties = nullptr;
    int m_bHasMesh = 0;
    int m_bHasResults = 0;

    // Controls, by the option they edit.
    QCheckBox* m_elements;
    QCheckBox* m_edges;
    QCheckBox* m_nodes;
    QCheckBox* m_coils;
    QCheckBox* m_points;
    QCheckBox* m_lines;
    QCheckBox* m_surfaces;
    QCheckBox* m_expansion;
    QCheckBox* m_perspective;
    QButtonGroup* m_renderMode;
    QLineEdit* m_transparency;
    QCheckBox* m_shading;
    QCheckBox* m_whiteBackground;
    QCheckBox* m_scale;
    QCheckBox* m_colourScale;
    QCheckBox* m_axes;
    QCheckBox* m_elementLabels;
    QCheckBox* m_nodeLabels;
    QTableWidget* m_propertyList;
    QTableWidget* m_coilList;
    QPushButton* m_colourButton;
    QPushButton* m_allProperties;
    QPushButton* m_noProperties;
    QPushButton* m_allCoils;
    QPushButton* m_noCoils;
    QPushButton* m_applyButton;

signals:
    void Applied();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillPropertyList();
    void FillCoilList();
    void SetAllProperties(bool visible);
    void SetAllCoils(bool shown);
    void UpdateEnabling();
    void OnColour();
};
