#pragma once
// The five views of the main window. Each is made here, so a view that replaces its
// placeholder changes one line. A view that handles commands derives from CCommandTarget;
// one that the document talks to takes its role from ViewRoles.h.

#include "app/CommandTarget.h"

#include <QFrame>

class CMainFrame;
class CTOLVDoc;

// Stands in for a view that is not built yet.
class CPlaceholderView : public QFrame, public CCommandTarget {
    Q_OBJECT
public:
    explicit CPlaceholderView(const QString& name, QWidget* parent = nullptr);
};

namespace viewfactory {
QWidget* CreateCommandTreeView(CMainFrame* frame, CTOLVDoc* doc);
QWidget* CreatePanelView(CMainFrame* frame, CTOLVDoc* doc);
QWidget* CreateSecondPanelView(CMainFrame* frame, CTOLVDoc* doc);
QWidget* CreateMetafileView(CMainFrame* frame, CTOLVDoc* doc);
QWidget* CreateTOLVView(CMainFrame* frame, CTOLVDoc* doc);
} // namespace viewfactory
