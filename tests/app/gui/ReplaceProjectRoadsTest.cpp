// Nothing is lost on the roads that replace the open project: a file dropped on the window, File >
// Open and File > New ask "Save current file content ?" first (Yes saves, No discards, Cancel keeps
// the project), and a file that cannot be read leaves the project as it was. A dialog a page opens
// changes the page only with OK. The grayed Save, a missing solver and a missing folder say what
// to do. Controls are found by their names, as a screen reader finds them.

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/PanelKinds.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/PanelView.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"

#include "MainWindow.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using testsupport::Joined;

namespace {

// `path` dragged onto the main window and dropped there, as the desktop's file manager does.
void Drop(QWidget* window, const fs::path& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    const QPoint at(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();
}

// What a road must leave as it was: the model's change, its name and its mesh.
struct Project {
    int outputMesh = 0;
    std::string path;
    int nodes = 0;
    bool operator==(const Project&) const = default;
};

} // namespace

class ReplaceProjectRoadsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    testsupport::MainWindow w;

    CPanelView* Panel() { return static_cast<CPanelView*>(w.frame->PanelView()); }

    void Click(int kind) {
        auto* tree = pagetest::Named<CCommandTreeView>(w.frame, "Project command tree");
        QVERIFY(tree);
        QTreeWidgetItem* item = tree->FindItem(kind);
        QVERIFY(item);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
        QCOMPARE(Panel()->Kind(), kind);
    }

    // The example opened, then its output request's "Mesh" box flipped and applied on its page:
    // a change the project file does not hold yet.
    fs::path OpenWithAChange(const fs::path& folder) {
        const fs::path input = CopyExampleProject(folder);
        if (!w.doc->OpenDocumentFile(input.string()))
            return {};
        Click(PANEL_OUTPUT_FILE);
        auto* page = dynamic_cast<COverlapPage*>(Panel()->Page());
        auto* mesh = page ? pagetest::Named<QAbstractButton>(page, "Mesh") : nullptr;
        if (!mesh)
            return {};
        mesh->click();
        if (!pagetest::PressApply(page))
            return {};
        return input;
    }

    Project Now() const {
        return {w.doc->m_postOutput.m_outputMesh, w.doc->GetPathName(), w.doc->m_pMesh->m_nodeCount};
    }

    // The errors shown, the save question left out.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& m : rec->messages)
            if (m.text != kSavePromptText)
                errors.push_back(m.text);
        return errors;
    }

private slots:
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() {
        w = {};
        rec.reset();
    }

    void aDropAsksFirstAndAFileThatDoesNotReadChangesNothing_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void aDropAsksFirstAndAFileThatDoesNotReadChangesNothing() {
        QFETCH(QSize, size);
        w = testsupport::StartMainWindow({}, size);
        QVERIFY(w.frame);
        ScratchDir dir;
        const fs::path input = OpenWithAChange(dir.path() / "open");
        QVERIFY(!input.empty());
        const fs::path other = CopyExampleProject(dir.path() / "other", "other.vdr");
        const Project changed = Now();
        testsupport::Screenshot(w.frame, "drop_before");

        // Cancel keeps the project, the change with it.
        rec->messages.clear();
        rec->answers = {platform::IDCANCEL};
        Drop(w.frame, other);
        QCOMPARE(Joined(rec->Texts()), QString(kSavePromptText) + "\n");
        QVERIFY(Now() == changed);

        // A mesh file and a garbage file, the change not saved (No): each is said once and the
        // project stays open as it was, under its name, with its mesh.
        std::ofstream(dir.path() / "garbage.vdr") << "garbage\nmore garbage\n";
        for (const fs::path& file : {ExampleProject() / "pre_geom", dir.path() / "garbage.vdr"}) {
            rec->messages.clear();
            rec->answers = {platform::IDNO};
            Drop(w.frame, file);
            QCOMPARE(rec->messages.front().text, std::string(kSavePromptText));
            const std::vector<std::string> errors = Errors();
            QVERIFY2(errors.size() == 1, qPrintable(Joined(errors)));
            QVERIFY2(QString::fromStdString(errors.front()).contains("could not be read"), errors.front().c_str());
            QVERIFY(Now() == changed);
            QCOMPARE(w.frame->windowTitle(), QString("coil_in_air.vdr - TOLV"));
        }
        testsupport::Screenshot(w.frame, "drop_after_mesh");

        // No discards the change: the dropped project opens as its file holds it.
        rec->answers = {platform::IDNO};
        Drop(w.frame, other);
        QCOMPARE(w.doc->GetPathName(), other.string());
        QVERIFY(w.doc->m_postOutput.m_outputMesh != changed.outputMesh);
        QVERIFY(w.doc->m_pMesh->m_nodeCount == changed.nodes);

        // Yes saves the change first, into the project it belongs to (the dropped one here).
        Click(PANEL_OUTPUT_FILE);
        auto* page = dynamic_cast<COverlapPage*>(Panel()->Page());
        QVERIFY(page);
        pagetest::Named<QAbstractButton>(page, "Mesh")->click();
        QVERIFY(pagetest::PressApply(page));
        rec->answers = {platform::IDYES};
        Drop(w.frame, input);
        QCOMPARE(w.doc->GetPathName(), input.string());
        QVERIFY(w.doc->m_postOutput.m_outputMesh != changed.outputMesh);
        rec->answers = {platform::IDNO};
        Drop(w.frame, other);
        QCOMPARE(w.doc->GetPathName(), other.string());
        QCOMPARE(w.doc->m_postOutput.m_outputMesh, changed.outputMesh);
    }

    // File > Open of a file that does not read, File > Open of the project itself and File > New
    // whose mesh cannot be copied: each asks first, and the one that fails leaves the project.
    void everyRoadThatReplacesTheProjectAsksAndAFailureChangesNothing() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        const fs::path input = OpenWithAChange(dir.path() / "open");
        QVERIFY(!input.empty());
        const Project changed = Now();
        std::ofstream(dir.path() / "garbage.vdr") << "garbage\n";

        struct Road {
            const char* name;
            std::function<void()> take;
        };
        const Road roads[] = {
            {"File > Open of a garbage file",
             [&] {
                 rec->paths.push_back((dir.path() / "garbage.vdr").string());
                 QVERIFY(w.frame->ExecuteCommand(ID_FILE_OPEN));
             }},
            {"File > Open of a mesh file",
             [&] {
                 rec->paths.push_back((ExampleProject() / "pre_geom").string());
                 QVERIFY(w.frame->ExecuteCommand(ID_FILE_OPEN));
             }},
            {"File > New with a mesh that is not there",
             [&] {
                 NewProjectChoice choice;
                 choice.projectPath = (dir.path() / "new").string();
                 choice.fileName = "new.vdr";
                 choice.inputMeshFile = MESH_FORMAT_NUBRA;
                 choice.meshFile = (dir.path() / "missing.nbl").string();
                 w.doc->SetNewProjectDialog([choice](CTOLVDoc&) { return std::optional<NewProjectChoice>(choice); });
                 QVERIFY(w.frame->ExecuteCommand(ID_FILE_NEW));
             }},
        };
        for (const Road& road : roads) {
            rec->messages.clear();
            rec->answers = {platform::IDNO};
            road.take();
            QVERIFY2(!rec->messages.empty() && rec->messages.front().text == kSavePromptText, road.name);
            QVERIFY2(Errors().size() == 1, qPrintable(QString(road.name) + ": " + Joined(Errors())));
            QVERIFY2(Now() == changed, road.name);
            QVERIFY2(!w.doc->m_bBusy.IsSet(), road.name);
        }

        // Open of the project itself: Cancel keeps the change, No goes back to the file.
        rec->messages.clear();
        rec->answers = {platform::IDCANCEL};
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_OPEN));
        QVERIFY(Now() == changed);
        rec->answers = {platform::IDNO};
        rec->paths.push_back(input.string());
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_OPEN));
        QCOMPARE(w.doc->GetPathName(), input.string());
        QVERIFY(w.doc->m_postOutput.m_outputMesh != changed.outputMesh);
    }

    // A file on the command line that is no project: said once, then the empty window.
    void aCommandLineFileThatDoesNotReadGivesTheEmptyWindow() {
        w = testsupport::StartMainWindow({QString::fromStdString((ExampleProject() / "pre_geom").string())});
        QVERIFY(w.frame);
        QCOMPARE(rec->messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(rec->LastText()).contains("could not be read"), rec->LastText().c_str());
        QCOMPARE(w.doc->GetPathName(), std::string());
        QCOMPARE(w.frame->windowTitle(), QString("Untitled - TOLV"));
    }

    // Each dialog of the Result "output" file page, cancelled at once or after an edit, leaves the
    // page as it was: Apply stays off and leaving the page asks nothing. OK is a change.
    void aDialogCancelledLeavesItsPageUnchanged_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("integration") << "Define  integration";
        QTest::newRow("loops") << "Define loops";
        QTest::newRow("surfaces") << "Define surfaces";
        QTest::newRow("domains") << "Define domains";
        QTest::newRow("iron loss") << "Iron loss constants";
    }
    void aDialogCancelledLeavesItsPageUnchanged() {
        QFETCH(QString, button);
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        QVERIFY(w.doc->OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        // Every define button and the iron-loss button within reach.
        w.doc->m_postOutput.m_integral = w.doc->m_postOutput.m_magneticFlux = 1;
        w.doc->m_postOutput.m_currentFlux = w.doc->m_postOutput.m_nodalForce = 1;
        w.doc->m_postOutput.m_ironLossKind = 1;
        Click(PANEL_OUTPUT_FILE);
        auto* page = dynamic_cast<COverlapPage*>(Panel()->Page());
        QVERIFY(page);
        QVERIFY(!page->IsModified());
        // What the dialogs change in place while they are open.
        const auto request = [this] {
            const postProcessor::CPostOutput& q = w.doc->m_postOutput;
            QString text = QString("loops %1, surfaces %2, points %3, regions %4, iron %5")
                               .arg(q.m_loops.size())
                               .arg(q.m_fluxSurfaces.size())
                               .arg(q.m_integPoints.size())
                               .arg(q.m_regionMaterialCounts.size())
                               .arg(q.m_ironLossFrequency);
            for (int i = 0; i < w.doc->m_materials.GetVolumeMaterialCount(); ++i)
                text += QString(" %1").arg(w.doc->m_materials.GetVolumeMaterial(i)->m_nodalForceRegion);
            return text;
        };
        const QString before = request();

        // Cancel at once, then Cancel after the dialog's own rows were changed.
        for (bool edit : {false, true}) {
            pagetest::WhenModal<QDialog>([edit](QDialog* dialog) {
                if (edit)
                    for (const QString name : {"Add", "New region", "Add domain to region", "Add -->"})
                        if (auto* b = pagetest::Named<QPushButton>(dialog, name))
                            b->click();
                dialog->reject();
            });
            QVERIFY(pagetest::Press(page, button));
            QVERIFY2(!page->ApplyButton()->isEnabled(), edit ? "after an edit" : "at once");
            QCOMPARE(request(), before);
        }
        testsupport::Screenshot(w.frame, qPrintable("dialog_cancelled_" + QString(QTest::currentDataTag()).replace(' ', '_')));
        rec->messages.clear();
        Click(PANEL_COORDINATES);
        QCOMPARE(Joined(rec->Texts()), QString());

        // OK is a change of the page.
        Click(PANEL_OUTPUT_FILE);
        page = dynamic_cast<COverlapPage*>(Panel()->Page());
        QVERIFY(page);
        pagetest::WhenModal<QDialog>([](QDialog* dialog) { QVERIFY(pagetest::PressOk(dialog)); });
        QVERIFY(pagetest::Press(page, button));
        QVERIFY(page->ApplyButton()->isEnabled());
    }

    // The grayed Save of the empty window says that no project is open; Run Solver without the
    // solver says where its path is set; Save As into a folder that is not there says so.
    void theWordsSayWhatToDo() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        w.frame->UpdateCommandUI();
        const CCmdUI save = w.frame->QueryCommand(ID_FILE_SAVE, false);
        QVERIFY(!save.m_bEnabled);
        QCOMPARE(save.m_why, std::string(kNoProjectOpenText));
        for (QAction* action : w.frame->ActionsFor(ID_FILE_SAVE))
            QVERIFY2(action->toolTip().endsWith(kNoProjectOpenText), qPrintable(action->toolTip()));
        for (QMenu* menu : w.frame->menuBar()->findChildren<QMenu*>())
            if (menu->title() == "&File")
                emit menu->aboutToShow();
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(kNoProjectOpenText),
                 qPrintable(w.frame->statusBar()->currentMessage()));
        testsupport::Screenshot(w.frame, "empty_window_save_reason");

        ScratchDir dir;
        QVERIFY(w.doc->OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        w.frame->UpdateCommandUI();
        QVERIFY(w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);

        const std::string missing = (dir.path() / "no-solver-here").string();
        for (const std::string& path : {std::string(), missing}) {
            rec->messages.clear();
            w.doc->m_strSolverPath = path;
            QVERIFY(w.frame->ExecuteCommand(ID_RUN_SOLVER));
            const QString text = QString::fromStdString(rec->LastText());
            QVERIFY2(text.startsWith("External program Vendralume not found.\n"), qPrintable(text));
            QVERIFY2(text.contains("Tools > \"Set Vendralume path...\""), qPrintable(text));
            QVERIFY2(path.empty() || text.contains(QString::fromStdString(path)), qPrintable(text));
        }

        rec->messages.clear();
        const fs::path folder = dir.path() / "no such folder";
        rec->paths.push_back((folder / "model.vdr").string());
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_SAVE_AS));
        const std::vector<std::string> errors = Errors();
        QVERIFY2(errors.size() == 1, qPrintable(Joined(errors)));
        QCOMPARE(errors.front(), "Couldn't write to specified file:\nthe folder " + folder.string() + " does not exist.");
        QVERIFY(!fs::exists(folder));
        QCOMPARE(w.doc->GetPathName(), (dir.path() / "coil_in_air.vdr").string());
    }
};

QTEST_MAIN(ReplaceProjectRoadsTest)
#include "ReplaceProjectRoadsTest.moc"
