// The "Output plot" and "Motion plot" pages: curves of the stand-in solver's 'output' and
// 'motion' files over the steps, their spectra, the limit of 100 curves, and the saves.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "results/PostOutputData.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "GraphChecks.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <memory>

using postProcessorGUI::CPostMotionDataPlotSelectionDlg;
using postProcessorGUI::CPostOutputDataPlotSelectionDlg;

using graphcheck::FrequencyAxisIs;

namespace {

// Fx and Fy of the "MAT 2" line of every step of an 'output' file, read without our reader.
std::vector<std::pair<double, double>> Mat2Forces(const std::filesystem::path& output) {
    std::vector<std::pair<double, double>> forces;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        int id = 0;
        double fx = 0, fy = 0;
        if (s >> word >> id >> fx >> fy && word == "MAT" && id == 2)
            forces.emplace_back(fx, fy);
    }
    return forces;
}

void Check(QListWidget* list, std::initializer_list<int> rows) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    for (int r : rows)
        list->item(r)->setCheckState(Qt::Checked);
}

// One step of one set of `groups` groups with `components` components each, of a kind.
postProcessor::CPostOutputData Synthetic(int kind, std::vector<int> groupIds, int components, int steps = 2) {
    postProcessor::CPostOutputData data;
    for (int s = 0; s < steps; ++s) {
        postProcessor::CPostOutputStep step(s + 1, 0.1 * s);
        postProcessor::CPostOutputSet set(kind);
        for (int id : groupIds) {
            postProcessor::CPostOutputGroup group(id);
            for (int c = 0; c < components; ++c)
                group.m_components.emplace_back(1.0 + c + s, kind, c);
            set.m_groups.push_back(group);
        }
        step.m_sets.push_back(set);
        data.m_steps.push_back(step);
    }
    return data;
}

} // namespace

class OutputPlotPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInResults> run;

    template <class Page, class Data>
    std::unique_ptr<Page> MakePage(Data* data) {
        auto page = std::make_unique<Page>(data, &run->doc);
        page->Create(nullptr);
        return page;
    }

private slots:
    void initTestCase() {
        run = std::make_unique<StandInResults>();
        QVERIFY(run->Run(16));
        QCOMPARE(run->doc.m_pPostOutputData->m_steps.size(), size_t(16));
    }
    void cleanupTestCase() { run.reset(); }
    void init() { run->rec.messages.clear(); }

    // The forces of material 2 as time curves hold what the 'output' file says, and the CSV
    // save writes the graphed columns.
    void outputCurvesFollowTheOutputFile() {
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(run->doc.m_pPostOutputData.get());
        QCOMPARE(page->DataSetCombo()->itemText(0), QString("Force JxB [N]"));
        QCOMPARE(page->DataSetCombo()->itemText(1), QString("Magnetic energy [J]"));
        QCOMPARE(page->StartStepCombo()->itemText(0), QString("STEP:     1 Time: 0.00125"));
        QCOMPARE(page->GroupList()->item(0)->text(), QString("MAT:      2"));
        QCOMPARE(page->GroupList()->item(1)->text(), QString("Total"));
        QCOMPARE(page->ComponentList()->count(), 6);
        QCOMPARE(page->ComponentList()->item(1)->text(), QString("Fy [N]"));
        QVERIFY(page->ApplyPushButton()->isEnabled());
        QVERIFY(!page->SaveButton()->isEnabled());

        Check(page->GroupList(), {0});
        Check(page->ComponentList(), {0, 1});
        const int shown = run->views.graphViewShown;
        QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        QCOMPARE(run->views.graphViewShown, shown + 1);
        QVERIFY(!run->doc.m_graphPicture.empty());
        QVERIFY(page->SaveButton()->isEnabled());
        const GraphData& g = page->LastGraph();
        QCOMPARE(g.ColumnCount(), 3);
        QCOMPARE(QString::fromStdString(g.columnNames[0]), QString("Time step [s]"));
        QCOMPARE(QString::fromStdString(g.columnNames[1]), QString("Fx [N] : MAT      2"));
        const auto forces = Mat2Forces(run->dir.path() / "output");
        QCOMPARE(forces.size(), size_t(16));
        QCOMPARE(g.RowCount(), 16);
        for (int r = 0; r < 16; ++r) {
            QCOMPARE(g.rows[size_t(r)][1], forces[size_t(r)].first);
            QCOMPARE(g.rows[size_t(r)][2], forces[size_t(r)].second);
        }

        const auto csv = run->dir.path() / "forces.csv";
        run->rec.paths.push_back(csv.string());
        QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        QCOMPARE(run->rec.dialogRequests.back().title, std::string("Save Vendralume 'output' file as selected format"));
        QVERIFY(page->SaveButton()->isEnabled());
        const auto lines = ReadFileLines(csv);
        QCOMPARE(lines.size(), size_t(17));
        QCOMPARE(lines[0], std::string("TimeStep, Fx [N]: Mat. 2, Fy [N]: Mat. 2, "));
        double t = 0, fx = 0, fy = 0;
        QCOMPARE(std::sscanf(lines[5].c_str(), "%lf, %lf, %lf,", &t, &fx, &fy), 3);
        QCOMPARE(fx, forces[4].first);
        QCOMPARE(fy, forces[4].second);
        // The graph is still shown: a second save needs no Apply, and a name typed without an
        // extension takes the filter's.
        run->rec.paths.push_back((run->dir.path() / "forces-again").string());
        QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        QVERIFY(ReadFileLines(run->dir.path() / "forces-again.csv") == lines);
        QVERIFY(page->SaveButton()->isEnabled());
    }

    // Fx of the stand-in turns once over the run: its spectrum peaks at the first harmonic, the
    // graph holds the harmonics asked for and never their mirror image, and the save agrees.
    void spectrumShowsTheHarmonicsAskedFor() {
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(run->doc.m_pPostOutputData.get());
        Check(page->GroupList(), {0});
        Check(page->ComponentList(), {0});
        page->m_analysisKind = 1;
        page->OnApply1243();
        const GraphData& g = page->LastGraph();
        QCOMPARE(g.RowCount(), 8); // 16 steps: 8 harmonics, not 16 rows
        QCOMPARE(QString::fromStdString(g.columnNames[0]), QString("Frequency [Hz]"));
        QVERIFY(FrequencyAxisIs(g, 16, 0.00125)); // 50 Hz apart
        QVERIFY(std::fabs(g.rows[1][1] - 10.0) < 1e-4);
        for (int r = 0; r < g.RowCount(); ++r)
            if (r != 1)
                QVERIFY2(g.rows[size_t(r)][1] < 1e-4, qPrintable(QString::number(r)));

        page->m_harmonicCount = 3;
        page->OnApply1243();
        QCOMPARE(page->LastGraph().RowCount(), 3);
        const auto txt = run->dir.path() / "spectrum.txt";
        run->rec.paths.push_back(txt.string());
        page->OnSaveAsFile();
        const auto lines = ReadFileLines(txt);
        QCOMPARE(lines.size(), size_t(4));
        QCOMPARE(lines[0], std::string("Frequency [Hz]\tFx [N] : Mat. 2\t"));

        // The first eight steps: harmonics 100 Hz apart.
        page->EndStepCombo()->setCurrentIndex(7);
        page->OnApply1243();
        QCOMPARE(page->LastGraph().RowCount(), 3);
        QVERIFY(FrequencyAxisIs(page->LastGraph(), 8, 0.00125));

        // A range of one step draws nothing.
        page->EndStepCombo()->setCurrentIndex(0);
        QVERIFY(!page->BuildSpectrumGraph());
    }

    void atMostOneHundredCurves_data() {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("components");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("11 x 10") << 11 << 10 << false;
        QTest::newRow("10 x 10") << 10 << 10 << true;
    }
    void atMostOneHundredCurves() {
        QFETCH(int, groups);
        QFETCH(int, components);
        QFETCH(bool, drawn);
        std::vector<int> ids;
        for (int i = 1; i <= groups; ++i)
            ids.push_back(i);
        auto data = Synthetic(postProcessor::kBIntegral, ids, 10);
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(&data);
        QTest::mouseClick(page->findChild<QPushButton*>("1244"), Qt::LeftButton);
        for (int k = 0; k < components; ++k)
            page->ComponentList()->item(k)->setCheckState(Qt::Checked);
        QCOMPARE(page->BuildTimeGraph(), drawn);
        if (drawn) {
            QCOMPARE(page->LastGraph().ColumnCount(), 101);
            QVERIFY(run->rec.messages.empty());
        } else {
            QCOMPARE(run->rec.LastText(), std::string(postProcessorGUI::kTooManyPlotsText));
            QVERIFY(!page->SaveButton()->isEnabled());
        }
    }

    // The steps and the data set chosen are the ones graphed: a start after the first step, an
    // end before the last, the second data set with its second group and third component; an
    // end chosen before the start moves to the start.
    void chosenStepsAndDataSetAreGraphed() {
        auto data = Synthetic(postProcessor::kBIntegral, {4, 7}, 3, 4);
        // A second set on every step, its values ten times the first's.
        for (auto& step : data.m_steps) {
            postProcessor::CPostOutputSet set = step.m_sets[0];
            for (auto& group : set.m_groups)
                for (auto& component : group.m_components)
                    component.m_value *= 10;
            step.m_sets.push_back(set);
        }
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(&data);
        page->DataSetCombo()->setCurrentIndex(1);
        page->StartStepCombo()->setCurrentIndex(1);
        page->EndStepCombo()->setCurrentIndex(2);
        Check(page->GroupList(), {1});
        Check(page->ComponentList(), {2});
        QVERIFY(page->BuildTimeGraph());
        const GraphData& g = page->LastGraph();
        QCOMPARE(g.RowCount(), 2);
        QCOMPARE((std::vector<double>{g.rows[0][1], g.rows[1][1]}), (std::vector<double>{40, 50})); // (1 + 2 + step) x 10
        QVERIFY(QString::fromStdString(g.columnNames[1]).endsWith("7"));

        page->StartStepCombo()->setCurrentIndex(2);
        page->EndStepCombo()->setCurrentIndex(1);
        QCOMPARE(page->EndStepCombo()->currentIndex(), 2);
    }

    // The word before a group's number, for every kind of data set, in the list and in the
    // curve's name.
    void groupWordOfEveryKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        const char* words[] = {"MAT", "MAT", "MAT", "MAT", "MAT", "LOOP", "SURF", "ID", "ID", "ID", "ID"};
        for (int kind = 0; kind <= postProcessor::kBIntegral; ++kind)
            QTest::newRow(qPrintable(QString::number(kind))) << kind << QString(words[kind]);
    }
    void groupWordOfEveryKind() {
        QFETCH(int, kind);
        QFETCH(QString, word);
        auto data = Synthetic(kind, {12}, 1);
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(&data);
        QCOMPARE(page->GroupList()->item(0)->text(), word + ":     12");
        Check(page->GroupList(), {0});
        Check(page->ComponentList(), {0});
        QVERIFY(page->BuildTimeGraph());
        QVERIFY2(QString::fromStdString(page->LastGraph().columnNames[1]).endsWith(" : " + word + "     12"),
                 page->LastGraph().columnNames[1].c_str());
    }

    void groupEntriesOfNodalForces() {
        auto data = Synthetic(postProcessor::kNodalForces, {3, 0, -1, -2, -3}, 6);
        auto page = MakePage<CPostOutputDataPlotSelectionDlg>(&data);
        QStringList entries;
        for (int i = 0; i < page->GroupList()->count(); ++i)
            entries << page->GroupList()->item(i)->text();
        QCOMPARE(entries, QStringList({"MAT:      3", "Total", "Stator", "Rotor", "Rotor      2"}));
        // A step of another shape leaves a gap in the curve.
        data.m_steps[1].m_sets[0].m_groups.erase(data.m_steps[1].m_sets[0].m_groups.begin() + 1, data.m_steps[1].m_sets[0].m_groups.end());
        Check(page->GroupList(), {4});
        Check(page->ComponentList(), {0});
        QVERIFY(page->BuildTimeGraph());
        QCOMPARE(QString::fromStdString(page->LastGraph().columnNames[1]), QString("Fx [N] : Rotor      2"));
        QVERIFY(std::isnan(page->LastGraph().rows[1][1]));
    }

    // The motion page draws the checked quantities by their names alone; its spectra carry the
    // group's words.
    void motionCurves() {
        auto page = MakePage<CPostMotionDataPlotSelectionDlg>(run->doc.m_pPostMotionData.get());
        QVERIFY(page->DataSetCombo()->isHidden());
        QVERIFY(page->GroupList()->isHidden());
        QCOMPARE(page->ComponentList()->count(), 3);
        Check(page->ComponentList(), {0, 2});
        page->OnApply1243();
        QCOMPARE(QString::fromStdString(page->LastGraph().columnNames[1]), QString("POSITION"));
        QCOMPARE(QString::fromStdString(page->LastGraph().columnNames[2]), QString("MAG_FORCE"));
        QCOMPARE(page->LastGraph().rows[3][1], run->doc.m_pPostMotionData->m_steps[3].m_sets[0].m_groups[0].m_components[0].m_value);
        const auto csv = run->dir.path() / "motion.csv";
        run->rec.paths.push_back(csv.string());
        page->OnSaveAsFile();
        QCOMPARE(run->rec.dialogRequests.back().filters.size(), size_t(1));
        QCOMPARE(ReadFileLines(csv)[0], std::string("TimeStep, POSITION: Mat. 1 , MAG_FORCE: Mat. 1 , "));

        page->m_analysisKind = 1;
        page->OnApply1243();
        QCOMPARE(QString::fromStdString(page->LastGraph().columnNames[1]), QString("POSITION : ID      1"));
        QVERIFY(FrequencyAxisIs(page->LastGraph(), 16, 0.00125));
        page->StartStepCombo()->setCurrentIndex(8);
        page->OnApply1243();
        QVERIFY(FrequencyAxisIs(page->LastGraph(), 8, 0.00125));
    }

    // On both pages the end step never stays before the start, whichever of the two is chosen
    // last: a start past the end takes the end with it, an end before the start goes to it.
    void stepRangeStaysInOrder_data() {
        QTest::addColumn<bool>("motion");
        QTest::newRow("output") << false;
        QTest::newRow("motion") << true;
    }
    void stepRangeStaysInOrder() {
        QFETCH(bool, motion);
        std::unique_ptr<postProcessorGUI::CPlotSelectionPage> page;
        if (motion)
            page = MakePage<CPostMotionDataPlotSelectionDlg>(run->doc.m_pPostMotionData.get());
        else
            page = MakePage<CPostOutputDataPlotSelectionDlg>(run->doc.m_pPostOutputData.get());
        QComboBox* start = page->StartStepCombo();
        QComboBox* end = page->EndStepCombo();
        QCOMPARE(end->currentIndex(), end->count() - 1);
        end->setCurrentIndex(5);
        start->setCurrentIndex(9);
        QCOMPARE(end->currentIndex(), 9);
        end->setCurrentIndex(3);
        QCOMPARE(end->currentIndex(), 9);
        start->setCurrentIndex(2);
        QCOMPARE(end->currentIndex(), 9); // a start moved back leaves the end where it is
    }
};

QTEST_MAIN(OutputPlotPageTest)
#include "OutputPlotPageTest.moc"
