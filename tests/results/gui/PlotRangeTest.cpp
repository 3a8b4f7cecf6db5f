// Every result plot page graphs the range of steps chosen, down to a range of one step at the
// start, inside and at the end of the run: one row, at that step's time, and no refusal; and it
// graphs with the scales its options ask for, the times as they are. One row per page; a plot
// page added later joins the table.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "results/PostOutputData.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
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

    // Log Y ticked in the options (the abscissa has no log box of its own): the graph takes the
    // values' axis as logarithmic, the times stay linear and as they are.
    void theLogScaleOfTheOptionsIsTheOneGraphed() {
        for (const PlotPage& p : kPages) {
            const QString what = QString::fromLatin1(p.name);
            run->rec.messages.clear();
            auto page = p.make(run->doc);
            bool ticked = false;
            pagetest::WhenModal<QDialog>([&ticked](QDialog* d) {
                auto* time = d->findChild<QRadioButton*>("1185");
                auto* logY = d->findChild<QCheckBox*>("1177");
                if (!time || !logY)
                    return;
                time->click();
                if (!logY->isChecked())
                    logY->click();
                d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                ticked = true;
            });
            QVERIFY2(page->OnOptions() && ticked, qPrintable(what + ": options not taken"));
            page->StartStepCombo()->setCurrentIndex(0);
            page->EndStepCombo()->setCurrentIndex(kSteps - 1);
            page->OnApply1243();
            QVERIFY2(run->rec.messages.empty(), qPrintable(what + ": " + QString::fromStdString(run->rec.LastText())));
            const GraphData& g = page->LastGraph();
            QVERIFY2(g.logY == 1 && g.logX == 0, qPrintable(what + QStringLiteral(": log X %1, log Y %2").arg(g.logX).arg(g.logY)));
            QVERIFY2(g.RowCount() == kSteps, qPrintable(what));
            for (int r = 0; r < kSteps; ++r)
                QVERIFY2(g.rows[size_t(r)][0] == p.time(run->doc, r), qPrintable(what + QStringLiteral(": row %1").arg(r)));
        }
    }
};

QTEST_MAIN(PlotRangeTest)
#include "PlotRangeTest.moc"
