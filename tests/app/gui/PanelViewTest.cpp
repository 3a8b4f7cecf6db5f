// The two panel views: pages by kind from the registry, one page at a time, item editors on
// valid positions only, and editors closed before their list changes, committing nothing.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/SplitterWnd.h"
#include "platform/RecordingPlatform.h"
#include "MainWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

class DummyPage : public COverlapPage {
public:
    explicit DummyPage(const QString& name) { setObjectName(name); }
};

// An editor as the item editors are written: it holds a pointer into the document's list and
// writes the name when the field's editing ends.
class NameEditor : public COverlapPage {
public:
    explicit NameEditor(CCoord* coord) : m_coord(coord) { setObjectName("name editor"); }
    QLineEdit* edit = nullptr;

protected:
    bool OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(QString::fromStdString(m_coord->m_name), this);
        layout->addWidget(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { m_coord->m_name = edit->text().toStdString(); });
        return true;
    }

private:
    CCoord* m_coord;
};

void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A page taller than its view, with an Apply at its bottom that counts its applies.
class TallPage : public COverlapPage {
public:
    int applied = 0;

protected:
    bool OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        edit->setMinimumHeight(400);
        layout->addWidget(edit);
        auto* apply = new QPushButton("Apply", this);
        layout->addWidget(apply);
        SetApplyButton(apply);
        WatchChanges(edit);
        return true;
    }
    bool OnApply() override {
        ++applied;
        return true;
    }
};

int g_factoryCalls = 0;
int g_lastIndex = -99;

} // namespace

class PanelViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;

    // Every kind these tests use shows a page that only says its kind; the program's own
    // pages registered at start-up are replaced too.
    static void RegisterDummyPages() {
        for (int kind : {3, 23, 26, 222})
            CPanelView::RegisterPage(kind, [](CTOLVDoc&, int k, CPanelView&) {
                ++g_factoryCalls;
                return new DummyPage("first " + QString::number(k));
            });
        for (int kind : {26, 28, 53, 221, 232, 241, 247})
            CSecondPanelView::RegisterEditor(kind, [](CTOLVDoc&, int k, int index) {
                ++g_factoryCalls;
                g_lastIndex = index;
                return new DummyPage("second " + QString::number(k));
            });
    }

private slots:
    void init() {
        rec = std::make_unique<platform::RecordingPlatform>();
        g_factoryCalls = 0;
        g_lastIndex = -99;
        RegisterDummyPages();
    }
    void cleanup() { rec.reset(); }

    // A page taller than its view has its own Apply held in sight under the view (one Apply,
    // still the page's), and back in its place once the view is high enough; a page closed
    // takes it along.
    void aTallPageKeepsItsApplyInSight() {
        CTOLVDoc doc;
        CPanelView panel(&doc);
        CPanelView::RegisterPage(PANEL_CIRCUIT, [](CTOLVDoc&, int, CPanelView&) { return new TallPage; });
        panel.resize(300, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.ShowPanel(PANEL_CIRCUIT);
        QPointer<TallPage> page = static_cast<TallPage*>(panel.Page());
        QPointer<QAbstractButton> apply = page->ApplyButton();
        auto applies = [&] {
            int n = 0;
            for (QAbstractButton* b : panel.findChildren<QAbstractButton*>())
                n += b->text() == "Apply" && b->isVisibleTo(&panel);
            return n;
        };
        QCOMPARE(panel.ShownApply(), apply.data());
        QVERIFY(!page->isAncestorOf(apply));
        QCOMPARE(applies(), 1);
        QVERIFY(panel.rect().contains(QRect(apply->mapTo(&panel, QPoint()), apply->size())));
        QVERIFY(!panel.viewport()->geometry().intersects(QRect(apply->mapTo(&panel, QPoint()), apply->size())));
        QVERIFY(!apply->isEnabled());
        page->findChild<QLineEdit*>()->setText("changed");
        QVERIFY(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(page->applied, 1);
        QVERIFY(!apply->isEnabled());

        panel.resize(300, 600);
        QCoreApplication::processEvents();
        QCOMPARE(panel.ShownApply(), apply.data());
        QVERIFY(page->isAncestorOf(apply));
        QCOMPARE(applies(), 1);
        panel.resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(!page->isAncestorOf(apply));
        panel.ShowPanel(PANEL_POSTPROCESSOR);
        QVERIFY(!panel.ShownApply());
        QCOMPARE(applies(), 0);
        FlushDeletes();
        QVERIFY(!page && !apply);
        CPanelView::UnregisterPage(PANEL_CIRCUIT);
    }

    void aNewPageReplacesTheOld() {
        CTOLVDoc doc;
        CPanelView panel(&doc);
        panel.ShowPanel(PANEL_MATERIALS);
        QPointer<COverlapPage> materials = panel.Page();
        QVERIFY(materials);
        QCOMPARE(panel.Kind(), int(PANEL_MATERIALS));
        QCOMPARE(panel.widget(), static_cast<QWidget*>(materials.data()));

        panel.ShowPanel(PANEL_COORDINATES);
        QCOMPARE(panel.Page()->objectName(), QString("first 26"));
        QCOMPARE(panel.Kind(), int(PANEL_COORDINATES));
        // The old page is muted and hidden at once, and gone once the events are handled.
        QVERIFY(materials && materials->IsClosing() && !materials->isVisible());
        FlushDeletes();
        QVERIFY(!materials);

        // A kind without a page leaves the panel empty.
        QPointer<COverlapPage> coords = panel.Page();
        QCOMPARE(panel.ShowPanel(PANEL_POSTPROCESSOR), 1);
        QVERIFY(!panel.Page());
        QCOMPARE(panel.Kind(), 0);
        QVERIFY(!panel.widget());
        FlushDeletes();
        QVERIFY(!coords);
    }

    void theBoundaryDisplayFollowsItsFlagOnEverySelection() {
        CTOLVDoc doc;
        CPanelView panel(&doc);
        doc.m_boundary.m_showInMeshView = 1;
        panel.ShowPanel(PANEL_POSTPROCESSOR);
        QCOMPARE(doc.m_viewOptions.m_showBoundary, 1);
        doc.m_boundary.m_showInMeshView = 0;
        panel.ShowPanel(PANEL_ANALYSIS);
        QCOMPARE(doc.m_viewOptions.m_showBoundary, 0);
    }

    void theMeshItemOfAMeshlessBlockMeshShowsNothing() {
        CTOLVDoc doc;
        CPanelView panel(&doc);
        doc.m_geometry.m_inputMeshFile = 0;
        doc.m_geometry.m_meshless = 1;
        panel.ShowPanel(PANEL_MESH_SOURCE);
        QVERIFY(!panel.Page());
        QCOMPARE(g_factoryCalls, 0);
        doc.m_geometry.m_meshless = 0;
        panel.ShowPanel(PANEL_MESH_SOURCE);
        QVERIFY(panel.Page());
    }

    void editorsOnlyForPositionsInTheirList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shown");
        // The document holds the global coordinate system and nothing else.
        QTest::newRow("global system") << 26 << 0 << true;
        QTest::newRow("past the systems") << 26 << 1 << false;
        QTest::newRow("negative") << 26 << -1 << false;
        QTest::newRow("no time evolution") << 28 << 0 << false;
        QTest::newRow("no material") << 232 << 0 << false;
        QTest::newRow("no field source") << 247 << 0 << false;
        QTest::newRow("dynamic motion ignores the index") << 53 << 7 << true;
        QTest::newRow("expansion ignores the index") << 221 << -1 << true;
        QTest::newRow("kind without an editor") << 27 << 0 << false;
    }
    void editorsOnlyForPositionsInTheirList() {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(bool, shown);
        CTOLVDoc doc;
        doc.OnNewDocument();
        CSecondPanelView second(&doc);
        QCOMPARE(second.ShowItem(kind, index), 1);
        QCOMPARE(second.Page() != nullptr, shown);
        QCOMPARE(second.Kind(), shown ? kind : 0);
        if (shown)
            QCOMPARE(g_lastIndex, index);
        else
            QVERIFY(g_lastIndex == -99);
    }

    void aClosedEditorCommitsNothingAndOutlivesNoList() {
        CTOLVDoc doc;
        doc.OnNewDocument();
        doc.m_coords.emplace_back();
        doc.m_coords[1].m_name = "Rotor";
        CSecondPanelView::RegisterEditor(EDITOR_COORD, [](CTOLVDoc& d, int, int index) {
            return new NameEditor(&d.m_coords[static_cast<size_t>(index)]);
        });
        CSecondPanelView second(&doc);
        second.resize(400, 200);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        second.ShowItem(EDITOR_COORD, 1);
        auto* editor = dynamic_cast<NameEditor*>(second.Page());
        QVERIFY(editor);
        editor->edit->setFocus();
        QTest::keyClicks(editor->edit, " typed");
        QTRY_VERIFY(editor->edit->hasFocus());

        // As a list's Add does: the editor first, then the list grows (and moves its items).
        second.ClosePage();
        for (int i = 0; i < 64; ++i)
            doc.m_coords.emplace_back();
        FlushDeletes();
        QCOMPARE(doc.m_coords[1].m_name, std::string("Rotor"));
        CSecondPanelView::RegisterEditor(EDITOR_COORD, [](CTOLVDoc&, int k, int) {
            return new DummyPage("second " + QString::number(k));
        });
    }

    void aPageMayReplaceItselfFromItsOwnButton() {
        CTOLVDoc doc;
        CPanelView panel(&doc);
        CPanelView::RegisterPage(PANEL_GLOBAL_MOTION, [](CTOLVDoc&, int, CPanelView& view) {
            auto* page = new DummyPage("replacing");
            auto* button = new QPushButton("Go", page);
            QObject::connect(button, &QPushButton::clicked, page, [&view] { view.ShowPanel(PANEL_ANALYSIS); });
            return page;
        });
        panel.ShowPanel(PANEL_GLOBAL_MOTION);
        auto* button = panel.Page()->findChild<QPushButton*>();
        QVERIFY(button);
        button->click();
        QCOMPARE(panel.Page()->objectName(), QString("first 3"));
        FlushDeletes();
        CPanelView::UnregisterPage(PANEL_GLOBAL_MOTION);
    }

    void theMainWindowWiresTreeAndPanels() {
        auto w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        RegisterDummyPages();
        CMainFrame* frame = w.frame;
        CTOLVDoc* doc = w.doc;
        auto* tree = qobject_cast<CCommandTreeView*>(frame->CommandTreeView());
        auto* panel = qobject_cast<CPanelView*>(frame->PanelView());
        auto* second = qobject_cast<CSecondPanelView*>(frame->SecondPanelView());
        QVERIFY(tree && panel && second);
        // Start-up: an empty tree, both rows hidden.
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(frame->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(frame->MainSplitter()->IsPaneHidden(1));

        doc->m_simulation.m_motionType = 1;
        doc->m_simulation.m_dynamicMotion = 1;
        doc->RebuildCommandTree();
        QVERIFY(tree->FindItem(PANEL_DYNAMIC_MOTION));

        frame->ShowGraphView();
        tree->setCurrentItem(tree->FindItem(PANEL_COORDINATES));
        QVERIFY(!frame->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(frame->MainSplitter()->IsPaneHidden(1));
        QVERIFY(!frame->IsGraphViewShown());
        QCOMPARE(panel->Page()->objectName(), QString("first 26"));
        QVERIFY(panel->Page()->isVisible());
        // As the list opens an item's editor: the editor finds the list page that opened it, and
        // the list page the editor row.
        frame->ShowSecondPanel(true);
        second->ShowItem(26, 0, "Coordinate systems 0");
        QCOMPARE(FirstPanelPageOf(second->Page()), panel->Page());
        QCOMPARE(SecondPanelOf(panel->Page()), second);

        // A page whose panel is hidden goes: out of sight, it is off the accessibility bus too.
        QPointer<COverlapPage> list = panel->Page();
        tree->setCurrentItem(tree->FindItem(PANEL_DYNAMIC_MOTION));
        QVERIFY(frame->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(!frame->MainSplitter()->IsPaneHidden(1));
        QCOMPARE(second->Page()->objectName(), QString("second 53"));
        QVERIFY(!panel->Page());
        FlushDeletes();
        QVERIFY(!list);
        tree->setCurrentItem(tree->FindItem(PANEL_ANALYSIS));
        QVERIFY(!second->Page());
        QCOMPARE(panel->Page()->objectName(), QString("first 3"));
        frame->ShowSecondPanel(true);
        second->ShowItem(53, 0, "Dynamic motion");

        // File > New: the pages go before the model is reset, and the tree is emptied.
        QPointer<COverlapPage> first = panel->Page();
        QPointer<COverlapPage> editor = second->Page();
        doc->OnNewDocument();
        QVERIFY(!panel->Page() && !second->Page());
        QVERIFY(first->IsClosing() && editor->IsClosing());
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(frame->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(frame->MainSplitter()->IsPaneHidden(1));
        FlushDeletes();
        QVERIFY(!first && !editor);
    }
};

QTEST_MAIN(PanelViewTest)
#include "PanelViewTest.moc"
