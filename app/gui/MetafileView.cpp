/*
 * Shows the document's graph picture and serves the copy and print commands for it. GraphChanged
 * decodes the document's bytes into a cached picture, which painting, copying and printing then
 * share. It must run again after those bytes change, since copying pairs the document's current
 * bytes with an image drawn from the cache.
 */
#include "app/gui/MetafileView.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/GraphHandOff.h"
#include "common/gui/DrawGraph.h"
#include "common/gui/PrintPicture.h"

#include <QPainter>

#include "platform/Platform.h"

CMetafileView::CMetafileView(CTOLVDoc* doc, CMainFrame* frame, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_pFrame(frame) {
    setObjectName(QStringLiteral("CMetafileView"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background under this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(10, 10);
    OnCommand(ID_COPY_GRAPH_METAFILE, [this] { OnCopyGraph(); });
    // Only the state is decided here: repainting belongs to the paint events.
    OnUpdateCommand(ID_COPY_GRAPH_METAFILE, [this](CCmdUI& ui) { ui.Enable(CanCopyGraph()); });
    // Ctrl+P while the graph is shown prints the graph.
    OnCommand(ID_FILE_PRINT, [this] { OnPrintGraph(); });
    GraphChanged();
}

// Without a frame to ask, the widget's own visibility decides.
bool CMetafileView::CanCopyGraph() const { return m_pFrame ? m_pFrame->IsGraphViewShown() : isVisible(); }

void CMetafileView::GraphChanged() {
    // True only with a non-null document, which lets OnCopyGraph dereference m_pDoc on this flag
    // alone.
    m_hasPicture = m_pDoc && !m_pDoc->m_graphPicture.empty();
    m_picture = m_hasPicture ? PictureFromBytes(m_pDoc->m_graphPicture) : QPicture();
    update();
}

void CMetafileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_hasPicture)
        PlayGraphPicture(painter, m_picture, width() - 1, height() - 1);
}

void CMetafileView::OnCopyGraph() {
    std::string bounds;
    const bool hasBounds = m_pDoc && m_pDoc->m_bGraphBoundsValid;
    if (hasBounds) {
        // The text in the order the document read it from.
        const double* b = m_pDoc->m_graphBounds;
        bounds = GraphBoundsText(b[2], b[1], b[3], b[0]);
    }
    // With no graph, the bytes of an empty picture are passed on instead.
    const std::vector<std::uint8_t> bytes = m_hasPicture ? m_pDoc->m_graphPicture : PictureBytes(QPicture());
    PutGraphOnClipboard(bytes, RenderGraphImage(m_picture, width(), height()), hasBounds ? &bounds : nullptr);
}

void CMetafileView::OnPrintGraph() {
    if (!m_hasPicture) {
        platform::MessageBox("There is no graph to print: draw one with Apply on a plot page first.",
                             platform::MB_ICONINFORMATION);
        return;
    }
    // The image takes the view's current size, so resizing the window changes what is handed to
    // the printer.
    printing::PrintImage(RenderGraphImage(m_picture, width(), height()), "TOLV graph",
                         m_pDoc ? m_pDoc->GetPathName() : std::string(), QStringLiteral("graph"),
                         "The graph could not be printed.", this);
}
