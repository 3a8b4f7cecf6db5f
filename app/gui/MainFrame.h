#pragma once
// The main window: menu, command and animation toolbars, status bar, and the nested
// splitters holding the command tree over the first panel on the left, the 3D view or the
// graph view on the right, and the second panel below. Commands go through one dispatcher
// that tries the active view, the document, the frame and the application in turn.

#include "app/CommandTarget.h"
#include "app/DocumentViews.h"

#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <map>
#include <vector>

class CTOLVDoc;
class CSolverConsole;
class CStatusProgress;
class ST_SplitterWnd;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public CCommandTarget, public IDocumentViews {
    Q_OBJECT
public:
    explicit CMainFrame(CTOLVDoc* doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The application's command handlers, last on the route.
    void SetAppTarget(CCommandTarget* app) { m_pAppTarget = app; }

    // ---- command dispatch ----
    // The route for a command: active view, document, frame, application.
    CommandRoute Route() const;
    // Runs the command when it is enabled; false when it is disabled or nobody handles it.
    bool ExecuteCommand(int id);
    // The command's state as a menu item (toolbar: as a toolbar button).
    CCmdUI QueryCommand(int id, bool toolbar) const;
    // Applies the update handlers to every menu item and toolbar button.
    void UpdateCommandUI();
    QWidget* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(QWidget* view);
    // Actions carrying a command id (menu items, toolbar buttons, accelerators).
    std::vector<QAction*> ActionsFor(int id) const;
    QAction* ToolbarAction(int id) const;
    QMenu* ModelMenu() const { return m_pModelMenu; }

    // ---- layout ----
    void ShowFirstPanel(bool show, bool large) override;
    void ShowSecondPanel(bool show) override;
    void Show3DView() override;
    void ShowGraphView() override;
    bool IsGraphViewShown() const { return m_bGraphView != 0; }
    void ShowAnimationBar(bool show) override;

    QWidget* CommandTreeView() const { return m_pTreeView; }
    QWidget* PanelView() const { return m_pPanelView; }
    QWidget* SecondPanelView() const { return m_pSecondPanelView; }
    QWidget* MetafileView() const { return m_pMetafileView; }
    QWidget* TOLVView() const { return m_p3DView; }
    ST_SplitterWnd* MainSplitter() const { return m_pMainSplitter; }
    ST_SplitterWnd* UpperSplitter() const { return m_pUpperSplitter; }
    ST_SplitterWnd* TreeSplitter() const { return m_pTreeSplitter; }
    QToolBar* CommandToolBar() const { return m_wndToolBar; }
    QToolBar* AnimationToolBar() const { return m_wndAnimationBar; }
    CStatusProgress& Progress() const { return *m_pProgress; }
    CTOLVDoc* Document() const { return m_pDoc; }
    // The frame's client area as the panel sizes are computed from.
    QSize ClientSize() const;

    // ---- the document's side ----
    bool HasCommandTree() const override { return true; }
    void ClearTree() override;
    void CreateTreeImages() override;
    void BuildCommandTree() override;
    void RebuildCommandTree(bool expansion, bool bhCurves, bool motions, bool circuit, bool network,
                            bool dynamicMotion) override;
    void ShowExpansionItem(bool show) override;
    void ShowBHCurvesItem(bool show) override;
    void ShowCircuitItem(bool show) override;
    void ShowNetworkItem(bool show) override;
    void ShowMotionItems(bool show) override;
    void ShowDynamicMotionItem(bool show) override;
    void SetMeshItem(bool fromFile) override;
    void AddPostPlotItems() override;
    void AddOutputPlotItems() override;
    void AddMotionPlotItems() override;
    void ClosePanelPages() override;
    void CloseItemEditor() override;
    bool ResolvePendingEdits() override;
    // The views' first update once the document is set up: the command tree hides both panel
    // rows the first time, and rebuilds itself after that.
    void InitialUpdate();
    void CloseMainWindow() override;
    void TitleChanged() override;
    bool Has3DView() const override { return true; }
    void RefreshCommandState() override;
    void ResetView() override;
    void Redraw3DView() override;
    void FitView() override;
    void SetupGLState() override;
    void GraphChanged() override;
    void RunBlockMeshDialog() override;
    std::function<void(std::function<void()>)> UIThreadPoster() override;
    void SolverStarted() override;
    void SolverOutput(const std::string& text) override;
    void SolverFinished(bool started) override;
    // The console window of the last solver run; null before the first.
    CSolverConsole* SolverConsole() const { return m_pSolverConsole; }

    // Files dropped on the window open as from the command line.
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // A close request that came during a long read, waiting for the read to end.
    bool IsCloseHeld() const { return m_closeHeld; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCreate();
    void OnCreateClient();
    void CreateMenus();
    void CreateToolBars();
    void CreateAccelerators();
    void CreateStatusBar();
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool grayed = false);
    QAction* MakeAction(int id, const QString& text, QObject* parent);
    void UpdateActions(const std::vector<QAction*>& actions) const;
    // A grayed action's tooltip and status prompt say `why`; "" gives back its own prompts.
    static void ShowWhyGrayed(QAction* action, const std::string& why);
    // "Save: <why>" for each grayed entry of the menu that says why.
    static QString WhyGrayed(const QMenu* menu);
    QWidget* ViewContaining(QObject* object) const;
    void CyclePane(int direction);
    // Widens the left column to the tree's texts once, unless the user has chosen its width.
    void FitColumnToTree();
    // The left column at its width (the user's, or the tree's), widened while the first panel's
    // page needs more, up to half the window; back to its width for a narrower page.
    void FitColumn();
    // The panel rows follow the page they show, unless the user has sized them: the left column
    // widens to its page, the first panel takes height from the tree for a page with an Apply,
    // and the item-editor row grows to its page, so that no caption is cut and Apply shows.
    void FitToFirstPanelPage();
    void FitToSecondPanelPage();
    // The height of the command tree while the first panel is shown; 0 when it is not.
    int TreeHeight() const;
    // Gives the tree `height` again after the rows changed around it: the tree/list splitter
    // stays where the user's mouse left it.
    void KeepTreeHeight(int height);
    void OnHelp();

    CTOLVDoc* m_pDoc;
    CCommandTarget* m_pAppTarget = nullptr;

    ST_SplitterWnd* m_pMainSplitter = nullptr;
    ST_SplitterWnd* m_pUpperSplitter = nullptr;
    ST_SplitterWnd* m_pTreeSplitter = nullptr;
    int m_nGraphViewIndex = 0;
    int m_n3DViewIndex = 1;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndAnimationBar = nullptr;
    int m_bGraphView = 0;
    bool m_bColumnChosen = false;
    // The left column's width without a page that widens it: the one stored, dragged or fitted
    // to the tree.
    int m_nColumnWidth = 0;
    bool m_bRowChosen = false;
    bool m_bTreeChosen = false;

    QWidget* m_pTreeView = nullptr;
    QWidget* m_pPanelView = nullptr;
    QWidget* m_pSecondPanelView = nullptr;
    QWidget* m_pMetafileView = nullptr;
    QWidget* m_p3DView = nullptr;
    QWidget* m_pActiveView = nullptr;

    QMenu* m_pModelMenu = nullptr;
    std::vector<QAction*> m_menuActions;
    std::vector<QAction*> m_toolbarActions;
    std::vector<QAction*> m_accelActions;
    CStatusProgress* m_pProgress = nullptr;
    CSolverConsole* m_pSolverConsole = nullptr;
    QTimer m_idleUpdate;
    QTimer m_heldClose;
    bool m_closeHeld = false;
    bool m_closeConfirmed = false;
};
