// The model geometry, mesh, expansion, boundary and symmetry pages of the panel views, by kind. A page joins by adding its registration here.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "meshsetup/gui/ExpansionDlg.h"
#include "meshsetup/gui/ModelAutoMeshDlg.h"
#include "meshsetup/gui/ModelBoundaryDlg.h"
#include "meshsetup/gui/ModelGeometryDlg.h"

// Nothing is built here: only callbacks are handed over, and each one makes a new page on a part
// of the document it is given.
void RegisterMeshSetupPages() {
    CPanelView::RegisterPage(PANEL_GEOMETRY, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new CModelGeometryDlg(doc.m_geometry, &doc);
    });
    CPanelView::RegisterPage(PANEL_MESH_SOURCE, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        // The mesh source is looked at when the page is made, so a later change of m_inputMeshFile
        // leaves an existing page as it is. MESH_BLOCK alone leads to the block mesh page; other
        // values get CModelMeshDlg.
        if (doc.m_geometry.m_inputMeshFile != MESH_BLOCK)
            return new CModelMeshDlg(doc.m_geometry, &doc);
        return new CModelAutoMeshDlg(doc.m_geometry.m_autoMesh, &doc);
    });
    CPanelView::RegisterPage(PANEL_BOUNDARY, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new CModelBoundaryDlg(doc.m_boundary, &doc);
    });
    CSecondPanelView::RegisterEditor(EDITOR_EXPANSION, [](CTOLVDoc& doc, int, int) -> COverlapPage* {
        return new CExpansionDlg(doc.m_geometry.m_expansion, &doc);
    });
}
