#pragma once
// How a graph page shows its graph: the drawing is recorded as a picture, put on the
// clipboard for other programs (the picture under the program's own type, a PNG image and
// the text of the four axis bounds), and handed to the document, which the graph view shows.

#include "common/GraphData.h"

#include <QImage>
#include <QPicture>

#include <cstdint>
#include <string>
#include <vector>

class CTOLVDoc;

// Size of the PNG image put on the clipboard with a new graph.
inline constexpr int kGraphImageWidth = 1176;
inline constexpr int kGraphImageHeight = 686;

// Draws the graph, puts it on the clipboard, switches the right-hand pane to the graph view
// and hands the picture to the document. Returns what the document's hand-off returns.
int ShowGraph(const GraphData& graph, CTOLVDoc& doc);

// The picture played on white into an image of the given size.
QImage RenderGraphImage(const QPicture& picture, int width, int height);

// Replaces the clipboard's content with the graph; a failure is shown in a message box.
// boundsText may be null. True when the clipboard took it.
bool PutGraphOnClipboard(const std::vector<std::uint8_t>& picture, const QImage& image, const std::string* boundsText);

inline constexpr const char* kGraphImageMime = "image/png";
inline constexpr const char* kClipboardAccessText = "Cannot access the Clipboard";
inline constexpr const char* kClipboardSetText = "Couldn't SetClipboardData";
