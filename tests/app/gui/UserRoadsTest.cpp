// Roads a new user takes through the main window, each ending with the window saying what it
// did: the tree's highlight is the page shown however the tree moved or was rebuilt, a mesh
// import that is refused changes nothing, a plot page or a grayed command says what it wants,
// Ctrl+P prints the graph shown, and a project file that cannot be read is said in one box.
// Controls are found by their names, as a screen reader finds them.

#include "app/CommandIds.h"
#include "app/PanelKinds.h"
#include "app/ListEdit.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PanelView.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/PrintPicture.h"
#include "meshsetup/gui/ModelGeometryDlg.h"
#include "platform/RecordingPlatform.h"
#include "results/gui/OutputPlotSelectionDlg.h"

#include "MainWindow.h"
#include "PageDriver.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using testsupport::Joined;

namespace {

// The wheel turned `notches` notches away from the user over `widget`.
void Wheel(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
}

QString Ids(const QList<QTreeWidgetItem*>& items) {
    QStringList ids;
    for (const QTreeWidgetItem* item : items)
        ids << item->text(0);
    return ids.join(", ");
}

} // namespace

class UserRoadsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    testsupport::MainWindow w;

    CCommandTreeView* Tree() {
        QString why;
        auto* tree = pagetest::Named<CCommandTreeView>(w.frame, "Project command tree", &why);
        if (!tree)
            qWarning("%s", qPrintable(why));
        return tree;
    }
    CPanelView* Panel() { return static_cast<CPanelView*>(w.frame->PanelView()); }

    // Clicks the item as the user does, where it shows in the tree now (scrolled to only when
    // it is out of sight).
    static void Click(CCommandTreeView* tree, int id) {
        QTreeWidgetItem* item = tree->FindItem(id);
        QVERIFY(item);
        if (!tree->viewport()->rect().contains(tree->visualItemRect(item)))
            tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }

    // The one highlighted item is that of the page shown.
    void CheckHighlight(CCommandTreeView* tree, int shownKind) {
        QCOMPARE(Panel()->Kind(), shownKind);
        const QList<QTreeWidgetItem*> selected = tree->selectedItems();
        QVERIFY2(selected.size() == 1 && selected.front() == tree->FindItem(shownKind),
                 qPrintable("highlighted: " + Ids(selected)));
        QCOMPARE(tree->currentItem(), tree->FindItem(shownKind));
    }

    // The example project copied into `folder` opened in the window.
    fs::path OpenExample(const fs::path& folder) {
        const fs::path input = CopyExampleProject(folder);
        if (!w.doc->OpenDocumentFile(input.string()))
            return {};
        return input;
    }

    // A stand-in run of the project open, from the toolbar's Run Solver.
    bool RunSolver() {
        w.doc->m_strSolverPath = StandInSolver();
        if (!w.frame->ExecuteCommand(ID_RUN_SOLVER))
            return false;
        QTest::qWaitFor([&] { return !w.doc->m_bBusy.IsSet() && w.doc->m_pPostOutputData->m_steps.size() > 0; },
                        60000);
        QCoreApplication::processEvents();
        return w.doc->m_pPostOutputData->m_steps.size() > 0;
    }

private slots:
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() {
        printing::SetPrintDialog({});
        w = {};
        rec.reset();
    }

    void theHighlightIsThePageShown_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    // The panel above the tree grows, the wheel turns the tree, a click lands on "Post files":
    // its page shows and it alone is highlighted; so after a run added the result items and
    // after a reopen rebuilt the tree.
    void theHighlightIsThePageShown() {
        QFETCH(QSize, size);
        w = testsupport::StartMainWindow({}, size);
        QVERIFY(w.frame);
        ScratchDir dir;
        QVERIFY(!OpenExample(dir.path()).empty());
        CCommandTreeView* tree = Tree();
        QVERIFY(tree);

        Click(tree, PANEL_ANALYSIS);
        CheckHighlight(tree, PANEL_ANALYSIS);
        Wheel(tree->viewport(), 3);
        Click(tree, PANEL_POST_FILES);
        testsupport::Screenshot(w.frame, "highlight_after_wheel");
        CheckHighlight(tree, PANEL_POST_FILES);
        Click(tree, PANEL_COORDINATES);
        CheckHighlight(tree, PANEL_COORDINATES);
        Click(tree, PANEL_POST_FILES);
        CheckHighlight(tree, PANEL_POST_FILES);

        QVERIFY(RunSolver());
        QVERIFY(tree->FindItem(PANEL_OUTPUT_PLOT));
        CheckHighlight(tree, PANEL_POST_FILES);
        Click(tree, PANEL_OUTPUT_PLOT);
        CheckHighlight(tree, PANEL_OUTPUT_PLOT);

        // A reopen rebuilds the tree and shows no page: nothing is highlighted.
        QVERIFY(w.doc->OpenDocumentFile((dir.path() / "coil_in_air.vdr").string()));
        QCoreApplication::processEvents();
        QVERIFY(!Panel()->isVisible() || !Panel()->Page());
        QVERIFY2(tree->selectedItems().isEmpty(), qPrintable(Ids(tree->selectedItems())));
        Click(tree, PANEL_GEOMETRY);
        CheckHighlight(tree, PANEL_GEOMETRY);
    }

    // A file the chosen format cannot read: the mesh, the problem list and the folder stay as
    // they were, and nothing is asked before the file was read.
    void aRefusedMeshImportChangesNothing() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        const fs::path input = OpenExample(dir.path() / "project");
        QVERIFY(!input.empty());
        const int nodes = w.doc->m_pMesh->m_nodeCount;
        const std::string meshBefore = ReadFileBytes(input.parent_path() / "pre_geom");
        std::ofstream(dir.path() / "garbage.neu") << "this is no mesh\n";
        rec->profile.WriteInt("Settings", "FileFormat", 5);
        rec->paths.push_back((dir.path() / "garbage.neu").string());
        QVERIFY(w.frame->ExecuteCommand(ID_IMPORT_MESH));
        QCOMPARE(rec->messages.size(), size_t(1));
        QVERIFY2(!(rec->messages.front().type & platform::MB_YESNO), rec->LastText().c_str());
        QVERIFY2(QString::fromStdString(rec->LastText()).contains("The mesh is left as it was."), rec->LastText().c_str());
        QCOMPARE(w.doc->m_pMesh->m_nodeCount, nodes);
        QCOMPARE(ReadFileBytes(input.parent_path() / "pre_geom"), meshBefore);

        rec->messages.clear();
        QCOMPARE(Joined(w.doc->SolverProblems(true)), QString());
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_SAVE));
        QCOMPARE(Joined(rec->Texts()), QString());
        rec->answers = {platform::IDNO};
        QVERIFY(w.doc->OpenDocumentFile(input.string()));
        QCOMPARE(Joined(rec->Texts()), QString(kSavePromptText) + "\n");
        QCOMPARE(w.doc->m_pMesh->m_nodeCount, nodes);
    }

    // The output and motion plots with rows highlighted but none ticked say what to tick; with
    // the graph shown Ctrl+P prints it.
    void plotPagesSayWhatToTickAndTheGraphPrints() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        QVERIFY(!OpenExample(dir.path()).empty());
        QVERIFY(RunSolver());
        CCommandTreeView* tree = Tree();
        QVERIFY(tree);
        for (int kind : {PANEL_OUTPUT_PLOT, PANEL_MOTION_PLOT}) {
            Click(tree, kind);
            COverlapPage* page = Panel()->Page();
            QVERIFY(page);
            auto* components = pagetest::Named<QListWidget>(page, "Component");
            QVERIFY(components);
            QCOMPARE(components->currentRow(), 0);
            rec->messages.clear();
            const std::vector<std::uint8_t> before = w.doc->m_graphPicture;
            QVERIFY(pagetest::Press(page, "Apply"));
            QCOMPARE(rec->messages.size(), size_t(1));
            QVERIFY2(QString::fromStdString(rec->LastText()).contains("tick the box of"),
                     rec->LastText().c_str());
            QVERIFY(w.doc->m_graphPicture == before);
        }

        // Ticked, the component is drawn; Ctrl+P then prints the graph, not nothing.
        auto* components = pagetest::Named<QListWidget>(Panel()->Page(), "Component");
        components->item(0)->setCheckState(Qt::Checked);
        rec->messages.clear();
        QVERIFY(pagetest::Press(Panel()->Page(), "Apply"));
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(w.frame->IsGraphViewShown());
        const fs::path pdf = dir.path() / "graph.pdf";
        printing::SetPrintDialog([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        });
        const std::vector<QAction*> keys = w.frame->ActionsFor(ID_FILE_PRINT);
        QVERIFY(!keys.empty());
        keys.front()->trigger();
        QCOMPARE(Joined(rec->Texts()), QString());
        QVERIFY(fs::exists(pdf) && fs::file_size(pdf) > 0);
    }

    // A model without materials: Save and Save As say why they are grayed (tooltip, status bar
    // while the File menu is open); a new material is one of the mesh's own domains; the
    // Geometry page's Apply says which materials it made.
    void grayedSaveSaysWhyAndMaterialsComeFromTheMesh() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        QVERIFY(!OpenExample(dir.path()).empty());
        // A 2D model of the example's 3D mesh, its materials gone: nothing of the kind to save.
        w.doc->m_geometry.m_geometryKind = GEOMETRY_2D_Z_INVARIANT;
        w.doc->m_materials.m_materials.clear();
        w.frame->UpdateCommandUI();
        const CCmdUI save = w.frame->QueryCommand(ID_FILE_SAVE, false);
        QVERIFY(!save.m_bEnabled);
        QVERIFY2(QString::fromStdString(save.m_why).contains("no material"), save.m_why.c_str());
        for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
            for (QAction* action : w.frame->ActionsFor(id))
                QVERIFY2(action->toolTip().endsWith(QString::fromStdString(save.m_why)), qPrintable(action->toolTip()));
        QMenu* file = w.frame->menuBar()->findChild<QMenu*>();
        QVERIFY(file);
        for (QMenu* m : w.frame->menuBar()->findChildren<QMenu*>())
            if (m->title() == "&File")
                file = m;
        emit file->aboutToShow();
        QVERIFY2(w.frame->statusBar()->currentMessage().contains("Save, Save As...: The model has no material"),
                 qPrintable(w.frame->statusBar()->currentMessage()));

        // The Materials list's Add takes a domain of the mesh, not a material 1 it may lack.
        CCommandTreeView* tree = Tree();
        Click(tree, PANEL_MATERIALS);
        auto* list = dynamic_cast<CListEditDlg*>(Panel()->Page());
        QVERIFY(list);
        list->OnNewItem(listEdit::CMD_NEW_VOLUME_MATERIAL);
        QCOMPARE(w.doc->m_materials.m_materials.size(), size_t(1));
        const int id = w.doc->m_materials.m_materials.front()->m_id;
        bool inMesh = false;
        for (const auto& p : w.doc->m_pMesh->m_properties)
            inMesh = inMesh || p.m_propId == id;
        QVERIFY2(inMesh, qPrintable(QString::number(id)));
        w.frame->UpdateCommandUI();
        QVERIFY(w.frame->QueryCommand(ID_FILE_SAVE, false).m_bEnabled);
        for (QAction* action : w.frame->ActionsFor(ID_FILE_SAVE))
            QVERIFY(!action->toolTip().contains(QString::fromStdString(save.m_why)));

        // Without materials again, the Geometry page's Apply takes the mesh's domains and says so.
        w.doc->m_materials.m_materials.clear();
        Click(tree, PANEL_GEOMETRY);
        auto* geometry = dynamic_cast<CModelGeometryDlg*>(Panel()->Page());
        QVERIFY(geometry);
        geometry->KindList()->setCurrentRow(0);
        rec->messages.clear();
        QVERIFY(pagetest::PressApply(geometry));
        QVERIFY(w.doc->HasMaterial());
        QCOMPARE(rec->messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(rec->LastText()).contains("were made its materials"), rec->LastText().c_str());
    }

    // "Define R&L" keeps its "&" for screen readers.
    void anAmpersandInACaptionIsRead() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        QVERIFY(!OpenExample(dir.path()).empty());
        w.doc->m_simulation.m_externalConnection = 1;
        w.frame->ShowCircuitItem(true);
        Click(Tree(), PANEL_CIRCUIT);
        QVERIFY(Panel()->Page());
        QPushButton* found = nullptr;
        for (auto* button : Panel()->Page()->findChildren<QPushButton*>())
            if (button->text() == "Define R&&L")
                found = button;
        QVERIFY(found);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(found);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QString("Define R&L"));
    }

    // A project file that is no project: File > Open says so in one box, the section's own
    // message first.
    void aGarbageProjectFileIsSaidOnce() {
        w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        ScratchDir dir;
        const fs::path input = OpenExample(dir.path());
        QVERIFY(!input.empty());
        std::ofstream(dir.path() / "garbage.vdr") << "garbage\nmore garbage\n";
        rec->paths.push_back((dir.path() / "garbage.vdr").string());
        rec->answers.push_back(platform::IDNO); // keep the model open unsaved
        rec->messages.clear();
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_OPEN));
        std::vector<std::string> errors;
        for (const auto& m : rec->messages)
            if ((m.type & 0xF) != platform::MB_YESNOCANCEL && (m.type & 0xF) != platform::MB_YESNO)
                errors.push_back(m.text);
        QVERIFY2(errors.size() == 1, qPrintable(Joined(errors)));
        QVERIFY2(QString::fromStdString(errors.front()).contains("could not be read: line 1"), errors.front().c_str());
        QVERIFY2(QString::fromStdString(errors.front()).contains("Not a valid"), errors.front().c_str());
    }
};

QTEST_MAIN(UserRoadsTest)
#include "UserRoadsTest.moc"
