// The graph drawing, inspected by replaying its recorded picture into a recording device.
#include "common/gui/DrawGraph.h"

#include "RecordingPaintDevice.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// QTest keeps the values of a data column in a QVariant, which needs the type declared to the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(GraphData)

namespace {

// What one replay left behind, sorted out by style and position: the picture itself does not say
// which line is grid or which text is a label, so the helpers tell them by dotted pens and by
// where the text stands.
struct Drawing {
    std::vector<RecordingPaintEngine::Line> lines;
    std::vector<RecordingPaintEngine::Text> texts;
    std::vector<QRectF> rects;

    // The grid is drawn with dotted lines, so the pen style separates it from frame and curves.
    // Equal y at both ends makes a line horizontal, equal x vertical.
    std::vector<QLineF> Dotted(bool horizontal) const {
        std::vector<QLineF> out;
        for (const auto& l : lines)
            if (l.style == Qt::DotLine && (horizontal ? l.line.y1() == l.line.y2() : l.line.x1() == l.line.x2()))
                out.push_back(l.line);
        return out;
    }
    // Value labels sit left of the plot box, abscissa labels below it (top at y 290).
    QStringList ValueLabels() const { return Collect([](const auto& t) { return t.baseline.x() < 75 && t.baseline.y() < 288; }, false); }
    // The upper limit of 305 keeps this to one row of text just below the plot box.
    QStringList AbscissaLabels() const {
        return Collect([](const auto& t) { return t.baseline.y() > 290 && t.baseline.y() < 305; }, true);
    }
    // Labels are put in reading order, whatever order they were drawn in: abscissae from left to
    // right, values by y. As y grows downwards, the highest value comes first, which is why the
    // expected value lists descend.
    QStringList Collect(bool (*keep)(const RecordingPaintEngine::Text&), bool byX) const {
        std::vector<RecordingPaintEngine::Text> sel;
        for (const auto& t : texts)
            if (keep(t))
                sel.push_back(t);
        std::stable_sort(sel.begin(), sel.end(), [byX](const auto& a, const auto& b) {
            return byX ? a.baseline.x() < b.baseline.x() : a.baseline.y() < b.baseline.y();
        });
        QStringList out;
        for (const auto& t : sel)
            out << t.text;
        return out;
    }
};

// Draws the graph into a picture and plays that into a recording device of the graph's own size,
// so coordinates arrive unscaled and can be compared with exact numbers.
Drawing Replay(const GraphData& graph) {
    const QPicture picture = DrawGraphPicture(graph);
    RecordingPaintDevice device(kGraphWidth, kGraphHeight);
    {
        // The painter lives in its own block so that painting has ended before the recorded lists
        // are read.
        QPainter painter(&device);
        painter.drawPicture(0, 0, picture);
    }
    // The lists are copied because the device ends with this function.
    Drawing d{device.engine.lines, device.engine.texts, device.engine.rects};
    for (const auto& path : device.engine.paths) // filled rectangles arrive as paths
        d.rects.push_back(path.boundingRect());
    return d;
}

// Builds a graph with one curve: column 0 holds the abscissae, column 1 the values. The points go
// in as given, in any order and with non-finite values, since handling those is up to the drawing.
GraphData Curve(const std::vector<std::pair<double, double>>& points, int logX = 0, int logY = 0) {
    GraphData g;
    AllocGraphData(g, static_cast<int>(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i)
        g.rows[i] = {points[i].first, points[i].second};
    g.SetColumnName(0, "t [s]");
    g.SetColumnName(1, "F");
    g.logX = logX;
    g.logY = logY;
    return g;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data is not a test itself but
// fills the rows for the slot of the same name.
class DrawGraphTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheRanges_data();
    void layoutFollowsTheRanges();
    void frameAloneWithoutCurveOrData();
    void legendAndRedraw();
    void longLegendNamesStayInsideTheFrame();
    void replaysAtAnySize();
};

// The two counts are dotted lines including those on the box edges. In the first row the values
// 0.13 to 0.87 widen to 0.1 to 0.9 in steps of 0.1, which makes 9 horizontal lines and 9 labels.
void DrawGraphTest::layoutFollowsTheRanges_data() {
    QTest::addColumn<GraphData>("graph");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("abscissae");

    QTest::newRow("0.13 to 0.87 over 0 to 5")
        << Curve({{0, 0.13}, {2.5, 0.5}, {5, 0.87}}) << 9 << 6
        << QStringList{"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}
        << QStringList{"0", "1", "2", "3", "4", "5"};
    // One value interval: the grid halves once, the labels twice.
    QTest::newRow("1 to 2 over 0 to 3")
        << Curve({{0, 1}, {3, 2}}) << 3 << 7 << QStringList{"2", "1.75", "1.5", "1.25", "1"}
        << QStringList{"0", "0.5", "1", "1.5", "2", "2.5", "3"};
    // 0.3 / 0.1 is 2.999...: the last grid line and label must stay.
    QTest::newRow("0 to 0.3 keeps its last line")
        << Curve({{0, 0}, {0.3, 1}}) << 3 << 7 << QStringList{"1", "0.75", "0.5", "0.25", "0"}
        << QStringList{"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3"};
    // Adding 0.05 repeatedly to -0.3 need not land on 0 exactly, and a tiny remainder would show
    // up as a long number or "-0" in the last label.
    QTest::newRow("-0.3 to 0 ends on a clean zero")
        << Curve({{-0.3, 0}, {0, 1}}) << 3 << 7 << QStringList{"1", "0.75", "0.5", "0.25", "0"}
        << QStringList{"-0.3", "-0.25", "-0.2", "-0.15", "-0.1", "-0.05", "0"};
    // A single point has no extent, which would mean dividing by a zero range. The abscissa 2 is
    // widened to 0 to 4 and the value 5 to 0 to 10.
    QTest::newRow("one row widens both ranges")
        << Curve({{2, 5}}) << 3 << 5 << QStringList{"10", "7.5", "5", "2.5", "0"}
        << QStringList{"0", "1", "2", "3", "4"};
    // The same points as in the first row, reversed: the range must come from the smallest and
    // largest abscissa, not from the first and last row.
    QTest::newRow("descending abscissae")
        << Curve({{5, 0.87}, {2.5, 0.5}, {0, 0.13}}) << 9 << 6
        << QStringList{"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}
        << QStringList{"0", "1", "2", "3", "4", "5"};
    // The abscissa 4 still widens its axis although its value is infinite, but the 7 that stands
    // at a NaN abscissa does not raise the value axis above 2.
    QTest::newRow("non-finite values are left out")
        << Curve({{0, 1}, {1, kNaN}, {2, kInf}, {3, 2}, {kNaN, 7}, {4, -kInf}}) << 3 << 5
        << QStringList{"2", "1.75", "1.5", "1.25", "1"} << QStringList{"0", "1", "2", "3", "4"};
    // The data are exponents already: -1 to 1 is labelled 0.1 to 10. The halfway lines stand at 10
    // to the power 0.5, written 3.162 on the value axis and 3.16 on the abscissa.
    QTest::newRow("logarithmic axes label powers of ten")
        << Curve({{0, -1}, {2, 1}}, 1, 1) << 5 << 5 << QStringList{"10", "3.162", "1", "0.3162", "0.1"}
        << QStringList{"1", "3.16", "10", "31.6", "100"};
}

void DrawGraphTest::layoutFollowsTheRanges() {
    QFETCH(GraphData, graph);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QStringList, values);
    QFETCH(QStringList, abscissae);
    const Drawing d = Replay(graph);
    // The plot box reaches from x 80 to 480 and from y 30 to 280. Both grid directions are kept,
    // as their outermost lines are measured against those edges below.
    const auto h = d.Dotted(true), v = d.Dotted(false);
    QCOMPARE(int(h.size()), horizontal);
    QCOMPARE(int(v.size()), vertical);
    QCOMPARE(d.ValueLabels(), values);
    QCOMPARE(d.AbscissaLabels(), abscissae);
    // The grid spans the plot box exactly: first and last lines on its edges.
    QCOMPARE(std::min_element(h.begin(), h.end(), [](auto a, auto b) { return a.y1() < b.y1(); })->y1(), 30.0);
    QCOMPARE(std::max_element(h.begin(), h.end(), [](auto a, auto b) { return a.y1() < b.y1(); })->y1(), 280.0);
    QCOMPARE(std::min_element(v.begin(), v.end(), [](auto a, auto b) { return a.x1() < b.x1(); })->x1(), 80.0);
    if (abscissae.size() == vertical) // labels and grid share their step
        QCOMPARE(std::max_element(v.begin(), v.end(), [](auto a, auto b) { return a.x1() < b.x1(); })->x1(), 480.0);
    for (const auto& l : d.lines) {
        // A NaN or infinite coordinate would come from a point that should have been left out, or
        // from a division by an empty range.
        QVERIFY(std::isfinite(l.line.x1()) && std::isfinite(l.line.y1()));
        QVERIFY(std::isfinite(l.line.x2()) && std::isfinite(l.line.y2()));
        QVERIFY(l.line.x1() >= 0 && l.line.x1() <= kGraphWidth && l.line.y1() >= 0 && l.line.y1() <= kGraphHeight);
    }
}

void DrawGraphTest::frameAloneWithoutCurveOrData() {
    // A graph without any columns draws nothing, not even the frame.
    GraphData none;
    QVERIFY(Replay(none).lines.empty());

    // With the abscissa column alone there is no curve, so the frame is drawn without grid or
    // text.
    GraphData abscissaOnly;
    AllocGraphData(abscissaOnly, 3, 1);
    Drawing d = Replay(abscissaOnly);
    QVERIFY(!d.lines.empty());
    QVERIFY(d.Dotted(true).empty() && d.Dotted(false).empty());
    QVERIFY(d.texts.empty());
    QVERIFY(std::any_of(d.lines.begin(), d.lines.end(), [](auto& l) { return l.line == QLineF(0, 0, 588, 0); }));

    // Here a curve exists but has no finite value, so no value range can be formed; the one text
    // left is the notice.
    d = Replay(Curve({{0, kNaN}, {1, kInf}}));
    QVERIFY(d.Dotted(true).empty());
    QCOMPARE(d.texts.size(), size_t(1));
    QCOMPARE(d.texts[0].text, QString("No data"));
}

void DrawGraphTest::legendAndRedraw() {
    GraphData g;
    // Five columns are the abscissa and four curves, so curve j of the legend has the name and
    // colour of column j + 1.
    AllocGraphData(g, 4, 5); // four curves
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            g.rows[size_t(r)][size_t(c)] = r * (c + 1);
    const char* names[] = {"x", "one", "two", "three", "four"};
    for (int c = 0; c < 5; ++c)
        g.SetColumnName(c, names[c]);
    // A copy taken before drawing, to show afterwards that the rows were not changed.
    const GraphData before = g;
    const Drawing d = Replay(g);

    // The legend box spans y 100 to 170; the names are 14 units apart in their curve colours.
    QVERIFY(std::any_of(d.rects.begin(), d.rects.end(), [](const QRectF& r) { return r == QRectF(490, 100, 80, 70); }));
    std::vector<RecordingPaintEngine::Text> legend;
    for (const auto& t : d.texts)
        if (t.baseline.x() >= 495 && t.baseline.x() < 500)
            legend.push_back(t);
    QCOMPARE(legend.size(), size_t(4));
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(legend[size_t(j)].text, QString(names[j + 1]));
        // rgb() carries the alpha value in its top byte, which the mask removes before the
        // comparison with a plain colour number.
        QCOMPARE(legend[size_t(j)].colour.rgb() & 0xFFFFFF, GraphColour(j + 1));
        if (j > 0)
            QCOMPARE(legend[size_t(j)].baseline.y() - legend[size_t(j - 1)].baseline.y(), 14.0);
    }

    // The record is only read: it can be drawn again, and gives the same picture.
    QCOMPARE(g.rows, before.rows);
    QCOMPARE(PictureBytes(DrawGraphPicture(g)), PictureBytes(DrawGraphPicture(g)));
    // A picture rebuilt from its bytes must give the same bytes again, so a stored picture loses
    // nothing.
    QCOMPARE(PictureBytes(PictureFromBytes(PictureBytes(DrawGraphPicture(g)))), PictureBytes(DrawGraphPicture(g)));

    // Without markers the curves carry none; the extra markers are drawn anyway.
    g.drawMarkers = 0;
    // A marker is a rectangle 4 units wide. With the curve markers off, exactly the one added here
    // may remain.
    g.markers.push_back(CPair(1, 2));
    const Drawing plain = Replay(g);
    QCOMPARE(std::count_if(plain.rects.begin(), plain.rects.end(), [](const QRectF& r) { return r.width() == 4; }), 1L);
}

// The view shows the frame and nothing right of it: a legend name running past the frame would
// be cut there.
void DrawGraphTest::longLegendNamesStayInsideTheFrame() {
    GraphData g;
    AllocGraphData(g, 3, 4);
    for (int r = 0; r < 3; ++r)
        g.rows[size_t(r)] = {double(r), 1.0 * r, 2.0 * r, 3.0 * r};
    // Ninety of the widest letters do not fit even at the smallest size, which forces the cut with
    // an ellipsis.
    const std::string longest(90, 'W');
    const char* names[] = {"Time step [s]", "Magnetic energy [J] (Mat 12)", "Force Y [N] (Mat 3)", longest.c_str()};
    for (int c = 0; c < 4; ++c)
        g.SetColumnName(c, names[c]);

    // The image is 200 pixels wider than the frame and filled white, so anything drawn past the
    // frame lands on the image and can be seen.
    QImage image(kGraphWidth + 200, kGraphHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, DrawGraphPicture(g));
    }
    // The search starts one pixel beyond kGraphWidth, because the line of the frame itself may lie
    // on that column.
    for (int y = 0; y < image.height(); ++y)
        for (int x = kGraphWidth + 1; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QString("ink at %1,%2").arg(x).arg(y)));

    // The names are still told: whole where a smaller size holds them, cut with an ellipsis
    // where even that does not.
    const Drawing d = Replay(g);
    // The box is widened to hold them rather than strike through them.
    const auto box = std::find_if(d.rects.begin(), d.rects.end(), [](const QRectF& r) { return r.left() == 490; });
    QVERIFY(box != d.rects.end());
    // With short names the box is 80 wide and ends at 570; here it must end further right, yet
    // still inside the frame.
    QVERIFY(box->right() > 570 && box->right() < kGraphWidth);
    QStringList legend;
    for (const auto& t : d.texts)
        if (t.baseline.x() >= 495 && t.baseline.x() < 500)
            legend << t.text;
    QCOMPARE(legend.size(), 3);
    QCOMPARE(legend[0], QString(names[1]));
    QCOMPARE(legend[1], QString(names[2]));
    QVERIFY(legend[2].endsWith(QChar(0x2026)));
    // The name may not shrink to little more than its ellipsis: some of its letters have to
    // remain.
    QVERIFY(legend[2].size() > 3);
}

void DrawGraphTest::replaysAtAnySize() {
    const QPicture picture = DrawGraphPicture(Curve({{0, 0}, {1, 1}}));
    // The sizes differ in their proportions too, so width and height must be scaled independently
    // of each other.
    for (QSize size : {QSize(588, 343), QSize(1200, 500), QSize(300, 400)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // The last pixel of an image has the index size - 1. Playing to the full size would
            // put the right and bottom frame lines just outside the image.
            PlayGraphPicture(painter, picture, size.width() - 1, size.height() - 1); // as the view does
        }
        // The outer frame reaches the right and bottom edges at every size.
        const int y = size.height() / 2, x = size.width() / 2;
        // Below 128 means a dark pixel on the white ground. Each edge is probed at its middle,
        // away from the corners where two lines meet.
        QVERIFY(qGray(image.pixel(size.width() - 1, y)) < 128);
        QVERIFY(qGray(image.pixel(x, size.height() - 1)) < 128);
        QVERIFY(qGray(image.pixel(0, y)) < 128);
    }
}

// Supplies main with a running GUI application, without which no painter could draw text. The moc
// output is included below because the test class is declared in a source file.
QTEST_MAIN(DrawGraphTest)
#include "DrawGraphTest.moc"
