/*
 * Stands in for a screen or printer: a QPainter opened on the device sends its drawing to the
 * engine, which stores it in public lists that a test reads afterwards. The engine keeps the pen
 * and transform last reported to it, and maps each stored shape through that transform as it
 * arrives. Nothing clears the lists or counters, so a second painting on the same device adds to
 * the first.
 */
#pragma once
// A paint device that records what is painted on it (lines, texts, rectangles, ellipses) in
// device coordinates, so a test can replay a QPicture into it and inspect the drawing.

#include <QColor>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <vector>

class RecordingPaintEngine : public QPaintEngine {
public:
    struct Line {
        QLineF line;
        Qt::PenStyle style;
        QColor colour;
    };
    struct Text {
        QPointF baseline;
        QString text;
        QColor colour;
    };

    // Claiming every feature makes QPainter hand shapes over untransformed instead of emulating
    // the transform itself, so the mapping in the draw methods is needed.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Copies just the parts flagged as changed; the others keep their earlier value.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawLines(const QLineF* l, int n) override {
        for (int i = 0; i < n; ++i)
            lines.push_back({transform_.map(l[i]), pen_.style(), pen_.color()});
    }
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
        for (int i = 0; i + 1 < n; ++i)
            lines.push_back({transform_.map(QLineF(p[i], p[i + 1])), pen_.style(), pen_.color()});
        // Four points give three sides above and the closing one here; a polyline stays open, and
        // two points would only repeat their single side.
        if (mode != PolylineMode && n > 2)
            lines.push_back({transform_.map(QLineF(p[n - 1], p[0])), pen_.style(), pen_.color()});
        ++polygons;
    }
    void drawRects(const QRectF* r, int n) override {
        for (int i = 0; i < n; ++i)
            rects.push_back(transform_.mapRect(r[i]));
    }
    void drawEllipse(const QRectF& r) override { ellipses.push_back(transform_.mapRect(r)); }
    void drawPath(const QPainterPath& path) override { paths.push_back(transform_.map(path)); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({transform_.map(p), item.text(), pen_.color()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++pixmaps; }

    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<QRectF> rects;
    std::vector<QRectF> ellipses;
    std::vector<QPainterPath> paths;
    int polygons = 0;
    int pixmaps = 0;

private:
    QPen pen_;
    QTransform transform_;
};

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int width, int height) : width_(width), height_(height) {}
    ~RecordingPaintDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because the const paintEngine() must return a non-const pointer to it.
    mutable RecordingPaintEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        // Millimetres at 96 dots per inch, rounded down: 960 pixels give 254.
        case PdmWidthMM: return width_ * 254 / 960;
        case PdmHeightMM: return height_ * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int width_, height_;
};
