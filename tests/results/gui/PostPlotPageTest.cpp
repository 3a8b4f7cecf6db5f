// The "Post plot" page on the stand-in solver's results: a node value over the steps drawn
// into the graph view and saved as CSV and as tab-separated text, its spectrum, the data set
// a save writes, and the options that change the graph.

#include "app/TOLVDoc.h"
#include "app/gui/GraphHandOff.h"
#include "common/gui/DrawGraph.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "GraphChecks.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

using postProcessorGUI::PostDataPlotSelectionDlg;
using graphcheck::FrequencyAxisIs;

class PostPlotPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInResults> run;

    std::unique_ptr<PostDataPlotSelectionDlg> MakePage() {
        auto page = std::make_unique<PostDataPlotSelectionDlg>(run->doc.m_pPostData.get(), &run->doc);
        page->Create(nullptr);
        return page;
    }

private slots:
    void initTestCase() {
        run = std::make_unique<StandInResults>();
        QVERIFY(run->Run(16));
        QCOMPARE(run->doc.m_pPostData->m_stepCount, 16);
    }
    void cleanupTestCase() { run.reset(); }
    void init() { run->rec.messages.clear(); }

    // The time graph of node 7 reaches the graph view and the clipboard; the CSV and the
    // tab-separated saves hold the post data's values, the name on a line of its own.
    void nodeValueIsPlottedAndSaved() {
        auto page = MakePage();
        const postProcessor::CPostData& d = *run->doc.m_pPostData;
        QCOMPARE(page->StartStepCombo()->count(), 16);
        QCOMPARE(page->EndStepCombo()->currentIndex(), 15);
        QVERIFY(!page->ApplyPushButton()->isEnabled());
        QVERIFY(!page->SaveButton()->isEnabled());
        page->StartStepCombo()->setCurrentIndex(2);
        page->EndStepCombo()->setCurrentIndex(1); // before the start: moves to the start
        QCOMPARE(page->EndStepCombo()->currentIndex(), 2);
        page->EndStepCombo()->setCurrentIndex(9);
        page->IdEdit()->setText("7");
        QVERIFY(page->ApplyPushButton()->isEnabled());

        const int shownBefore = run->views.graphViewShown;
        run->doc.m_graphPicture.clear();
        QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        QCOMPARE(run->views.graphViewShown, shownBefore + 1);
        QVERIFY(!run->doc.m_graphPicture.empty());
        QVERIFY(run->rec.clipboard.count(kGraphPictureMime));
        QVERIFY(!page->ApplyPushButton()->isEnabled());
        QVERIFY(page->SaveButton()->isEnabled());
        const GraphData& g = page->LastGraph();
        QCOMPARE(g.RowCount(), 8);
        const int component = d.m_contourComponent;
        const std::string name = d.m_components[size_t(component)].m_name;
        QCOMPARE(QString::fromStdString(g.columnNames[1]), QString::fromStdString(name));
        const auto over = d.ComponentsOverSteps(2, 9, component);
        for (int r = 0; r < 8; ++r) {
            const auto& step = d.m_steps[size_t(2 + r)];
            QCOMPARE(g.rows[size_t(r)][0], step.m_time);
            QCOMPARE(g.rows[size_t(r)][1], d.GetValue(7, step.m_stepNumber, over[size_t(r)]));
            QCOMPARE(d.m_components[size_t(over[size_t(r)])].m_stepNumber, step.m_stepNumber);
        }

        // CSV: header, the name alone, then one record of four fields per step.
        const auto csv = run->dir.path() / "node7.csv";
        run->rec.paths.push_back(csv.string());
        QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        QVERIFY(page->SaveButton()->isEnabled());
        QCOMPARE(run->rec.dialogRequests.back().title, std::string("Save Vendralume selected post data in file format"));
        auto lines = ReadFileLines(csv);
        // The graph is still shown: a second save needs no Apply, and a name typed without an
        // extension takes the filter's.
        run->rec.paths.push_back((run->dir.path() / "node7-again").string());
        QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        QVERIFY(ReadFileLines(run->dir.path() / "node7-again.csv") == lines);
        QCOMPARE(lines.size(), size_t(10));
        QCOMPARE(lines[0], std::string("Step, Time, ID, Value,"));
        QCOMPARE(lines[1], name);
        for (int r = 0; r < 8; ++r) {
            const auto& step = d.m_steps[size_t(2 + r)];
            char expected[128];
            std::snprintf(expected, sizeof expected, "%d, %lf, %d, %17.9e,", step.m_stepNumber, step.m_time, 7,
                          d.GetValue(7, step.m_stepNumber, over[size_t(r)]));
            QCOMPARE(lines[size_t(2 + r)], std::string(expected));
        }

        // "Text files" gives the tab-separated series.
        page->IdEdit()->selectAll();
        QTest::keyClicks(page->IdEdit(), "8");
        QVERIFY(page->ApplyPushButton()->isEnabled());
        QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        const auto txt = run->dir.path() / "node8.txt";
        run->rec.paths.push_back(txt.string());
        QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        lines = ReadFileLines(txt);
        QCOMPARE(lines.size(), size_t(10));
        QCOMPARE(lines[0], std::string("Step\tTime\tID\tValue"));
        QCOMPARE(lines[1], name);
        QVERIFY(QString::fromStdString(lines[2]).startsWith(QString("%1\t").arg(d.m_steps[2].m_stepNumber)));
    }

    // The field of the stand-in turns once over the run: the spectrum of a node value has its
    // peak at the first harmonic, shows no more than the harmonics asked for (never the mirror
    // above half the sampling rate), and the spectrum save writes the same rows.
    void spectrumOfAPureHarmonicPeaksAtItsHarmonic() {
        auto page = MakePage();
        page->DataSetCombo()->setCurrentIndex(0); // the x component: cos of the turn plus a constant
        QCOMPARE(QString::fromStdString(run->doc.m_pPostData->m_components[0].m_name), QString("BMAG-node-1"));
        // A node where the field turns with a clear amplitude.
        const postProcessor::CPostData& d = *run->doc.m_pPostData;
        const auto over = d.ComponentsOverSteps(0, 15, 0);
        int node = 1;
        for (auto swing = [&](int id) {
                 return std::fabs(d.GetValue(id, 1, over[0]) - d.GetValue(id, 9, over[8]));
             };
             swing(node) < 0.5; ++node)
            QVERIFY(node < 405);
        page->IdEdit()->setText(QString::number(node));
        page->m_analysisKind = 1;
        page->OnApply1243();
        const GraphData& g = page->LastGraph();
        QCOMPARE(g.RowCount(), 8); // 16 steps: 8 harmonics
        QCOMPARE(QString::fromStdString(g.columnNames[0]), QString("Frequency [Hz]"));
        QVERIFY(FrequencyAxisIs(g, 16, 0.00125)); // 50 Hz apart
        int peak = 1;
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.rows[size_t(r)][1] > g.rows[size_t(peak)][1])
                peak = r;
        QCOMPARE(peak, 1);
        for (int r = 2; r < g.RowCount(); ++r)
            QVERIFY(g.rows[size_t(r)][1] < 1e-3 * g.rows[1][1]);

        page->m_harmonicCount = 3;
        page->OnApply1243();
        QCOMPARE(page->LastGraph().RowCount(), 3);
        const auto csv = run->dir.path() / "spectrum.csv";
        run->rec.paths.push_back(csv.string());
        page->OnSaveAsFile();
        const auto lines = ReadFileLines(csv);
        QCOMPARE(lines.size(), size_t(4));
        QVERIFY(QString::fromStdString(lines[0]).startsWith("Frequency[Hz], "));
        double f = 0, a = 0;
        QCOMPARE(std::sscanf(lines[2].c_str(), "%lf, %lf,", &f, &a), 2);
        QVERIFY(std::fabs(a - page->LastGraph().rows[1][1]) < 1e-6 * std::fabs(a));

        // The last eight steps: harmonics 100 Hz apart.
        page->StartStepCombo()->setCurrentIndex(8);
        page->OnApply1243();
        QVERIFY(FrequencyAxisIs(page->LastGraph(), 8, 0.00125));
        page->StartStepCombo()->setCurrentIndex(0);

        // One step has no spectrum: an empty graph and a header-only file.
        page->EndStepCombo()->setCurrentIndex(0);
        page->OnApply1243();
        QCOMPARE(page->LastGraph().RowCount(), 0);
        const auto one = run->dir.path() / "one.txt";
        run->rec.paths.push_back(one.string());
        page->OnSaveAsFile();
        QCOMPARE(ReadFileLines(one).size(), size_t(1));
    }

    // A data set chosen after the graph is the one "Save as file..." writes, whichever of the
    // listed sets it is (Apply not pressed again).
    void saveWritesEachDataSetChosenSinceTheGraph() {
        auto page = MakePage();
        page->IdEdit()->selectAll();
        QTest::keyClicks(page->IdEdit(), "7");
        QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        QVERIFY(page->SaveButton()->isEnabled());
        QComboBox* sets = page->DataSetCombo();
        QVERIFY(sets->count() > 2);
        for (int p : {1, sets->count() - 1, 0}) {
            sets->setCurrentIndex(p);
            QVERIFY(page->SaveButton()->isEnabled());
            const auto csv = run->dir.path() / ("set" + std::to_string(p) + ".csv");
            run->rec.paths.push_back(csv.string());
            QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
            const auto lines = ReadFileLines(csv);
            QVERIFY(lines.size() > 1);
            QCOMPARE(QString::fromStdString(lines[1]), sets->itemText(p));
        }
    }

    void logarithmicAxisAndIdsOutOfRange() {
        auto page = MakePage();
        page->IdEdit()->setText("3");
        page->m_logY = 1;
        page->OnApply1243();
        const postProcessor::CPostData& d = *run->doc.m_pPostData;
        const auto over = d.ComponentsOverSteps(0, 15, d.m_contourComponent);
        for (int r = 0; r < 16; ++r) {
            const double v = d.GetValue(3, d.m_steps[size_t(r)].m_stepNumber, over[size_t(r)]);
            const double y = page->LastGraph().rows[size_t(r)][1];
            if (v > 0)
                QCOMPARE(y, std::log10(v));
            else
                QVERIFY(std::isnan(y)); // a gap, never -inf
        }

        // An id outside the mesh draws nothing and says why, at both ends of the range.
        const postProcessor::CPostData& data = *run->doc.m_pPostData;
        const int maxId = data.m_components[size_t(page->m_component)].m_location == 0 ? data.Mesh().m_maxNodeId
                                                                                     : data.Mesh().m_maxElementId;
        const std::string range = "ID: Enter an integer between 1 and " + std::to_string(maxId) + ".";
        for (const QString& id : {QString("-1"), QString("0"), QString::number(maxId + 1), QString("99999")}) {
            run->rec.messages.clear();
            page->IdEdit()->setText(id);
            QVERIFY(!page->BuildTimeGraph());
            QVERIFY(!page->BuildSpectrumGraph());
            QCOMPARE(run->rec.Texts(), (std::vector<std::string>{range, range}));
        }
        for (const QString& id : {QString("1"), QString::number(maxId)}) {
            page->IdEdit()->setText(id);
            QVERIFY(page->BuildTimeGraph());
        }
        page->IdEdit()->setText("x");
        QVERIFY(!page->BuildTimeGraph());
        QCOMPARE(run->rec.LastText(), std::string("ID: Enter an integer."));
    }
};

QTEST_MAIN(PostPlotPageTest)
#include "PostPlotPageTest.moc"
