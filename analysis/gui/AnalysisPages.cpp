// The analysis pages of the panel views, by kind. A page joins by adding its registration here.

#include "analysis/gui/AnalysisDlg.h"
#include "analysis/gui/MotionDlg.h"
#include "analysis/gui/TimeEvolutionDynamicDlg.h"
#include "analysis/gui/TimeEvolutionDlg.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"

// Hands the views one factory per page kind. A factory runs later, when a view wants its page, so
// the document comes in as an argument and the factories capture nothing.
void RegisterAnalysisPages() {
    CPanelView::RegisterPage(PANEL_ANALYSIS, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new analysisGUI::CAnalysisDlg(&doc);
    });
    CSecondPanelView::RegisterEditor(EDITOR_TIME_EVOLUTION, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        // An index outside the list gives null instead of a page: with three evolutions, 3 and -1
        // are both turned away before the element is read.
        if (index < 0 || index >= static_cast<int>(doc.m_timeEvolutions.size()))
            return nullptr;
        auto* page = new CTimeEvolutionDlg(&doc, doc.m_timeEvolutions[static_cast<size_t>(index)].get());
        // The index is copied into the callback because it runs on a later apply, when this
        // factory has long returned.
        page->SetOnApplied([page, index] { RefreshListRow(page, PANEL_TIME_EVOLUTIONS, index); });
        return page;
    });
    CSecondPanelView::RegisterEditor(EDITOR_MOTION, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        if (index < 0 || index >= static_cast<int>(doc.m_motions.m_motions.size()))
            return nullptr;
        auto* page = new CMotionDlg(&doc, index);
        page->SetOnApplied([page, index] { RefreshListRow(page, PANEL_MOTIONS, index); });
        return page;
    });
    CPanelView::RegisterPage(PANEL_GLOBAL_MOTION, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new CMotionGlobalDlg(&doc);
    });
    CSecondPanelView::RegisterEditor(EDITOR_DYNAMIC_MOTION, [](CTOLVDoc& doc, int, int) -> COverlapPage* {
        // Both integers are ignored: the document holds a single dynamic evolution as a member, so
        // there is no list to index and no null case.
        return new CTimeEvolutionDynamicDlg(&doc, &doc.m_dynamicTimeEvolution);
    });
}
