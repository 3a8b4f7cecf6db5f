// A walk through the whole window as a user meets it, on the example project with results of the
// stand-in solver: every page of the two panels, every dialog its buttons open, and the dialogs
// of the menus. Each control is found by its name; at 1366x768 and 1600x1000 with the default
// layout each page's Apply shows without scrolling and no caption of a first-panel page is cut.
// TOLV_SCREENSHOTS=<folder> keeps a picture of the window on each page.

#include "analysis/AnalysisSimulation.h"
#include "analysis/gui/HandWrittenDlg.h"
#include "analysis/gui/NewProjectDlg.h"
#include "app/ListEdit.h"
#include "app/NewProject.h"
#include "app/PanelKinds.h"
#include "app/gui/AboutDlg.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/GetInfoDlg.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/OutputInfoDlg.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/LineDlg.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/TableCtrl.h"
#include "common/gui/SplitterWnd.h"
#include "common/SplitterLayout.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"
#include "results/PostOutputData.h"
#include "results/gui/PostOutputPages.h"
#include "view/gui/ColorMapDlg.h"
#include "view/gui/ViewOptionsDlg.h"

#include "ControlNamesSweep.h"
#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"
#include "UserDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using testsupport::NameProblems;
using testsupport::Screenshot;

namespace {

// Popup commands of the list pages: new volume and surface materials, new field sources.
constexpr int kNewMaterials[] = {32816, 32817};
constexpr int kNewSources[] = {32815, 32810, 32811, 32813, 32812, 32814};

// The first-panel pages by their tree items.
constexpr int kFirstPanelKinds[] = {PANEL_ANALYSIS,      PANEL_GEOMETRY,      PANEL_MESH_SOURCE,     PANEL_MATERIALS,
                                    PANEL_FIELD_SOURCES, PANEL_BOUNDARY,      PANEL_COORDINATES,     PANEL_MOTIONS,
                                    PANEL_TIME_EVOLUTIONS, PANEL_BH_CURVES,   PANEL_GLOBAL_MOTION,   PANEL_CIRCUIT,
                                    PANEL_NETWORK,       PANEL_POST_FILES,    PANEL_OUTPUT_FILE,     PANEL_POST_VIEW_SELECTION,
                                    PANEL_POST_PLOT,     PANEL_OUTPUT_PLOT,   PANEL_MOTION_PLOT};

// What the page shows of `control` without scrolling: empty when the control lies outside its
// panel's visible part.
bool InSight(CPageHost* host, QWidget* control) {
    if (!host->isVisible() || host->width() < 10 || host->height() < 10)
        return false;
    const QRect r(control->mapTo(host, QPoint(0, 0)), control->size());
    // A control of the page shows inside the viewport; one kept under it, inside the view.
    const QRect area = host->viewport()->isAncestorOf(control) ? host->viewport()->geometry() : host->rect();
    return area.contains(r) && host->window()->rect().contains(QRect(host->mapTo(host->window(), r.topLeft()), r.size()));
}

// The captions of the page cut by its panel's width: a label or button narrower than its text.
QStringList CutCaptions(CPageHost* host, COverlapPage* page) {
    QStringList cut;
    QWidget* viewport = host->viewport();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && (label->wordWrap() || label->text().isEmpty()))
            continue;
        const int right = w->mapTo(viewport, QPoint(w->width(), 0)).x();
        if (w->width() < w->sizeHint().width() || right > viewport->width()) {
            const QString text = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                          : static_cast<QAbstractButton*>(w)->text();
            cut << QString("'%1' (%2 of %3 px)").arg(text).arg(std::min(w->width(), viewport->width() - w->mapTo(viewport, QPoint()).x())).arg(w->sizeHint().width());
        }
    }
    return cut;
}

// The push buttons called "Apply" that a screen reader finds under `root` (shown ones only).
QList<QAccessibleInterface*> AccessibleApplies(QWidget* root) {
    QList<QAccessibleInterface*> found;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        if (!node || depth > 40 || node->state().invisible)
            return;
        if (node->role() == QAccessible::Button && node->text(QAccessible::Name) == "Apply")
            found << node;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    return found;
}

// What a user meets of the page's Apply at this size: one button, shown whole on the screen
// without scrolling, the one a screen reader finds there.
QStringList ApplyProblems(CPageHost* host, COverlapPage* page) {
    QStringList problems;
    if (host->horizontalScrollBar()->isVisible())
        problems << "a horizontal scroll bar";
    QAbstractButton* apply = host->ShownApply();
    if (!apply || !apply->isVisibleTo(host))
        return problems;
    QList<QAbstractButton*> shown;
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(host->window()) && b->text().remove('&') == "Apply")
            shown << b;
    if (shown.size() != 1)
        problems << QString("%1 Apply buttons").arg(shown.size());
    if (!InSight(host, apply))
        problems << "Apply out of sight";
    const QList<QAccessibleInterface*> read = AccessibleApplies(host);
    if (read.size() != 1 || read.front()->object() != apply)
        problems << QString("%1 Apply buttons on the accessibility bus").arg(read.size());
    else if (!host->window()->geometry().contains(read.front()->rect()))
        problems << "Apply read off the window";
    Q_UNUSED(page);
    return problems;
}

// Fails with every problem listed.
void Report(const QStringList& problems) {
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), qPrintable(QString("%1 problems, listed above").arg(problems.size())));
}

struct Window {
    std::unique_ptr<platform::RecordingPlatform> rec = std::make_unique<platform::RecordingPlatform>();
    testsupport::MainWindow w;
    CCommandTreeView* tree = nullptr;
    CPanelView* panel = nullptr;
    CSecondPanelView* second = nullptr;

    ~Window() {
        w = {};
        rec.reset();
    }
};

} // namespace

class WindowWalkTest : public QObject {
    Q_OBJECT
    ScratchDir m_dir;
    std::filesystem::path m_input;

    // The main window at `size` on the example project with its results; every item of the tree
    // shown. `columns`: the layout of the left column and the view an earlier run left in the
    // profile.
    std::unique_ptr<Window> Start(const QSize& size, const std::string& columns = {}) {
        auto win = std::make_unique<Window>();
        if (!columns.empty())
            win->rec->profile.WriteString(kSplitterSection, SplitterEntry(1), columns);
        win->w = testsupport::StartMainWindow({}, size);
        if (!win->w.frame || !win->w.doc->OpenDocumentFile(m_input.string()))
            return nullptr;
        win->w.doc->LoadRunResults();
        CMainFrame* frame = win->w.frame;
        frame->ShowCircuitItem(true);
        frame->ShowNetworkItem(true);
        frame->ShowMotionItems(true);
        frame->ShowDynamicMotionItem(true);
        frame->ShowBHCurvesItem(true);
        frame->ShowExpansionItem(true);
        win->tree = qobject_cast<CCommandTreeView*>(frame->CommandTreeView());
        win->panel = qobject_cast<CPanelView*>(frame->PanelView());
        win->second = qobject_cast<CSecondPanelView*>(frame->SecondPanelView());
        QCoreApplication::processEvents();
        return win;
    }

    // Selects the tree item of `kind` as the user clicks it; the page shown, or null.
    static COverlapPage* Select(Window& win, int kind) {
        QTreeWidgetItem* item = win.tree->FindItem(kind);
        if (!item)
            return nullptr;
        win.tree->setCurrentItem(item);
        QCoreApplication::processEvents();
        CPageHost* host = kind == PANEL_DYNAMIC_MOTION || kind == PANEL_EXPANSION
                              ? static_cast<CPageHost*>(win.second)
                              : static_cast<CPageHost*>(win.panel);
        return host->Page();
    }

    // Every page the window has: `visit` gets each as it is shown, with its panel.
    static void WalkPages(Window& win, const std::function<void(const QString&, CPageHost*, COverlapPage*)>& visit) {
        CTOLVDoc* doc = win.w.doc;
        auto visitEditor = [&](const QString& where) {
            QCoreApplication::processEvents();
            QVERIFY2(win.second->Page(), qPrintable(where + ": no editor"));
            visit(where, win.second, win.second->Page());
        };
        for (int kind : kFirstPanelKinds) {
            COverlapPage* page = Select(win, kind);
            const QString where = QString("page %1").arg(kind);
            QVERIFY2(page, qPrintable(where + ": not shown"));
            visit(where, win.panel, page);
            auto* list = qobject_cast<CListEditDlg*>(win.panel->Page());
            if (!list)
                continue;
            // Each kind of item: added as the user adds it, its editor opened.
            if (kind == PANEL_MATERIALS)
                for (int command : kNewMaterials) {
                    list->OnNewItem(command);
                    visitEditor(QString("editor of %1").arg(command));
                }
            else if (kind == PANEL_FIELD_SOURCES)
                for (int command : kNewSources) {
                    list->OnNewItem(command);
                    visitEditor(QString("editor of %1").arg(command));
                }
            else {
                list->OnAdd();
                visitEditor(QString("editor of list %1").arg(kind));
            }
        }
        // The editors of the electrostatic and current-flow analyses.
        const int analysisType = doc->m_simulation.m_analysisType;
        Select(win, PANEL_MATERIALS);
        for (int type : {4, 5}) {
            doc->m_simulation.m_analysisType = type;
            list_click(win, PANEL_MATERIALS, 0);
            visitEditor(QString("material editor of analysis %1").arg(type));
        }
        doc->m_simulation.m_analysisType = 4;
        if (auto* list = qobject_cast<CListEditDlg*>(Select(win, PANEL_FIELD_SOURCES))) {
            list->OnAdd();
            visitEditor("EPOTSUF editor");
        }
        doc->m_simulation.m_analysisType = analysisType;
        for (int kind : {PANEL_EXPANSION, PANEL_DYNAMIC_MOTION}) {
            COverlapPage* page = Select(win, kind);
            QVERIFY2(page, qPrintable(QString("page %1: not shown").arg(kind)));
            visit(QString("page %1").arg(kind), win.second, page);
        }
    }

    // The list page's row click on `row`.
    static void list_click(Window& win, int kind, int row) {
        auto* list = qobject_cast<CListEditDlg*>(Select(win, kind));
        QVERIFY(list);
        list->List()->SelectRow(row);
        list->OnClickList();
    }

    // Clicks each enabled push button of `page` that does not change the model, and hands each
    // modal dialog it opens to `visit` before closing it. Popup menus are closed.
    static void OpenDialogs(COverlapPage* page, const QString& where, const std::function<void(const QString&, QDialog*)>& visit) {
        QPointer<COverlapPage> alive(page);
        const QSet<QString> skip{"Apply", "Add", "Delete", "OK", "Cancel", "Save as file...", "Run", "Import"};
        for (QPointer<QPushButton> button : page->findChildren<QPushButton*>()) {
            if (!alive || !button || !button->isEnabled() || !button->isVisibleTo(page) || skip.contains(button->text()))
                continue;
            std::set<QDialog*> seen;
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                if (seen.insert(dialog).second)
                    visit(where + " > " + button->text() + " > " + dialog->windowTitle(), dialog);
                dialog->done(QDialog::Rejected); // also a dialog that refuses Escape
            });
            watch.start();
            button->click();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void initTestCase() {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        m_input = RunStandIn(m_dir, doc);
        QVERIFY(!m_input.empty());
    }

    void everyControlIsFoundByItsName() {
        auto win = Start(QSize(1600, 1000));
        QVERIFY(win);
        QStringList problems;
        std::set<QString> dialogs;
        auto sweepDialog = [&](const QString& where, QDialog* dialog) {
            dialogs.insert(dialog->metaObject()->className());
            problems << NameProblems(dialog, where);
        };
        problems << NameProblems(win->w.frame->CommandToolBar(), "toolbar");
        problems << NameProblems(win->w.frame->AnimationToolBar(), "animation toolbar");
        WalkPages(*win, [&](const QString& where, CPageHost*, COverlapPage* page) {
            problems << NameProblems(page, where);
            // The output request's "Define" buttons open their dialogs once their results are asked for.
            if (qobject_cast<postProcessorGUI::CPostOutputOutputFileDlg*>(page))
                for (QCheckBox* check : page->findChildren<QCheckBox*>())
                    check->setChecked(true);
            OpenDialogs(page, where, sweepDialog);
        });

        // The dialogs of the menus and those the pages open only in a state of theirs.
        CTOLVDoc* doc = win->w.doc;
        int colourMap = 0;
        std::vector<std::unique_ptr<QDialog>> more;
        more.emplace_back(new analysisGUI::CNewProjectDlg(win->w.frame));
        more.emplace_back(new CViewOptionsDlg(&doc->m_viewOptions, doc, win->w.frame));
        more.emplace_back(new CColorMapDlg(colourMap, win->w.frame));
        more.emplace_back(new CAboutDlg(win->w.frame));
        more.emplace_back(new CGetInfoDlg(*doc->m_pMesh, win->w.frame));
        more.emplace_back(new COutputInfoDlg(*doc->m_pConvergence, win->w.frame));
        more.emplace_back(new CLineDlg(win->w.frame));
        more.emplace_back(new CPlaneDlg(win->w.frame));
        more.emplace_back(new CHandWrittenDlg(0, win->w.frame));
        for (auto& dialog : more) {
            dialog->show();
            QCoreApplication::processEvents();
            sweepDialog(dialog->metaObject()->className(), dialog.get());
            dialog->hide();
        }
        Report(problems);
        for (const char* expected : {"postProcessorGUI::CPostOutputIntegralDlg", "postProcessorGUI::CPostOutputNodalForceDlg",
                                     "postProcessorGUI::CPostPlotOptionsDlg"})
            QVERIFY2(dialogs.count(expected), expected);
    }

    void everyApplyIsInSight_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }

    // With the default layout, each page has one Apply, shown without scrolling and read there by
    // a screen reader, no horizontal scroll bar (each dialog's OK and Cancel show), and no
    // caption of a first-panel page is cut by the column's width.
    void everyApplyIsInSight() {
        QFETCH(QSize, size);
        auto win = Start(size);
        QVERIFY(win);
        QCOMPARE(win->w.frame->size(), size);
        QStringList problems;
        WalkPages(*win, [&](const QString& where, CPageHost* host, COverlapPage* page) {
            Screenshot(win->w.frame, qPrintable(QString("%1-%2").arg(QTest::currentDataTag(), where).replace(' ', '-')));
            for (const QString& problem : ApplyProblems(host, page))
                problems << where + ": " + problem;
            if (host == win->panel)
                for (const QString& cut : CutCaptions(host, page))
                    problems << where + ": cut " + cut;
            OpenDialogs(page, where, [&](const QString& dialogWhere, QDialog* dialog) {
                if (dialog->frameGeometry().height() > size.height())
                    problems << QString("%1: %2 px high").arg(dialogWhere).arg(dialog->frameGeometry().height());
            });
        });
        Report(problems);
    }

    void aTallEditorLeavesItsListInReach_data() { everyApplyIsInSight_data(); }

    // A tall item editor (a MAGNET source given by orders) scrolls in its row: the list it
    // belongs to keeps its buttons and a few rows in sight, so another item can be added.
    void aTallEditorLeavesItsListInReach() {
        QFETCH(QSize, size);
        auto win = Start(size);
        QVERIFY(win);
        auto* list = qobject_cast<CListEditDlg*>(Select(*win, PANEL_FIELD_SOURCES));
        QVERIFY(list);
        list->OnNewItem(32814);
        QCoreApplication::processEvents();
        QVERIFY(win->second->Page());
        DRIVE(userdriver::Set(win->second->Page(), "Input type", "Orders"));
        QCoreApplication::processEvents();
        QStringList problems;
        for (const char* button : {"Add", "Delete"}) {
            QWidget* w = userdriver::Find(list, button);
            if (!w || !InSight(win->panel, w))
                problems << QString("the list's %1 out of sight").arg(button);
        }
        const int rowsShown = list->List()->viewport()->height() / list->List()->verticalHeader()->defaultSectionSize();
        if (!InSight(win->panel, list->List()) || rowsShown < 3)
            problems << QString("the list shows %1 rows").arg(rowsShown);
        for (const QString& problem : ApplyProblems(win->second, win->second->Page()))
            problems << "editor: " + problem;
        Screenshot(win->w.frame, qPrintable(QString("%1-magnet-orders").arg(QTest::currentDataTag())));
        Report(problems);
    }

    // A project just made by File > New (with its circuit, as the dialog proposes), its items
    // clicked down the tree as a user meets them: each page's Apply is in sight at once.
    void aNewProjectsPagesShowTheirApply_data() { everyApplyIsInSight_data(); }
    void aNewProjectsPagesShowTheirApply() {
        QFETCH(QSize, size);
        Window win;
        win.w = testsupport::StartMainWindow({}, size);
        QVERIFY(win.w.frame);
        ScratchDir dir;
        NewProjectChoice choice;
        choice.geometryKind = 0;
        choice.inputMeshFile = 2;
        choice.meshFile = (ExampleProject() / "pre_geom").string();
        choice.projectPath = dir.path().string();
        QVERIFY(win.w.doc->BuildNewProject(choice));
        win.tree = qobject_cast<CCommandTreeView*>(win.w.frame->CommandTreeView());
        win.panel = qobject_cast<CPanelView*>(win.w.frame->PanelView());
        QVERIFY(win.tree->FindItem(PANEL_CIRCUIT));
        QStringList problems;
        for (QTreeWidgetItemIterator it(win.tree); *it; ++it) {
            const int kind = (*it)->data(0, Qt::UserRole).toInt();
            if (std::find(std::begin(kFirstPanelKinds), std::end(kFirstPanelKinds), kind) == std::end(kFirstPanelKinds))
                continue;
            COverlapPage* page = Select(win, kind);
            if (!page)
                continue;
            Screenshot(win.w.frame, qPrintable(QString("%1-new-%2").arg(QTest::currentDataTag()).arg(kind)));
            for (const QString& problem : ApplyProblems(win.panel, page))
                problems << (*it)->text(0) + ": " + problem;
        }
        Report(problems);
    }

    void pagesFitTheirPanelAndGiveItsWidthBack_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("remembered"); // 0: none, a new user's column
        for (const QSize& size : {QSize(1366, 768), QSize(1600, 1000)})
            for (int remembered : {0, 260})
                QTest::addRow("%dx%d %s", size.width(), size.height(), remembered ? "remembered" : "new")
                    << size << remembered;
    }

    // Every page kind registered shows whole in its panel, also where an earlier run left the
    // left column narrow: no horizontal scroll bar. The column widens for a page that needs it and
    // gives the width back for a narrower page, a page-less item and the next start.
    void pagesFitTheirPanelAndGiveItsWidthBack() {
        QFETCH(QSize, size);
        QFETCH(int, remembered);
        int width = 0;
        std::string stored;
        {
            auto win = Start(size, remembered ? "-1 " + std::to_string(remembered) + " -1 900" : std::string());
            QVERIFY(win);
            ST_SplitterWnd* columns = win->w.frame->UpperSplitter();
            QVERIFY(Select(*win, PANEL_PROJECT) == nullptr);
            width = columns->sizes().at(0);
            if (remembered)
                QCOMPARE(width, remembered);
            const int scrollBar = win->panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            std::set<int> firstKinds, editorKinds;
            QStringList problems;
            WalkPages(*win, [&](const QString& where, CPageHost* host, COverlapPage* page) {
                (host == win->panel ? firstKinds : editorKinds).insert(host->Kind());
                if (host->horizontalScrollBar()->isVisible())
                    problems << where + ": a horizontal scroll bar";
                if (host != win->panel)
                    return;
                const int column = columns->sizes().at(0);
                const bool narrow = host->NeededSize(page).width() + scrollBar <= width;
                if (column < width || (narrow && column != width) || column > size.width() / 2)
                    problems << QString("%1: the column %2 px wide, %3 px before").arg(where).arg(column).arg(width);
                Screenshot(win->w.frame, qPrintable(QString("fit-%1-%2").arg(QTest::currentDataTag(), where).replace(' ', '-')));
            });
            for (int kind : CPanelView::RegisteredKinds())
                if (!firstKinds.count(kind))
                    problems << QString("page %1 not walked").arg(kind);
            for (int kind : CSecondPanelView::RegisteredKinds())
                if (!editorKinds.count(kind))
                    problems << QString("editor %1 not walked").arg(kind);
            Report(problems);
            // The CIRCUIT page, among the widest, then an item without a page.
            QVERIFY(Select(*win, PANEL_CIRCUIT));
            QVERIFY(!win->panel->horizontalScrollBar()->isVisible());
            QVERIFY(Select(*win, PANEL_PROJECT) == nullptr);
            QCOMPARE(columns->sizes().at(0), width);
            QVERIFY(Select(*win, PANEL_CIRCUIT));
            QVERIFY(win->w.frame->close());
            stored = win->rec->profile.GetString(kSplitterSection, SplitterEntry(1), "");
        }
        // Closed on a wide page: the next start has the column's own width.
        QCOMPARE(ParseSplitterLayout(stored).size0, width);
        auto win = Start(size, stored);
        QVERIFY(win);
        QCOMPARE(win->w.frame->UpperSplitter()->sizes().at(0), width);
    }

    // On the accessibility bus: every combo box is read by its caption, not by the row chosen, and
    // a page no longer shown is gone, its grid's cells with it (the coil's element grid while the
    // Analysis page is open).
    void theBusReadsWhatShows() {
        auto win = Start(QSize(1600, 1000));
        QVERIFY(win);
        QStringList problems;
        auto hidden = [&](const QString& where) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (CPageHost* host : {static_cast<CPageHost*>(win->panel), static_cast<CPageHost*>(win->second)})
                for (const QString& p : testsupport::ShownButHidden(host))
                    problems << where + ": " + p;
        };
        WalkPages(*win, [&](const QString& where, CPageHost*, COverlapPage* page) {
            problems << testsupport::ComboNameProblems(page, where);
            hidden(where);
        });
        auto* list = qobject_cast<CListEditDlg*>(Select(*win, PANEL_FIELD_SOURCES));
        QVERIFY(list);
        list->OnNewItem(listEdit::CMD_NEW_COIL);
        QCoreApplication::processEvents();
        QVERIFY(win->second->Page() && win->second->Page()->findChild<CTableCtrl*>());
        QVERIFY(Select(*win, PANEL_ANALYSIS));
        QVERIFY(!win->second->Page());
        hidden("Analysis after a coil");
        Report(problems);
    }

    // Opening the item-editor row by a click in the list, and closing it, leave the splitter
    // between the tree and the list where it was: it does not move away under the mouse.
    void editorRowLeavesTheTreeSplitterInPlace() {
        auto win = Start(QSize(1600, 1000));
        QVERIFY(win);
        ST_SplitterWnd* splitter = win->w.frame->TreeSplitter();
        auto handleY = [&] { return splitter->handle(1)->mapToGlobal(QPoint(0, 0)).y(); };
        auto* list = qobject_cast<CListEditDlg*>(Select(*win, PANEL_MATERIALS));
        QVERIFY(list);
        QVERIFY(win->w.frame->MainSplitter()->IsPaneHidden(1));
        const int before = handleY();
        list->List()->SelectRow(0);
        list->OnClickList();
        QCoreApplication::processEvents();
        QVERIFY(!win->w.frame->MainSplitter()->IsPaneHidden(1));
        QVERIFY(win->second->Page());
        QCOMPARE(handleY(), before);
        // Closed by choosing another list.
        QVERIFY(Select(*win, PANEL_COORDINATES));
        QVERIFY(win->w.frame->MainSplitter()->IsPaneHidden(1));
        QCOMPARE(handleY(), before);
    }
};

QTEST_MAIN(WindowWalkTest)
#include "WindowWalkTest.moc"
