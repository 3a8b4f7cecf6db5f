// After a run with the stand-in solver in the main window, every result item of the command
// tree opens its page, and each plot page's Apply shows its graph in the right-hand pane.
// TOLV_SCREENSHOTS=<folder> keeps a picture of the window after each item.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/MainFrame.h"
#include "app/gui/MetafileView.h"
#include "app/gui/PanelView.h"
#include "app/gui/TOLVApp.h"
#include "platform/RecordingPlatform.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "results/gui/PostOutputPages.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace postProcessorGUI;

class ResultTreeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    std::unique_ptr<CTOLVApp> app;

    void Snapshot(CMainFrame* frame, const char* name) {
        const QByteArray folder = qgetenv("TOLV_SCREENSHOTS");
        if (!folder.isEmpty())
            frame->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

private slots:
    void everyResultItemOpensItsPageAndGraphs() {
        rec = std::make_unique<platform::RecordingPlatform>();
        app = std::make_unique<CTOLVApp>(false);
        QVERIFY(app->InitInstance({}));
        CMainFrame* frame = app->MainFrame();
        CTOLVDoc* doc = app->Doc();
        frame->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        ScratchDir dir;
        std::filesystem::copy_file(ExampleProject() / "pre_geom", dir / "pre_geom");
        std::filesystem::copy_file(ExampleProject() / "coil_in_air.vdr", dir / "coil_in_air.vdr");
        QVERIFY(doc->OpenDocumentFile((dir / "coil_in_air.vdr").string()));
        doc->m_strSolverPath = StandInSolver();
        doc->OnRunSolver();
        QTRY_VERIFY_WITH_TIMEOUT(doc->m_pPostData->m_stepCount > 0 && !doc->m_bBusy.IsSet(), 30000);

        auto* tree = qobject_cast<CCommandTreeView*>(frame->CommandTreeView());
        auto* panel = static_cast<CPanelView*>(frame->PanelView());
        auto* graphView = qobject_cast<CMetafileView*>(frame->MetafileView());
        QVERIFY(tree && panel && graphView);
        auto open = [&](int kind) -> COverlapPage* {
            QTreeWidgetItem* item = tree->FindItem(kind);
            if (!item)
                return nullptr;
            tree->setCurrentItem(item);
            return panel->Page();
        };

        QVERIFY(qobject_cast<CPostDataCreateSelectionDlg*>(open(PANEL_POST_FILES)));
        Snapshot(frame, "41-post-files");
        QVERIFY(qobject_cast<CPostOutputOutputFileDlg*>(open(PANEL_OUTPUT_FILE)));
        Snapshot(frame, "42-output-file");
        QVERIFY(open(PANEL_POST_VIEW_SELECTION));
        Snapshot(frame, "60-view-selection");

        auto* post = qobject_cast<PostDataPlotSelectionDlg*>(open(PANEL_POST_PLOT));
        QVERIFY(post);
        post->IdEdit()->setText("20");
        post->OnApply1243();
        QVERIFY(frame->IsGraphViewShown());
        QVERIFY(graphView->HasPicture());
        Snapshot(frame, "61-post-plot");

        auto* output = qobject_cast<CPostOutputDataPlotSelectionDlg*>(open(PANEL_OUTPUT_PLOT));
        QVERIFY(output);
        QTest::mouseClick(output->findChild<QPushButton*>("1244"), Qt::LeftButton);
        QTest::mouseClick(output->findChild<QPushButton*>("1128"), Qt::LeftButton);
        QVERIFY(output->ApplyPushButton()->isEnabled());
        const auto before = doc->m_graphPicture;
        QTest::mouseClick(output->ApplyPushButton(), Qt::LeftButton);
        QVERIFY(doc->m_graphPicture != before);
        QCOMPARE(output->LastGraph().ColumnCount(), 13); // 2 groups x 6 forces
        Snapshot(frame, "62-output-plot");
        output->m_analysisKind = 1;
        output->OnApply1243();
        Snapshot(frame, "62-output-spectrum");

        auto* motion = qobject_cast<CPostMotionDataPlotSelectionDlg*>(open(PANEL_MOTION_PLOT));
        QVERIFY(motion);
        motion->ComponentList()->item(0)->setCheckState(Qt::Checked);
        motion->ComponentList()->item(2)->setCheckState(Qt::Checked);
        motion->OnApply1243();
        QCOMPARE(motion->LastGraph().ColumnCount(), 3);
        QVERIFY(graphView->HasPicture());
        Snapshot(frame, "63-motion-plot");
        app.reset();
        rec.reset();
    }
};

QTEST_MAIN(ResultTreeTest)
#include "ResultTreeTest.moc"
