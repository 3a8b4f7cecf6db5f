// A project made by File > New, edited through the analysis pages as a user would reach them
// from the command tree and the lists, saved, opened again: the values come back, and a second
// save writes the same bytes. TOLV_SCREENSHOTS=<folder> keeps a picture of each page.
#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"
#include "analysis/gui/AnalysisDlg.h"
#include "analysis/gui/MotionDlg.h"
#include "analysis/gui/TimeEvolutionDlg.h"
#include "analysis/gui/TimeEvolutionDynamicDlg.h"
#include "app/PanelKinds.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace fs = std::filesystem;
using testsupport::Screenshot;

// Two scenarios run against a main window. Each builds a project in a scratch folder, reaches a
// page by making its command-tree item current, changes controls, and calls Apply before it looks
// at the document. Both end by comparing the bytes of two saves with an open in between, so a
// value lost or reformatted on the way shows up even where no single check names it.
class AnalysisProjectTest : public QObject {
    Q_OBJECT
private slots:
    void newProjectEditedSavedAndOpenedAgain() {
        // The recorder and the folder are declared before the window: locals are destroyed in
        // reverse order, so both outlast it.
        platform::RecordingPlatform rec;
        ScratchDir dir;
        auto w = testsupport::StartMainWindow({}, QSize(1500, 950));
        QVERIFY(w.frame);
        CMainFrame* frame = w.frame;
        CTOLVDoc* doc = w.doc;

        NewProjectChoice choice;
        choice.projectPath = dir.path().string();
        choice.fileName = "input.vdr";
        choice.meshFile = (ExampleProject() / "pre_geom").string();
        choice.inputMeshFile = 2;
        choice.geometryKind = 0;
        choice.motionType = 1;
        choice.externalConnection = 0;
        QVERIFY(doc->BuildNewProject(choice));
        auto* tree = static_cast<CCommandTreeView*>(frame->CommandTreeView());
        auto* panel = static_cast<CPanelView*>(frame->PanelView());
        auto* second = static_cast<CSecondPanelView*>(frame->SecondPanelView());
        // As a click on the tree item does.
        auto select = [&](int id) {
            // A failed QVERIFY leaves only this lambda: the failure is recorded, but the calling
            // test goes on.
            QTreeWidgetItem* item = tree->FindItem(id);
            QVERIFY(item);
            tree->setCurrentItem(item);
        };

        // The analysis page: a transient analysis with dynamic motion.
        select(PANEL_ANALYSIS);
        // The dynamic_cast gives null when the tree item brought up another kind of page, and the
        // next line then fails.
        auto* analysisPage = dynamic_cast<analysisGUI::CAnalysisDlg*>(panel->Page());
        QVERIFY(analysisPage);
        // List rows and stored numbers share one numbering: row 2 must arrive as m_analysisType 2,
        // and row 2 of the potential list as m_potential 2.
        analysisPage->TypeList()->setCurrentRow(2);
        analysisPage->DynamicBox()->setChecked(true);
        analysisPage->PotentialList()->setCurrentRow(2);
        QVERIFY(analysisPage->Apply());
        Screenshot(frame, "analysis");
        QCOMPARE(doc->m_simulation.m_analysisType, 2);

        // The time evolution of the new project becomes a harmonic.
        select(PANEL_TIME_EVOLUTIONS);
        auto* list = dynamic_cast<CListEditDlg*>(panel->Page());
        QVERIFY(list);
        list->List()->SelectRow(0);
        list->OnClickList();
        auto* tePage = dynamic_cast<CTimeEvolutionDlg*>(second->Page());
        QVERIFY(tePage);
        tePage->KindList()->setCurrentRow(2);
        // The kind is chosen first, so the number typed at cell (1, 1) is taken as the harmonic's
        // period and comes back as m_period.
        tePage->Grid()->SetItem(1, 1, "0.0125");
        QVERIFY(tePage->Apply());
        // Apply in the second panel has to refresh the list in the first: row 0 shows the new kind
        // without the list being opened again.
        QCOMPARE(QString::fromStdString(list->List()->GetItemText(0, 1)), QString("Harmonic"));
        Screenshot(frame, "time-evolution");
        // A motion names its driving evolution by id, not by place. The id is copied as an int, so
        // it can still be compared after the document has been opened again.
        const int teId = doc->m_timeEvolutions[0]->m_timeId;

        // The motion of the new project, driven in X by it.
        select(PANEL_MOTIONS);
        list = dynamic_cast<CListEditDlg*>(panel->Page());
        list->List()->SelectRow(0);
        list->OnClickList();
        auto* motionPage = dynamic_cast<CMotionDlg*>(second->Page());
        QVERIFY(motionPage);
        motionPage->ComponentBox(0)->setChecked(true);
        // Entry 0 is the first evolution of the document, the one whose id is in teId.
        motionPage->ComponentCombo(0)->setCurrentIndex(0);
        QVERIFY(motionPage->Apply());
        Screenshot(frame, "motion");

        select(PANEL_GLOBAL_MOTION);
        auto* globalPage = dynamic_cast<CMotionGlobalDlg*>(panel->Page());
        QVERIFY(globalPage);
        globalPage->findChild<QLineEdit*>("thetaMotion")->setText("0.625");
        QVERIFY(globalPage->Apply());
        Screenshot(frame, "global-motion");

        select(PANEL_DYNAMIC_MOTION);
        // Unlike the analysis and global motion pages, this one is looked for in the second panel.
        auto* dynPage = dynamic_cast<CTimeEvolutionDynamicDlg*>(second->Page());
        QVERIFY(dynPage);
        dynPage->findChild<QLineEdit*>("mass")->setText("0.35");
        // The spring is added before its law is typed. Law field 2 belongs to that new record and
        // must end up as m_c[2] of the first spring.
        dynPage->OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_SPRING);
        dynPage->LawEdit(2)->setText("1500");
        QVERIFY(dynPage->Apply());
        Screenshot(frame, "dynamic-motion");

        const fs::path path = dir / "input.vdr";
        QVERIFY(doc->OnSaveDocument(path.string()));
        // Read now, because the last save goes to the same path and overwrites these bytes.
        const std::string saved = ReadFileBytes(path);
        QVERIFY(doc->OnOpenDocument(path.string()));
        QCOMPARE(doc->m_simulation.m_analysisType, 2);
        QCOMPARE(doc->m_simulation.m_potential, 2);
        QCOMPARE(doc->m_timeEvolutions[0]->m_option, int(TIME_EVOLUTION_HARMONIC));
        // QCOMPARE accepts two doubles that differ by about one part in 10^12. The byte comparison
        // at the end is the stricter check on how numbers are written.
        QCOMPARE(doc->m_timeEvolutions[0]->m_period, 0.0125);
        QCOMPARE(doc->m_motions.m_motions[0].m_xTimeId, teId);
        QCOMPARE(doc->m_motions.m_thetaMotion, 0.625);
        QCOMPARE(doc->m_dynamicTimeEvolution.m_mass, 0.35);
        QCOMPARE(doc->m_dynamicTimeEvolution.m_springs.size(), size_t(1));
        QCOMPARE(doc->m_dynamicTimeEvolution.m_springs[0].m_c[2], 1500.0);
        QCOMPARE(doc->m_simulation.m_dynamicMotion, 1);
        QVERIFY(doc->OnSaveDocument(path.string()));
        QCOMPARE(ReadFileBytes(path), saved);
    }

    // A slide model of three meshes has two global motions; the motion types that take one keep
    // the first on Apply, say once which went, and every save after it goes through.
    void motionTypeSwitchKeepsTheGlobalMotionsItTakes_data() {
        QTest::addColumn<int>("motionType");
        // The number serves twice, as the row set in the motion combo and as the m_motionType
        // expected after reopening, so the combo's order has to match the stored types.
        QTest::newRow("source motion") << 1;
        QTest::newRow("mesh deformation") << 3;
    }
    void motionTypeSwitchKeepsTheGlobalMotionsItTakes() {
        QFETCH(int, motionType);
        platform::RecordingPlatform rec;
        ScratchDir dir;
        auto w = testsupport::StartMainWindow({}, QSize(1500, 950));
        QVERIFY(w.frame);
        CTOLVDoc* doc = w.doc;
        NewProjectChoice choice;
        choice.projectPath = dir.path().string();
        choice.fileName = "slide.vdr";
        choice.meshFile = (ExampleProject() / "pre_geom").string();
        choice.inputMeshFile = 2;
        choice.geometryKind = 0;
        choice.externalConnection = 0;
        QVERIFY(doc->BuildNewProject(choice));
        // The slide model as its own File > New would leave it.
        doc->m_simulation.m_motionType = analysis::MOTION_SLIDE;
        doc->m_geometry.m_noMeshes = 3;
        // The later check for exactly two motions relies on the motion list being empty before
        // this loop.
        for (int i = 1; i <= 2; ++i) {
            CMotion motion;
            motion.m_motionId = i;
            motion.m_xTimeId = 1;
            doc->m_motions.m_motions.push_back(motion);
            CMotionGlobal global;
            global.m_id = i;
            // The slips differ so that the survivor can be told from the dropped one: 0.75 must
            // stay and 0.5 must be named in the warning.
            global.m_suberiS = i == 1 ? 0.75 : 0.5;
            doc->m_motions.m_globalMotions.push_back(global);
        }
        // The lists were filled directly, so the tree is rebuilt before an item is looked up in
        // it. Earlier messages are cleared because the list of texts is compared as a whole below.
        doc->RebuildCommandTree();
        rec.messages.clear();

        auto* tree = static_cast<CCommandTreeView*>(w.frame->CommandTreeView());
        tree->setCurrentItem(tree->FindItem(PANEL_ANALYSIS));
        auto* page = dynamic_cast<analysisGUI::CAnalysisDlg*>(static_cast<CPanelView*>(w.frame->PanelView())->Page());
        QVERIFY(page);
        // The page must open on the slide type, so that the next line is a real change.
        QCOMPARE(page->MotionCombo()->currentIndex(), int(analysis::MOTION_SLIDE));
        page->MotionCombo()->setCurrentIndex(motionType);
        QVERIFY(page->Apply());
        Screenshot(w.frame, "motion-type-switch");
        // Comparing all recorded texts makes a second warning fail as surely as a wrong one.
        QCOMPARE(rec.Texts(), std::vector<std::string>{"The motion type takes 1 global motion; these are dropped:\n"
                                                       "- global motion 2: motion ID 2, slip coefficient 0.5"});
        // The message type packs buttons and icon into one number, so the icon bits are masked out
        // first.
        QCOMPARE(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
        QCOMPARE(doc->m_motions.m_globalMotions.size(), size_t(1));
        // Only the global motions are cut; motion 2 stays, though no global motion is bound to it
        // now.
        QCOMPARE(doc->m_motions.m_motions.size(), size_t(2));

        const fs::path path = dir / "slide.vdr";
        rec.messages.clear();
        QVERIFY2(doc->OnSaveDocument(path.string()), rec.LastText().c_str());
        QVERIFY2(rec.messages.empty(), rec.LastText().c_str());
        const std::string saved = ReadFileBytes(path);
        // One block covers both motions and the single remaining global motion, so order and
        // column widths count too. An undriven component is written as 0.
        const std::string motions = "* MOTION * NO_MOTION_DATA *\nMOTION    2\n"
                                    "* MOTION_ID * X_TIME_ID * Y_TIME_ID * Z_TIME_ID * PHI_TIME_ID * COORD_ID\n"
                                    "    1           1          0          0            0           0\n"
                                    "* MOTION_ID * X_TIME_ID * Y_TIME_ID * Z_TIME_ID * PHI_TIME_ID * COORD_ID\n"
                                    "    2           1          0          0            0           0\n"
                                    "* GLOBAL_MOTION_ID * SUBERI_S *\n"
                                    "       1             0.75000000000000\n";
        QVERIFY2(saved.find(motions) != std::string::npos, saved.c_str());
        // The search starts at the block's end, so the header inside the block is not found again.
        // The check above guarantees that the block's offset is a real one.
        QCOMPARE(saved.find("* GLOBAL_MOTION_ID", saved.find(motions) + motions.size()), std::string::npos);

        QVERIFY2(doc->OnOpenDocument(path.string()), rec.LastText().c_str());
        QCOMPARE(doc->m_simulation.m_motionType, motionType);
        QCOMPARE(doc->m_motions.m_globalMotions.size(), size_t(1));
        QCOMPARE(doc->m_motions.m_globalMotions[0].m_suberiS, 0.75);
        QVERIFY(doc->OnSaveDocument(path.string()));
        QCOMPARE(ReadFileBytes(path), saved);
        // Messages were last cleared before the first save, so this covers both saves and the open
        // between them.
        QVERIFY2(rec.messages.empty(), rec.LastText().c_str());
    }
};

QTEST_MAIN(AnalysisProjectTest)
#include "AnalysisProjectTest.moc"
