// The result pages of the panel views, by kind. A page joins by adding its registration here.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "results/PostData.h"
#include "results/PostOutputData.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "results/gui/PostOutputPages.h"

// Registers one factory for each panel kind. Each call builds a new page on the document passed
// in, and the first two pages share that document's m_postOutput, so what one applies the other
// works with.
void RegisterResultPages() {
    CPanelView::RegisterPage(PANEL_POST_FILES, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new postProcessorGUI::CPostDataCreateSelectionDlg(&doc.m_postOutput, &doc);
    });
    CPanelView::RegisterPage(PANEL_OUTPUT_FILE, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new postProcessorGUI::CPostOutputOutputFileDlg(&doc.m_postOutput, &doc);
    });
    CPanelView::RegisterPage(PANEL_POST_PLOT, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        // Without any steps there is no page, so whoever calls this factory must cope with null.
        if (doc.m_pPostData->m_steps.empty())
            return nullptr;
        return new postProcessorGUI::PostDataPlotSelectionDlg(doc.m_pPostData.get(), &doc);
    });
    CPanelView::RegisterPage(PANEL_OUTPUT_PLOT, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        // The document keeps ownership; the page holds a plain pointer that is good only while
        // this data object exists.
        return new postProcessorGUI::CPostOutputDataPlotSelectionDlg(doc.m_pPostOutputData.get(), &doc);
    });
    CPanelView::RegisterPage(PANEL_MOTION_PLOT, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new postProcessorGUI::CPostMotionDataPlotSelectionDlg(doc.m_pPostMotionData.get(), &doc);
    });
}
