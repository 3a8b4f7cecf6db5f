// Every result plot page graphs the range of steps chosen, down to a range of one step at the
// start, inside and at the end of the run: one row, at that step's time, and no refusal. One
// row per page; a plot page added later joins the table.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "results/PostOutputData.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace postProcessorGUI;

namespace {

constexpr int kSteps = 6;

void CheckFirst(QListWidget* list) {
    if (list && list->count() > 0)
        list->item(0)->setCheckState(Qt::Checked);
}

struct PlotPage {
    const char* name;
    // The page on the results, with something chosen to graph.
    std::function<std::unique_ptr<CPlotSelectionPage>(CTOLVDoc&)> make;
    // The time of step `index` of the data the page graphs.
    std::function<double(CTOLVDoc&, int)> time;
};

const PlotPage kPages[] = {
    {"post plot",
     [](CTOLVDoc& doc) -> std::unique_ptr<CPlotSelectionPage> {
         auto page = std::make_unique<PostDataPlotSelectionDlg>(doc.m_pPostData.get(), &doc);
         page->Create(nullptr);
         page->IdEdit()->setText("7");
         return page;
     },
     [](CTOLVDoc& doc, int i) { return doc.m_pPostData->m_steps[size_t(i)].m_time; }},
    {"output plot",
     [](CTOLVDoc& doc) -> std::unique_ptr<CPlotSelectionPage> {
         auto page = std::make_unique<CPostOutputDataPlotSelectionDlg>(doc.m_pPostOutputData.get(), &doc);
         page->Create(nullptr);
         CheckFirst(page->GroupList());
         CheckFirst(page->ComponentList());
         return page;
     },
     [](CTOLVDoc& doc, int i) { return doc.m_pPostOutputData->m_steps[size_t(i)].m_time; }},
    {"motion plot",
     [](CTOLVDoc& doc) -> std::unique_ptr<CPlotSelectionPage> {
         auto page = std::make_unique<CPostMotionDataPlotSelectionDlg>(doc.m_pPostMotionData.get(), &doc);
         page->Create(nullptr);
         CheckFirst(page->GroupList());
         CheckFirst(page->ComponentList());
         return page;
     },
     [](CTOLVDoc& doc, int i) { return doc.m_pPostMotionData->m_steps[size_t(i)].m_time; }},
};

} // namespace

class PlotRangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInResults> run;

private slots:
    void initTestCase() {
        run = std::make_unique<StandInResults>();
        QVERIFY(run->Run(kSteps));
    }
    void cleanupTestCase() { run.reset(); }

    void aRangeOfOneStepGraphsThatStep() {
        for (const PlotPage& p : kPages)
            for (int step : {0, kSteps / 2, kSteps - 1}) {
                const QString what = QStringLiteral("%1, step %2").arg(p.name).arg(step);
                run->rec.messages.clear();
                auto page = p.make(run->doc);
                QVERIFY2(page->StartStepCombo()->count() == kSteps, qPrintable(what));
                page->StartStepCombo()->setCurrentIndex(step);
                page->EndStepCombo()->setCurrentIndex(step);
                QVERIFY2(page->EndStepCombo()->currentIndex() == step, qPrintable(what));
                page->OnApply1243();
                QVERIFY2(run->rec.messages.empty(), qPrintable(what + ": " + QString::fromStdString(run->rec.LastText())));
                const GraphData& g = page->LastGraph();
                QVERIFY2(g.RowCount() == 1, qPrintable(what + QStringLiteral(": %1 rows").arg(g.RowCount())));
                QVERIFY2(g.ColumnCount() >= 2, qPrintable(what));
                QVERIFY2(g.rows[0][0] == p.time(run->doc, step), qPrintable(what));
            }
    }
};

QTEST_MAIN(PlotRangeTest)
#include "PlotRangeTest.moc"
