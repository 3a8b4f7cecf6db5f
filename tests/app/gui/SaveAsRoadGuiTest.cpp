// The road of a project between folders: Save As into an empty folder takes the mesh along, the
// copy opens and runs there with the stand-in solver, and the solver's own result files (no
// extension) come back in through File > Import > Post data with the project's name kept.

#include "analysis/gui/NewProjectDlg.h"
#include "app/CommandIds.h"
#include "app/PanelKinds.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/PanelView.h"
#include "common/gui/PathDialog.h"
#include "meshsetup/gui/ModelGeometryDlg.h"
#include "platform/RecordingPlatform.h"
#include "MainWindow.h"
#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using testsupport::Joined;

class SaveAsRoadGuiTest : public QObject {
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
        w = {};
        rec.reset();
    }

    void saveAsIntoAnEmptyFolderOpensRunsAndImportsThere() {
        QVERIFY(fs::exists(StandInSolver()));
        ScratchDir dir;
        const fs::path first = dir / "first";
        const fs::path moved = dir / "moved";
        fs::create_directories(moved);
        QVERIFY(w.doc->OpenDocumentFile(CopyExampleProject(first, "coil.vdr").string()));

        rec->paths.push_back((moved / "copy.vdr").string());
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_SAVE_AS));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(moved / "copy.vdr"));
        QVERIFY(fs::exists(moved / "pre_geom"));

        // Opened in its new folder it runs there.
        // The project open is replaced: the question first, No as it was just saved.
        rec->answers = {platform::IDNO};
        QVERIFY(w.doc->OpenDocumentFile((moved / "copy.vdr").string()));
        QCOMPARE(Joined(rec->Texts()), QString(kSavePromptText) + "\n");
        rec->messages.clear();
        w.doc->m_strSolverPath = StandInSolver();
        w.doc->OnRunSolver();
        QTRY_VERIFY_WITH_TIMEOUT(w.doc->m_pPostData->m_stepCount > 0 && !w.doc->m_bBusy.IsSet(), 30000);
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(moved / "magnetic"));
        QVERIFY(!fs::exists(first / "magnetic"));

        // The solver's own result file, without extension, read in the project's post format;
        // the window keeps the project's name.
        w.doc->m_pPostData->Clear();
        rec->paths.push_back((moved / "magnetic").string());
        QVERIFY(w.frame->ExecuteCommand(ID_IMPORT_POST));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(w.doc->m_pPostData->m_stepCount > 0);
        QCOMPARE(w.frame->windowTitle(), QString("copy.vdr - TOLV"));

        // A file that brings nothing says so.
        std::ofstream(moved / "empty") << "";
        rec->paths.push_back((moved / "empty").string());
        QVERIFY(w.frame->ExecuteCommand(ID_IMPORT_POST));
        QCOMPARE(rec->Texts().size(), size_t(1));
    }

    // File > New as the dialog opens (2D, FEMAP neutral, CIRCUIT input) with a NUBRA mesh:
    // the project is made and says why its mesh is empty; opened again it has its model, and
    // the Mesh > File page reads the file in its own format, after which it saves and reopens.
    void newWithTheDefaultsAndAMeshOfAnotherFormatIsMendedOnTheMeshPage() {
        ScratchDir dir;
        const fs::path folder = dir / "project";
        fs::create_directories(folder);
        // A 3D mesh: the 2D model finds no domains in it until its kind is set to 3D.
        fs::copy_file(ExampleProject() / "pre_geom", dir / "mesh_from_gmsh.msh");
        rec->paths.push_back((dir / "mesh_from_gmsh.msh").string());
        pagetest::WhenModal<analysisGUI::CNewProjectDlg>([&](analysisGUI::CNewProjectDlg* dlg) {
            pagetest::WhenModal<CPathDialog>([&](CPathDialog* chooser) {
                chooser->findChild<QLineEdit*>("folderEdit")->setText(QString::fromStdString(folder.string()));
                chooser->accept();
            });
            QTest::mouseClick(dlg->findChild<QPushButton*>("projectPathButton"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("meshFileButton"), Qt::LeftButton);
            testsupport::Screenshot(dlg, "new_project_defaults");
            dlg->accept();
        });
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_NEW));
        QVERIFY(fs::exists(folder / "input.vdr"));
        // One box: what the reader found, that the project is saved, and where to mend it.
        QCOMPARE(rec->Texts().size(), size_t(1));
        const QString said = QString::fromStdString(rec->Texts().front());
        QVERIFY2(said.contains(QString::fromStdString((folder / "pre_geom2D.neu").string() + ", read as FEMAP neutral:")),
                 qPrintable(said));
        QVERIFY2(said.contains("The file is saved.") && said.contains("on the Mesh > File page"), qPrintable(said));
        rec->messages.clear();

        QVERIFY(w.doc->OpenDocumentFile((folder / "input.vdr").string()));
        QCOMPARE(rec->Texts().size(), size_t(1));
        testsupport::Screenshot(w.frame, "reopened_without_mesh");
        auto* tree = static_cast<CCommandTreeView*>(w.frame->CommandTreeView());
        tree->setCurrentItem(tree->FindItem(PANEL_MESH_SOURCE));
        auto* page = dynamic_cast<CModelMeshDlg*>(static_cast<CPanelView*>(w.frame->PanelView())->Page());
        QVERIFY(page);
        QVERIFY(page->FormatList()->isEnabled());
        QCOMPARE(page->MeshFileEdit()->text(), QString::fromStdString((folder / "pre_geom2D.neu").string()));
        page->FormatList()->setCurrentRow(2);
        QVERIFY(page->Apply());
        testsupport::Screenshot(w.frame, "mesh_page_applied");
        QVERIFY(w.doc->m_pMesh->m_nodeCount > 0);
        w.frame->UpdateCommandUI();
        QVERIFY(!w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
        tree->setCurrentItem(tree->FindItem(PANEL_GEOMETRY));
        auto* geometry = dynamic_cast<CModelGeometryDlg*>(static_cast<CPanelView*>(w.frame->PanelView())->Page());
        QVERIFY(geometry);
        geometry->KindList()->setCurrentRow(0);
        QVERIFY(geometry->Apply());
        QVERIFY(w.doc->HasMaterial());
        w.frame->UpdateCommandUI();
        QVERIFY(w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_SAVE));

        rec->messages.clear();
        // The project open is replaced: the question first, No as it was just saved.
        rec->answers = {platform::IDNO};
        QVERIFY(w.doc->OpenDocumentFile((folder / "input.vdr").string()));
        QCOMPARE(Joined(rec->Texts()), QString(kSavePromptText) + "\n");
        QCOMPARE(w.doc->m_geometry.m_inputMeshFile, 2);
        QVERIFY(w.doc->m_pMesh->m_nodeCount > 0);
        testsupport::Screenshot(w.frame, "reopened_with_mesh");
    }

    // A mesh imported into a window without a project gives the tree of a new project; Save
    // asks for a name and takes the mesh along, so the project opens again with it.
    void meshImportIntoAnEmptyWindowSavesAProjectThatReopens() {
        auto* tree = qobject_cast<QTreeWidget*>(w.frame->CommandTreeView());
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(!w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
        ScratchDir dir;
        rec->profile.WriteInt("Settings", "FileFormat", 2);
        rec->paths.push_back((ExampleProject() / "pre_geom").string());
        QVERIFY(w.frame->ExecuteCommand(ID_IMPORT_MESH));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(tree->topLevelItemCount() > 0);
        w.frame->UpdateCommandUI();
        QVERIFY(w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
        testsupport::Screenshot(w.frame, "import_into_empty_window");

        rec->paths.push_back((dir / "imported.vdr").string());
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_SAVE));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(dir / "pre_geom"));
        const int nodes = w.doc->m_pMesh->m_nodeCount;
        // The project open is replaced: the question first, No as it was just saved.
        rec->answers = {platform::IDNO};
        QVERIFY(w.doc->OpenDocumentFile((dir / "imported.vdr").string()));
        QCOMPARE(Joined(rec->Texts()), QString(kSavePromptText) + "\n");
        QCOMPARE(w.doc->m_pMesh->m_nodeCount, nodes);
        QCOMPARE(w.frame->windowTitle(), QString("imported.vdr - TOLV"));
    }

    // The project opens with its model and says which file is missing; the window keeps its name.
    void aProjectWhoseMeshIsMissingNamesTheFile() {
        ScratchDir dir;
        fs::copy_file(ExampleProject() / "coil_in_air.vdr", dir / "coil.vdr");
        QVERIFY(w.doc->OpenDocumentFile((dir / "coil.vdr").string()));
        QCOMPARE(rec->Texts().size(), size_t(1));
        QVERIFY2(Joined(rec->Texts()).contains(QString::fromStdString((dir / "pre_geom").string() + ", read as NUBRA:")),
                 qPrintable(Joined(rec->Texts())));
        QVERIFY(w.doc->HasMaterial());
        QCOMPARE(w.frame->windowTitle(), QString("coil.vdr - TOLV"));
        QVERIFY(w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
    }
};

QTEST_MAIN(SaveAsRoadGuiTest)
#include "SaveAsRoadGuiTest.moc"
