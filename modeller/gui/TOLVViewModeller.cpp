// The geometry modeller's side of the 3D view: the edit modes started by the Model commands,
// the picks a left click hands to the mode's dialog, the point drag, and the drawing of the
// geometry model over the scene.
#include "view/gui/TOLVView.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "modeller/GeometryModel.h"
#include "modeller/gui/GeometryCreateDlgs.h"
#include "modeller/gui/GeometrySelectionDlgs.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>

using namespace geometryModelGUI;

// Fills two tables and walks each once: the first ties a menu id to the member function that
// starts its mode, the second ties an id to the counts that enable it. A new command needs a row
// in the first, and one in the second only if it depends on what the model already holds.
void CTOLVView::RegisterModellerCommands() {
    const std::pair<int, void (CTOLVView::*)()> commands[] = {
        {ID_POINT_ADD, &CTOLVView::OnAddPoint},
        {ID_POINT_DELETE, &CTOLVView::OnDeletePoints},
        {ID_POINT_ROTATE, &CTOLVView::OnRotatePoints},
        {ID_POINT_TRANSLATE, &CTOLVView::OnTranslatePoints},
        {ID_POINT_DRAG, &CTOLVView::OnDragPoint},
        {ID_CURVE_ADD_LINE, &CTOLVView::OnAddLine},
        {ID_CURVE_DELETE, &CTOLVView::OnDeleteCurves},
        {ID_CURVE_ADD_ARC, &CTOLVView::OnAddArc},
        {ID_SURFACE_FROM_EDGES, &CTOLVView::OnSurfaceFromEdges},
        {ID_SURFACE_DELETE, &CTOLVView::OnDeleteSurfaces},
        {ID_SURFACE_ASSIGN_MATERIAL, &CTOLVView::OnAssignMaterial},
        {ID_SURFACE_PARAMETRIC, &CTOLVView::OnParametricSurface},
        {ID_MESH_DENSITY_ON_LINE, &CTOLVView::OnMeshDensity},
        {ID_MESH_STRUCTURED, &CTOLVView::OnStructuredMesh},
        {ID_MESH_UNSTRUCTURED, &CTOLVView::OnUnstructuredMesh},
    };
    for (auto [id, handler] : commands)
        OnCommand(id, [this, handler] { (this->*handler)(); });

    // The entries that need entities to act on follow the model's counts. The first point
    // needs none, or a new model could never be started.
    struct CountRule {
        int id, points, curves, surfaces; // the least of each that the entry needs
    };
    // Rows read as id, points, curves, surfaces. With one point in the model the line entry (2, 0,
    // 0) stays grey and the point entries are live; a second point enables line and arc, and the
    // third curve enables the surface from edges.
    static constexpr CountRule kCountRules[] = {
        {ID_POINT_ADD, 0, 0, 0},         {ID_POINT_DELETE, 1, 0, 0},       {ID_POINT_TRANSLATE, 1, 0, 0},
        {ID_POINT_ROTATE, 1, 0, 0},      {ID_POINT_DRAG, 1, 0, 0},         {ID_CURVE_ADD_LINE, 2, 0, 0},
        {ID_CURVE_ADD_ARC, 2, 0, 0},     {ID_CURVE_DELETE, 0, 1, 0},       {ID_MESH_DENSITY_ON_LINE, 0, 1, 0},
        {ID_SURFACE_FROM_EDGES, 0, 3, 0}, {ID_SURFACE_DELETE, 0, 0, 1},    {ID_SURFACE_ASSIGN_MATERIAL, 0, 0, 1},
    };
    for (const CountRule& rule : kCountRules)
        OnUpdateCommand(rule.id, [this, rule](CCmdUI& ui) {
            // The document is tested first, so without one the entry is greyed and no count is
            // read. All three minimums must hold together; a 0 is met by any model.
            ui.Enable(m_pDoc && m_pDoc->m_points.GetCount() >= rule.points &&
                      m_pDoc->m_lines.GetCount() >= rule.curves && m_pDoc->m_surfaces.GetCount() >= rule.surfaces);
        });
}

// This handler and those below differ only in the mode they pass; StartEditMode decides whether
// the mode may begin.
void CTOLVView::OnAddPoint() { StartEditMode(kEditAddPoint); }
void CTOLVView::OnDeletePoints() { StartEditMode(kEditDeletePoints); }
void CTOLVView::OnRotatePoints() { StartEditMode(kEditRotatePoints); }
void CTOLVView::OnTranslatePoints() { StartEditMode(kEditTranslatePoints); }
void CTOLVView::OnAddLine() { StartEditMode(kEditAddLine); }
void CTOLVView::OnDeleteCurves() { StartEditMode(kEditDeleteCurves); }
void CTOLVView::OnAddArc() { StartEditMode(kEditAddArc); }
void CTOLVView::OnSurfaceFromEdges() { StartEditMode(kEditBoundarySurface); }
void CTOLVView::OnDeleteSurfaces() { StartEditMode(kEditDeleteSurfaces); }
void CTOLVView::OnAssignMaterial() { StartEditMode(kEditAssignMaterial); }
void CTOLVView::OnParametricSurface() { StartEditMode(kEditParametricSurface); }
void CTOLVView::OnMeshDensity() { StartEditMode(kEditMeshDensity); }
void CTOLVView::OnStructuredMesh() { StartEditMode(kEditStructuredMesh); }
void CTOLVView::OnUnstructuredMesh() { StartEditMode(kEditUnstructuredMesh); }

// Works as a toggle and bypasses StartEditMode, because dragging has no dialog whose closing could
// end the mode. Choosing the command again switches it off; while another mode runs it changes
// nothing.
void CTOLVView::OnDragPoint() {
    if (m_editMode == kEditNone)
        m_editMode = kEditDragPoint;
    else if (m_editMode == kEditDragPoint)
        m_editMode = kEditNone;
    else
        return;
    RefreshCommandState();
}

// Maps the running mode to its dialog. The default covers the modes that share the selection
// dialog: deleting, rotating, translating, assigning material and meshing. Null comes back for no
// mode and for the drag, so a caller that can run in those states has to test the result.
CGeometryDlgBase* CTOLVView::EditModeDialog() const {
    switch (m_editMode) {
    case kEditAddPoint: return m_pPointDlg;
    case kEditAddLine: return m_pLineDlg;
    case kEditAddArc: return m_pArcDlg;
    case kEditBoundarySurface: return m_pSurfaceDlg;
    case kEditParametricSurface: return m_pSurfaceParamDlg;
    case kEditNone:
    case kEditDragPoint: return nullptr;
    default: return m_pSelectionDlg;
    }
}

// One mode runs at a time: a second command is ignored until OnEndEditMode has reset the mode. The
// mode passed in must have a dialog, since the result of EditModeDialog is used here without a
// null test.
void CTOLVView::StartEditMode(int mode) {
    if (m_editMode != kEditNone || !m_pDoc)
        return;
    // The dialogs are built once, with the view; each mode shows one of them afresh.
    if (!m_pPointDlg) {
        // The point dialog's pointer stands for all six in the test above, so a dialog added later
        // has to be created in this same block.
        m_pPointDlg = new CGeometryPointDlg(this, this);
        m_pLineDlg = new CGeometryLineDlg(this, this);
        m_pArcDlg = new CGeometryArcDlg(this, this);
        m_pSurfaceDlg = new CGeometrySurfaceDlg(this, this);
        m_pSurfaceParamDlg = new CGeometrySurfaceParamDlg(this, this);
        m_pSelectionDlg = new CGeometryDeleteDlg(this, this);
        // Non-modal, because the user goes on clicking in the view while the dialog is open, and
        // those clicks feed it.
        for (QDialog* d : std::initializer_list<QDialog*>{m_pPointDlg, m_pLineDlg, m_pArcDlg, m_pSurfaceDlg,
                                                          m_pSurfaceParamDlg, m_pSelectionDlg})
            d->setModal(false);
    }
    // Set before the lookup, since EditModeDialog reads m_editMode to choose the dialog.
    m_editMode = mode;
    CGeometryDlgBase* dlg = EditModeDialog();
    // A dialog still on screen is not restarted, which would disturb what it holds; the mode goes
    // back to none.
    if (dlg->isVisible()) {
        m_editMode = kEditNone;
        return;
    }
    dlg->Start();
    dlg->show();
    dlg->raise();
    RefreshCommandState();
}

// The dialog is looked up and hidden before the mode is reset, as afterwards EditModeDialog would
// return null and the dialog would stay open. For the drag there is nothing to hide.
void CTOLVView::OnEndEditMode() {
    if (CGeometryDlgBase* dlg = EditModeDialog())
        dlg->hide();
    m_editMode = kEditNone;
    RefreshCommandState();
}

// Turns the click into a model position, finds the nearest entity of the kind the mode works on
// and passes its id to the mode's dialog. An id of -1 means nothing was hit, and the dialog is
// then neither raised nor changed.
void CTOLVView::PickInEditMode(ViewPoint p) {
    if (m_editMode == kEditNone || !m_pDoc)
        return;
    const auto at = ScreenToModel(p, SceneWidth(), height());
    const geometryModel::CGeometryPoint position(at[0], at[1], at[2], 1);
    CTOLVDoc& doc = *m_pDoc;
    auto handTo = [](QDialog* dlg) {
        dlg->activateWindow();
        dlg->raise();
    };
    try {
        switch (m_editMode) {
        // The one mode that needs no existing entity: the position itself is handed over, and only
        // its x and y.
        case kEditAddPoint:
            handTo(m_pPointDlg);
            m_pPointDlg->SetPickedPosition(position.m_x, position.m_y);
            break;
        // Only remembers the point; EndPointDrag moves it later. A miss leaves m_dragPointId as it
        // was.
        case kEditDragPoint:
            if (const int id = doc.m_points.PickNearest(position); id != -1)
                m_dragPointId = id;
            break;
        case kEditDeletePoints:
        case kEditRotatePoints:
        case kEditTranslatePoints:
            if (const int id = doc.m_points.PickNearest(position); id != -1) {
                handTo(m_pSelectionDlg);
                m_pSelectionDlg->AddPickedEntity(id);
            }
            break;
        case kEditAddLine:
        case kEditAddArc:
            if (const int id = doc.m_points.PickNearest(position); id != -1) {
                if (m_editMode == kEditAddLine) {
                    handTo(m_pLineDlg);
                    m_pLineDlg->AddPickedPoint(id);
                } else {
                    handTo(m_pArcDlg);
                    m_pArcDlg->AddPickedPoint(id);
                }
            }
            break;
        // Curves refer to points by id, so the search needs the point list as well to measure
        // distances. The same holds for surfaces below, which need both curves and points.
        case kEditDeleteCurves:
        case kEditMeshDensity:
        case kEditBoundarySurface:
        case kEditParametricSurface:
            if (const int id = doc.m_lines.PickNearest(position, doc.m_points); id != -1) {
                if (m_editMode == kEditBoundarySurface) {
                    handTo(m_pSurfaceDlg);
                    m_pSurfaceDlg->AddPickedEdge(id);
                } else if (m_editMode == kEditParametricSurface) {
                    handTo(m_pSurfaceParamDlg);
                    m_pSurfaceParamDlg->AddPickedEdge(id);
                } else {
                    handTo(m_pSelectionDlg);
                    m_pSelectionDlg->AddPickedEntity(id);
                }
            }
            break;
        // Reached by deleting surfaces, assigning material and the structured and unstructured
        // meshes. A new mode without a case of its own would also pick surfaces here.
        default: // the surface modes
            if (const int id = doc.m_surfaces.PickNearest(position, doc.m_lines, doc.m_points); id != -1) {
                handTo(m_pSelectionDlg);
                m_pSelectionDlg->AddPickedEntity(id);
            }
            break;
        }
    } catch (const std::invalid_argument&) {
        // An entity naming a missing point or curve cannot be measured: nothing is picked.
    }
    update();
}

// Finishes what the drag pick began. The mode is tested again because it may have ended in
// between: the point then stays where it was, but the selection and the remembered id are still
// cleared.
void CTOLVView::EndPointDrag(ViewPoint p) {
    if (m_dragPointId == -1 || !m_pDoc)
        return;
    if (m_editMode == kEditDragPoint) {
        const auto at = ScreenToModel(p, SceneWidth(), height());
        m_pDoc->m_points.MovePoint(m_dragPointId, geometryModel::CGeometryPoint(at[0], at[1], at[2], 1));
    }
    m_pDoc->m_points.ClearSelection();
    m_pDoc->m_lines.ClearSelection();
    m_dragPointId = -1;
}

// Leaves the GL state as it found it, apart from the matrix mode, which ends as modelview. A model
// with neither points nor curves returns before any GL call.
void CTOLVView::DrawGeometryModel() {
    if (!m_pDoc || (m_pDoc->m_points.m_array.empty() && m_pDoc->m_lines.m_array.empty()))
        return;
    // Drawn flat over the scene, in plain colours, with the model transform of the frame.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    // These three switches are restored through GL_ENABLE_BIT and the polygon mode through
    // GL_POLYGON_BIT. Changing other state here means adding its bit to the push above.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Matrices are not part of the pushed attributes, so each stack is saved on its own before its
    // top is replaced.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(ProjectionMatrix(SceneAspect(), Options().m_perspective != 0).Data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(ModelMatrix().Data());
    geometryModel::DrawGeometryModel(m_pDoc->m_points, m_pDoc->m_lines, m_pDoc->m_surfaces, Options());
    // glPopMatrix acts on the current matrix mode: the modelview stack is popped first, then the
    // projection stack after switching to it.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
