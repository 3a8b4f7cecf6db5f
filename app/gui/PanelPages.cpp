// The pages of the two panel views, by kind. A page joins by adding its registration here.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"

void RegisterPanelPages() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // First panel:   CPanelView::RegisterPage(PANEL_..., [](CTOLVDoc& doc, int kind, CPanelView& view) {...});
    // Item editors:  CSecondPanelView::RegisterEditor(EDITOR_..., [](CTOLVDoc& doc, int kind, int index) {...});
}
