#pragma once
// The main 3D view: the mesh and its results, the model's previews and conditions, the
// coils, and the axis triad, colour legend and title over them. Mouse drags, the wheel and
// the view commands change the view state of CViewTransform; every change repaints.

#include "app/CommandTarget.h"
#include "app/gui/ViewRoles.h"
#include "view/MeshDraw.h"
#include "view/ViewTransform.h"
#include "view/gui/GLEnabledView.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CTOLVDoc;
class CViewOptions;
class CViewOptionsDlg;
class QPrinter;
class CLine;
class CPlane;
namespace mesh {
class CMeshData;
}
namespace postProcessor {
class CPostData;
}
namespace geometryModelGUI {
class CGeometryDlgBase;
class CGeometryPointDlg;
class CGeometryLineDlg;
class CGeometryArcDlg;
class CGeometrySurfaceDlg;
class CGeometrySurfaceParamDlg;
class CGeometryDeleteDlg;
} // namespace geometryModelGUI

// What a frame reads; taken from the document, or set directly by tests and benchmarks.
struct CViewScene {
    mesh::CMeshData* mesh = nullptr;
    postProcessor::CPostData* post = nullptr;
    CViewOptions* options = nullptr;
    int* colourMap = nullptr;
};

class CTOLVView : public CGLEnabledView, public CViewTransform, public CCommandTarget, public I3DViewRole {
    Q_OBJECT
public:
    explicit CTOLVView(CTOLVDoc* doc, QWidget* parent = nullptr);
    ~CTOLVView() override;

    CTOLVDoc* GetDocument() const { return m_pDoc; }
    void SetScene(const CViewScene& scene);
    const CViewScene& Scene() const { return m_scene; }
    // Takes the scene's objects from the document again.
    void BindDocument();

    // Fits the view to the mesh and chooses the start orientation (after mesh loads and runs).
    void FitView() override;
    // Clears rotation, drags and start orientation; pan to minus the old centre; initial scale.
    void ResetView() override;
    // The GL state follows the options at every frame; this only asks for one.
    void SetupGLState() override;
    // Re-evaluates the view's commands (the rotate buttons of the direction) and the
    // view-options dialog; 0 after "Failed to access main frame" where the view has no frame.
    int RefreshCommandState() override;
    void Redraw3DView() override { update(); }

    // View commands.
    void OnZoomIn();
    void OnZoomOut();
    void OnRotateX();
    void OnRotateY();
    void OnRotateZ();
    void OnSwitchRotation();
    void OnPanLeft();
    void OnPanRight();
    void OnPanUp();
    void OnPanDown();
    void OnProjectionXY();
    void OnProjectionYZ();
    void OnProjectionZX();
    void OnResetView();
    // The frame buffer (not the screen) to the clipboard as an image.
    void OnCopyViewAsBitmap();
    void OnViewOptions();
    CViewOptionsDlg* ViewOptionsDialog() const { return m_pViewOptionsDlg; }
    // The expansion page in a window of its own, kept once made.
    void OnExpansionDialog();
    QDialog* ExpansionWindow() const { return m_pExpansionWindow; }
    // The picture of the view on a page, through the print dialog.
    void OnFilePrint();
    // What asks the user for the printer: the print dialog, or for tests a function that sets
    // the printer up; true to print.
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static void SetPrintDialog(PrintDialog dialog);

    // The messages of the geometry dialogs and the solver run, delivered as queued calls.
    Q_INVOKABLE void OnEndEditMode();
    Q_INVOKABLE void OnSolverStarted();
    Q_INVOKABLE void OnSolverFinished();

    // The status text of the last mouse move ("Pos:[x : y] Val: {0 0 0}").
    const QString& StatusText() const { return m_statusText; }
    // Frames drawn so far that showed a mesh.
    int MeshFrames() const { return m_meshFrames; }
    CMeshDraw& MeshDraw() { return m_meshDraw; }
    // The options the frame reads.
    const CViewOptions& Options() const;

    // Where the colour legend goes (logical pixels, y upwards as in GL): its bar at the right, its
    // labels left of the bar, and the strip of the view they take, which the scene leaves free so
    // that no label is drawn over the model. Not shown: the scene has the whole view.
    struct LegendLayout {
        bool shown = false;
        double stripLeft = 0;
        double barLeft = 0, barWidth = 0, bottom = 0, bandHeight = 0;
        double labelsLeft = 0;
        int labelStep = 1; // every labelStep-th of the 21 labels, so that they stand a line apart
        float max = 0.f, min = 0.f;
    };
    LegendLayout ColourLegendLayout() const;
    // The width of the view the scene is drawn in: the view less the legend's strip. Mouse
    // positions map to the model through it.
    int SceneWidth() const;

    // The ramp colour of the legend and the arrows, with the options' transparency.
    void SetRampColor(float v);
    void SetBandedRampColor(float v, int levels);

    // Geometry modeller (modeller/gui/TOLVViewModeller.cpp): each command starts its edit mode and
    // shows the mode's dialog; a left click then picks for that dialog.
    void OnAddPoint();
    void OnDeletePoints();
    void OnRotatePoints();
    void OnTranslatePoints();
    void OnDragPoint();
    void OnAddLine();
    void OnDeleteCurves();
    void OnAddArc();
    void OnSurfaceFromEdges();
    void OnDeleteSurfaces();
    void OnAssignMaterial();
    void OnParametricSurface();
    void OnMeshDensity();
    void OnStructuredMesh();
    void OnUnstructuredMesh();
    // The dialog of the current edit mode (null in modes 0 and 7).
    geometryModelGUI::CGeometryDlgBase* EditModeDialog() const;

    int m_editMode = 0; // a GeometryEditMode
    int m_dragPointId = -1;
    geometryModelGUI::CGeometryPointDlg* m_pPointDlg = nullptr;
    geometryModelGUI::CGeometryLineDlg* m_pLineDlg = nullptr;
    geometryModelGUI::CGeometryArcDlg* m_pArcDlg = nullptr;
    geometryModelGUI::CGeometrySurfaceDlg* m_pSurfaceDlg = nullptr;
    geometryModelGUI::CGeometrySurfaceParamDlg* m_pSurfaceParamDlg = nullptr;
    geometryModelGUI::CGeometryDeleteDlg* m_pSelectionDlg = nullptr;

signals:
    void StatusTextChanged(const QString& text);
    void CommandStateChanged();

protected:
    void InitGL() override;
    void ResizeGL(int cx, int cy) override;
    void RenderScene() override;
    QColor ClearColour() const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RegisterCommands();
    void RegisterModellerCommands();
    void StartEditMode(int mode);
    void PickInEditMode(ViewPoint p);
    void EndPointDrag(ViewPoint p);
    void DrawGeometryModel();
    void SetupProjection();
    void ApplyRenderMode(bool frame);
    CMeshDrawInput DrawInput() const;
    void DrawDimensions();
    void DrawNodeCloud();
    void DrawIntegrationPoints();
    void DrawMeshEdges(bool overFaces = false);
    void DrawResultVectors();
    void DrawMeshElements();
    void DrawMeshNodes();
    bool PushExpansionFrame();
    void DrawExpansion();
    void DrawBlockMeshPreview();
    void DrawFieldSources();
    void DrawBoundary();
    void DrawBoundaryPlane(const CPlane& plane, bool ht0);
    void DrawBoundaryLine(const CLine& line);
    void DrawAxes();
    void DrawColourLegend(const LegendLayout& layout);
    // Width over height of the scene's part of the view in the frame being drawn.
    double SceneAspect() const;
    void DrawTitle();
    void Text(double x, double y, double z, const char* text);
    bool HasResults() const;
    bool MeshReady() const;

    CTOLVDoc* m_pDoc = nullptr;
    CViewScene m_scene;
    std::unique_ptr<CViewOptions> m_ownOptions; // when neither document nor scene gives any
    int m_ownColourMap = 1;
    CMeshDraw m_meshDraw;
    CViewOptionsDlg* m_pViewOptionsDlg = nullptr;
    QPointer<QDialog> m_pExpansionWindow;
    QString m_statusText;
    int m_meshFrames = 0;
    int m_sceneWidth = 0; // of the frame being drawn
};
