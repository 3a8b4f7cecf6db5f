// After a run with the stand-in solver in the main window, every result item of the command
// tree opens its page, and each plot page's Apply shows its graph in the right-hand pane.
// TOLV_SCREENSHOTS=<folder> keeps a picture of the window after each item.

#include "app/PanelKinds.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/MetafileView.h"
#include "app/gui/PanelView.h"
#include "platform/RecordingPlatform.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "results/gui/PostOutputPages.h"
#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace postProcessorGUI;
using testsupport::Screenshot;

class ResultTreeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    // Declared after `rec`, so it is destroyed before the platform object.
    testsupport::MainWindow w;

private slots:
    void everyResultItemOpensItsPageAndGraphs() {
        rec = std::make_unique<platform::RecordingPlatform>();
        w = testsupport::StartMainWindow({}, QSize(1400, 900));
        QVERIFY(w.frame);
        CMainFrame* frame = w.frame;
        CTOLVDoc* doc = w.doc;
        ScratchDir dir;
        // The run works on a copy in the scratch folder, which leaves the example project as it
        // is.
        QVERIFY(doc->OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        doc->m_strSolverPath = StandInSolver();
        doc->OnRunSolver();
        // OnRunSolver may return before the results are in. Both conditions are needed: steps have
        // been loaded, and the document is no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(doc->m_pPostData->m_stepCount > 0 && !doc->m_bBusy.IsSet(), 30000);

        auto* tree = qobject_cast<CCommandTreeView*>(frame->CommandTreeView());
        // A wrong type turns the two qobject_casts into null, which the check below catches. For
        // this static_cast the check only finds a null pointer.
        auto* panel = static_cast<CPanelView*>(frame->PanelView());
        auto* graphView = qobject_cast<CMetafileView*>(frame->MetafileView());
        QVERIFY(tree && panel && graphView);
        // Goes through the tree selection as a user would. A missing item gives null, so the
        // caller's QVERIFY fails there. Each returned page is used only until the next call.
        auto open = [&](int kind) -> COverlapPage* {
            QTreeWidgetItem* item = tree->FindItem(kind);
            if (!item)
                return nullptr;
            tree->setCurrentItem(item);
            return panel->Page();
        };

        QVERIFY(qobject_cast<CPostDataCreateSelectionDlg*>(open(PANEL_POST_FILES)));
        Screenshot(frame, "41-post-files");
        QVERIFY(qobject_cast<CPostOutputOutputFileDlg*>(open(PANEL_OUTPUT_FILE)));
        Screenshot(frame, "42-output-file");
        // Any page will do here; its type is not checked, unlike the others.
        QVERIFY(open(PANEL_POST_VIEW_SELECTION));
        Screenshot(frame, "60-view-selection");

        auto* post = qobject_cast<PostDataPlotSelectionDlg*>(open(PANEL_POST_PLOT));
        QVERIFY(post);
        post->IdEdit()->setText("20");
        post->OnApply1243();
        QVERIFY(frame->IsGraphViewShown());
        QVERIFY(graphView->HasPicture());
        Screenshot(frame, "61-post-plot");

        auto* output = qobject_cast<CPostOutputDataPlotSelectionDlg*>(open(PANEL_OUTPUT_PLOT));
        QVERIFY(output);
        // The buttons are found by object name, which is their number as text. Renaming one makes
        // findChild return null.
        QTest::mouseClick(output->findChild<QPushButton*>("1244"), Qt::LeftButton);
        QTest::mouseClick(output->findChild<QPushButton*>("1128"), Qt::LeftButton);
        QVERIFY(output->ApplyPushButton()->isEnabled());
        // The post plot has already left a picture, so HasPicture would prove nothing here. Only a
        // change from this copy shows that Apply drew.
        const auto before = doc->m_graphPicture;
        QTest::mouseClick(output->ApplyPushButton(), Qt::LeftButton);
        QVERIFY(doc->m_graphPicture != before);
        // One column comes on top of the curves: 2 x 6 = 12, and 12 + 1 = 13.
        QCOMPARE(output->LastGraph().ColumnCount(), 13); // 2 groups x 6 forces
        Screenshot(frame, "62-output-plot");
        output->m_analysisKind = 1;
        output->OnApply1243();
        Screenshot(frame, "62-output-spectrum");

        auto* motion = qobject_cast<CPostMotionDataPlotSelectionDlg*>(open(PANEL_MOTION_PLOT));
        QVERIFY(motion);
        // Rows 0 and 2 leave a gap, so the selection is not simply the first rows. Two curves and
        // the one extra column give the 3 checked below.
        motion->ComponentList()->item(0)->setCheckState(Qt::Checked);
        motion->ComponentList()->item(2)->setCheckState(Qt::Checked);
        motion->OnApply1243();
        QCOMPARE(motion->LastGraph().ColumnCount(), 3);
        QVERIFY(graphView->HasPicture());
        Screenshot(frame, "63-motion-plot");
        // The window is let go before the platform object, and both before `dir` goes out of scope
        // at the end of the test.
        w = {};
        rec.reset();
    }

    // A run that stopped inside step 3: its 'output' file ends inside that step. The finished
    // steps and step 3 as far as it stands are shown with one warning, and the motion and post
    // files of the run load too.
    void aRunStoppedInsideAStepShowsItsFinishedSteps() {
        rec = std::make_unique<platform::RecordingPlatform>();
        w = testsupport::StartMainWindow({}, QSize(1366, 768));
        QVERIFY(w.frame);
        CMainFrame* frame = w.frame;
        CTOLVDoc* doc = w.doc;
        ScratchDir dir;
        QVERIFY(doc->OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        doc->m_strSolverPath = StandInSolver();
        // Set before the run starts, since a child process gets its environment at launch. With 4
        // steps and a stop in step 3, steps 1 and 2 are whole, 3 is cut short and 4 is never
        // reached.
        qputenv("TOLV_FAKESOLVER_STEPS", "4");
        qputenv("TOLV_FAKESOLVER_STOP_IN_STEP", "3");
        doc->OnRunSolver();
        QTRY_VERIFY_WITH_TIMEOUT(doc->m_pPostData->m_stepCount > 0 && !doc->m_bBusy.IsSet(), 30000);
        // The variables belong to the whole test process, so a later run would otherwise stop
        // early too.
        qunsetenv("TOLV_FAKESOLVER_STEPS");
        qunsetenv("TOLV_FAKESOLVER_STOP_IN_STEP");

        // one warning naming the file; step 3 is kept as far as it stands
        QCOMPARE(rec->Texts().size(), std::size_t(1));
        const std::string warning = rec->Texts()[0];
        QVERIFY(warning.rfind("The output file '", 0) == 0);
        QVERIFY(warning.find("/output' ends inside step 3 (line 54), where a stopped run would leave it: the steps "
                             "before it are read, and step 3 as far as it stands") != std::string::npos);
        // The counts differ on purpose: the output data keeps the partial third step, while the
        // motion and post data hold the two whole ones.
        QCOMPARE(doc->m_pPostOutputData->m_steps.size(), std::size_t(3));
        QCOMPARE(doc->m_pPostMotionData->m_steps.size(), std::size_t(2));
        QCOMPARE(doc->m_pPostData->m_stepCount, 2);

        auto* tree = qobject_cast<CCommandTreeView*>(frame->CommandTreeView());
        auto* panel = static_cast<CPanelView*>(frame->PanelView());
        QVERIFY(tree && panel);
        for (int kind : {PANEL_OUTPUT_PLOT, PANEL_MOTION_PLOT, PANEL_POST_PLOT})
            QVERIFY(tree->FindItem(kind));
        tree->setCurrentItem(tree->FindItem(PANEL_OUTPUT_PLOT));
        auto* output = qobject_cast<CPostOutputDataPlotSelectionDlg*>(panel->Page());
        QVERIFY(output);
        // The combo offers the partial step as well, so index 2 below is step 3.
        QCOMPARE(output->StartStepCombo()->count(), 3);
        output->StartStepCombo()->setCurrentIndex(0);
        output->EndStepCombo()->setCurrentIndex(2); // the unfinished step too
        QTest::mouseClick(output->findChild<QPushButton*>("1244"), Qt::LeftButton);
        QTest::mouseClick(output->findChild<QPushButton*>("1128"), Qt::LeftButton);
        const auto before = doc->m_graphPicture;
        QTest::mouseClick(output->ApplyPushButton(), Qt::LeftButton);
        QVERIFY(doc->m_graphPicture != before);
        QVERIFY(frame->IsGraphViewShown());
        Screenshot(frame, "64-stopped-run-output-plot");
        // Still the single warning from loading: plotting a range that includes the partial step
        // must not add another message.
        QCOMPARE(rec->messages.size(), std::size_t(1));
        w = {};
        rec.reset();
    }
};

QTEST_MAIN(ResultTreeTest)
#include "ResultTreeTest.moc"
