// Run Solver in the main window with the stand-in solver: the console window, the results
// loaded after the run, the animation commands over them, and the runs that fail.

#include "app/CommandIds.h"
#include "app/PanelKinds.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/PanelView.h"
#include "app/gui/SolverConsole.h"
#include "common/gui/StatusProgress.h"
#include "platform/RecordingPlatform.h"
#include "results/gui/PostDataRenderSelectionDlg.h"
#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"
#include "app/MeshFileNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>

#include <cmath>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The example project copied to a folder and a file name with blanks in them.
fs::path CopyExample(const ScratchDir& dir) { return CopyExampleProject(dir / "coil project", "coil in air.vdr"); }

// A copy of the example in `folder` with the post files in the format of `formatIndex` (a row of
// the "Post files" page's list), the stand-in run on it; its input file, empty on failure.
fs::path RunExampleWithPostFormat(const fs::path& folder, int formatIndex) {
    const fs::path input = CopyExampleProject(folder);
    CTOLVDoc doc;
    if (!doc.OpenDocumentFile(input.string()))
        return {};
    doc.m_postOutput.m_postFileFormat = formatIndex;
    if (!doc.OnSaveDocument(input.string()) || !RunStandInOn(input))
        return {};
    return input;
}

} // namespace

class SolverRunGuiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    testsupport::MainWindow w;

private slots:
    void init() {
        rec = std::make_unique<platform::RecordingPlatform>();
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
    }
    void cleanup() {
        qunsetenv("TOLV_FAKESOLVER_EXIT");
        w = {};
        rec.reset();
    }

    void runLoadsTheResultsAndTheAnimationStepsThroughThem() {
        QVERIFY(fs::exists(StandInSolver()));
        ScratchDir dir;
        const fs::path input = CopyExample(dir);
        QVERIFY(w.doc->OpenDocumentFile(input.string()));
        QCOMPARE(rec->Texts().size(), size_t(0));
        w.doc->m_strSolverPath = StandInSolver();

        w.doc->OnRunSolver();
        QVERIFY(w.doc->m_bBusy.IsSet());
        QVERIFY(!w.frame->QueryCommand(ID_ABOUT_SOLVER, false).m_bEnabled);
        QTRY_VERIFY_WITH_TIMEOUT(w.doc->m_pPostData->m_stepCount > 0, 30000);
        QVERIFY(!w.doc->m_bBusy.IsSet());
        QCOMPARE(QString::fromStdString(rec->Texts().empty() ? "" : rec->Texts().front()), QString());
        QTRY_VERIFY(w.frame->SolverConsole() && w.frame->SolverConsole()->Text().contains("end of run"));
        QVERIFY(w.frame->SolverConsole()->Text().contains("step 8 of 8"));
        QVERIFY(w.frame->SolverConsole()->Text().contains("field sources: 1 COIL with 1 elements"));
        QVERIFY(fs::exists(input.parent_path() / "solver.log"));

        QCOMPARE(w.doc->m_pPostData->m_stepCount, 8);
        QCOMPARE(w.doc->m_pPostData->m_lastStep, 7);
        QCOMPARE(w.doc->m_pMesh->m_nodeCount, 405);
        QCOMPARE(w.doc->m_pPostOutputData->m_steps.size(), size_t(8));
        QCOMPARE(w.doc->m_pPostMotionData->m_steps.size(), size_t(8));
        QCOMPARE(w.doc->m_viewOptions.m_resultStyle, int(ResultStyleContour));
        QVERIFY(w.frame->QueryCommand(ID_ABOUT_SOLVER, false).m_bEnabled);

        // The result items of the command tree; the view selection page offers the run's steps.
        auto* tree = qobject_cast<CCommandTreeView*>(w.frame->CommandTreeView());
        QVERIFY(tree);
        for (int id : {PANEL_POST_VIEW_SELECTION, PANEL_POST_PLOT, PANEL_OUTPUT_PLOT, PANEL_MOTION_PLOT})
            QVERIFY2(tree->FindItem(id), qPrintable(QString::number(id)));
        tree->setCurrentItem(tree->FindItem(PANEL_POST_VIEW_SELECTION));
        auto* panel = static_cast<CPanelView*>(w.frame->PanelView());
        auto* page = qobject_cast<postProcessorGUI::CPostDataRenderSelectionDlg*>(panel->Page());
        QVERIFY(page);
        QCOMPARE(page->StartStepCombo()->count(), 8);
        page->AnimationCheck()->setChecked(true);
        page->FrameDelayEdit()->setText("0.001");
        QVERIFY(page->OnApplyButton());
        QVERIFY(!w.frame->findChild<QToolBar*>("TOLV Animation Tools")->isHidden());
        QTRY_VERIFY(w.doc->m_viewOptions.m_animationStopped == 1 && !w.doc->m_bBusy.IsSet());
        QCOMPARE(w.doc->m_pPostData->m_firstStep, 0);

        // The step commands and Play, in animation mode.
        w.doc->m_viewOptions.m_animationMode = 1;
        w.doc->m_viewOptions.m_frameDelay = 0.0f;
        QVERIFY(w.frame->ExecuteCommand(ID_ANIM_NEXT));
        QCOMPARE(w.doc->m_pPostData->m_firstStep, 1);
        const std::string contour = w.doc->m_pPostData->m_components[w.doc->m_pPostData->m_contourComponent].m_name;
        QCOMPARE(w.doc->m_pPostData->m_components[w.doc->m_pPostData->m_contourComponent].m_stepNumber, 2);
        QVERIFY(w.frame->ExecuteCommand(ID_ANIM_LAST));
        QCOMPARE(w.doc->m_pPostData->m_firstStep, 7);
        QCOMPARE(w.doc->m_pPostData->m_components[w.doc->m_pPostData->m_contourComponent].m_name, contour);
        QVERIFY(w.frame->ExecuteCommand(ID_ANIM_FIRST));
        QVERIFY(w.frame->ExecuteCommand(ID_ANIM_PLAY));
        QCOMPARE(w.doc->m_pPostData->m_firstStep, 0);
        QVERIFY(!w.doc->m_bBusy.IsSet());
    }

    void runReadsEveryMeshFormat_data() {
        QTest::addColumn<QString>("mesh");
        QTest::addColumn<int>("format");
        QTest::newRow("NASTRAN of Gmsh") << "mesh/gmsh/tet1_f0.bdf" << int(MESH_FORMAT_NASTRAN);
        QTest::newRow("I-DEAS of Gmsh") << "mesh/gmsh/tet2.unv" << int(MESH_FORMAT_IDEAS);
        QTest::newRow("FEMAP neutral") << "mesh/tet.neu" << int(MESH_FORMAT_FEMAP);
        QTest::newRow("NUBRA") << "mesh/all_codes.nbl" << int(MESH_FORMAT_NUBRA);
        QTest::newRow("NUBRA_CSV") << "mesh/all_codes.csv" << int(MESH_FORMAT_NUBRA_CSV);
    }

    // The example with its mesh replaced by one of each format the program reads: the stand-in
    // runs it, and its result mesh is the project's.
    void runReadsEveryMeshFormat() {
        QFETCH(QString, mesh);
        QFETCH(int, format);
        ScratchDir dir;
        const fs::path input = CopyExampleProject(dir / "project");
        CTOLVDoc doc;
        QVERIFY(doc.OpenDocumentFile(input.string()));
        QVERIFY(doc.ReplaceProjectMesh((fs::path(TOLV_FIXTURES) / mesh.toStdString()).string(), format));
        const int nodes = doc.m_pMesh->m_nodeCount;
        QVERIFY(nodes > 0);
        QVERIFY(doc.OnSaveDocument(input.string()));
        QVERIFY2(RunStandInOn(input, 2), qPrintable(mesh));
        CTOLVDoc results;
        QVERIFY(results.OpenDocumentFile(input.string()));
        results.LoadRunResults();
        QCOMPARE(results.m_pPostData->m_stepCount, 2);
        QCOMPARE(results.m_pMesh->m_nodeCount, nodes);
    }

    // File > New with the dialog's own settings (a FEMAP mesh, FEMAP post files), no circuit yet:
    // Run Solver shows the results without a word.
    void defaultNewProjectRunShowsItsResults() {
        ScratchDir dir;
        // The example's mesh in the FEMAP layout, as a run that asks for it writes it.
        const fs::path example = RunExampleWithPostFormat(dir / "example", 4);
        QVERIFY(!example.empty());
        fs::rename(example.parent_path() / "post_geom", dir / "coil.neu");
        NewProjectChoice choice;
        choice.projectPath = (dir / "new").string();
        fs::create_directory(choice.projectPath);
        choice.meshFile = (dir / "coil.neu").string();
        choice.geometryKind = 0;       // the mesh is a 3D one
        choice.externalConnection = 0; // a circuit would first have to be defined
        QCOMPARE(choice.inputMeshFile, 5);
        w.doc->SetNewProjectDialog([&](CTOLVDoc&) { return std::optional<NewProjectChoice>(choice); });
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_NEW));
        QVERIFY2(rec->Texts().empty(), rec->LastText().c_str());
        QCOMPARE(w.doc->m_postOutput.m_postFileFormat, 4); // "5. FEMAP"
        w.doc->m_strSolverPath = StandInSolver();

        QVERIFY(w.frame->ExecuteCommand(ID_RUN_SOLVER));
        QTRY_VERIFY_WITH_TIMEOUT(!w.doc->m_bBusy.IsSet() && w.doc->m_pPostData->m_stepCount > 0, 30000);
        QTRY_VERIFY(w.frame->SolverConsole() && w.frame->SolverConsole()->Text().contains("end of run"));
        QVERIFY2(rec->Texts().empty(), rec->LastText().c_str());
        QCOMPARE(w.doc->m_pPostData->m_stepCount, 8);
        QCOMPARE(w.doc->m_pMesh->m_nodeCount, 405);
        QCOMPARE(w.doc->m_viewOptions.m_resultStyle, int(ResultStyleContour));
        // Magnetic field at the nodes and current in the elements, four values each, every step.
        QCOMPARE(w.doc->m_pPostData->m_componentCount, 8 * 8);
        testsupport::Screenshot(w.frame, "default-project-run");
    }

    // The three layouts of the result readers carry the same results.
    void everyPostFormatGivesTheSameResults() {
        struct Run {
            const char* format;
            int index; // of the "Post files" page's format list
            int steps = 0;
            double field = 0, current = 0;
        } runs[] = {{"NUBRA", 2}, {"I-DEAS", 1}, {"FEMAP", 4}, {"NUBRA_CSV", 7}};
        for (Run& run : runs) {
            ScratchDir dir;
            const fs::path input = RunExampleWithPostFormat(dir.path(), run.index);
            QVERIFY2(!input.empty(), run.format);
            CTOLVDoc doc;
            QVERIFY(doc.OpenDocumentFile(input.string()));
            doc.LoadRunResults();
            QVERIFY2(rec->Texts().empty(), (std::string(run.format) + ": " + rec->LastText()).c_str());
            const postProcessor::CPostData& data = *doc.m_pPostData;
            auto value = [&](const std::string& name, int step, int id) {
                for (int c = 0; c < data.m_componentCount; ++c)
                    if (data.m_components[c].m_name == name && data.m_components[c].m_stepNumber == step)
                        return data.GetValue(id, step, c);
                return -1e30;
            };
            run.steps = data.m_stepCount;
            run.field = value("BMAG-node-2", 3, 20);
            run.current = value("CURR-elem-4", 5, 7);
            QVERIFY2(run.field > -1e30 && run.current > -1e30, run.format);
        }
        for (const Run& run : runs) {
            QCOMPARE(run.steps, 8);
            // I-DEAS fields hold six digits.
            QVERIFY2(std::abs(run.field - runs[0].field) <= 1e-5 * std::abs(runs[0].field), run.format);
            QVERIFY2(std::abs(run.current - runs[0].current) <= 1e-5 * std::abs(runs[0].current), run.format);
        }
        QVERIFY(runs[0].field != 0.0 && runs[0].current != 0.0);
    }

    // A run that ends with an error code is reported, what it wrote is still read, and the
    // window goes on handling events.
    void nonZeroExitIsReportedWithoutHangingTheWindow() {
        ScratchDir dir;
        const fs::path input = CopyExample(dir);
        QVERIFY(w.doc->OpenDocumentFile(input.string()));
        w.doc->m_strSolverPath = StandInSolver();
        qputenv("TOLV_FAKESOLVER_EXIT", "3");

        QElapsedTimer clock;
        clock.start();
        QVERIFY(w.frame->ExecuteCommand(ID_RUN_SOLVER));
        QTRY_VERIFY_WITH_TIMEOUT(!w.doc->m_bBusy.IsSet() && !rec->Texts().empty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.frame->SolverConsole() && w.frame->SolverConsole()->Text().contains("end of run"),
                                 30000);
        QCOMPARE(QString::fromStdString(rec->Texts().front()), QString("VENDRALUME run ended with exit code 3."));
        QTRY_COMPARE_WITH_TIMEOUT(w.doc->m_pPostData->m_stepCount, 8, 30000);
        QVERIFY(!w.frame->Progress().InLongOperation());
        // Timers still fire: the event loop is not held by the load.
        bool fired = false;
        QTimer::singleShot(10, w.frame, [&fired] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 5000);
        QVERIFY(w.frame->QueryCommand(ID_RUN_SOLVER, false).m_bEnabled);
        QVERIFY(clock.elapsed() < 60000);
    }

    void missingSolverIsReportedAndLoadsNothing() {
        ScratchDir dir;
        const fs::path input = CopyExample(dir);
        QVERIFY(w.doc->OpenDocumentFile(input.string()));
        w.doc->m_strSolverPath = (dir / "no solver").string();
        w.doc->OnRunSolver();
        QVERIFY2(QString::fromStdString(rec->LastText()).startsWith("External program Vendralume not found.\n"),
                 rec->LastText().c_str());
        QVERIFY(!w.doc->m_bBusy.IsSet());
        QCOMPARE(w.doc->m_pPostData->m_stepCount, 0);

    }

    // Every way a solver start goes and what the console and the message say at its end.
    void consoleEndFollowsTheStart_data() {
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("consoleEnd");
        QTest::addColumn<QString>("said");
        QTest::newRow("started") << true << "--- end of run ---" << QString();
        QTest::newRow("not executable") << false << "--- the solver did not start ---" << "Error: Access denied.";
    }
    void consoleEndFollowsTheStart() {
        QFETCH(bool, executable);
        QFETCH(QString, consoleEnd);
        QFETCH(QString, said);
        ScratchDir dir;
        std::string solver = StandInSolver();
        if (!executable) {
            const fs::path copy = dir / "solver";
            fs::copy_file(solver, copy);
            fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
            solver = copy.string();
        }
        w.doc->m_strSolverPath = solver;
        QVERIFY(w.frame->ExecuteCommand(ID_ABOUT_SOLVER));
        QTRY_VERIFY_WITH_TIMEOUT(!w.doc->m_bBusy.IsSet(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.frame->SolverConsole() && w.frame->SolverConsole()->Text().contains("---"), 30000);
        QTest::qWait(50);
        const QString text = w.frame->SolverConsole()->Text();
        QVERIFY2(text.trimmed().endsWith(consoleEnd) && text.count("---") == 2, qPrintable(text));
        QCOMPARE(QString::fromStdString(rec->Texts().empty() ? std::string() : rec->LastText()), said);
    }

    void aboutRunShowsTheSolverTextAndLoadsNothing() {
        w.doc->m_strSolverPath = StandInSolver();
        QVERIFY(w.frame->ExecuteCommand(ID_ABOUT_SOLVER));
        QTRY_VERIFY_WITH_TIMEOUT(w.frame->SolverConsole() && w.frame->SolverConsole()->Text().contains("end of run"),
                                 30000);
        QVERIFY(w.frame->SolverConsole()->Text().contains("Stand-in field solver"));
        QCOMPARE(w.doc->m_pPostData->m_stepCount, 0);
        QCOMPARE(rec->Texts().size(), size_t(0));
        // A new run starts on a clear console: only its own output is shown.
        QVERIFY(w.frame->ExecuteCommand(ID_ABOUT_SOLVER));
        QVERIFY(w.doc->m_bBusy.IsSet());
        QTRY_VERIFY_WITH_TIMEOUT(!w.doc->m_bBusy.IsSet(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.frame->SolverConsole()->Text().contains("end of run"), 30000);
        QTest::qWait(100);
        QCOMPARE(w.frame->SolverConsole()->Text().count("end of run"), 1);
        QCOMPARE(w.frame->SolverConsole()->Text().count("Stand-in field solver"), 1);
    }
};

QTEST_MAIN(SolverRunGuiTest)
#include "SolverRunGuiTest.moc"
