// The main window: layout, commands and their routing, stored pane sizes, closing.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/AboutDlg.h"
#include "app/gui/MainFrame.h"
#include "app/gui/TOLVApp.h"
#include "common/ProgressBar.h"
#include "common/SplitterLayout.h"
#include "common/Timer.h"
#include "common/gui/SplitterWnd.h"
#include "common/gui/StatusProgress.h"
#include "platform/RecordingPlatform.h"
#include "view/gui/GLEnabledView.h"
#include "view/gui/TOLVView.h"
#include "view/gui/ViewOptionsDlg.h"

#include "MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QAbstractItemView>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

using testsupport::StartMainWindow;

namespace {

// The widget shown in pane `pane` of a splitter.
QWidget* Shown(ST_SplitterWnd* splitter, int pane) {
    auto* stack = qobject_cast<QStackedWidget*>(splitter->widget(pane));
    return stack ? stack->currentWidget() : nullptr;
}

std::vector<int> ToolbarIds(QToolBar* bar) {
    std::vector<int> ids;
    for (QAction* a : bar->actions())
        ids.push_back(a->isSeparator() ? 0 : a->property("commandId").toInt());
    return ids;
}

// Only the forward rotation set is shown: every button but the backward ones.
void BackwardRotationHiddenOnly(CMainFrame* f) {
    for (QAction* a : f->CommandToolBar()->actions()) {
        const int id = a->property("commandId").toInt();
        const bool backward =
            id == ID_ROTATE_X_BACK || id == ID_ROTATE_Y_BACK || id == ID_ROTATE_Z_BACK || id == ID_SWITCH_ROTATION_BACK;
        QVERIFY2(a->isVisible() != backward, qPrintable(QString::number(id)));
    }
}

CCommandTarget* Target(QWidget* view) { return dynamic_cast<CCommandTarget*>(view); }

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;

private slots:
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() { rec.reset(); }

    // Before any view has told the toolbar its rotation direction, too.
    void aNewFrameShowsTheForwardRotationButtons() {
        CTOLVDoc doc;
        CMainFrame frame(&doc);
        BackwardRotationHiddenOnly(&frame);
    }

    void startsWithTheLayout() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        QVERIFY(f->isMaximized());
        QCOMPARE(f->windowTitle(), QString("Untitled - TOLV"));

        // Views in their panes.
        QCOMPARE(Shown(f->MainSplitter(), 0), static_cast<QWidget*>(f->UpperSplitter()));
        QCOMPARE(Shown(f->MainSplitter(), 1), f->SecondPanelView());
        QCOMPARE(Shown(f->UpperSplitter(), 0), static_cast<QWidget*>(f->TreeSplitter()));
        QCOMPARE(Shown(f->TreeSplitter(), 0), f->CommandTreeView());
        QCOMPARE(Shown(f->TreeSplitter(), 1), f->PanelView());
        QCOMPARE(f->UpperSplitter()->View(1, 0), f->MetafileView());
        QCOMPARE(f->UpperSplitter()->View(1, 1), f->TOLVView());
        QCOMPARE(Shown(f->UpperSplitter(), 1), f->TOLVView());
        QVERIFY(f->TOLVView()->isVisible());
        QVERIFY(!f->MetafileView()->isVisible());
        QVERIFY(!f->IsGraphViewShown());
        QCOMPARE(f->MainSplitter()->orientation(), Qt::Vertical);
        QCOMPARE(f->UpperSplitter()->orientation(), Qt::Horizontal);
        QCOMPARE(f->TreeSplitter()->orientation(), Qt::Vertical);
        QCOMPARE(f->TreeSplitter()->Level(), 2);

        // Both panel rows hidden, the command tree active.
        QVERIFY(f->MainSplitter()->IsPaneHidden(1));
        QVERIFY(f->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(!f->SecondPanelView()->isVisible());
        QVERIFY(!f->PanelView()->isVisible());
        QVERIFY(f->CommandTreeView()->isVisible());
        QCOMPARE(f->GetActiveView(), f->CommandTreeView());

        // Toolbars: commands at the top, animation tools at the bottom and hidden.
        QCOMPARE(f->CommandToolBar()->windowTitle(), QString("TOLV Commands"));
        QCOMPARE(f->toolBarArea(f->CommandToolBar()), Qt::TopToolBarArea);
        QVERIFY(f->CommandToolBar()->isVisible());
        QCOMPARE(f->AnimationToolBar()->windowTitle(), QString("TOLV Animation Tools"));
        QCOMPARE(f->toolBarArea(f->AnimationToolBar()), Qt::BottomToolBarArea);
        QVERIFY(!f->AnimationToolBar()->isVisible());
        const std::vector<int> commandBar{57600, 57601, 57603, 0,     32809, 0,     32773, 32774, 32791, 32800,
                                          32888, 32882, 32883, 32884, 32889, 32881, 32811, 32891, 32808, 32890,
                                          32812, 0,     32840, 32842, 32841, 32781, 0,     57664, 57669};
        QVERIFY(ToolbarIds(f->CommandToolBar()) == commandBar);
        BackwardRotationHiddenOnly(f);
        const std::vector<int> animationBar{32872, 32868, 32874, 32867, 32869, 32878, 32873};
        QVERIFY(ToolbarIds(f->AnimationToolBar()) == animationBar);

        // The status bar's message pane.
        QCOMPARE(f->Progress().PaneText(), QString("Ready"));

        if (qEnvironmentVariableIsSet("TOLV_SHOT"))
            f->grab().save(qEnvironmentVariable("TOLV_SHOT"));
    }

    void everyCommandIsAnActionWithItsId() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        const int menuIds[] = {57600, 57601, 57603, 57604, 32790, 32852, 32859, 32836, 32845, 32793, 32797,
                               32838, 57665, 32781, 32843, 32828, 32830, 32839, 32900, 32901, 32902, 32903,
                               32846, 32855, 32904, 32848, 32849, 32789, 32850, 32851, 32853, 32787, 32788,
                               32798, 32818, 32887, 32847, 57667, 57664, 32826};
        for (int id : menuIds)
            QVERIFY2(!s.frame->ActionsFor(id).empty(), qPrintable(QString::number(id)));
        const std::pair<int, const char*> keys[] = {
            {57600, "Ctrl+N"},        {57601, "Ctrl+O"}, {57603, "Ctrl+S"},   {57607, "Ctrl+P"},
            {57643, "Ctrl+Z"},        {57643, "Alt+Backspace"},               {57635, "Ctrl+X"},
            {57635, "Shift+Del"},     {57634, "Ctrl+C"}, {57634, "Ctrl+Ins"}, {57637, "Ctrl+V"},
            {57637, "Shift+Ins"},     {57680, "F6"},     {57681, "Shift+F6"}, {57669, "Shift+F1"},
            {57670, "F1"}};
        for (auto [id, key] : keys) {
            bool found = false;
            for (QAction* a : s.frame->ActionsFor(id))
                found = found || a->shortcut() == QKeySequence(key);
            QVERIFY2(found, key);
        }
        // Texts as they stand, the accelerator shown by the action.
        QAction* open = s.frame->ActionsFor(ID_FILE_OPEN).front();
        QCOMPARE(open->text(), QString("&Open..."));
        QCOMPARE(s.frame->ActionsFor(ID_MESH_STRUCTURED).front()->text(), QString("Strucutured..."));
        QCOMPARE(s.frame->ToolbarAction(ID_IMPORT_OUTPUT), nullptr);
        QCOMPARE(s.frame->ActionsFor(ID_IMPORT_OUTPUT).front()->statusTip(),
                 QString("Import Vendralume 'output' file data"));
        // A grayed command adds why to its tip, under its name.
        QCOMPARE(s.frame->ToolbarAction(ID_RUN_SOLVER)->toolTip().section('\n', 0, 0), QString("Run Solver"));
    }

    void dispatcherRoutesActiveViewDocumentFrameApplication() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        const int id = 40001;
        QString ran;
        Target(f->TOLVView())->OnCommand(id, [&] { ran = "3D view"; });
        s.doc->OnCommand(id, [&] { ran = "document"; });
        f->OnCommand(id, [&] { ran = "frame"; });
        s.app->OnCommand(id, [&] { ran = "application"; });
        s.app->OnCommand(id + 1, [&] { ran = "application"; });
        f->OnCommand(id + 1, [&] { ran = "frame"; });

        // The command tree is active: the shown 3D view still takes its commands, before the document.
        QVERIFY(f->ExecuteCommand(id));
        QCOMPARE(ran, QString("3D view"));
        // Clicking into the 3D view makes it active.
        QTest::mouseClick(f->TOLVView(), Qt::LeftButton);
        QCOMPARE(f->GetActiveView(), f->TOLVView());
        QVERIFY(f->ExecuteCommand(id));
        QCOMPARE(ran, QString("3D view"));
        QVERIFY(f->ExecuteCommand(id + 1));
        QCOMPARE(ran, QString("frame"));

        // The action of a menu item or button goes the same way.
        ran.clear();
        s.app->OnCommand(ID_VIEW_OPTIONS, [&] { ran = "application"; });
        auto* view3d = qobject_cast<CTOLVView*>(f->TOLVView());
        QVERIFY(view3d);
        f->ToolbarAction(ID_VIEW_OPTIONS)->setEnabled(true);
        f->ToolbarAction(ID_VIEW_OPTIONS)->trigger();
        QVERIFY(view3d->ViewOptionsDialog()); // the 3D view's own handler opened its dialog
        QVERIFY(ran.isEmpty());
        view3d->ViewOptionsDialog()->hide();
        // Switching the rotation direction shows the other set of rotate buttons.
        view3d->OnSwitchRotation();
        QVERIFY(!f->ToolbarAction(ID_ROTATE_X)->isVisible());
        QVERIFY(f->ToolbarAction(ID_ROTATE_X_BACK)->isVisible());
        view3d->OnSwitchRotation();
        QVERIFY(f->ToolbarAction(ID_ROTATE_Z)->isVisible());
        QVERIFY(!f->ToolbarAction(ID_ROTATE_Z_BACK)->isVisible());
        // With the focus in the tree, View options is still the 3D view's.
        f->SetActiveView(f->CommandTreeView());
        f->ActionsFor(ID_VIEW_OPTIONS).front()->trigger();
        QVERIFY(view3d->ViewOptionsDialog()->isVisible());
        QVERIFY(ran.isEmpty());
        view3d->ViewOptionsDialog()->hide();

        // An update handler that disables a command keeps it from running.
        s.doc->OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
        ran.clear();
        QVERIFY(!f->ExecuteCommand(id));
        QVERIFY(ran.isEmpty());
    }

    // The 3D view's own commands, run with the tree active: with the 3D view shown they reach
    // it; with the graph view in its place they leave it as it was and print nothing of it.
    void viewCommandsReachThe3DViewOnlyWhileItIsShown_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("graphShown");
        const std::pair<const char*, int> commands[] = {{"zoom in", ID_ZOOM_IN},     {"zoom out", ID_ZOOM_OUT},
                                                        {"pan left", ID_PAN_LEFT},   {"rotate x", ID_ROTATE_X},
                                                        {"rotate z", ID_ROTATE_Z},   {"print", ID_FILE_PRINT},
                                                        {"options", ID_VIEW_OPTIONS}};
        for (auto [name, id] : commands)
            for (bool graph : {false, true})
                QTest::newRow(qPrintable(QString("%1, %2 shown").arg(name, graph ? "graph" : "3D view")))
                    << id << graph;
    }
    void viewCommandsReachThe3DViewOnlyWhileItIsShown() {
        QFETCH(int, command);
        QFETCH(bool, graphShown);
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        auto* view = qobject_cast<CTOLVView*>(f->TOLVView());
        QVERIFY(view);
        if (graphShown)
            f->ShowGraphView();
        f->SetActiveView(f->CommandTreeView());
        QCoreApplication::processEvents();
        auto where = [&] {
            std::vector<double> at;
            for (std::array<double, 3> p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
                for (double c : view->Project(p, 400, 300, false))
                    at.push_back(c);
            return at;
        };
        const auto before = where();
        int printed3D = 0;
        CTOLVView::SetPrintDialog([&](QPrinter& printer, QWidget*) {
            printed3D += printer.docName() == "TOLV 3D view";
            return false;
        });
        f->ExecuteCommand(command);
        CTOLVView::SetPrintDialog(nullptr);
        const bool reached = where() != before || printed3D > 0 ||
                             (view->ViewOptionsDialog() && view->ViewOptionsDialog()->isVisible());
        QCOMPARE(reached, !graphShown);
        if (view->ViewOptionsDialog())
            view->ViewOptionsDialog()->hide();
    }

    void updateHandlersDecideEnablement() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        f->UpdateCommandUI();
        // The tree is active, yet the shown 3D view's handler enables View options, item and button.
        QVERIFY(f->ActionsFor(ID_VIEW_OPTIONS).front()->isEnabled());
        QVERIFY(f->ToolbarAction(ID_VIEW_OPTIONS)->isEnabled());
        // A handler of the application enables the button; a grayed item stays grayed.
        QVERIFY(f->ToolbarAction(ID_APP_ABOUT)->isEnabled());
        QVERIFY(!f->ActionsFor(ID_IMPORT_MODEL).front()->isEnabled());
        QVERIFY(f->ActionsFor(ID_SURFACE_PARAMETRIC).front()->isEnabled());
        // The modeller is not offered: its menu and the model export stay grayed, while the
        // 3D view sets the Model entries by the counts of the model.
        QVERIFY(!f->ModelMenu()->menuAction()->isEnabled());
        QVERIFY(!f->ActionsFor(ID_EXPORT_MODEL).front()->isEnabled());
        QVERIFY(!f->ActionsFor(ID_POINT_DELETE).front()->isEnabled());
        s.doc->m_points.Add(geometryModel::CGeometryPoint(0, 0, 0, 1));
        qobject_cast<CTOLVView*>(f->TOLVView())->RefreshCommandState(); // as the modeller's dialogs do
        QVERIFY(f->ActionsFor(ID_POINT_DELETE).front()->isEnabled());
        QVERIFY(!f->ActionsFor(ID_CURVE_ADD_LINE).front()->isEnabled());
        QVERIFY(!f->ActionsFor(ID_CURVE_DRAG).front()->isEnabled());
        QVERIFY(!f->ModelMenu()->menuAction()->isEnabled());
        QVERIFY(!f->ActionsFor(ID_EXPORT_MODEL).front()->isEnabled());
        // The grayed item follows an update handler once one exists.
        s.doc->OnUpdateCommand(ID_IMPORT_MODEL, [](CCmdUI& ui) { ui.Enable(true); });
        // Run Solver: the document's handler wants a time evolution and a material, and no run.
        s.doc->m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        s.doc->m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        f->UpdateCommandUI();
        QVERIFY(f->ActionsFor(ID_IMPORT_MODEL).front()->isEnabled());
        QVERIFY(f->ToolbarAction(ID_RUN_SOLVER)->isEnabled());
        s.doc->m_bBusy.Set();
        f->UpdateCommandUI();
        QVERIFY(!f->ToolbarAction(ID_RUN_SOLVER)->isEnabled());
        s.doc->m_bBusy.Clear();
    }

    // A command whose update handler gives it a tick shows it ticked exactly where the handler
    // says so, as a menu item (on the menu's opening and on the idle update) and as a toolbar
    // button, and follows the state it shows when that changes. Every command takes part where
    // no handler before the document's decides it.
    void everyCheckedCommandShowsTheTickOfItsState() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        std::map<int, std::vector<QAction*>> menuItems;
        for (QMenu* menu : f->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->property("commandId").isValid())
                    menuItems[a->property("commandId").toInt()].push_back(a);
        auto state = std::make_shared<std::map<int, int>>();
        int k = 0;
        for (const auto& [id, items] : menuItems) {
            (*state)[id] = k++ % 2;
            s.doc->OnUpdateCommand(id, [state, id = id](CCmdUI& ui) { ui.SetCheck((*state)[id]); });
        }
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                for (auto& [id, on] : *state)
                    on = 1 - on;
            f->UpdateCommandUI();
            QStringList problems;
            int ticked = 0;
            for (const auto& [id, items] : menuItems) {
                const int on = (*state)[id];
                if (f->QueryCommand(id, false).m_nCheck != on)
                    continue; // another target's handler decides it
                ++ticked;
                std::vector<QAction*> shown = items;
                if (QAction* button = f->ToolbarAction(id))
                    shown.push_back(button);
                for (QAction* a : shown)
                    if (!a->isCheckable() || a->isChecked() != (on != 0))
                        problems << QString("%1 (%2): %3 for a state %4").arg(a->text()).arg(id)
                                        .arg(a->isCheckable() ? (a->isChecked() ? "ticked" : "not ticked") : "no tick")
                                        .arg(on);
            }
            // The menus' opening updates their items the same way.
            for (const auto& [id, items] : menuItems)
                for (QAction* a : items)
                    a->setChecked(!a->isChecked());
            for (QMenu* menu : f->findChildren<QMenu*>())
                emit menu->aboutToShow();
            for (const auto& [id, items] : menuItems)
                if (f->QueryCommand(id, false).m_nCheck == (*state)[id])
                    for (QAction* a : items)
                        if (a->isChecked() != ((*state)[id] != 0))
                            problems << QString("%1 (%2), its menu opened: ticked %3 for a state %4")
                                            .arg(a->text()).arg(id).arg(a->isChecked()).arg((*state)[id]);
            QVERIFY2(ticked > 0, "no command took the document's tick");
            QVERIFY2(problems.isEmpty(), qPrintable(QString("round %1:\n  ").arg(round) + problems.join("\n  ")));
        }
    }

    // An open menu's status message names each reason once, after the entries grayed for it,
    // in the order the menu holds them.
    void grayedEntriesAreListedUnderTheirOwnReason_data() {
        QTest::addColumn<QStringList>("whys"); // New, Open, Save, Save As; "" enabled
        QTest::addColumn<QString>("said");
        QTest::newRow("one reason") << QStringList{"A.", "", "A.", "A."} << "New, Save, Save As...: A.";
        QTest::newRow("interleaved") << QStringList{"A.", "B.", "A.", "B."} << "New, Save: A.  Open..., Save As...: B.";
        QTest::newRow("three") << QStringList{"C.", "B.", "A.", "B."} << "New: C.  Open..., Save As...: B.  Save: A.";
    }
    void grayedEntriesAreListedUnderTheirOwnReason() {
        QFETCH(QStringList, whys);
        QFETCH(QString, said);
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        const int ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS};
        for (int i = 0; i < 4; ++i)
            Target(f->TOLVView())->OnUpdateCommand(ids[i], [why = whys[i].toStdString()](CCmdUI& ui) {
                ui.Enable(why.empty());
                ui.SetWhy(why);
            });
        QMenu* file = nullptr;
        for (QMenu* m : f->menuBar()->findChildren<QMenu*>())
            if (m->title() == "&File")
                file = m;
        QVERIFY(file);
        emit file->aboutToShow();
        QCOMPARE(f->statusBar()->currentMessage(), said);
    }

    void panelRowsAndRightHandPane() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        const QSize client = f->ClientSize();
        f->ShowSecondPanel(true);
        f->ShowFirstPanel(true, true);
        QCoreApplication::processEvents();
        QVERIFY(f->SecondPanelView()->isVisible());
        QVERIFY(f->PanelView()->isVisible());
        const int h = client.height() - 50;
        const int top = h > 550 ? h - 250 : int(h / 4.25);
        QCOMPARE(f->MainSplitter()->sizes().at(0), top);
        const int tree = h > 725 ? h - 625 : int(h / 3.25);
        QCOMPARE(f->TreeSplitter()->sizes().at(0), tree);
        // Showing the second row keeps the first panel as it is.
        f->ShowSecondPanel(true);
        QVERIFY(!f->TreeSplitter()->IsPaneHidden(1));
        // A row the user has sized keeps its size when the editor row opens again.
        const QList<int> rows = f->MainSplitter()->sizes();
        f->MainSplitter()->setSizes({top - 40, rows[0] + rows[1] - top + 40});
        emit f->MainSplitter()->splitterMoved(top - 40, 1);
        f->ShowSecondPanel(false);
        f->ShowSecondPanel(true);
        QCoreApplication::processEvents();
        QCOMPARE(f->MainSplitter()->sizes().at(0), top - 40);

        f->ShowGraphView();
        QVERIFY(f->IsGraphViewShown());
        QVERIFY(f->MetafileView()->isVisible());
        QVERIFY(!f->TOLVView()->isVisible());
        QVERIFY(f->ExecuteCommand(ID_SHOW_3D_VIEW));
        QVERIFY(!f->IsGraphViewShown());
        QVERIFY(f->TOLVView()->isVisible());

        // File > New hides both rows again and the animation toolbar.
        f->ShowAnimationBar(true);
        QVERIFY(f->AnimationToolBar()->isVisible());
        s.doc->OnNewDocument();
        QVERIFY(f->MainSplitter()->IsPaneHidden(1));
        QVERIFY(f->TreeSplitter()->IsPaneHidden(1));
        QVERIFY(!f->AnimationToolBar()->isVisible());
    }

    // F6 moves to the next shown pane and Shift+F6 to the one before, each round the ends.
    void f6AndShiftF6CycleThePanesBothWays() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        f->ShowSecondPanel(true);
        f->ShowFirstPanel(true, true);
        QCoreApplication::processEvents();
        const std::vector<QWidget*> panes = {f->CommandTreeView(), f->PanelView(), f->TOLVView(), f->SecondPanelView()};
        for (QWidget* pane : panes)
            QVERIFY(pane->isVisible());
        const int n = static_cast<int>(panes.size());
        for (auto [command, step] : {std::pair{ID_NEXT_PANE, 1}, std::pair{ID_PREV_PANE, -1}}) {
            f->SetActiveView(panes[0]);
            int at = 0;
            for (int i = 0; i < n + 1; ++i) {
                QVERIFY(f->ExecuteCommand(command));
                at = ((at + step) % n + n) % n;
                QCOMPARE(f->GetActiveView(), panes[static_cast<std::size_t>(at)]);
            }
        }
    }

    void paneSizesSurviveARestart() {
        int width = 0;
        {
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            s.frame->ShowFirstPanel(true, false);
            s.frame->MainSplitter()->SetPaneSizes(640, 100);
            s.frame->UpperSplitter()->SetPaneSizes(333, 100);
            QCoreApplication::processEvents();
            QCOMPARE(s.frame->UpperSplitter()->sizes().at(0), 333);
            width = s.frame->UpperSplitter()->sizes().at(1);
        }
        auto stored = [&](int level) { return rec->profile.GetString(kSplitterSection, SplitterEntry(level), ""); };
        QCOMPARE(stored(1), QString("-1 333 -1 %1").arg(width).toStdString());
        // The second row was hidden: its index is stored with the size it is to get.
        QCOMPARE(ParseSplitterLayout(stored(0)).hiddenRow, 1);
        QCOMPARE(ParseSplitterLayout(stored(0)).size0, 640);
        {
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            QCOMPARE(s.frame->UpperSplitter()->sizes().at(0), 333);
            QVERIFY(s.frame->MainSplitter()->IsPaneHidden(1));
            s.frame->MainSplitter()->ShowPane(1, true);
            QCOMPARE(s.frame->MainSplitter()->sizes().at(0), 640);
        }
        // Stored values that make no sense give the defaults.
        rec->profile.WriteString(kSplitterSection, "Panes_1", "7 -20 x");
        {
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            QCOMPARE(s.frame->UpperSplitter()->sizes().at(0), 150);
            QVERIFY(!s.frame->UpperSplitter()->IsPaneHidden(0) && !s.frame->UpperSplitter()->IsPaneHidden(1));
        }
    }

    void leftColumnFitsTheTreeAndKeepsTheUsersSizes() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        f->showNormal();
        f->resize(1400, 800);
        QCoreApplication::processEvents();
        auto* tree = qobject_cast<QAbstractItemView*>(f->CommandTreeView());
        QVERIFY(tree);
        s.doc->RebuildCommandTree();
        QCoreApplication::processEvents();
        // A new user's column shows the tree's texts whole.
        QVERIFY2(f->UpperSplitter()->sizes().at(0) >= tree->sizeHintForColumn(0) + 2 * tree->frameWidth(),
                 qPrintable(QString::number(f->UpperSplitter()->sizes().at(0))));

        // The width the user drags to stays when an editor row opens and when the tree is rebuilt.
        const QList<int> before = f->UpperSplitter()->sizes();
        f->UpperSplitter()->setSizes({400, before[0] + before[1] - 400});
        emit f->UpperSplitter()->splitterMoved(400, 1);
        f->ShowSecondPanel(true);
        f->ShowFirstPanel(true, false);
        QCoreApplication::processEvents();
        QCOMPARE(f->UpperSplitter()->sizes().at(0), 400);
        s.doc->RebuildCommandTree();
        QCOMPARE(f->UpperSplitter()->sizes().at(0), 400);

        // The tree keeps its share of the column's height when the window grows.
        f->ShowFirstPanel(true, false);
        QCoreApplication::processEvents();
        const QList<int> rows = f->TreeSplitter()->sizes();
        const double share = double(rows[0]) / (rows[0] + rows[1]);
        f->resize(1400, 1000);
        QCoreApplication::processEvents();
        const QList<int> grown = f->TreeSplitter()->sizes();
        QVERIFY(grown[0] + grown[1] > rows[0] + rows[1]);
        QVERIFY2(std::abs(double(grown[0]) / (grown[0] + grown[1]) - share) < 0.01,
                 qPrintable(QString("%1 %2 -> %3 %4").arg(rows[0]).arg(rows[1]).arg(grown[0]).arg(grown[1])));
    }

    void splitterSwitchesAndHidesPanes() {
        rec->profile.WriteString(kSplitterSection, "Panes_5", "1 300 -1 200");
        QWidget top;
        top.resize(800, 600);
        auto* splitter = new ST_SplitterWnd(5, &top);
        auto* a = new QWidget;
        auto* b = new QWidget;
        auto* c = new QWidget;
        splitter->Create(a, nullptr, true);
        splitter->AddView(1, b);
        splitter->AddView(1, c);
        splitter->resize(800, 600);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        splitter->LoadPaneSizes();
        // Stored: column 1 hidden, column 0 at 300 (the stored hidden row is ignored).
        QVERIFY(splitter->IsPaneHidden(1));
        QVERIFY(!b->isVisible() && !c->isVisible());
        splitter->ShowPane(1, false); // already hidden: nothing
        splitter->ShowPane(0, true);  // not hidden: nothing
        QVERIFY(splitter->IsPaneHidden(1));
        splitter->ShowPane(1, true);
        QCOMPARE(splitter->sizes().at(0), 300);
        QVERIFY(c->isVisible());
        QVERIFY(splitter->SwitchToView(1));
        QVERIFY(b->isVisible() && !c->isVisible());
        QVERIFY(splitter->SwitchToView(1));
        QVERIFY(c->isVisible());
        QVERIFY(!splitter->SwitchToView(1, 5));
        // Saving while a pane is hidden keeps the sizes from before hiding.
        splitter->TogglePane(0);
        QVERIFY(splitter->IsPaneHidden(0));
        QVERIFY(c->isVisible());
        splitter->SavePaneSizes();
        const SplitterLayout saved = ParseSplitterLayout(rec->profile.GetString(kSplitterSection, "Panes_5", ""));
        QCOMPARE(saved.hiddenCol, 0);
        QCOMPARE(saved.size0, 300);
    }

    void closeDecisions() {
        struct Case {
            const char* name;
            bool busy;
            std::deque<int> answers;
            bool closes;
            std::vector<std::string> texts;
        };
        const Case cases[] = {
            {"empty model", false, {}, true, {}},
            {"solver running, No", true, {platform::IDNO}, false, {kCloseWhileRunningText}},
            {"solver running, Yes", true, {platform::IDYES}, true, {kCloseWhileRunningText}},
        };
        for (const Case& c : cases) {
            rec.reset();
            rec = std::make_unique<platform::RecordingPlatform>();
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            if (c.busy)
                s.doc->m_bBusy.Set();
            rec->answers = c.answers;
            QCOMPARE(s.frame->close(), c.closes);
            QCOMPARE(s.frame->isVisible(), !c.closes);
            QVERIFY2(rec->Texts() == c.texts, c.name);
        }
        // File > Exit: asks always; No closes without asking again.
        rec.reset();
        rec = std::make_unique<platform::RecordingPlatform>();
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        rec->answers = {platform::IDCANCEL, platform::IDNO};
        QVERIFY(s.frame->ExecuteCommand(ID_APP_EXIT));
        QVERIFY(s.frame->isVisible());
        QVERIFY(s.frame->ExecuteCommand(ID_APP_EXIT));
        QVERIFY(!s.frame->isVisible());
        QCOMPARE(rec->Texts(), (std::vector<std::string>{kSavePromptText, kSavePromptText}));
    }

    // A close that did not happen leaves nothing confirmed: the next close asks again. That holds
    // for File > Exit during a read too, whose close waits for the read's end: the read may have
    // changed the model since the answer, so the held close asks once more.
    void aCloseThatDidNotHappenAsksAgain() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        s.doc->m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        s.doc->m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        const std::vector<std::string> once{kSavePromptText};

        for (int attempt = 0; attempt < 2; ++attempt) {
            rec->messages.clear();
            rec->answers = {platform::IDCANCEL};
            QVERIFY(!s.frame->close());
            QVERIFY(s.frame->isVisible());
            QVERIFY2(rec->Texts() == once, attempt ? "second close" : "first close");
        }

        rec->messages.clear();
        rec->answers = {platform::IDNO, platform::IDCANCEL};
        {
            CProgressBar bar("Read Nodes :", 40, 100, true, 0);
            QVERIFY(s.frame->ExecuteCommand(ID_APP_EXIT));
            QVERIFY(s.frame->IsCloseHeld());
            QVERIFY(s.frame->isVisible());
        }
        QTRY_VERIFY(!s.frame->IsCloseHeld());
        QCOMPARE(rec->Texts(), (std::vector<std::string>{kSavePromptText, kSavePromptText}));
        QVERIFY(s.frame->isVisible()); // Cancel to the held close

        rec->messages.clear();
        rec->answers = {platform::IDNO};
        QVERIFY(s.frame->close());
        QCOMPARE(rec->Texts(), once);
    }

    // A step inside a read hands the pane back to the read, not to the idle text.
    void nestedStepEndRestoresTheOuterText() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CStatusProgress& p = s.frame->Progress();
        {
            CProgressBar outer("Read model :", 40, 100, true, 0);
            {
                CProgressBar inner("Read Nodes :", 40, 100, true, 0);
                QCOMPARE(p.PaneText(), QString("Read Nodes :"));
                {
                    CProgressBar innermost("Read Elements :", 40, 100, true, 0);
                    QCOMPARE(p.PaneText(), QString("Read Elements :"));
                }
                QCOMPARE(p.PaneText(), QString("Read Nodes :"));
            }
            QCOMPARE(p.PaneText(), QString("Read model :"));
            QVERIFY(p.Bar()->isVisible());
            QVERIFY(p.InLongOperation());
        }
        QCOMPARE(p.PaneText(), QString("Ready"));
        QVERIFY(!p.Bar()->isVisible());
    }

    void closeDuringAReadWaitsForItsEnd() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        {
            CProgressBar bar("Read Nodes :", 40, 100, true, 0);
            QVERIFY(f->Progress().Bar()->isVisible());
            QCOMPARE(f->Progress().PaneText(), QString("Read Nodes :"));
            QMetaObject::invokeMethod(f, "close", Qt::QueuedConnection);
            for (int i = 0; i < 5; ++i) {
                bar.SetText("Read Nodes: " + std::to_string(i) + "% complete");
                bar.StepIt();
                PumpPendingMessages();
            }
            // A read pumps once it has run a while; until then the close waits in the queue.
            QElapsedTimer running;
            running.start();
            while (!f->IsCloseHeld() && running.elapsed() < 10000)
                PumpPendingMessages();
            QCOMPARE(f->Progress().Bar()->value(), 5);
            QVERIFY(f->IsCloseHeld());
            QVERIFY(f->isVisible());
        }
        QCOMPARE(f->Progress().PaneText(), QString("Ready"));
        QVERIFY(!f->Progress().Bar()->isVisible());
        QTRY_VERIFY(!f->isVisible());
        QVERIFY(!f->IsCloseHeld());
    }

    void aReadPaintsTheStatusBarButNotThe3DView() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CMainFrame* f = s.frame;
        auto* view = static_cast<CGLEnabledView*>(f->TOLVView());
        QTRY_VERIFY(view->FramesPainted() > 0);
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } barPaints;
        f->Progress().Bar()->installEventFilter(&barPaints);
        const int frames = view->FramesPainted();
        const QSize viewSize = view->size();
        {
            CProgressBar bar("Read Nodes :", 40, 100, true, 0);
            // The bar fits the status bar: the views above keep their size (a resize would
            // rebuild the view's frame buffer and draw it again).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCOMPARE(view->size(), viewSize);
            // Something asks for a new picture while the read runs.
            view->update();
            bar.SetText("Read Nodes:   1% complete");
            bar.StepIt();
            // The bar is painted once the read has run a while: a read shorter than that paints
            // nothing before the frame of what it read.
            PumpPendingMessages();
            QCOMPARE(barPaints.paints, 0);
            QElapsedTimer running;
            running.start();
            while (barPaints.paints == 0 && running.elapsed() < 10000)
                PumpPendingMessages();
            QVERIFY(barPaints.paints > 0);
            QCOMPARE(view->FramesPainted(), frames);
            // A read within it keeps the hold; its end does not lift it.
            { CProgressBar inner("Read Elements :", 40, 100, true, 0); }
            QVERIFY(!view->updatesEnabled());
        }
        QVERIFY(view->updatesEnabled());
        // After the read the window paints what was asked for.
        QTRY_VERIFY(view->FramesPainted() > frames);
        QCOMPARE(view->size(), viewSize);
    }

    void closeDuringAnAnimationEndsItsWait() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        QMetaObject::invokeMethod(s.frame, "close", Qt::QueuedConnection);
        CTimer timer;
        timer.Start();
        // The loop's wait sees the close and ends long before its 30 seconds.
        QVERIFY(!timer.WaitUntil(30.0f));
        QVERIFY(timer.Elapsed() < 10.0);
        QVERIFY(s.frame->isVisible());
        QTRY_VERIFY(!s.frame->isVisible());
        QVERIFY(!platform::QuitRequested());
    }

    void projectFileThatCannotBeOpenedGivesANewDocument() {
        const QString missing = QDir::tempPath() + "/tolv-no-such-project/model.vdr";
        auto s = StartMainWindow({missing});
        QVERIFY(s.frame);
        QVERIFY(s.frame->isVisible());
        QCOMPARE(rec->LastText(), "Couldn't open project file '" + missing.toStdString() + "'");
        QCOMPARE(rec->messages.back().type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        QCOMPARE(s.doc->GetPathName(), std::string());

        // A dropped file takes the same road.
        rec->messages.clear();
        QVERIFY(s.frame->acceptDrops());
        s.frame->OpenDroppedFiles({QUrl::fromLocalFile(missing)});
        QCOMPARE(rec->messages.size(), size_t(1));
        QVERIFY(s.frame->isVisible());

        // Several files dropped at once: the first that does not open ends the drop, the files
        // after it left closed.
        rec->messages.clear();
        const QString project =
            QString::fromStdString((fs::path(TOLV_FIXTURES).parent_path().parent_path() / "examples" / "coil_in_air" /
                                    "coil_in_air.vdr").string());
        s.frame->OpenDroppedFiles({QUrl::fromLocalFile(missing), QUrl::fromLocalFile(project)});
        QCOMPARE(rec->messages.size(), size_t(1));
        QCOMPARE(s.doc->GetPathName(), std::string());
    }

    void aboutBoxTexts() {
        CAboutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("About Vendralume Interface (TOLV)"));
        QCOMPARE(dlg.VersionLine(), QString("TOLV Version 2.8.3"));
        QCOMPARE(dlg.ReleaseLine(), QString("Release Date 17 Mar. 2025"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
