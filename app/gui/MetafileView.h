#pragma once
// The graph view: fills the right-hand pane with the document's graph picture, stretched to
// the view's size, and copies what it shows to the clipboard.

#include "app/CommandTarget.h"
#include "app/gui/ViewRoles.h"

#include <QPicture>
#include <QWidget>

class CMainFrame;
class CTOLVDoc;

class CMetafileView : public QWidget, public CCommandTarget, public IGraphViewRole {
    Q_OBJECT
public:
    // With a frame, the copy command is enabled while the frame shows the graph view.
    explicit CMetafileView(CTOLVDoc* doc, CMainFrame* frame = nullptr, QWidget* parent = nullptr);

    // The document's graph picture changed: take it again and repaint.
    void GraphChanged() override;
    // View > Copy graph as metafile: the picture, an image of the view's client area and
    // the axis bounds go to the clipboard.
    void OnCopyGraph();
    // File > Print (Ctrl+P) while the graph is shown: the graph through the print dialog.
    void OnPrintGraph();
    // The copy applies while the graph view is the one shown in its pane.
    bool CanCopyGraph() const;

    const QPicture& Picture() const { return m_picture; }
    bool HasPicture() const { return m_hasPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTOLVDoc* m_pDoc;
    CMainFrame* m_pFrame;
    QPicture m_picture;
    bool m_hasPicture = false;
};
