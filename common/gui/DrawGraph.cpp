/*
 * Renders a graph in fixed logical units onto a painter, records that drawing as a picture, turns
 * the picture into bytes and back, and replays it at a chosen size. One layout computed from the
 * graph decides how much is drawn and maps data to frame coordinates. Painting goes from back to
 * front: grid, frame, extra markers, legend box, curves, point markers, then axis labels.
 */
#include "common/gui/DrawGraph.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

QColor Colour(int index) {
    const unsigned c = GraphColour(index);
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

// Texts hang below their anchor point, as the classic top-aligned text output does.
enum class Align { Left, Centre, Right };

void Text(QPainter& p, double x, double y, const std::string& text, Align align) {
    // The box only gives the alignment flags an anchor and is far wider than a label: text centred
    // at x 280 gets a box from -220 to 780. Longer text runs over its edge because of
    // TextDontClip.
    constexpr double w = 1000.0, h = 100.0;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (align) {
    case Align::Left:
        p.drawText(QRectF(x, y, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
        break;
    case Align::Centre:
        p.drawText(QRectF(x - w / 2, y, w, h), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, s);
        break;
    case Align::Right:
        p.drawText(QRectF(x - w, y, w, h), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, s);
        break;
    }
}

// Pens keep one device pixel at any replay size, so thin lines never vanish when shrunk.
QPen Pen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    return pen;
}

QPen CurvePen(int index) { return Pen(Colour(index)); }

// The size test comes first: a column inside the row proves that the row is not empty, so reading
// row[0] is valid. A row too short for the column counts as a gap.
bool Finite(const std::vector<double>& row, size_t column) {
    return column < row.size() && std::isfinite(row[0]) && std::isfinite(row[column]);
}

} // namespace

void DrawGraphMarker(const GraphData& graph, QPainter& p, double x, double y, int type) {
    if (!graph.drawMarkers)
        return;
    switch (type) {
    case 0:
        // Squares and circles are filled with the painter's brush, so the white brush of DrawGraph
        // hides the curve beneath them, while polylines stay unfilled.
        p.drawRect(QRectF(x - 2, y - 2, 4, 4));
        break;
    case 1:
        p.drawPolyline(QPolygonF({{x - 2, y + 2}, {x, y - 2}, {x + 2, y + 2}, {x - 2, y + 2}}));
        break;
    case 2:
        p.drawPolyline(QPolygonF({{x, y - 2}, {x + 2, y}, {x, y + 2}, {x - 2, y}, {x, y - 2}}));
        break;
    case 3:
        p.drawLine(QLineF(x - 2, y - 2, x + 2, y + 2));
        p.drawLine(QLineF(x - 2, y + 2, x + 2, y - 2));
        break;
    case 4:
        p.drawLine(QLineF(x, y, x + 2, y));
        p.drawEllipse(QPointF(x, y), 2.0, 2.0);
        break;
    default:
        break;
    }
}

void DrawGraph(const GraphData& graph, QPainter& p) {
    const GraphLayout layout = ComputeGraphLayout(graph);
    if (layout.content == GraphLayout::Content::Nothing)
        return;
    // Each return below this point needs its own restore, or the caller's painter keeps this pen,
    // font and brush.
    p.save();
    // Straight lines stay crisp; curves and markers are smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::white);
    const int c = graph.ColumnCount();
    const bool full = layout.content == GraphLayout::Content::Graph;

    if (full) {
        p.setPen(Pen(Qt::black, Qt::DotLine));
        for (int y : layout.gridY)
            p.drawLine(QLineF(80, y, 480, y));
        for (int x : layout.gridX)
            p.drawLine(QLineF(x, 280, x, 30));
    }

    p.setPen(Pen(Qt::black));
    p.drawLine(QLineF(0, 0, kGraphWidth, 0));
    p.drawLine(QLineF(kGraphWidth, 0, kGraphWidth, kGraphHeight));
    p.drawLine(QLineF(kGraphWidth, kGraphHeight, 0, kGraphHeight));
    p.drawLine(QLineF(0, kGraphHeight, 0, 0));
    // The plot area spans x 80 to 480 and y 30 to 280, with y growing downwards. Grid, ticks and
    // axis lines repeat these numbers, so they must change together.
    p.drawPolyline(QPolygonF({{80, 280}, {80, 30}, {480, 30}, {480, 280}, {80, 280}}));
    p.drawPolyline(QPolygonF({{80, 30}, {80, 280}, {480, 280}}));

    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    p.setFont(font);

    if (!full) {
        if (layout.content == GraphLayout::Content::NoData)
            Text(p, 280, 150, "No data", Align::Centre);
        p.restore();
        return;
    }

    // Extra markers (the table points of a curve) are drawn whatever the marker flag says.
    p.setPen(Pen(Colour(3)));
    for (const CPair& m : graph.markers)
        if (std::isfinite(m.m_x) && std::isfinite(m.m_y))
            p.drawRect(QRectF(layout.MapX(m.m_x) - 2, layout.MapY(m.m_y) - 2, 4, 4));

    // Legend names stay inside the frame, or the view cuts them at its edge: a long name is
    // drawn smaller, and past a size still read it is cut with an ellipsis. The box widens to
    // the names it holds, so that its edge strikes none of them.
    constexpr double legendLeft = 495, legendRoom = kGraphWidth - legendLeft - 3;
    QFont legendFont = font;
    double widest = 0;
    {
        const QFontMetricsF metrics(font, p.device());
        // Column 0 holds the x values and its name goes under the axis, so curves and legend start
        // at column 1.
        for (int j = 1; j < c; ++j)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(graph.columnNames[static_cast<size_t>(j)])));
        // The room is 588 - 495 - 3 = 90 units. A widest name of 120 gives 10 * 90 / 120 = 7.5,
        // cut to 7; one of 180 would give 5 but is held at 7 and shortened by elidedText below.
        if (widest > legendRoom)
            legendFont.setPixelSize(std::max(7, static_cast<int>(font.pixelSize() * legendRoom / widest)));
    }
    const QFontMetricsF legendMetrics(legendFont, p.device());
    // A smaller font changes the widths, so they are measured again before the box is sized. The
    // cap covers names that will be elided.
    if (legendFont.pixelSize() != font.pixelSize()) {
        widest = 0;
        for (int j = 1; j < c; ++j)
            widest = std::max(widest, legendMetrics.horizontalAdvance(
                                          QString::fromStdString(graph.columnNames[static_cast<size_t>(j)])));
        widest = std::min(widest, legendRoom);
    }
    // A widest name of 80 puts the edge at 578. Short names keep it at 570, and 587 is the
    // furthest it goes, one unit inside the frame.
    const double boxRight = std::clamp(std::ceil(legendLeft + widest + 3), 570.0, kGraphWidth - 1.0);

    p.setPen(Pen(Qt::black));
    // The box grows by 14 units per column around y 135: two columns give 121 to 149, and their
    // single name is placed at 125.
    const int boxTop = static_cast<int>(135 - 7 * c), boxBottom = static_cast<int>(135 + 7 * c);
    p.drawRect(QRectF(490, boxTop, boxRight - 490, boxBottom - boxTop));

    // Curves: a non-finite value leaves a gap.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int j = 1; j < c; ++j) {
        p.setPen(CurvePen(j));
        // A run collects neighbouring finite points. The y values 1, 2, NaN, 4 give one line
        // through the first two points; the last point stands alone and draws no line, since a
        // polyline needs two.
        QPolygonF run;
        for (const auto& row : graph.rows) {
            if (Finite(row, static_cast<size_t>(j))) {
                run << QPointF(layout.MapX(row[0]), layout.MapY(row[static_cast<size_t>(j)]));
                continue;
            }
            if (run.size() > 1)
                p.drawPolyline(run);
            run.clear();
        }
        // The last run has no gap after it to flush it.
        if (run.size() > 1)
            p.drawPolyline(run);
        p.setFont(legendFont);
        const QString name = legendMetrics.elidedText(QString::fromStdString(graph.columnNames[static_cast<size_t>(j)]),
                                                      Qt::ElideRight, legendRoom);
        Text(p, legendLeft, 14 * (j - c / 2) + 125, name.toStdString(), Align::Left);
        p.setFont(font);
    }

    if (graph.markers.empty()) {
        for (int j = 1; j < c; ++j) {
            p.setPen(CurvePen(j));
            bool first = true;
            for (const auto& row : graph.rows) {
                if (!Finite(row, static_cast<size_t>(j)))
                    continue;
                const double x = layout.MapX(row[0]), y = layout.MapY(row[static_cast<size_t>(j)]);
                if (first)
                    DrawGraphMarker(graph, p, x, y, j % 4);
                first = false;
                // The shapes repeat after five curves: curve 1 has squares and so has curve 6.
                DrawGraphMarker(graph, p, x, y, (j - 1) % 5);
            }
        }
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Pen(Qt::black));
    Text(p, 280, 310, graph.columnNames[0], Align::Centre);
    for (const auto& label : layout.yLabels) {
        p.drawLine(QLineF(80, label.tick, 75, label.tick));
        Text(p, label.x, label.y, label.text, Align::Right);
    }
    for (const auto& label : layout.xLabels) {
        p.drawLine(QLineF(label.tick, 280, label.tick, 285));
        Text(p, label.x, label.y, label.text, Align::Centre);
    }
    p.restore();
}

QPicture DrawGraphPicture(const GraphData& graph) {
    QPicture picture;
    {
        // The painter's destructor ends the recording, so it must run before the picture is
        // returned.
        QPainter painter(&picture);
        DrawGraph(graph, painter);
    }
    return picture;
}

std::vector<std::uint8_t> PictureBytes(const QPicture& picture) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(picture.data());
    return std::vector<std::uint8_t>(data, data + picture.size());
}

QPicture PictureFromBytes(const std::vector<std::uint8_t>& bytes) {
    QPicture picture;
    // Empty input gives a null picture, which PlayGraphPicture skips. setData copies the bytes, so
    // the vector need not outlive the picture.
    if (!bytes.empty())
        picture.setData(reinterpret_cast<const char*>(bytes.data()), static_cast<uint>(bytes.size()));
    return picture;
}

void PlayGraphPicture(QPainter& painter, const QPicture& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0)
        return;
    painter.save();
    // The two axes scale separately: 1176 by 343 doubles the width and leaves the height, while
    // cosmetic pens stay one pixel wide. The drawing starts at the painter's current origin.
    painter.scale(static_cast<double>(width) / kGraphWidth, static_cast<double>(height) / kGraphHeight);
    painter.drawPicture(0, 0, picture);
    painter.restore();
}
