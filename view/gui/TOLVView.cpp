/*
 * Draws the mesh, results and overlays with fixed-function OpenGL and turns commands and mouse
 * input into view changes. Input handlers alter the transform and call update(); the drawing
 * itself happens in RenderScene. That pass first reserves room for the legend, then sets lights
 * and projection, draws the model under the model matrix, and puts axes, legend and title on top
 * with projections of their own. Mesh, results, options and colour map are borrowed through
 * m_scene, normally from the document. The mesh geometry goes through m_meshDraw, which has to be
 * invalidated when the scene changes.
 */
#include "view/gui/TOLVView.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "common/ValueTypes.h"
#include "meshsetup/gui/ExpansionDlg.h"
#include "mesh/MeshData.h"
#include "platform/Platform.h"
#include "results/PostOutput.h"
#include "results/PostData.h"
#include "view/BoundaryPlane.h"
#include "view/ViewOptions.h"
#include "view/gui/ViewOptionsDlg.h"

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include "common/gui/PrintPicture.h"
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Snapshot of three GL switches for drawing that needs plain colours and no depth test. Restore
// only turns switches back on, so one that was off at Get stays as the drawing in between left it;
// code between the two calls must not leave an extra switch enabled.
struct EnableState {
    bool lighting, depth, blend;
    static EnableState Get() {
        return {glIsEnabled(GL_LIGHTING) == GL_TRUE, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
                glIsEnabled(GL_BLEND) == GL_TRUE};
    }
    void DisableAll() const {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
    void Restore() const {
        if (lighting) glEnable(GL_LIGHTING);
        if (depth) glEnable(GL_DEPTH_TEST);
        if (blend) glEnable(GL_BLEND);
    }
};

// The axes and the title sit in a corner of their own projection, whatever the scene's zoom.
void PushOverlayProjection(double aspect, bool perspective) {
    // Replaces the projection without saving it, so scene drawing has to be finished by now; the
    // next frame loads its own in SetupProjection. The modelview matrix is pushed, and the caller
    // owes one glPopMatrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (perspective) gluPerspective(40.0, aspect, 1.0, 30.0);
    else glOrtho(-5 * aspect, 5 * aspect, -5, 5, 0.1, 30);
    // Moves the overlay's origin 12 units in front of the eye, inside both depth ranges. At that
    // distance the 40 degree view reaches about 12 * tan(20) = 4.37 units up and down, against 5
    // in the parallel case, which is why callers use different offsets for the two.
    glTranslated(0, 0, -12);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

} // namespace

CTOLVView::CTOLVView(CTOLVDoc* doc, QWidget* parent) : CGLEnabledView(parent), m_pDoc(doc) {
    setObjectName("CTOLVView");
    // Without tracking, Qt sends move events only while a button is held, and the position in the
    // status bar would stand still between drags.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BindDocument();
    RegisterCommands();
}

// The forward and backward ids of a rotation share one handler: Rotate is told only the axis, and
// the direction is kept in m_rotationDirection. RefreshCommandState decides which of the two
// buttons shows.
void CTOLVView::RegisterCommands() {
    OnCommand(ID_ZOOM_IN, [this] { OnZoomIn(); });
    OnCommand(ID_ZOOM_OUT, [this] { OnZoomOut(); });
    for (int id : {ID_ROTATE_X, ID_ROTATE_X_BACK}) OnCommand(id, [this] { OnRotateX(); });
    for (int id : {ID_ROTATE_Y, ID_ROTATE_Y_BACK}) OnCommand(id, [this] { OnRotateY(); });
    for (int id : {ID_ROTATE_Z, ID_ROTATE_Z_BACK}) OnCommand(id, [this] { OnRotateZ(); });
    for (int id : {ID_SWITCH_ROTATION, ID_SWITCH_ROTATION_BACK}) OnCommand(id, [this] { OnSwitchRotation(); });
    OnCommand(ID_PAN_LEFT, [this] { OnPanLeft(); });
    OnCommand(ID_PAN_RIGHT, [this] { OnPanRight(); });
    OnCommand(ID_PAN_UP, [this] { OnPanUp(); });
    OnCommand(ID_PAN_DOWN, [this] { OnPanDown(); });
    OnCommand(ID_PROJECTION_XY, [this] { OnProjectionXY(); });
    OnCommand(ID_PROJECTION_YZ, [this] { OnProjectionYZ(); });
    OnCommand(ID_PROJECTION_ZX, [this] { OnProjectionZX(); });
    OnCommand(ID_RESET_VIEW, [this] { OnResetView(); });
    OnCommand(ID_COPY_VIEW_BITMAP, [this] { OnCopyViewAsBitmap(); });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnCommand(ID_EXPANSION_DIALOG, [this] { OnExpansionDialog(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    RegisterModellerCommands();
}

CTOLVView::~CTOLVView() = default;

// The scene takes raw pointers and the document keeps ownership. If the document replaces its mesh
// or results object, the pointer here goes stale, so the scene must be bound or set again before
// the next paint.
void CTOLVView::BindDocument() {
    if (!m_pDoc)
        return;
    m_scene.mesh = m_pDoc->m_pMesh.get();
    m_scene.post = m_pDoc->m_pPostData.get();
    m_scene.options = &m_pDoc->m_viewOptions;
    m_scene.colourMap = &m_pDoc->m_colourMap;
}

void CTOLVView::SetScene(const CViewScene& scene) {
    m_scene = scene;
    // Data prepared for the previous scene must not be drawn with the new pointers.
    m_meshDraw.Invalidate();
    update();
}

const CViewOptions& CTOLVView::Options() const {
    if (m_scene.options)
        return *m_scene.options;
    // With no options in the scene, the view makes a default set on first use and keeps it, so the
    // returned reference stays valid for later calls. The const_cast is there because const
    // drawing helpers ask for options too.
    if (!m_ownOptions)
        const_cast<CTOLVView*>(this)->m_ownOptions = std::make_unique<CViewOptions>();
    return *m_ownOptions;
}

bool CTOLVView::MeshReady() const {
    return m_scene.mesh && m_scene.mesh->m_ready;
}

bool CTOLVView::HasResults() const {
    return CMeshDraw::ResultsLoaded(m_scene.post);
}

// Gathered anew for each drawing call, so a change of options, scale or scene reaches the next
// call without extra bookkeeping. Results that are present but not loaded are passed as null,
// leaving the drawing code one condition to test.
CMeshDrawInput CTOLVView::DrawInput() const {
    CMeshDrawInput in;
    in.mesh = m_scene.mesh;
    in.post = HasResults() ? m_scene.post : nullptr;
    in.options = &Options();
    in.colourMap = m_scene.colourMap ? *m_scene.colourMap : m_ownColourMap;
    in.viewScale = m_scale;
    return in;
}

// ---- view state -------------------------------------------------------------------------

void CTOLVView::FitView() {
    const mesh::CMeshData* m = m_scene.mesh;
    if (!m || m->HasNoElements())
        return;
    ViewBox box{m->m_minX, m->m_minY, m->m_minZ, m->m_maxX, m->m_maxY, m->m_maxZ};
    // Fits to the part of the window left of the legend, not to the whole widget. For a 600 pixel
    // high view with 668 pixels left for the scene, the aspect is about 1.11. A widget without a
    // size yet falls back to m_aspect, which avoids a division by zero.
    const double aspect = SceneWidth() > 0 && height() > 0 ? static_cast<double>(SceneWidth()) / height() : m_aspect;
    FitBox(box, aspect);
    m_meshDraw.Invalidate(); // a fit follows every mesh load
    update();
}

void CTOLVView::ResetView() {
    CViewTransform::ResetView();
    update();
}

// Makes no GL calls itself: it discards the prepared mesh drawing, and the state is set again
// during the next paint.
void CTOLVView::SetupGLState() {
    m_meshDraw.Invalidate();
    update();
}

// Returns 1 on success and 0, after a message, when the view's top-level window is not the main
// frame. In that case neither the buttons nor the options dialog is refreshed and
// CommandStateChanged is not emitted.
int CTOLVView::RefreshCommandState() {
    auto* frame = qobject_cast<CMainFrame*>(window());
    if (!frame) {
        platform::MessageBox("Failed to access main frame", platform::MB_OK);
        return 0;
    }
    // The toolbar shows the four rotate buttons of the current direction.
    const bool forward = m_rotationDirection > 0;
    for (int id : {ID_SWITCH_ROTATION, ID_ROTATE_X, ID_ROTATE_Y, ID_ROTATE_Z})
        if (QAction* a = frame->ToolbarAction(id)) a->setVisible(forward);
    for (int id : {ID_SWITCH_ROTATION_BACK, ID_ROTATE_X_BACK, ID_ROTATE_Y_BACK, ID_ROTATE_Z_BACK})
        if (QAction* a = frame->ToolbarAction(id)) a->setVisible(!forward);
    // A hidden dialog is skipped because OnViewOptions loads the same values again before it shows
    // it.
    if (m_pViewOptionsDlg && m_pViewOptionsDlg->isVisible()) {
        m_pViewOptionsDlg->m_bHasMesh = m_scene.mesh && m_scene.mesh->m_nodeCount > 0;
        m_pViewOptionsDlg->m_bHasResults = HasResults();
        m_pViewOptionsDlg->SetProperties(m_scene.mesh);
        m_pViewOptionsDlg->LoadFromOptions();
    }
    emit CommandStateChanged();
    return 1;
}

void CTOLVView::OnZoomIn() { ZoomIn(); update(); }
void CTOLVView::OnZoomOut() { ZoomOut(); update(); }
void CTOLVView::OnRotateX() { Rotate(0); update(); }
void CTOLVView::OnRotateY() { Rotate(1); update(); }
void CTOLVView::OnRotateZ() { Rotate(2); update(); }
void CTOLVView::OnSwitchRotation() {
    SwitchRotation();
    // The direction has just changed, so the toolbar has to swap its forward and backward buttons.
    RefreshCommandState();
    update();
}
void CTOLVView::OnPanLeft() { PanLeft(); update(); }
void CTOLVView::OnPanRight() { PanRight(); update(); }
void CTOLVView::OnPanUp() { PanUp(); update(); }
void CTOLVView::OnPanDown() { PanDown(); update(); }
void CTOLVView::OnProjectionXY() { SetProjectionPlane(0); update(); }
void CTOLVView::OnProjectionYZ() { SetProjectionPlane(1); update(); }
void CTOLVView::OnProjectionZX() { SetProjectionPlane(2); update(); }
void CTOLVView::OnResetView() { ResetToStart(); update(); }

void CTOLVView::OnCopyViewAsBitmap() {
    const QImage image = grabFramebuffer();
    // Leaves before BeginSet, so a failed grab keeps whatever the clipboard held.
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The picture is offered as PNG bytes under its MIME type. Where the platform has no clipboard
    // the command does nothing.
    if (platform::IClipboard* clipboard = platform::Clipboard()) {
        clipboard->BeginSet();
        clipboard->AddData("image/png", std::vector<std::uint8_t>(png.begin(), png.end()));
        clipboard->EndSet();
    }
}

void CTOLVView::OnViewOptions() {
    // The options stay closed while an edit mode is active; 0 means none.
    if (m_editMode != 0)
        return;
    // Built on first use and then reused. The values below are loaded on every opening, since mesh
    // and results may have changed while the dialog was hidden.
    if (!m_pViewOptionsDlg) {
        CViewOptions* options = m_scene.options ? m_scene.options : const_cast<CViewOptions*>(&Options());
        m_pViewOptionsDlg = new CViewOptionsDlg(options, m_pDoc, this);
        connect(m_pViewOptionsDlg, &CViewOptionsDlg::Applied, this, [this] { update(); });
    }
    m_pViewOptionsDlg->SetProperties(m_scene.mesh);
    m_pViewOptionsDlg->m_bHasMesh = m_scene.mesh && m_scene.mesh->m_nodeCount > 0;
    m_pViewOptionsDlg->m_bHasResults = HasResults();
    m_pViewOptionsDlg->LoadFromOptions();
    m_pViewOptionsDlg->show();
    m_pViewOptionsDlg->raise();
}

void CTOLVView::OnExpansionDialog() {
    if (!m_pDoc)
        return;
    // The window is created once and shown again later. It is modeless, so the 3D view can still
    // be turned and zoomed while the expansion is edited.
    if (!m_pExpansionWindow) {
        m_pExpansionWindow = new QDialog(this);
        m_pExpansionWindow->setWindowTitle("Expansion");
        m_pExpansionWindow->setModal(false);
        auto* page = new CExpansionDlg(m_pDoc->m_geometry.m_expansion, m_pDoc);
        page->Create(m_pExpansionWindow);
        (new QVBoxLayout(m_pExpansionWindow))->addWidget(page);
    }
    m_pExpansionWindow->show();
    m_pExpansionWindow->raise();
    m_pExpansionWindow->activateWindow();
}

void CTOLVView::SetPrintDialog(PrintDialog dialog) { printing::SetPrintDialog(std::move(dialog)); }

void CTOLVView::OnFilePrint() {
    // The picture as it shows: what the window would print is an empty page.
    printing::PrintImage(grabFramebuffer(), "TOLV 3D view", m_pDoc ? m_pDoc->GetPathName() : std::string(),
                         QStringLiteral("view"), "The view could not be printed.", this);
}

void CTOLVView::OnSolverStarted() {
    RefreshCommandState();
    update();
}

void CTOLVView::OnSolverFinished() {
    // Loading the run's results is the document's; the view fits itself to what is loaded.
    if (!m_pDoc || m_pDoc->m_nRunKind == 0) {
        FitView();
        SetupGLState();
    }
    RefreshCommandState();
    update();
}

// ---- mouse ---------------------------------------------------------------------------------

void CTOLVView::mousePressEvent(QMouseEvent* event) {
    const ViewPoint p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
    if (event->button() == Qt::LeftButton) {
        LeftPress(p, SceneWidth(), height());
        // Called for every left press, after the drag start has been recorded.
        PickInEditMode(p);
    } else if (event->button() == Qt::RightButton)
        RightPress(p);
    event->accept();
}

void CTOLVView::mouseMoveEvent(QMouseEvent* event) {
    const ViewPoint p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
    if ((m_bLeftDown || m_bRightDown)) {
        // Outside the edit modes a drag moves the camera. Within one only the last position is
        // kept, so the model does not turn under the cursor while it is being edited.
        if (m_editMode == 0)
            Move(p, SceneWidth(), height());
        else
            m_lastMouse = p;
        update();
    }
    // The scene's width is used because the model is projected into the area left of the legend;
    // the full widget width would shift the reported position while a legend is shown.
    const auto model = ScreenToModel(p, SceneWidth(), height());
    char text[128];
    std::snprintf(text, sizeof text, "Pos:[%g : %g] Val: {%g %g %g}", model[0], model[1], 0.0, 0.0, 0.0);
    m_statusText = QString::fromLatin1(text);
    emit StatusTextChanged(m_statusText);
    if (auto* frame = qobject_cast<CMainFrame*>(window()))
        frame->statusBar()->showMessage(m_statusText);
}

void CTOLVView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        EndPointDrag({static_cast<int>(event->position().x()), static_cast<int>(event->position().y())});
        LeftRelease();
    } else if (event->button() == Qt::RightButton) {
        RightRelease();
    }
    update(); // the full scene replaces the node cloud of the drag
}

void CTOLVView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely horizontal scroll has a zero y delta and leaves the zoom alone, though the event is
    // still accepted.
    if (delta != 0) {
        Wheel(delta);
        update();
    }
    event->accept();
}

// ---- GL ------------------------------------------------------------------------------------

void CTOLVView::InitGL() {
    CreateBitmapFont();
    // A new context starts with blending off and the depth function at GL_LESS, so the settings
    // reserved for frames are not needed here.
    ApplyRenderMode(false);
}

void CTOLVView::ResizeGL(int cx, int cy) {
    const qreal dpr = devicePixelRatioF();
    // Qt gives sizes in logical pixels while GL counts device pixels. At a ratio of 2, an 800 by
    // 600 widget needs a 1600 by 1200 viewport.
    glViewport(0, 0, static_cast<GLint>(cx * dpr), static_cast<GLint>(cy * dpr));
    m_viewportWidth = cx;
    m_viewportHeight = cy;
}

QColor CTOLVView::ClearColour() const {
    return Options().m_whiteBackground ? Qt::white : Qt::black;
}

// Sets depth, blending and polygon mode for the chosen render mode. Each mode must undo what
// another may have left behind, because GL state lasts from one frame to the next. An unknown mode
// changes nothing.
void CTOLVView::ApplyRenderMode(bool frame) {
    const CViewOptions& o = Options();
    switch (o.m_renderMode) {
    case RenderModeRender:
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes filled faces slightly back in depth. Edges lying exactly on a face would
        // otherwise compete with it for the same pixels and look broken.
        glPolygonOffset(1.0f, 0.1f);
        glEnable(GL_DEPTH_TEST);
        // Transparent mode leaves blending enabled, so a frame in this mode has to switch it off.
        if (frame) {
            glDisable(GL_BLEND);
            glDepthFunc(GL_LESS);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case RenderModeWireframe:
        glDisable(GL_BLEND);
        // With no depth test, lines at the back of the model show through those in front.
        glDisable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case RenderModeTransparent:
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Both factors the source alpha: the look this mode always had.
        glBlendFunc(GL_SRC_ALPHA, GL_SRC_ALPHA);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    default:
        break;
    }
}

void CTOLVView::SetupProjection() {
    const double a = SceneAspect();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(ProjectionMatrix(a, Options().m_perspective != 0).Data());
    // Leaves the modelview matrix current: RenderScene pushes and multiplies right after this call
    // and would otherwise alter the projection.
    glMatrixMode(GL_MODELVIEW);
}

void CTOLVView::RenderScene() {
    // The scene keeps clear of the legend's strip.
    const LegendLayout legend = ColourLegendLayout();
    // Must be set before SetupProjection, which takes its aspect from m_sceneWidth. Everything up
    // to the legend is drawn in this narrower viewport.
    m_sceneWidth = legend.shown ? static_cast<int>(legend.stripLeft) : width();
    const qreal dpr = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLint>(m_sceneWidth * dpr), static_cast<GLint>(height() * dpr));
    // From here on a mesh is certain, and the drawing methods called below dereference it without
    // a test of their own.
    if (!MeshReady()) {
        DrawGeometryModel(); // a model drawn before any mesh
        return;
    }
    const CViewOptions& o = Options();
    ApplyRenderMode(true);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const mesh::CMeshData& m = *m_scene.mesh;
    if (o.m_shading) {
        const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.f};
        const GLfloat white[4] = {1.f, 1.f, 1.f, 1.f};
        const float cx = static_cast<float>((m.m_minX + m.m_maxX) / 2), ex = static_cast<float>(m.m_maxX - m.m_minX);
        const float cy = static_cast<float>((m.m_minY + m.m_maxY) / 2), ey = static_cast<float>(m.m_maxY - m.m_minY);
        const float cz = static_cast<float>((m.m_minZ + m.m_maxZ) / 2), ez = static_cast<float>(m.m_maxZ - m.m_minZ);
        // The light sits one full extent beyond the centre on each axis: a box from 0 to 2 has
        // centre 1 and extent 2, which puts it at 3. GL transforms the position by the modelview
        // matrix of the moment, still identity here, so the light stays fixed to the viewer while
        // the model turns. Set after the model matrix, it would turn with the model.
        const GLfloat position[4] = {cx + ex, cy + ey, cz + ez, 1.f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, white);
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
    }
    SetupProjection();
    // Comes before the first use of m_meshDraw in the frame, as the drawing calls below work from
    // what is prepared here.
    m_meshDraw.Prepare(DrawInput());

    glPushMatrix();
    glMultMatrixd(ModelMatrix().Data());
    if (o.m_showScale)
        DrawDimensions();
    // During a drag the cloud of nodes stands in for edges, faces, labels and the expansion
    // preview.
    if (m_bLeftDown || m_bRightDown) {
        DrawNodeCloud();
    } else {
        // Drawn before the expansion frame is pushed, so these points are placed in global
        // coordinates.
        DrawIntegrationPoints();
        const bool local = PushExpansionFrame();
        // This order applies only when the faces hide outlines and neither element labels nor
        // vectors are shown, which is why the branch has no vector call. In the other cases edges
        // and vectors come first and the faces follow.
        if (CMeshDraw::FacesHideOutlines(o) && !o.m_showElementLabels && o.m_resultStyle != ResultStyleVectors) {
            // Opaque faces first give the outlines time to be built; over them the outlines
            // take the pixels they took when drawn first.
            DrawMeshElements();
            DrawMeshEdges(true);
        } else {
            DrawMeshEdges();
            DrawResultVectors();
            DrawMeshElements();
        }
        DrawMeshNodes();
        // True means that PushExpansionFrame pushed a matrix, which has to be popped here; it also
        // guarantees the document that DrawExpansion dereferences.
        if (local) {
            DrawExpansion();
            glPopMatrix();
        }
    }
    if (m_pDoc && m_pDoc->m_geometry.HasAutoMeshSection())
        DrawBlockMeshPreview();
    if (o.m_showCoils)
        DrawFieldSources();
    if (o.m_showBoundary)
        DrawBoundary();
    // Ends the model matrix. The geometry model, axes, legend and title do not inherit the mesh's
    // transform.
    glPopMatrix();
    DrawGeometryModel();

    m_meshDraw.WaitOutlines();
    if (o.m_showAxes)
        DrawAxes();
    if (legend.shown)
        DrawColourLegend(legend);
    DrawTitle();
    // No glFinish: the texts and the buffer swap follow, and a renderer that draws on the
    // CPU would wake its threads once more for it.
    ++m_meshFrames;
}

void CTOLVView::DrawMeshEdges(bool overFaces) {
    if (Options().m_showEdges)
        m_meshDraw.DrawEdges(DrawInput(), overFaces);
}

void CTOLVView::DrawResultVectors() {
    m_meshDraw.DrawVectors(DrawInput());
}

void CTOLVView::DrawMeshElements() {
    if (!Options().m_showElements)
        return;
    // The current switches are handed to the mesh drawing along with the input, so it knows which
    // state the scene was using.
    const EnableState s = EnableState::Get();
    m_meshDraw.DrawElements(DrawInput(), s.lighting, s.depth, s.blend, this);
}

void CTOLVView::DrawMeshNodes() {
    if (!Options().m_showNodes)
        return;
    const EnableState s = EnableState::Get();
    m_meshDraw.DrawNodes(DrawInput(), s.lighting, s.depth, s.blend, this);
}

void CTOLVView::DrawNodeCloud() {
    m_meshDraw.DrawNodeCloud(DrawInput());
}

void CTOLVView::DrawIntegrationPoints() {
    if (!m_pDoc || m_pDoc->m_postOutput.m_integPoints.empty())
        return;
    glPointSize(5.f);
    glColor3f(1.f, 0.f, 0.f);
    glBegin(GL_POINTS);
    for (const CPoints& p : m_pDoc->m_postOutput.m_integPoints)
        glVertex3f(static_cast<float>(p.m_x), static_cast<float>(p.m_y), static_cast<float>(p.m_z));
    glEnd();
    // Back to GL's default size, so later points are not drawn enlarged.
    glPointSize(1.f);
}

// GL fixes the text's colour when the raster position is set, so callers must choose the colour
// first. With lighting on, the lit colour would be taken instead. A position outside the view
// volume makes the text vanish as a whole.
void CTOLVView::Text(double x, double y, double z, const char* text) {
    glRasterPos3d(x, y, z);
    DrawBitmapText(text);
}

void CTOLVView::DrawDimensions() {
    const mesh::CMeshData& m = *m_scene.mesh;
    if (m.HasNoElements())
        return;
    const EnableState s = EnableState::Get();
    // With the depth test off nothing is written to the depth buffer either. The mesh is drawn
    // later and can therefore cover the scale.
    s.DisableAll();
    const double cx = (m.m_minX + m.m_maxX) / 2, cy = (m.m_minY + m.m_maxY) / 2, cz = (m.m_minZ + m.m_maxZ) / 2;
    double uMin, uMax, vMin, vMax, h;
    const char* names[2];
    // Reduces the three planes to one drawing in u and v at a fixed height h, the middle of the
    // box along the remaining axis. Plane 1 is Y and Z, plane 2 is X and Z, and other values give
    // X and Y. The two lambdas below put u, v and h back in x, y, z order.
    switch (m_startPlane) {
    case 1: uMin = m.m_minY; uMax = m.m_maxY; vMin = m.m_minZ; vMax = m.m_maxZ; h = cx; names[0] = "Y"; names[1] = "Z"; break;
    case 2: uMin = m.m_minX; uMax = m.m_maxX; vMin = m.m_minZ; vMax = m.m_maxZ; h = cy; names[0] = "X"; names[1] = "Z"; break;
    default: uMin = m.m_minX; uMax = m.m_maxX; vMin = m.m_minY; vMax = m.m_maxY; h = cz; names[0] = "X"; names[1] = "Y"; break;
    }
    const int plane = m_startPlane;
    auto vertex = [plane, h](double u, double v) {
        if (plane == 1) glVertex3d(h, u, v);
        else if (plane == 2) glVertex3d(u, h, v);
        else glVertex3d(u, v, h);
    };
    auto raster = [&](double u, double v, const char* text) {
        if (plane == 1) Text(h, u, v, text);
        else if (plane == 2) Text(u, h, v, text);
        else Text(u, v, h, text);
    };
    const double W = uMax - uMin, H = vMax - vMin;
    glColor4f(1.f, 1.f, 0.f, 1.f);
    glBegin(GL_LINE_STRIP);
    vertex(uMin, vMin);
    vertex(uMin, vMax);
    vertex(uMax, vMax);
    vertex(uMax, vMin);
    vertex(uMin, vMin);
    glEnd();
    glBegin(GL_LINES);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // Ten main divisions with ten ticks each. A tick's length is a share of the other
            // side: 1/20 at a main division, 3/80 at the halfway tick, 1/40 elsewhere. With uMin
            // 0, W 100 and H 80, i = 3 and j = 5 gives a tick at u = 35 that is 3 long, while the
            // one at 30 is 4 long.
            const double lenU = j == 0 ? H / 20 : (j == 5 ? 3 * H / 80 : H / 40);
            const double u = uMin + i * W / 10 + j * W / 100;
            vertex(u, vMin - lenU);
            vertex(u, vMin);
            const double lenV = j == 0 ? W / 20 : (j == 5 ? 3 * W / 80 : W / 40);
            const double v = vMin + i * H / 10 + j * H / 100;
            vertex(uMin - lenV, v);
            vertex(uMin, v);
        }
    // The loops stop at 99 hundredths of each side, so the closing tick at the far end is drawn
    // separately.
    vertex(uMax, vMin - H / 20);
    vertex(uMax, vMin);
    vertex(uMin - W / 20, vMax);
    vertex(uMin, vMax);
    glEnd();
    if (Options().m_whiteBackground) glColor4f(0.f, 0.f, 0.f, 1.f);
    else glColor4f(1.f, 1.f, 1.f, 1.f);
    raster(uMax + W / 8, vMin - H / 16, names[0]);
    raster(uMin - W / 6, vMax, names[1]);
    char buf[32];
    // Eleven labels, one for each main division and both ends.
    for (int j = 0; j <= 10; ++j) {
        std::snprintf(buf, sizeof buf, "%2.2g", uMin + j * W / 10);
        raster(uMin + j * W / 10, vMin - H / 10, buf);
        std::snprintf(buf, sizeof buf, "%2.2g", vMin + j * H / 10);
        raster(uMin - W / 8, vMin + j * H / 10, buf);
    }
    s.Restore();
}

// For a 2D-to-3D expansion the mesh and its preview are drawn in the expansion's system. A
// system index outside the list falls back to the global one: nothing may throw out of a paint.
bool CTOLVView::PushExpansionFrame() {
    if (!m_pDoc || m_pDoc->m_geometry.m_geometryKind != GEOMETRY_3D_FROM_2D_EXPANSION)
        return false;
    // Every path from here returns true, even for an index outside the list, so that each push is
    // matched by the caller's pop.
    glPushMatrix();
    const int index = m_pDoc->m_geometry.m_expansion.m_coordIndex;
    if (index < 0 || index >= static_cast<int>(m_pDoc->m_coords.size()))
        return true;
    // Works on a copy, so making the axes orthonormal does not alter the document's system.
    CCoord c = m_pDoc->m_coords[static_cast<size_t>(index)];
    c.Orthonormalize();
    glTranslated(c.m_origin.m_x, c.m_origin.m_y, c.m_origin.m_z);
    // GL reads matrices column by column, so each group of four is the image of one local axis.
    // With origin (5, 0, 0) and ex = (0, 1, 0), the local point (1, 0, 0) lands at (5, 1, 0). The
    // translation is issued first and is therefore applied last, in global directions.
    const GLdouble axes[16] = {c.m_ex.m_x, c.m_ex.m_y, c.m_ex.m_z, 0, c.m_ey.m_x, c.m_ey.m_y, c.m_ey.m_z, 0,
                               c.m_ez.m_x, c.m_ez.m_y, c.m_ez.m_z, 0, 0, 0, 0, 1};
    glMultMatrixd(axes);
    return true;
}

void CTOLVView::DrawExpansion() {
    const expansion::CExpansion& e = m_pDoc->m_geometry.m_expansion;
    // Without both layers and divisions there is nothing to preview, whatever the option says.
    if (e.m_layers.empty() || e.m_zDivisions.empty() || !Options().m_showExpansion)
        return;
    e.DrawExpansionPreview(*m_scene.mesh, Options(), HasResults());
}

void CTOLVView::DrawBlockMeshPreview() {
    m_pDoc->m_geometry.m_autoMesh.DrawBlockMesh(*m_scene.mesh, Options());
}

void CTOLVView::DrawFieldSources() {
    if (!m_pDoc)
        return;
    // Each source decides whether it has a shape; only coils draw.
    const fieldSource::CSourceContext context = m_pDoc->SourceContext();
    const CViewOptions& o = Options();
    for (const auto& source : m_pDoc->m_fieldSources.m_sources)
        source->Draw(context, o.m_transparency, o.m_shading != 0);
}

void CTOLVView::DrawBoundary() {
    if (!m_pDoc)
        return;
    const CModelBoundary& b = m_pDoc->m_boundary;
    for (const CPlane& p : b.m_bn0Planes)
        DrawBoundaryPlane(p, false);
    for (const CPlane& p : b.m_ht0Planes)
        DrawBoundaryPlane(p, true);
    for (const CLine& l : b.m_at0Lines)
        DrawBoundaryLine(l);
}

void CTOLVView::DrawBoundaryPlane(const CPlane& plane, bool ht0) {
    const mesh::CMeshData& m = *m_scene.mesh;
    // The plane is unbounded, so a square patch is derived from its coefficients and the mesh's
    // box. An invalid result means no patch can be drawn.
    const CPlaneQuad q =
        BoundaryPlaneQuad(plane.m_cx, plane.m_cy, plane.m_cz, plane.m_c, {m.m_minX, m.m_minY, m.m_minZ, m.m_maxX, m.m_maxY, m.m_maxZ});
    if (!q.valid)
        return;
    const double R = q.halfSize;
    // Maps patch coordinates to space as centre + x * u + y * v, so (0, 0) is the centre and (R,
    // R) a corner.
    auto at = [&](double x, double y) {
        glVertex3d(q.centre[0] + x * q.u[0] + y * q.v[0], q.centre[1] + x * q.u[1] + y * q.v[1],
                   q.centre[2] + x * q.u[2] + y * q.v[2]);
    };
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    // The depth test still applies, but the translucent patch leaves no depth of its own.
    // Otherwise it would hide things behind it that are drawn later.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (ht0) glColor4f(1.f, 1.f, 0.f, 0.25f);
    else glColor4f(1.f, 0.f, 0.f, 0.25f);
    glBegin(GL_QUADS);
    at(-R, -R);
    at(R, -R);
    at(R, R);
    at(-R, R);
    glEnd();
    glBegin(GL_LINES);
    at(0, -R);
    at(0, R);
    at(R, -R);
    at(R, R);
    at(R, 0);
    at(-R, 0);
    at(R, R);
    at(-R, R);
    glEnd();
    // Has to be switched on again: glClear also obeys this mask, and the next frame could not
    // clear its depth buffer.
    glDepthMask(GL_TRUE);
    if (!blend) glDisable(GL_BLEND);
}

void CTOLVView::DrawBoundaryLine(const CLine& line) {
    glColor3f(1.f, 0.f, 1.f);
    glBegin(GL_LINES);
    glVertex3d(line.m_start.m_x, line.m_start.m_y, line.m_start.m_z);
    glVertex3d(line.m_end.m_x, line.m_end.m_y, line.m_end.m_z);
    glEnd();
}

void CTOLVView::DrawAxes() {
    const EnableState s = EnableState::Get();
    s.DisableAll();
    const double a = SceneAspect();
    const bool perspective = Options().m_perspective != 0;
    // The pushed matrix starts from identity, and below only the view's angles are applied. The
    // axes therefore turn with the model but ignore pan and zoom.
    PushOverlayProjection(a, perspective);
    // The horizontal offset grows with the aspect to keep the cross near the left edge. At aspect
    // 1.5 it is -5.25, where the view ends at about -6.55.
    if (perspective) glTranslated(-3.5 * a, -3.1, 0);
    else glTranslated(-4.25 * a, -4.1, 0);
    // Adds the part of a drag not yet merged into m_angles, so the axes follow the mouse during
    // the movement.
    glRotated(m_angles[0] + m_dragAngleX, 1, 0, 0);
    glRotated(m_angles[1] + m_dragAngleY, 0, 1, 0);
    glRotated(m_angles[2], 0, 0, 1);
    glBegin(GL_LINES);
    glColor4f(1.f, 1.f, 0.f, 0.5f);
    glVertex3d(0, 0, 0); glVertex3d(1, 0, 0);
    glVertex3d(1, 0, 0); glVertex3d(0.9, 0.1, 0);
    glVertex3d(1, 0, 0); glVertex3d(0.9, -0.1, 0);
    glColor4f(0.f, 1.f, 1.f, 0.5f);
    glVertex3d(0, 0, 0); glVertex3d(0, 1, 0);
    glVertex3d(0, 1, 0); glVertex3d(0.1, 0.9, 0);
    glVertex3d(0, 1, 0); glVertex3d(-0.1, 0.9, 0);
    glColor4f(1.f, 0.f, 1.f, 0.5f);
    glVertex3d(0, 0, 0); glVertex3d(0, 0, 1);
    glVertex3d(0, 0, 1); glVertex3d(0, 0.1, 0.9);
    glVertex3d(0, 0, 1); glVertex3d(0, -0.1, 0.9);
    glEnd();
    if (Options().m_whiteBackground) glColor4f(0.f, 0.f, 0.f, 0.5f);
    else glColor4f(1.f, 1.f, 1.f, 0.5f);
    Text(0.9, 0, 0, "X");
    Text(0, 0.9, 0, "Y");
    Text(0, 0, 0.9, "Z");
    glPopMatrix();
    s.Restore();
}

void CTOLVView::SetRampColor(float v) {
    const CViewOptions& o = Options();
    const colourRamp::Rgb c = colourRamp::Colour(m_scene.colourMap ? *m_scene.colourMap : m_ownColourMap, v);
    // The alpha value comes from the options and has an effect only where blending is enabled.
    glColor4f(c.r, c.g, c.b, o.m_transparency);
}

void CTOLVView::SetBandedRampColor(float v, int levels) {
    SetRampColor(colourRamp::Banded(v, levels));
}

namespace {

// Value at boundary i of the legend's 20 bands, from 0 for min to 20 for max. A range from 0 to 2
// gives "5.00e-01" at i = 5. Layout and drawing share this function, so the width measured is that
// of the text drawn.
std::string LegendLabel(float min, float max, int i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%3.2e", min + (max - min) * i / 20.0);
    return buf;
}

} // namespace

// Computes the legend's place in logical pixels without any drawing, so mouse handling and fitting
// can use it outside a paint. Callers must test shown before they use the other fields.
CTOLVView::LegendLayout CTOLVView::ColourLegendLayout() const {
    LegendLayout l;
    if (!MeshReady() || !Options().m_showColourScale || !HasResults() || Options().m_resultStyle <= 0 || width() <= 0 ||
        height() <= 0)
        return l;
    if (!CMeshDraw::LegendRange(*m_scene.post, Options().m_resultStyle, l.max, l.min))
        return l;
    l.shown = true;
    const double w = width(), h = height();
    // The bar as a 40 degree view shows a plane 20 units away: 0.5 units wide at 6.5 units right
    // of the centre (scaled by the aspect), 10 units high.
    const double unit = h / (40.0 * std::tan(20.0 * std::numbers::pi / 180.0));
    l.barWidth = 0.5 * unit;
    // In a narrow window the bar moves left to stay 4 pixels inside the right edge. At 800 by 600
    // the limit is not reached: 757 against 775.
    l.barLeft = std::min(w / 2 + 6.5 * (w / h) * unit, w - 4 - l.barWidth);
    l.bottom = h / 2 - 5 * unit;
    l.bandHeight = 0.5 * unit;
    // The labels two units left of the bar, or further where they are wider than that.
    const QFontMetricsF metrics(TextFont());
    double widest = 0;
    for (int i = 0; i <= 20; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(LegendLabel(l.min, l.max, i))));
    l.labelsLeft = std::min(l.barLeft - 2 * unit, l.barLeft - 4 - widest);
    // A short view labels every second band, or fewer, so that no label runs into the next.
    for (int step : {1, 2, 4, 5, 10, 20}) {
        l.labelStep = step;
        // With bands 6.9 pixels high and text 16 high, steps 1 and 2 are too tight and 4 gives
        // 27.5. The steps all divide 20, so both ends of the range keep their labels. If none
        // fits, 20 remains and only the ends are labelled.
        if (step * l.bandHeight >= metrics.height())
            break;
    }
    // Leaves 6 pixels between scene and labels, and at least 16 pixels for the scene in a very
    // narrow window.
    l.stripLeft = std::max(16.0, std::floor(l.labelsLeft - 6));
    return l;
}

// Works the width out from the present options and results, whereas m_sceneWidth holds the value
// of the last paint.
int CTOLVView::SceneWidth() const {
    const LegendLayout legend = ColourLegendLayout();
    return legend.shown ? static_cast<int>(legend.stripLeft) : width();
}

double CTOLVView::SceneAspect() const {
    // Before the first paint m_sceneWidth may not be set, and the widget's width is used instead.
    const int w = m_sceneWidth > 0 ? m_sceneWidth : width();
    return height() > 0 ? static_cast<double>(w) / height() : m_aspect;
}

void CTOLVView::DrawColourLegend(const LegendLayout& l) {
    const EnableState s = EnableState::Get();
    // Front and back modes are saved because in wireframe mode the colour bands would come out as
    // mere outlines.
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
    // The whole view, in its pixels.
    const qreal dpr = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLint>(width() * dpr), static_cast<GLint>(height() * dpr));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one logical pixel, with the origin at the bottom left and y upwards, as the
    // layout assumes.
    glOrtho(0, width(), 0, height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const double x0 = l.barLeft, x1 = l.barLeft + l.barWidth, band = l.bandHeight;
    const double bottom = l.bottom, top = l.bottom + 20 * band, edge = 0.01 * 2 * band;
    // Blending is off, so the zero alpha does not matter and the outline is black.
    glColor4f(0.f, 0.f, 0.f, 0.f);
    glBegin(GL_LINE_LOOP);
    glVertex2d(x0, bottom - edge);
    glVertex2d(x1, bottom - edge);
    glVertex2d(x1, top + edge);
    glVertex2d(x0, top + edge);
    glEnd();
    const bool discrete = Options().m_discreteColours != 0;
    glBegin(GL_QUADS);
    for (int i = 0; i < 20; ++i) {
        const double y0 = bottom + band * i, y1 = y0 + band;
        SetBandedRampColor(i / 20.f, 20);
        glVertex2d(x0, y0);
        glVertex2d(x1, y0);
        // A second colour for the upper corners lets GL blend across the band: band 5 runs from
        // the colour at 0.25 to that at 0.30. With discrete colours the first one holds for all
        // four corners.
        if (!discrete) SetBandedRampColor((i + 1) / 20.f, 20);
        glVertex2d(x1, y1);
        glVertex2d(x0, y1);
    }
    glEnd();
    const bool white = Options().m_whiteBackground != 0;
    if (discrete) {
        glColor4f(white ? 0.f : 1.f, white ? 0.f : 1.f, white ? 0.f : 1.f, 1.f);
        for (int i = 0; i < 20; ++i) {
            const double y0 = bottom + band * i;
            glBegin(GL_LINE_LOOP);
            glVertex2d(x0, y0);
            glVertex2d(x1, y0);
            glVertex2d(x1, y0 + band);
            glVertex2d(x0, y0 + band);
            glEnd();
        }
    }
    glColor4f(white ? 0.f : 1.f, white ? 0.f : 1.f, white ? 0.f : 1.f, 1.f);
    for (int i = 0; i <= 20; i += l.labelStep)
        Text(l.labelsLeft, bottom + band * i - band / 4, 0, LegendLabel(l.min, l.max, i).c_str());
    glPopMatrix();
    // The title comes next and is laid out for the scene's part of the window, so its viewport is
    // put back.
    glViewport(0, 0, static_cast<GLint>(m_sceneWidth * dpr), static_cast<GLint>(height() * dpr));
    s.Restore();
    glPolygonMode(GL_FRONT, polygonMode[0]);
    glPolygonMode(GL_BACK, polygonMode[1]);
}

void CTOLVView::DrawTitle() {
    if (!HasResults() || Options().m_resultStyle <= 0)
        return;
    const postProcessor::CPostData& post = *m_scene.post;
    const int step = post.m_firstStep;
    if (step < 0 || step >= static_cast<int>(post.m_steps.size()))
        return; // a step outside the list: no title
    // An index outside the component list yields a placeholder, so a stale selection cannot read
    // past the end.
    auto name = [&](int c) -> std::string {
        if (c < 0 || c >= post.m_componentCount || c >= static_cast<int>(post.m_components.size()))
            return "0. None";
        return post.m_components[c].m_name;
    };
    std::string title;
    const std::string& label = post.m_steps[step].m_label;
    // Style 1 names one contour component, as in "label < name >"; style 2 names the three vector
    // components. Other styles have no title and leave before any GL state is touched.
    if (Options().m_resultStyle == 1)
        title = label + " < " + name(post.m_contourComponent) + " >";
    else if (Options().m_resultStyle == 2)
        title = label + " < " + name(post.m_vectorComponentX) + " > <" + name(post.m_vectorComponentY) + "> <" +
                name(post.m_vectorComponentZ) + ">";
    else
        return;
    const EnableState s = EnableState::Get();
    s.DisableAll();
    const double a = SceneAspect();
    const bool perspective = Options().m_perspective != 0;
    PushOverlayProjection(a, perspective);
    // Near the top left in both projections: 3.25 lies below the perspective limit of about 4.37,
    // and 4.25 below the parallel limit of 5.
    if (perspective) glTranslated(-3.5 * a, 3.25, 0);
    else glTranslated(-4.25 * a, 4.25, 0);
    if (Options().m_whiteBackground) glColor4f(0.f, 0.f, 0.f, 1.f);
    else glColor4f(1.f, 1.f, 1.f, 1.f);
    Text(0, 0, 0, title.c_str());
    glPopMatrix();
    s.Restore();
}
