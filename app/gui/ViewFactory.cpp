#include "app/gui/ViewFactory.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/MainFrame.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "app/gui/MetafileView.h"
#include "view/gui/ColorMapDlg.h"
#include "view/gui/TOLVView.h"

CPlaceholderView::CPlaceholderView(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(10, 10);
}

namespace viewfactory {

QWidget* CreateCommandTreeView(CMainFrame* frame, CTOLVDoc* doc) { return new CCommandTreeView(doc, frame); }

QWidget* CreatePanelView(CMainFrame*, CTOLVDoc* doc) {
    RegisterPanelPages();
    return new CPanelView(doc);
}

QWidget* CreateSecondPanelView(CMainFrame*, CTOLVDoc* doc) {
    RegisterPanelPages();
    return new CSecondPanelView(doc);
}

QWidget* CreateMetafileView(CMainFrame* frame, CTOLVDoc* doc) { return new CMetafileView(doc, frame); }

QWidget* CreateTOLVView(CMainFrame* frame, CTOLVDoc* doc) {
    auto* view = new CTOLVView(doc);
    // The modeller's dialogs refresh the view's command state after each change of the model;
    // the menus and toolbars follow.
    if (frame)
        QObject::connect(view, &CTOLVView::CommandStateChanged, frame, &CMainFrame::UpdateCommandUI);
    // View > "Color option..." belongs to the document, whichever view is active.
    if (frame && doc)
        frame->OnCommand(ID_COLOR_OPTION, [frame, doc] {
            CColorMapDlg dlg(doc->m_colourMap, frame);
            if (dlg.exec() == QDialog::Accepted)
                frame->Redraw3DView();
        });
    return view;
}

} // namespace viewfactory
