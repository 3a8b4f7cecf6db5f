#include "app/gui/ViewFactory.h"

#include "app/gui/MetafileView.h"

CPlaceholderView::CPlaceholderView(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(10, 10);
}

namespace viewfactory {

QWidget* CreateCommandTreeView(CMainFrame*, CTOLVDoc*) { return new CPlaceholderView("CCommandTreeView"); }

QWidget* CreatePanelView(CMainFrame*, CTOLVDoc*) { return new CPlaceholderView("CPanelView"); }

QWidget* CreateSecondPanelView(CMainFrame*, CTOLVDoc*) { return new CPlaceholderView("CSecondPanelView"); }

QWidget* CreateMetafileView(CMainFrame* frame, CTOLVDoc* doc) { return new CMetafileView(doc, frame); }

QWidget* CreateTOLVView(CMainFrame*, CTOLVDoc*) { return new CPlaceholderView("CTOLVView"); }

} // namespace viewfactory
