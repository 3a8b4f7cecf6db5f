// The pages of the two panel views, by kind. A page joins by adding its registration here.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/CoordDlg.h"
#include "results/gui/PostDataRenderSelectionDlg.h"

void RegisterPanelPages() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterAnalysisPages();
    RegisterSourcePages();
    RegisterMeshSetupPages();
    RegisterResultPages();
    CPanelView::RegisterPage(PANEL_POST_VIEW_SELECTION, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        // Only loaded results have anything to choose from.
        if (doc.m_pPostData->m_steps.empty())
            return nullptr;
        return new postProcessorGUI::CPostDataRenderSelectionDlg(doc.m_pPostData.get(), &doc);
    });
    // First panel:   CPanelView::RegisterPage(PANEL_..., [](CTOLVDoc& doc, int kind, CPanelView& view) {...});
    // Item editors:  CSecondPanelView::RegisterEditor(EDITOR_..., [](CTOLVDoc& doc, int kind, int index) {...});

    for (int kind : {PANEL_MATERIALS, PANEL_FIELD_SOURCES, PANEL_COORDINATES, PANEL_MOTIONS, PANEL_TIME_EVOLUTIONS,
                     PANEL_BH_CURVES})
        CPanelView::RegisterPage(kind, [](CTOLVDoc& doc, int k, CPanelView&) -> COverlapPage* {
            return new CListEditDlg(&doc, k);
        });

    CSecondPanelView::RegisterEditor(EDITOR_COORD, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        auto* page = new CCoordDlg(doc.m_coords, index);
        CTOLVDoc* pDoc = &doc;
        page->SetOnApplied([page, index, pDoc] {
            RefreshListRow(page, PANEL_COORDINATES, index);
            // The expansion and the coils are drawn in these systems.
            if (pDoc->Views())
                pDoc->Views()->Redraw3DView();
        });
        return page;
    });
}
