// The road of a project between folders: Save As into an empty folder takes the mesh along, the
// copy opens and runs there with the stand-in solver, and the solver's own result files (no
// extension) come back in through File > Import > Post data with the project's name kept.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/TOLVApp.h"
#include "platform/RecordingPlatform.h"
#include "ScratchFolder.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

std::string FakeSolver() {
    return (QCoreApplication::applicationDirPath() + "/fakesolver/tolv_fakesolver").toStdString();
}

fs::path ExampleFolder() { return fs::path(TOLV_FIXTURES).parent_path().parent_path() / "examples" / "coil_in_air"; }

QString Joined(const std::vector<std::string>& texts) {
    QString all;
    for (const std::string& t : texts)
        all += QString::fromStdString(t) + "\n";
    return all;
}

} // namespace

class SaveAsRoadGuiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    std::unique_ptr<CTOLVApp> app;
    CMainFrame* frame = nullptr;
    CTOLVDoc* doc = nullptr;

private slots:
    void init() {
        rec = std::make_unique<platform::RecordingPlatform>();
        app = std::make_unique<CTOLVApp>(false);
        QVERIFY(app->InitInstance({}));
        frame = app->MainFrame();
        doc = app->Doc();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }
    void cleanup() {
        app.reset();
        rec.reset();
    }

    void saveAsIntoAnEmptyFolderOpensRunsAndImportsThere() {
        QVERIFY(fs::exists(FakeSolver()));
        ScratchDir dir;
        const fs::path first = dir / "first";
        const fs::path moved = dir / "moved";
        fs::create_directories(first);
        fs::create_directories(moved);
        fs::copy_file(ExampleFolder() / "pre_geom", first / "pre_geom");
        fs::copy_file(ExampleFolder() / "coil_in_air.vdr", first / "coil.vdr");
        QVERIFY(doc->OpenDocumentFile((first / "coil.vdr").string()));

        rec->paths.push_back((moved / "copy.vdr").string());
        QVERIFY(frame->ExecuteCommand(ID_FILE_SAVE_AS));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(moved / "copy.vdr"));
        QVERIFY(fs::exists(moved / "pre_geom"));

        // Opened in its new folder it runs there.
        QVERIFY(doc->OpenDocumentFile((moved / "copy.vdr").string()));
        QCOMPARE(Joined(rec->Texts()), QString());
        doc->m_strSolverPath = FakeSolver();
        doc->OnRunSolver();
        QTRY_VERIFY_WITH_TIMEOUT(doc->m_pPostData->m_stepCount > 0 && !doc->m_bBusy.IsSet(), 30000);
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(moved / "magnetic"));
        QVERIFY(!fs::exists(first / "magnetic"));

        // The solver's own result file, without extension, read in the project's post format;
        // the window keeps the project's name.
        doc->m_pPostData->Clear();
        rec->paths.push_back((moved / "magnetic").string());
        QVERIFY(frame->ExecuteCommand(ID_IMPORT_POST));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(doc->m_pPostData->m_stepCount > 0);
        QCOMPARE(frame->windowTitle(), QString("copy.vdr - TOLV"));

        // A file that brings nothing says so.
        std::ofstream(moved / "empty") << "";
        rec->paths.push_back((moved / "empty").string());
        QVERIFY(frame->ExecuteCommand(ID_IMPORT_POST));
        QCOMPARE(rec->Texts().size(), size_t(1));
    }

    void aProjectWhoseMeshIsMissingNamesTheFile() {
        ScratchDir dir;
        fs::copy_file(ExampleFolder() / "coil_in_air.vdr", dir / "coil.vdr");
        QVERIFY(!doc->OpenDocumentFile((dir / "coil.vdr").string()));
        QVERIFY2(Joined(rec->Texts()).contains(QString::fromStdString((dir / "pre_geom").string() + ", which is missing")),
                 qPrintable(Joined(rec->Texts())));
    }
};

QTEST_MAIN(SaveAsRoadGuiTest)
#include "SaveAsRoadGuiTest.moc"
