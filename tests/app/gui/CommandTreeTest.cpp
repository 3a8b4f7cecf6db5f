// The project command tree: its items for the analysis settings, the single-item and result
// operations, and what selecting an item does to the panel rows and the panel views.

#include "app/DocumentViews.h"
#include "app/NewProject.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"
#include "ProjectMesh.h"
#include "ScratchFolder.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// The frame's side as the tree sees it: panel sizing and the right-hand pane are recorded;
// the document's tree calls go to the tree.
class RecordingViews : public IDocumentViews {
public:
    CCommandTreeView* tree = nullptr;
    CPanelView* panel = nullptr;
    CSecondPanelView* second = nullptr;
    std::vector<std::string> calls;

    void ClosePanelPages() override {
        panel->ClosePage();
        second->ClosePage();
    }

    bool HasCommandTree() const override { return true; }
    void ClearTree() override { tree->ClearTree(); }
    void BuildCommandTree() override { tree->BuildCommandTree(); }
    void RebuildCommandTree(bool a, bool b, bool c, bool d, bool e, bool f) override {
        tree->RebuildCommandTree(a, b, c, d, e, f);
    }
    void AddMotionPlotItems() override { tree->AddMotionPlotItems(); }
    void ShowFirstPanel(bool show, bool large) override {
        calls.push_back("first " + std::to_string(show) + std::to_string(large));
    }
    void ShowSecondPanel(bool show) override { calls.push_back("second " + std::to_string(show)); }
    void Show3DView() override { calls.push_back("3d"); }
};

// The tree as text: one line per item, "id text", indented by depth.
void Dump(QTreeWidgetItem* item, int depth, QString& out) {
    out += QString(depth * 2, ' ') + QString::number(CCommandTreeView::ItemId(item)) + ' ' + item->text(0) + '\n';
    for (int i = 0; i < item->childCount(); ++i)
        Dump(item->child(i), depth + 1, out);
}

QString Dump(const QTreeWidget& tree) {
    QString out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        Dump(tree.topLevelItem(i), 0, out);
    return out;
}

bool AllExpanded(const QTreeWidget& tree) {
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if ((*it)->childCount() > 0 && !(*it)->isExpanded())
            return false;
    return true;
}

// A page that only says which kind it was made for.
class DummyPage : public COverlapPage {
public:
    explicit DummyPage(const QString& name) { setObjectName(name); }
};

struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    RecordingViews views;
    CPanelView panel{&doc};
    CSecondPanelView second{&doc};
    CCommandTreeView tree{&doc, &views};

    Fixture() {
        views.tree = &tree;
        views.panel = &panel;
        views.second = &second;
        doc.SetViews(&views);
        tree.SetPanelViews(&panel, &second);
        tree.CreateTreeImages();
        doc.OnNewDocument();
    }
    ~Fixture() { doc.SetViews(nullptr); }
};

const char* kModelHead = "1 Vendralume project\n"
                         "  2 Model\n"
                         "    21 Geometry\n"
                         "    22 Mesh\n";
const char* kPostTail = "  3 Analysis\n"
                        "  4 PostProcessor\n"
                        "    41 Post files\n"
                        "    42 Result \"output\" file\n";

} // namespace

class CommandTreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Pages for every kind the tree selects, so each selection shows which page it made.
        for (int kind : {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 26, 27, 28, 41, 42, 51, 52, 60, 61, 62, 63, 222, 231, 271})
            CPanelView::RegisterPage(kind, [](CTOLVDoc&, int k, CPanelView&) {
                return new DummyPage("first " + QString::number(k));
            });
        for (int kind : {53, 221})
            CSecondPanelView::RegisterEditor(kind, [](CTOLVDoc&, int k, int index) {
                return new DummyPage("second " + QString::number(k) + " " + QString::number(index));
            });
    }

    void itemsFollowTheAnalysisSettings_data() {
        QTest::addColumn<int>("analysisType");
        QTest::addColumn<int>("nonlinear");
        QTest::addColumn<int>("motionType");
        QTest::addColumn<int>("dynamicMotion");
        QTest::addColumn<int>("connection");
        QTest::addColumn<int>("meshFile");
        QTest::addColumn<int>("meshless");
        QTest::addColumn<int>("geometryKind");
        QTest::addColumn<QString>("model"); // the Model group after "Mesh"
        QTest::addColumn<QString>("extra"); // top-level items after the project

        const QString materialsWithCurves = "    23 Materials\n      231 B-H curves\n";
        const QString materials = "    23 Materials\n";
        const QString middle = "    28 Time evolutions\n    24 Field sources\n    5 External electric circuit\n";
        const QString tail = "    25 Boundary conditions\n    26 Coordinates\n";

        QTest::newRow("magnetostatic, nonlinear, mesh file")
            << 0 << 1 << 0 << 0 << 0 << 5 << 0 << 0
            << "      222 File\n" + materialsWithCurves + middle + tail << "";
        QTest::newRow("electrostatic keeps no curves")
            << 4 << 1 << 0 << 0 << 0 << 5 << 0 << 0 << "      222 File\n" + materials + middle + tail << "";
        QTest::newRow("linear: no curves") << 2 << 0 << 0 << 0 << 0 << 5 << 0 << 0
                                           << "      222 File\n" + materials + middle + tail << "";
        QTest::newRow("block mesh") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0
                                    << "      222 Block mesh\n" + materials + middle + tail << "";
        QTest::newRow("meshless block mesh with expansion")
            << 0 << 0 << 0 << 0 << 0 << 0 << 1 << 4 << "      221 2D to 3D expansion\n" + materials + middle + tail
            << "";
        QTest::newRow("circuit") << 1 << 0 << 0 << 0 << 1 << 5 << 0 << 0
                                 << "      222 File\n" + materials + middle + "      51 CIRCUIT input\n" + tail << "";
        QTest::newRow("network") << 1 << 0 << 0 << 0 << 2 << 5 << 0 << 0
                                 << "      222 File\n" + materials + middle + "      52 NETWORK input\n" + tail << "";
        QTest::newRow("motion without dynamic motion")
            << 2 << 0 << 2 << 0 << 0 << 5 << 0 << 0
            << "      222 File\n" + materials + middle + tail + "    27 Motions\n      271 Global motion\n" << "";
        QTest::newRow("motion with dynamic motion")
            << 2 << 0 << 1 << 1 << 0 << 5 << 0 << 0
            << "      222 File\n" + materials + middle + tail +
                   "    27 Motions\n      271 Global motion\n      53 Dynamic motion\n"
            << "";
        // The flag set without a motion: the item stands at the top level.
        QTest::newRow("dynamic motion without motion")
            << 2 << 0 << 0 << 1 << 0 << 5 << 0 << 0 << "      222 File\n" + materials + middle + tail
            << "53 Dynamic motion\n";
    }
    void itemsFollowTheAnalysisSettings() {
        QFETCH(int, analysisType);
        QFETCH(int, nonlinear);
        QFETCH(int, motionType);
        QFETCH(int, dynamicMotion);
        QFETCH(int, connection);
        QFETCH(int, meshFile);
        QFETCH(int, meshless);
        QFETCH(int, geometryKind);
        QFETCH(QString, model);
        QFETCH(QString, extra);
        Fixture f;
        f.doc.m_simulation.m_analysisType = analysisType;
        f.doc.m_nonlinear.m_nonLinear = nonlinear;
        f.doc.m_simulation.m_motionType = motionType;
        f.doc.m_simulation.m_dynamicMotion = dynamicMotion;
        f.doc.m_simulation.m_externalConnection = connection;
        f.doc.m_geometry.m_inputMeshFile = meshFile;
        f.doc.m_geometry.m_meshless = meshless;
        f.doc.m_geometry.m_geometryKind = geometryKind;

        f.views.calls.clear();
        f.doc.RebuildCommandTree();
        const QString expected = kModelHead + model + kPostTail + extra;
        QCOMPARE(Dump(f.tree), expected);
        QVERIFY(AllExpanded(f.tree));
        // The rebuild hides both rows and shows no page.
        QVERIFY((f.views.calls == std::vector<std::string>{"second 0", "first 00"}));
        QVERIFY(!f.panel.Page());

        // The build alone (as a dropped file's first update does) gives the same tree, but for
        // the top-level dynamic motion, which only the rebuild's flags add.
        f.tree.ResetCommandTree();
        QCOMPARE(Dump(f.tree), kModelHead + model + kPostTail);
    }

    void openingAProjectRebuildsTheTreeFromItsSettings() {
        Fixture f;
        ScratchDir dir;
        testsupport::PutProjectMesh(dir.path());
        f.doc.m_geometry.m_inputMeshFile = testsupport::kProjectMeshFormat;
        // A dynamic time evolution gives the dynamic motion flag, with no motion.
        f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
        auto te = std::make_unique<CTimeEvolution>();
        te->m_option = TIME_EVOLUTION_DYNAMIC;
        te->m_timeId = 1;
        f.doc.m_timeEvolutions.push_back(std::move(te));
        f.doc.m_nonlinear.m_nonLinear = 1;
        const std::string path = (dir / "network.vdr").string();
        QVERIFY(f.doc.WriteInputFile(path));

        f.doc.OnNewDocument();
        f.doc.RebuildCommandTree();
        f.tree.setCurrentItem(f.tree.FindItem(PANEL_MATERIALS));
        QVERIFY(f.panel.Page());
        QVERIFY(f.doc.OnOpenDocument(path));
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString());
        // The page of the old model went before the reset; the tree follows the file.
        QVERIFY(!f.panel.Page());
        QCOMPARE(f.tree.FindItem(PANEL_BH_CURVES)->parent(), f.tree.FindItem(PANEL_MATERIALS));
        QVERIFY(!f.tree.FindItem(PANEL_MOTIONS));
        QTreeWidgetItem* dynamic = f.tree.FindItem(PANEL_DYNAMIC_MOTION);
        QVERIFY(dynamic && !dynamic->parent());
        QVERIFY(AllExpanded(f.tree));
    }

    void aNewProjectBuildsTheTreeOfItsSettings() {
        Fixture f;
        ScratchDir dir;
        NewProjectChoice choice;
        choice.analysisType = analysis::ANALYSIS_TRANSIENT;
        choice.motionType = analysis::MOTION_SOURCE;
        choice.externalConnection = 2;
        choice.nonLinear = 1;
        choice.geometryKind = 0;
        choice.inputMeshFile = 0; // block mesh: nothing to copy in
        choice.projectPath = dir.path().string();
        QVERIFY(f.doc.BuildNewProject(choice));
        const QString model = "      222 Block mesh\n    23 Materials\n      231 B-H curves\n    28 Time evolutions\n"
                              "    24 Field sources\n    5 External electric circuit\n      52 NETWORK input\n"
                              "    25 Boundary conditions\n    26 Coordinates\n    27 Motions\n      271 Global motion\n";
        QCOMPARE(Dump(f.tree), kModelHead + model + kPostTail);
    }

    void motionSwitchingOnApply() {
        Fixture f;
        f.doc.m_simulation.m_motionType = 1;
        f.doc.m_simulation.m_dynamicMotion = 1;
        f.doc.RebuildCommandTree();
        QVERIFY(f.tree.FindItem(PANEL_DYNAMIC_MOTION));
        // As the analysis page applies motion type 0: all three go.
        f.tree.ShowMotionItems(false);
        f.tree.ShowDynamicMotionItem(false);
        QVERIFY(!f.tree.FindItem(PANEL_MOTIONS));
        QVERIFY(!f.tree.FindItem(PANEL_GLOBAL_MOTION));
        QVERIFY(!f.tree.FindItem(PANEL_DYNAMIC_MOTION));
        // And back with dynamic motion set: under "Motions", after "Coordinates".
        f.tree.ShowMotionItems(true);
        f.tree.ShowDynamicMotionItem(true);
        QTreeWidgetItem* motions = f.tree.FindItem(PANEL_MOTIONS);
        QVERIFY(motions);
        QCOMPARE(motions->childCount(), 2);
        QCOMPARE(CCommandTreeView::ItemId(motions->child(0)), int(PANEL_GLOBAL_MOTION));
        QCOMPARE(CCommandTreeView::ItemId(motions->child(1)), int(PANEL_DYNAMIC_MOTION));
        QCOMPARE(CCommandTreeView::ItemId(motions->parent()->child(motions->parent()->childCount() - 2)),
                 int(PANEL_COORDINATES));
        // Adding again adds nothing; removing the motions removes the dynamic motion with them.
        f.tree.ShowMotionItems(true);
        f.tree.ShowDynamicMotionItem(true);
        QCOMPARE(motions->childCount(), 2);
        f.tree.ShowMotionItems(false);
        QVERIFY(!f.tree.FindItem(PANEL_DYNAMIC_MOTION));
        // The forgotten item is not deleted twice, and can be added again at the top level.
        f.tree.ShowDynamicMotionItem(false);
        f.tree.ShowDynamicMotionItem(true);
        QVERIFY(f.tree.FindItem(PANEL_DYNAMIC_MOTION));
        QVERIFY(!f.tree.FindItem(PANEL_DYNAMIC_MOTION)->parent());
    }

    void otherSingleItems() {
        Fixture f;
        f.doc.RebuildCommandTree();
        f.tree.ShowBHCurvesItem(true);
        f.tree.ShowCircuitItem(true);
        f.tree.ShowNetworkItem(true);
        f.tree.ShowExpansionItem(true);
        QCOMPARE(f.tree.FindItem(PANEL_BH_CURVES)->parent(), f.tree.FindItem(PANEL_MATERIALS));
        QCOMPARE(f.tree.FindItem(PANEL_CIRCUIT)->parent(), f.tree.FindItem(PANEL_CIRCUIT_GROUP));
        QCOMPARE(f.tree.FindItem(PANEL_NETWORK)->parent(), f.tree.FindItem(PANEL_CIRCUIT_GROUP));
        QCOMPARE(f.tree.FindItem(PANEL_EXPANSION)->parent(), f.tree.FindItem(PANEL_MESH));
        f.tree.ShowBHCurvesItem(false);
        f.tree.ShowCircuitItem(false);
        f.tree.ShowNetworkItem(false);
        f.tree.ShowExpansionItem(false);
        for (int id : {231, 51, 52, 221})
            QVERIFY(!f.tree.FindItem(id));

        // The mesh item follows the mesh page: changed in place, first under "Mesh".
        f.tree.SetMeshItem(false);
        QCOMPARE(f.tree.FindItem(PANEL_MESH_SOURCE)->text(0), QString("Block mesh"));
        f.doc.m_geometry.m_meshless = 1;
        f.tree.SetMeshItem(true);
        QCOMPARE(f.tree.FindItem(PANEL_MESH_SOURCE)->text(0), QString("File"));
        f.tree.SetMeshItem(false); // meshless: keeps its text
        QCOMPARE(f.tree.FindItem(PANEL_MESH_SOURCE)->text(0), QString("File"));
        f.doc.m_geometry.m_geometryKind = 4;
        f.doc.m_geometry.m_inputMeshFile = 0;
        f.doc.RebuildCommandTree();
        QVERIFY(!f.tree.FindItem(PANEL_MESH_SOURCE));
        f.tree.SetMeshItem(true);
        QTreeWidgetItem* mesh = f.tree.FindItem(PANEL_MESH);
        QCOMPARE(mesh->child(0)->text(0), QString("File"));
        QCOMPARE(CCommandTreeView::ItemId(mesh->child(1)), int(PANEL_EXPANSION));
    }

    void singleItemsOnAClearedTreeAddNothing() {
        Fixture f;
        f.doc.RebuildCommandTree();
        f.tree.ClearTree();
        // Every handle went with its item: nothing is added under a freed parent.
        f.tree.ShowExpansionItem(true);
        f.tree.ShowBHCurvesItem(true);
        f.tree.ShowCircuitItem(true);
        f.tree.ShowNetworkItem(true);
        f.tree.ShowMotionItems(true);
        f.tree.SetMeshItem(true);
        f.tree.ShowBHCurvesItem(false);
        f.tree.ShowMotionItems(false);
        QCOMPARE(f.tree.topLevelItemCount(), 0);
    }

    void resultItems() {
        Fixture f;
        // Motion data imported right after start-up: the tree is empty until then.
        f.doc.OnNewDocument();
        QCOMPARE(f.tree.topLevelItemCount(), 0);
        f.views.AddMotionPlotItems();
        QCOMPARE(Dump(f.tree), QString("1 Vendralume project\n  4 PostProcessor\n    63 Motion plot\n"));
        f.tree.AddPostPlotItems();
        f.tree.AddOutputPlotItems();
        f.tree.AddPostPlotItems();
        QCOMPARE(Dump(f.tree), QString("1 Vendralume project\n  4 PostProcessor\n    63 Motion plot\n"
                                       "    60 Post view selection\n    61 Post plot\n    62 Output plot\n"));
        QVERIFY(AllExpanded(f.tree));

        // On a built tree they join the PostProcessor item; only a rebuild removes them.
        f.doc.RebuildCommandTree();
        f.tree.AddOutputPlotItems();
        QTreeWidgetItem* post = f.tree.FindItem(PANEL_POSTPROCESSOR);
        QCOMPARE(post->childCount(), 3);
        QCOMPARE(post->child(2)->text(0), QString("Output plot"));
        f.doc.RebuildCommandTree();
        QVERIFY(!f.tree.FindItem(PANEL_OUTPUT_PLOT));
    }

    // Results read again (a second run, a reload) add each result item once, on an empty tree
    // and on a built one alike.
    void eachResultItemComesOnce_data() {
        QTest::addColumn<int>("adder");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("built");
        const std::pair<const char*, QList<int>> adders[] = {
            {"post", {PANEL_POST_VIEW_SELECTION, PANEL_POST_PLOT}}, {"output", {PANEL_OUTPUT_PLOT}}, {"motion", {PANEL_MOTION_PLOT}}};
        for (int i = 0; i < 3; ++i)
            for (bool built : {false, true})
                QTest::addRow("%s, %s tree", adders[i].first, built ? "built" : "empty") << i << adders[i].second << built;
    }
    void eachResultItemComesOnce() {
        QFETCH(int, adder);
        QFETCH(QList<int>, ids);
        QFETCH(bool, built);
        Fixture f;
        if (built)
            f.doc.RebuildCommandTree();
        for (int time = 0; time < 2; ++time)
            switch (adder) {
            case 0: f.tree.AddPostPlotItems(); break;
            case 1: f.tree.AddOutputPlotItems(); break;
            default: f.tree.AddMotionPlotItems(); break;
            }
        for (int id : ids) {
            int count = 0;
            for (QTreeWidgetItemIterator it(&f.tree); *it; ++it)
                count += CCommandTreeView::ItemId(*it) == id;
            QVERIFY2(count == 1, qPrintable(Dump(f.tree)));
        }
        QCOMPARE(f.tree.topLevelItemCount(), 1);
    }

    void selectingAnItemSizesThePanelsAndShowsItsPage_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("sizing"); // the frame's calls before the page
        QTest::addColumn<QString>("first");  // the first panel's page afterwards
        QTest::addColumn<QString>("second"); // the item editor's page afterwards

        const QString hidden = "first 00|second 0|3d";
        const QString large = "first 11|second 0|3d";
        const QString small = "first 10|second 0|3d";
        const QString editor = "second 1|first 00|3d";
        for (int id : {1, 2, 5, 22, 4})
            QTest::addRow("%d hides both", id) << id << hidden << QString("first %1").arg(id) << "";
        for (int id : {3, 23, 24, 26, 27, 28, 231})
            QTest::addRow("%d large", id) << id << large << QString("first %1").arg(id) << "";
        for (int id : {21, 25, 41, 42, 51, 52, 60, 61, 62, 63, 222, 271})
            QTest::addRow("%d small", id) << id << small << QString("first %1").arg(id) << "";
        for (int id : {53, 221})
            QTest::addRow("%d item editor", id) << id << editor << "first 26" << QString("second %1 0").arg(id);
    }
    void selectingAnItemSizesThePanelsAndShowsItsPage() {
        QFETCH(int, id);
        QFETCH(QString, sizing);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Fixture f;
        // Every item there is at once.
        f.doc.m_nonlinear.m_nonLinear = 1;
        f.doc.m_simulation.m_motionType = 1;
        f.doc.m_simulation.m_dynamicMotion = 1;
        f.doc.m_geometry.m_geometryKind = 4;
        f.doc.RebuildCommandTree();
        f.tree.ShowCircuitItem(true);
        f.tree.ShowNetworkItem(true);
        f.tree.AddPostPlotItems();
        f.tree.AddOutputPlotItems();
        f.tree.AddMotionPlotItems();
        // The item editor's selections keep the first panel's page: start from another one.
        f.tree.setCurrentItem(f.tree.FindItem(id == PANEL_COORDINATES ? PANEL_MATERIALS : PANEL_COORDINATES));

        f.views.calls.clear();
        QTreeWidgetItem* item = f.tree.FindItem(id);
        QVERIFY(item);
        f.tree.setCurrentItem(item);
        QStringList calls;
        for (const std::string& c : f.views.calls)
            calls << QString::fromStdString(c);
        QCOMPARE(calls.join('|'), sizing);
        QCOMPARE(f.panel.Page() ? f.panel.Page()->objectName() : QString(), first);
        QCOMPARE(f.second.Page() ? f.second.Page()->objectName() : QString(), second);

        // Selecting it again changes nothing.
        f.views.calls.clear();
        f.tree.setCurrentItem(item);
        QVERIFY(f.views.calls.empty());
    }

    // The circuit folder without CIRCUIT or NETWORK input opens nothing: it says where one is
    // chosen, on selection in the window's status bar and as its tip; with an input it is quiet.
    void anEmptyCircuitFolderSaysWhereACircuitIsChosen() {
        Fixture f;
        QMainWindow window;
        window.setCentralWidget(&f.tree);
        // The tree is the fixture's: the window gives it back however the test ends.
        struct GiveBack {
            QMainWindow& window;
            ~GiveBack() { window.takeCentralWidget(); }
        } giveBack{window};
        f.doc.RebuildCommandTree();
        QTreeWidgetItem* group = f.tree.FindItem(PANEL_CIRCUIT_GROUP);
        QVERIFY(group);
        QCOMPARE(group->childCount(), 0);
        f.tree.setCurrentItem(group);
        const QString said = window.statusBar()->currentMessage();
        QVERIFY2(said.contains("Electric circuit") && said.contains("Analysis page"), qPrintable(said));
        QCOMPARE(group->toolTip(0), said);
        f.tree.setCurrentItem(f.tree.FindItem(PANEL_ANALYSIS));
        QVERIFY2(window.statusBar()->currentMessage().isEmpty(), "the folder's words stay under another page");
        for (bool network : {false, true}) {
            window.statusBar()->clearMessage();
            f.tree.setCurrentItem(f.tree.FindItem(PANEL_MATERIALS));
            if (network) f.tree.ShowNetworkItem(true);
            else f.tree.ShowCircuitItem(true);
            QVERIFY(group->toolTip(0).isEmpty());
            f.tree.setCurrentItem(group);
            QVERIFY(window.statusBar()->currentMessage().isEmpty());
            if (network) f.tree.ShowNetworkItem(false);
            else f.tree.ShowCircuitItem(false);
            QCOMPARE(group->toolTip(0), said);
        }
    }

    void itemsWithoutAPageLeaveThePanelEmpty() {
        Fixture f;
        f.doc.RebuildCommandTree();
        f.tree.setCurrentItem(f.tree.FindItem(PANEL_MATERIALS));
        QVERIFY(f.panel.Page());
        CPanelView::UnregisterPage(PANEL_POSTPROCESSOR);
        f.tree.setCurrentItem(f.tree.FindItem(PANEL_POSTPROCESSOR));
        QVERIFY(!f.panel.Page());
        QCOMPARE(f.panel.Kind(), 0);
        // Nothing else is shown in the panel either (no placeholder).
        QVERIFY(!f.panel.widget());
        CPanelView::RegisterPage(PANEL_POSTPROCESSOR, [](CTOLVDoc&, int, CPanelView&) {
            return new DummyPage("first 4");
        });
    }
};

QTEST_MAIN(CommandTreeTest)
#include "CommandTreeTest.moc"
