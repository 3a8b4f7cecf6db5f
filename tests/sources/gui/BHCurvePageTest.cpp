// The B-H curve page: its checks, its graph, "Add last point" and the "*.bh" files.

#include "PageFixture.h"
#include "RecordingPaintDevice.h"
#include "ScratchFolder.h"

#include "common/gui/DrawGraph.h"
#include "common/gui/TableCtrl.h"
#include "sources/EditorFiles.h"
#include "sources/gui/BHCurvePage.h"

#include <QCheckBox>
#include <QPushButton>

#include <QPainter>

#include <cmath>
#include <fstream>

namespace {

// Appends a table to the document's curves, filling it row by row in the order given, so a test
// can pass points that are not monotonous. The returned pointer is a view: the document owns the
// table, and it stays valid while more curves are added because the vector holds unique_ptrs. The
// tests start with no other curve of their own and open the page on index 0.
CTable* AddCurve(CTOLVDoc& doc, const std::vector<std::pair<double, double>>& points) {
    auto curve = std::make_unique<CTable>();
    for (std::size_t i = 0; i < points.size(); ++i)
        curve->SetRow(static_cast<int>(i), points[i].first, points[i].second);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
    return doc.m_materials.m_bhCurves.back().get();
}

// The temporary stream is closed at the end of the statement, so the text is complete on disk
// before a page loads it. An existing file is overwritten, and no newline is added to the text.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Copies the table out as (H, B) pairs, column 0 first, so that a whole curve can be compared in
// one step. The pairs compare exactly, without a tolerance.
std::vector<std::pair<double, double>> Points(const CTable& t) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < t.GetRowCount(); ++i)
        p.emplace_back(t.GetValue(0, i), t.GetValue(1, i));
    return p;
}

// The graph handed to the document, replayed: the table points are its small squares, the curve
// its solid coloured lines inside the plot box (the legend's sample line stands right of it).
struct Replayed {
    // Centres of the marker squares. The test compares the front and back with the curve's ends,
    // so it relies on the markers being drawn in table order.
    std::vector<QPointF> points;
    // Segments as drawn. Neither their order nor their direction is relied on by the test.
    std::vector<QLineF> curve;
};
// Plays the stored picture into a device that records drawing calls instead of making pixels, then
// sorts the calls into markers and curve segments. The device has the graph's own size and the
// picture is played at the origin.
Replayed ReplayGraph(const std::vector<std::uint8_t>& bytes) {
    RecordingPaintDevice device(kGraphWidth, kGraphHeight);
    {
        // The painter lives in its own block so that it has finished with the device before the
        // recorded calls are read.
        QPainter painter(&device);
        painter.drawPicture(0, 0, PictureFromBytes(bytes));
    }
    Replayed r;
    // A shape counts as a marker when both its sides are under 5 units, which keeps larger boxes
    // out.
    auto marker = [&](const QRectF& rect) {
        if (rect.width() < 5 && rect.height() < 5)
            r.points.push_back(rect.center());
    };
    for (const QRectF& rect : device.engine.rects)
        marker(rect);
    // A square may reach the device as a rectangle or as a path, so both records are searched, the
    // path by its bounding box.
    for (const QPainterPath& path : device.engine.paths)
        marker(path.boundingRect());
    // Black or non-solid lines are left out. Both ends must lie left of x = 485: a segment from
    // 480 to 490 is dropped whole, not clipped.
    for (const auto& l : device.engine.lines)
        if (l.style == Qt::SolidLine && l.colour != QColor(Qt::black) && l.line.x1() < 485 && l.line.x2() < 485)
            r.curve.push_back(l.line);
    return r;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name without the suffix. Each test builds its own PageFixture, so no document, page
// or recorded message carries over.
class BHCurvePageTest : public QObject {
    Q_OBJECT
private slots:
    // The refused rows cover too few points, an H that stands still and a B that falls while H
    // rises. The last row starts at H = 40, B = 0.1, which shows that the drawn curve begins at
    // the first table point and not at the origin.
    void applyChecksTheCurve_data() {
        QTest::addColumn<QString>("rows"); // "H B;H B;..."
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("one point") << "0 0" << "Please input at least 2 pairs of data." << false;
        QTest::newRow("equal H") << "0 0;100 1;100 1.2"
                                 << "The B-H curve must be strictly monotonous increasing.\nPlease adjust." << false;
        QTest::newRow("falling B") << "0 0;100 1;200 0.9"
                                   << "The B-H curve must be strictly monotonous increasing.\nPlease adjust." << false;
        QTest::newRow("rising") << "0 0;100 1;200 1.5" << "" << true;
        QTest::newRow("uneven, from above zero") << "40 0.1;90 0.9;1000 1.6;5000 1.9" << "" << true;
    }
    // Applies a curve as it stands and checks the message, the stored picture and the clipboard
    // together: a refused curve must leave both picture places empty. For an accepted curve the
    // picture is replayed and its geometry compared with the markers.
    void applyChecksTheCurve() {
        QFETCH(QString, rows);
        QFETCH(QString, message);
        QFETCH(bool, drawn);
        PageFixture f;
        std::vector<std::pair<double, double>> points;
        for (const QString& row : rows.split(';')) {
            const QStringList v = row.split(' ');
            points.emplace_back(v[0].toDouble(), v[1].toDouble());
        }
        AddCurve(f.doc, points);
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        QVERIFY(page);
        // Picture and messages are cleared after the page is shown, so what is found later comes
        // from Apply. The clipboard is not cleared, so a refused row also requires that showing
        // the page put no picture there.
        f.doc.m_graphPicture.clear();
        f.rec.messages.clear();
        page->SetModified(true);
        // Apply returns true for a refused curve too: the message is a warning and does not hold
        // the user on the page.
        QVERIFY(page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(!f.doc.m_graphPicture.empty(), drawn);
        QCOMPARE(f.rec.clipboard.count(kGraphPictureMime) == 1, drawn);
        if (!drawn)
            return;
        // The curve runs from the first table point to the last, and passes through each.
        const Replayed graph = ReplayGraph(f.doc.m_graphPicture);
        QCOMPARE(graph.points.size(), points.size());
        QVERIFY(!graph.curve.empty());
        auto near = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5; };
        // The ends are found by scanning both ends of all segments for the smallest and largest x,
        // since a segment may run either way.
        QPointF left = graph.curve.front().p1(), right = left;
        for (const QLineF& l : graph.curve)
            for (QPointF p : {l.p1(), l.p2()}) {
                if (p.x() < left.x())
                    left = p;
                if (p.x() > right.x())
                    right = p;
            }
        auto at = [](QPointF p) { return QString("(%1, %2)").arg(p.x()).arg(p.y()); };
        QVERIFY2(near(left, graph.points.front()), qPrintable(at(left) + " starts, first point " + at(graph.points.front())));
        QVERIFY2(near(right, graph.points.back()), qPrintable(at(right) + " ends, last point " + at(graph.points.back())));
        // For each marker, a segment must cover its x within 0.5 and pass within 1 unit of its y
        // there. On a segment from (100, 300) to (110, 280), x = 105 gives 300 + 5 * -20 / 10 =
        // 290. Vertical segments are skipped because the slope would divide by zero.
        for (QPointF p : graph.points) {
            bool on = false;
            for (const QLineF& l : graph.curve)
                if (p.x() >= std::min(l.x1(), l.x2()) - 0.5 && p.x() <= std::max(l.x1(), l.x2()) + 0.5 && l.dx() != 0)
                    on = on || std::abs(l.y1() + (p.x() - l.x1()) * l.dy() / l.dx() - p.y()) < 1.0;
            QVERIFY2(on, qPrintable("point " + at(p) + " is off the curve"));
        }
    }

    // Points typed into the grid, one row added and one inserted as the user does: each reaches
    // its row of the curve and its line of the B-H section File > Save writes.
    void typedPointsReachTheCurveAndItsLines() {
        PageFixture f;
        CTable* curve = AddCurve(f.doc, {{0, 0}, {1000, 1.5}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        // Add puts the new row at the end, here row 2, which the next two edits fill.
        QVERIFY(pagetest::Press(page, "Add"));
        pagetest::EditCell(page->m_grid, 2, 0, "2500");
        pagetest::EditCell(page->m_grid, 2, 1, "1.75");
        // Insert places the new row at the selected one and moves the rest down: the new row
        // becomes row 1 and the 1000 A/m point row 2, ahead of the 2500 typed earlier.
        page->m_grid->SelectRow(1);
        QVERIFY(pagetest::Press(page, "Insert"));
        pagetest::EditCell(page->m_grid, 1, 0, "400.5");
        pagetest::EditCell(page->m_grid, 1, 1, "0.8125");
        QVERIFY(PressApply(page));
        QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
        QCOMPARE(Points(*curve), (std::vector<std::pair<double, double>>{{0, 0}, {400.5, 0.8125}, {1000, 1.5}, {2500, 1.75}}));
        // The header line carries curve number 1 and its 4 points. The typed values have exact
        // binary forms and few decimals, so the eight printed decimals show them without rounding.
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "* NO_BH_CURVES *\n"
                                   "          1\n"
                                   "* BH_CURVE_ID * NO_DATA *\n"
                                   "\t    1              4\n"
                                   "*      H [A/m]    *    B [T]    *\n"
                                   "    0.00000000            0.00000000\n"
                                   "  400.50000000            0.81250000\n"
                                   "  1000.00000000            1.50000000\n"
                                   "  2500.00000000            1.75000000\n"),
                 pagetest::From(saved, "* NO_BH_CURVES").c_str());
    }

    // Delete removes the row selected and no other, wherever it stands.
    void deleteRemovesTheRowSelected_data() {
        QTest::addColumn<int>("row");
        for (int row : {0, 1, 2})
            QTest::addRow("row %d", row) << row;
    }
    void deleteRemovesTheRowSelected() {
        QFETCH(int, row);
        PageFixture f;
        std::vector<std::pair<double, double>> points{{0, 0}, {400, 0.8}, {1000, 1.5}};
        CTable* curve = AddCurve(f.doc, points);
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        page->m_grid->SelectRow(row);
        QVERIFY(pagetest::Press(page, "Delete"));
        QVERIFY(PressApply(page));
        // The expected curve comes from erasing the same row of the local copy. Two points remain
        // in each case, so the minimum for a curve is still met.
        points.erase(points.begin() + row);
        QCOMPARE(Points(*curve), points);
    }

    // One vacuum-slope point per tick of the box, however often Apply or Save runs.
    void addLastPointAddsOnePointPerTick() {
        PageFixture f;
        CTable* curve = AddCurve(f.doc, {{0, 0}, {1000, 1.5}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        page->m_checkLastPoint->setChecked(true);
        // Ticking the box is itself a change: it enables Apply without any cell being edited.
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());
        // The first Apply cleared the tick, so this forced second one must leave the curve at
        // three rows.
        page->SetModified(true);
        QVERIFY(page->Apply());
        QCOMPARE(curve->GetRowCount(), 3);
        // The new point lies 0.01 T above the last one, and H grows by 0.01 / (4π * 1e-7) =
        // 7957.747 A/m, so (1000, 1.5) is followed by about (8957.747, 1.51).
        QCOMPARE(curve->GetValue(0, 2), 1000 + 7957.747154594767);
        QCOMPARE(curve->GetValue(1, 2), 1.5 + 0.01);
        QVERIFY(!page->m_checkLastPoint->isChecked());
        QCOMPARE(page->m_grid->rowCount(), 3);
        page->m_checkLastPoint->setChecked(true);
        QVERIFY(page->Apply());
        QCOMPARE(curve->GetRowCount(), 4);
    }

    // A load replaces the curve as the file holds it: a tick left in the last-point box adds nothing.
    void loadShiftsNegativeValuesAndSuggestsHc_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("box clear") << false;
        QTest::newRow("box ticked") << true;
    }
    // The first row, (-900, -1.2), is moved to the origin and the others by the same amounts: (0,
    // 0) becomes (900, 1.2) and (100, 0.5) becomes (1000, 1.7). The size of the H shift is the
    // suggested Hc. The blank line at the end of the file adds no point.
    void loadShiftsNegativeValuesAndSuggestsHc() {
        QFETCH(bool, ticked);
        PageFixture f;
        ScratchDir dir;
        WriteText(dir / "iron.bh", "-900 -1.2\n0 0\n100 0.5\n\n");
        CTable* curve = AddCurve(f.doc, {{0, 0}, {1, 1}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        page->m_checkLastPoint->setChecked(ticked);
        // The recorder answers the file dialog from this list, so the path must be queued before
        // OnLoad is called.
        f.rec.paths.push_back((dir / "iron.bh").string());
        page->OnLoad();
        QCOMPARE(f.rec.Texts(), std::vector<std::string>({"Suggested Hc = 900 A/m"}));
        QCOMPARE(Points(*curve), (std::vector<std::pair<double, double>>{{0, 0}, {900, 1.2}, {1000, 1.7}}));
        QVERIFY(!page->m_checkLastPoint->isChecked());
        QCOMPARE(page->m_grid->rowCount(), 3);
        QCOMPARE(page->m_grid->GetItemText(1, 1), std::string("1.2"));
        // The chosen path is also kept in the settings.
        QCOMPARE(f.rec.profile.GetString("Settings", "BH Curves", ""), (dir / "iron.bh").string());
        QCOMPARE(f.rec.dialogRequests.back().filters[0].patterns, std::vector<std::string>({"*.bh", "*.BH"}));
    }

    void badLineIsRefusedWithItsNumber() {
        PageFixture f;
        ScratchDir dir;
        WriteText(dir / "bad.bh", "0 0\n* comment\n100 abc\n");
        CTable* curve = AddCurve(f.doc, {{0, 0}, {1, 1}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        f.rec.paths.push_back((dir / "bad.bh").string());
        page->OnLoad();
        QCOMPARE(f.rec.LastText(), std::string("Line 3 of the file does not hold two numbers."));
        QCOMPARE(Points(*curve), (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}}));
        QCOMPARE(page->m_grid->rowCount(), 2);
    }

    // A row whose value was printed as "*****" is passed over; the load names it.
    void asteriskRowIsPassedOverAndTold() {
        // Unlike a word such as "abc", which refuses the whole file, asterisks cost just their own
        // row. The load goes on and the two other points replace the curve.
        PageFixture f;
        ScratchDir dir;
        WriteText(dir / "stars.bh", "0 0\n***** 1.2\n100 1\n");
        CTable* curve = AddCurve(f.doc, {{0, 0}, {1, 1}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        f.rec.paths.push_back((dir / "stars.bh").string());
        page->OnLoad();
        QCOMPARE(Points(*curve), (std::vector<std::pair<double, double>>{{0, 0}, {100, 1}}));
        QCOMPARE(f.rec.Texts().size(), std::size_t(1));
        QVERIFY(f.rec.Texts()[0].find("line 2: \"***** 1.2\": passed over") != std::string::npos);
    }

    // Saved, loaded back: the same doubles, and the grid shows them exactly.
    void savedFileReadsBackExactly() {
        // The values need an exponent or many digits, so a fixed number of decimals would lose
        // some of them. The file is read back through ReadBHFile, without the page, and compared
        // exactly.
        PageFixture f;
        ScratchDir dir;
        const std::vector<std::pair<double, double>> points{{0, 0}, {0.1, 1e-7}, {123.456789012345, 1.0000000001}};
        AddCurve(f.doc, points);
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        QCOMPARE(page->m_grid->GetItemText(2, 0), std::string("123.456789012345"));
        f.rec.paths.push_back((dir / "saved.bh").string());
        page->OnSave();
        QCOMPARE(ReadFileBytes(dir / "saved.bh"), std::string("0 0\n0.1 1e-07\n123.456789012345 1.0000000001\n"));
        CTable back;
        QVERIFY(fieldSource::ReadBHFile((dir / "saved.bh").string(), back).error.empty());
        QCOMPARE(Points(back), points);
        // A point typed and not applied is saved as the grid shows it.
        pagetest::EditCell(page->m_grid, 2, 1, "1.25");
        f.rec.paths.push_back((dir / "typed.bh").string());
        page->OnSave();
        QCOMPARE(ReadFileBytes(dir / "typed.bh"), std::string("0 0\n0.1 1e-07\n123.456789012345 1.25\n"));
    }

    // Save asks before it replaces a read-only file: No keeps the file, Yes replaces it.
    void saveAsksBeforeReplacingAReadOnlyFile_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(platform::IDNO);
        QTest::newRow("yes") << int(platform::IDYES);
    }
    void saveAsksBeforeReplacingAReadOnlyFile() {
        QFETCH(int, answer);
        PageFixture f;
        ScratchDir dir;
        const auto path = dir / "kept.bh";
        WriteText(path, "earlier\n");
        // This replaces all permission bits, so the owner loses the right to write and the save
        // has to ask.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        AddCurve(f.doc, {{0, 0}, {100, 1}});
        auto* page = f.Show(new CMaterialBHDataDlg(f.doc, 0));
        f.rec.paths.push_back(path.string());
        // The answer is queued first because the question is put and answered inside OnSave.
        f.rec.answers = {answer};
        page->OnSave();
        // The question is the one message in both cases: neither a refusal nor a replacement is
        // reported afterwards.
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"The file " + path.string() + " is read-only.\nReplace it?"});
        QCOMPARE(ReadFileBytes(path), std::string(answer == platform::IDYES ? "0 0\n100 1\n" : "earlier\n"));
    }
};

QTEST_MAIN(BHCurvePageTest)
#include "BHCurvePageTest.moc"
