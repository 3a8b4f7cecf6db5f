/*
 * Turns graph data into a recorded picture and passes it on twice: to the clipboard, with a PNG
 * rendering and optional bounds text, and to the document. ShowGraph drives the sequence, and the
 * same recorded bytes go to both places.
 */
#include "app/gui/GraphHandOff.h"

#include "app/TOLVDoc.h"
#include "common/gui/DrawGraph.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QPainter>

QImage RenderGraphImage(const QPicture& picture, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The last pixel index is one less than the size, so a 1176 by 686 image plays the picture to
    // 1175 by 685.
    PlayGraphPicture(painter, picture, width - 1, height - 1);
    return image;
}

bool PutGraphOnClipboard(const std::vector<std::uint8_t>& picture, const QImage& image, const std::string* boundsText) {
    platform::IClipboard* clipboard = platform::Clipboard();
    if (!clipboard) {
        platform::MessageBox(kClipboardAccessText, platform::MB_OK);
        return false;
    }
    // The inner scope destroys the buffer before the bytes are read. If encoding yields nothing,
    // the PNG entry is left out and the picture is still offered.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    clipboard->BeginSet();
    clipboard->AddData(kGraphPictureMime, picture);
    if (!png.isEmpty())
        clipboard->AddData(kGraphImageMime, std::vector<std::uint8_t>(png.begin(), png.end()));
    if (boundsText)
        clipboard->AddData("text/plain", std::vector<std::uint8_t>(boundsText->begin(), boundsText->end()));
    clipboard->EndSet();
    // The clipboard gives no answer of its own: read back what it now offers.
    if (!clipboard->GetData(kGraphPictureMime)) {
        platform::MessageBox(kClipboardSetText, platform::MB_OK);
        return false;
    }
    return true;
}

int ShowGraph(const GraphData& graph, CTOLVDoc& doc) {
    const QPicture picture = DrawGraphPicture(graph);
    const std::vector<std::uint8_t> bytes = PictureBytes(picture);
    const GraphLayout layout = ComputeGraphLayout(graph);
    const std::string bounds = layout.BoundsText();
    const bool hasBounds = layout.content == GraphLayout::Content::Graph;
    // The result is ignored on purpose: after a clipboard failure the document still receives the
    // graph. Content other than Graph passes null bounds to both receivers.
    PutGraphOnClipboard(bytes, RenderGraphImage(picture, kGraphImageWidth, kGraphImageHeight),
                        hasBounds ? &bounds : nullptr);
    if (doc.Views())
        doc.Views()->ShowGraphView();
    // Handed over directly: the document never depends on reading the clipboard back.
    return doc.SetGraph(bytes, hasBounds ? &bounds : nullptr);
}
