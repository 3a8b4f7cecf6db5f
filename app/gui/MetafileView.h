#pragma once
// The graph view: fills the right-hand pane with the document's graph picture, stretched to
// the view's size, and copies what it shows to the clipboard.

#include <QPicture>
#include <QWidget>

class CTOLVDoc;

class CMetafileView : public QWidget {
    Q_OBJECT
public:
    explicit CMetafileView(CTOLVDoc* doc, QWidget* parent = nullptr);

    // The document's graph picture changed: take it again and repaint.
    void GraphChanged();
    // View > Copy graph as metafile: the picture, an image of the view's client area and
    // the axis bounds go to the clipboard.
    void OnCopyGraph();
    // The copy applies while the graph view is the one shown in its pane.
    bool CanCopyGraph() const { return isVisible(); }

    const QPicture& Picture() const { return m_picture; }
    bool HasPicture() const { return m_hasPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTOLVDoc* m_pDoc;
    QPicture m_picture;
    bool m_hasPicture = false;
};
