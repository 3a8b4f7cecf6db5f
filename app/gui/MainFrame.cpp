/*
 * Builds the main window and ties its commands, views and panes together. Menu entries, toolbar
 * buttons and shortcut keys are actions that carry a command id; a triggered one goes to
 * ExecuteCommand, which sends it along a route from the active view through the 3D view and the
 * document to the frame and the application. The same route answers whether a command is enabled,
 * checked or renamed. Three nested splitters hold the five views, and the fitting methods give a
 * panel page more room until the user drags a handle. The document reaches the views through the
 * frame's forwarding methods.
 */
#include "app/gui/MainFrame.h"

#include "app/CommandIds.h"
#include "app/FrameLayout.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/InfoCommands.h"
#include "app/gui/MetafileView.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "app/gui/SolverConsole.h"
#include "app/gui/ViewFactory.h"
#include "app/gui/ViewRoles.h"
#include "common/SplitterLayout.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageDialog.h"
#include "common/gui/SplitterWnd.h"
#include "common/gui/StatusProgress.h"
#include "meshsetup/gui/ModelAutoMeshDlg.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QAbstractItemView>
#include <QUrl>
#include <QWhatsThis>

#include <algorithm>

namespace {

// Links an action to its command. Separators and entries that open a submenu have no such
// property, which is how the update code tells them apart.
const char* kCommandIdProperty = "commandId";
// The state a menu entry starts from. It stays on the action, and QueryCommand applies it again at
// each query before the update handlers have their say.
const char* kGrayedProperty = "grayed";
// The prompts an action had before a reason for its gray replaced them.
const char* kPromptStatusProperty = "promptStatus";
const char* kPromptTipProperty = "promptTip";

// Status-bar prompt, then after "\n" the tooltip.
const std::map<int, const char*>& Prompts() {
    // An entry without a line break has a status prompt only, such as the one for exporting the
    // mesh; MakeAction then sets no tooltip of its own.
    static const std::map<int, const char*> prompts{
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
        {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
        {ID_ZOOM_IN, "Zoom in view\nZoom in"},
        {ID_ZOOM_OUT, "Zoom out view\nZoom out"},
        {ID_VIEW_OPTIONS, "Set View options\nView options"},
        {ID_MESH_STRUCTURED, "Mesh surface parametric\nParametric mesh"},
        {ID_MESH_UNSTRUCTURED, "Mesh surface with free mesh\nDelaunay mesh"},
        {ID_SURFACE_PARAMETRIC, "Create surface as parametric from edges"},
        {ID_IMPORT_MODEL, "Load the model geometry data"},
        {ID_ROTATE_X, "Rotate around X axe\nRotate around X"},
        {ID_ROTATE_Y, "Rotate around Y axe\nRotate around Y"},
        {ID_ROTATE_Z, "Rotate around Z axe\nRotate around Z"},
        {ID_EXPORT_MODEL, "Save the geometry model data"},
        {ID_EXPORT_MESH, "Export/Save the mesh data"},
        {ID_CHECK_COINCIDENT_NODES, "Check and merge coicident nodes"},
        {ID_PAN_UP, "Pan up\nPan up"},
        {ID_RUN_SOLVER, "Run Vendralume Solver\nRun Solver"},
        {ID_PAN_LEFT, "Pan left\nPan left"},
        {ID_RESET_VIEW, "Reset\nReset"},
        {ID_SET_SOLVER_PATH, "Set solver path\nSet solver path"},
        {ID_COPY_VIEW_BITMAP, "Copy the mesh view as a bitmap\nCopy mesh view"},
        {ID_COPY_GRAPH_METAFILE, "Copy the plot view as a  metafile\nCopy plot view"},
        {ID_IMPORT_OUTPUT, "Import Vendralume 'output' file data\nImport VENDralume 'output' data"},
        {ID_PROJECTION_XY, "Set X-Y projection\nSet X-Y projection"},
        {ID_PROJECTION_ZX, "Set Z-X projection\nSet Z-X projection"},
        {ID_PROJECTION_YZ, "Set Y-Z projection\nSet Y-Z projection"},
        {ID_COLOR_OPTION, "Set color maps option..."},
        {ID_IMPORT_MESH, "Load mesh data\nLoad mesh data"},
        {ID_IMPORT_POST, "Load postprocessing data\nPost data"},
        {ID_SWITCH_ROTATION_BACK, "Switch rotation direction\nSwitch rotation direction"},
        {ID_SWITCH_ROTATION, "Switch rotation direction\nSwitch rotation direction"},
        {ID_ROTATE_X_BACK, "Rotate around X axe\nRotate around X"},
        {ID_ROTATE_Y_BACK, "Rotate around Y axe\nRotate around Y"},
        {ID_ROTATE_Z_BACK, "Rotate around Z axe\nRotate around Z"},
        {ID_PAN_DOWN, "Pan down\nPan down"},
        {ID_PAN_RIGHT, "Pan right\nPan right"},
        {ID_ANIM_PLAY, "Play the result animation\nPlay"},
        {ID_ANIM_STOP, "Stop the result animation\nStop"},
        {ID_ANIM_FIRST, "Go to the first step\nFirst step"},
        {ID_ANIM_PREV, "Go to the previous step\nPrevious step"},
        {ID_ANIM_NEXT, "Go to the next step\nNext step"},
        {ID_ANIM_LAST, "Go to the last step\nLast step"},
        {ID_ANIM_CLOSE, "Close the animation tools\nClose"},
    };
    return prompts;
}

// A small drawn icon for the buttons that have no standard one.
QIcon GlyphIcon(const QString& glyph, const QColor& colour = QColor(20, 40, 110)) {
    // Twice the 16 by 15 icon size of the toolbars, so the glyph is drawn large and scaled down by
    // the icon.
    QPixmap pm(32, 30);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = p.font();
    f.setBold(true);
    // Longer texts get smaller letters to fit the same pixmap: "+" is drawn at 22 pixels, "Rx" at
    // 14 and "-Rx" at 11.
    f.setPixelSize(glyph.size() > 2 ? 11 : glyph.size() > 1 ? 14 : 22);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

QIcon ToolIcon(int id, QStyle* style) {
    switch (id) {
    case ID_FILE_NEW: return style->standardIcon(QStyle::SP_FileIcon);
    case ID_FILE_OPEN: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case ID_RUN_SOLVER: return GlyphIcon(QString::fromUtf8("\u25B6"), QColor(0, 130, 40));
    case ID_ZOOM_IN: return GlyphIcon("+");
    case ID_ZOOM_OUT: return GlyphIcon(QString::fromUtf8("\u2212"));
    case ID_ROTATE_X: return GlyphIcon("Rx");
    case ID_ROTATE_Y: return GlyphIcon("Ry");
    case ID_ROTATE_Z: return GlyphIcon("Rz");
    case ID_ROTATE_X_BACK: return GlyphIcon("-Rx");
    case ID_ROTATE_Y_BACK: return GlyphIcon("-Ry");
    case ID_ROTATE_Z_BACK: return GlyphIcon("-Rz");
    case ID_SWITCH_ROTATION:
    case ID_SWITCH_ROTATION_BACK: return GlyphIcon(QString::fromUtf8("\u21C4"));
    case ID_PAN_LEFT: return GlyphIcon(QString::fromUtf8("\u2190"));
    case ID_PAN_RIGHT: return GlyphIcon(QString::fromUtf8("\u2192"));
    case ID_PAN_UP: return GlyphIcon(QString::fromUtf8("\u2191"));
    case ID_PAN_DOWN: return GlyphIcon(QString::fromUtf8("\u2193"));
    case ID_RESET_VIEW: return GlyphIcon(QString::fromUtf8("\u21BA"));
    case ID_PROJECTION_XY: return GlyphIcon("XY");
    case ID_PROJECTION_YZ: return GlyphIcon("YZ");
    case ID_PROJECTION_ZX: return GlyphIcon("ZX");
    case ID_VIEW_OPTIONS: return GlyphIcon("Opt");
    case ID_APP_ABOUT: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case ID_CONTEXT_HELP: return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
    case ID_ANIM_PLAY: return style->standardIcon(QStyle::SP_MediaPlay);
    case ID_ANIM_STOP: return style->standardIcon(QStyle::SP_MediaStop);
    case ID_ANIM_FIRST: return style->standardIcon(QStyle::SP_MediaSkipBackward);
    case ID_ANIM_PREV: return style->standardIcon(QStyle::SP_MediaSeekBackward);
    case ID_ANIM_NEXT: return style->standardIcon(QStyle::SP_MediaSeekForward);
    case ID_ANIM_LAST: return style->standardIcon(QStyle::SP_MediaSkipForward);
    case ID_ANIM_CLOSE: return style->standardIcon(QStyle::SP_DialogCloseButton);
    default: return QIcon();
    }
}

// An action without the property yields 0, the value that also marks a separator in the toolbar
// lists.
int CommandIdOf(const QAction* action) { return action->property(kCommandIdProperty).toInt(); }

} // namespace

// The bars and views must exist before the rest: the handlers below use the view pointers, and the
// event filter compares widgets against them.
CMainFrame::CMainFrame(CTOLVDoc* doc, QWidget* parent) : QMainWindow(parent), m_pDoc(doc) {
    setObjectName("CMainFrame");
    setWindowTitle("TOLV");
    OnCreate();
    OnCreateClient();

    OnCommand(ID_SHOW_3D_VIEW, [this] { Show3DView(); });
    OnCommand(ID_SHOW_GRAPH_VIEW, [this] { ShowGraphView(); });
    // The 3D view prints itself while it is shown; in its place the graph is printed.
    OnCommand(ID_FILE_PRINT, [this] {
        if (auto* graph = qobject_cast<CMetafileView*>(m_pMetafileView); graph && IsGraphViewShown())
            graph->OnPrintGraph();
    });
    OnCommand(ID_HELP_FINDER, [this] { OnHelp(); });
    OnCommand(ID_HELP, [this] { OnHelp(); });
    OnCommand(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
    OnCommand(ID_NEXT_PANE, [this] { CyclePane(1); });
    OnCommand(ID_PREV_PANE, [this] { CyclePane(-1); });
    // The document's Tools > information commands need dialogs, so the GUI side takes them.
    if (m_pDoc)
        RegisterInfoCommands(*this, *m_pDoc, this);

    // The command tree is the active view after start-up.
    m_pActiveView = m_pTreeView;
    // Installed on the application, since clicks and focus changes go to child widgets deep inside
    // the views and would not reach the frame itself.
    qApp->installEventFilter(this);

    // Toolbar buttons follow their update handlers while the program idles.
    m_idleUpdate.setInterval(250);
    // Only the toolbar needs this polling, four times a second, because its buttons are on show
    // the whole time. Menu entries are brought up to date when their menu opens.
    connect(&m_idleUpdate, &QTimer::timeout, this, [this] { UpdateActions(m_toolbarActions); });
    m_idleUpdate.start();

    // Started by closeEvent when a long operation stands in the way of closing. It looks every 50
    // ms whether the operation has ended.
    m_heldClose.setInterval(50);
    connect(&m_heldClose, &QTimer::timeout, this, [this] {
        if (m_pProgress->InLongOperation())
            return;
        // The timer stops before close() is called: closing may put a question to the user, and
        // further ticks during that dialog would call close() again. The quit request is withdrawn
        // too, so that it does not end a later operation if the user decides to stay.
        m_heldClose.stop();
        m_closeHeld = false;
        m_pProgress->SetQuitRequested(false);
        close();
    });
}

// The event filter goes first, as it reads view pointers that are about to become invalid. The
// document's link is cleared only while it still points to this frame, so the registration of
// another one survives.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    if (m_pDoc && m_pDoc->Views() == this)
        m_pDoc->SetViews(nullptr);
    // The splitters store their pane sizes as they go.
    delete m_pMainSplitter;
    // The other two splitters are nested inside the main one and were destroyed with it, so the
    // three pointers are cleared together.
    m_pMainSplitter = m_pUpperSplitter = m_pTreeSplitter = nullptr;
}

void CMainFrame::OnCreate() {
    CreateStatusBar();
    CreateMenus();
    CreateToolBars();
    CreateAccelerators();
    setAcceptDrops(true);
    // The namer has the frame as its parent and is deleted with it; Qt drops a deleted object from
    // the filters of the application.
    qApp->installEventFilter(new controlnames::DialogNamer(this));
    controlnames::InstallComboNames();
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_pProgress = new CStatusProgress(bar, "Ready");
    // A stretching empty pane, then the NUM and SCRL indicators.
    auto* spacer = new QLabel(bar);
    // Takes up the free width through its stretch factor of 1, which keeps the indicators at the
    // right edge.
    spacer->setMinimumWidth(100);
    bar->addWidget(spacer, 1);
    for (const char* name : {"NUM", "SCRL"}) {
        auto* indicator = new QLabel(bar);
        indicator->setObjectName(QString("indicator_") + name);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(name) + 8);
        bar->addPermanentWidget(indicator);
    }
}

// A tab in the text separates label and shortcut, as in menu resources: "&New\tCtrl+N" gives the
// label "&New" and the key Ctrl+N. Without a tab the whole text is the label and no shortcut is
// set. The action belongs to the given parent, while its trigger is handled by the frame.
QAction* CMainFrame::MakeAction(int id, const QString& text, QObject* parent) {
    QString label = text;
    QString accel;
    if (int tab = label.indexOf('\t'); tab >= 0) {
        accel = label.mid(tab + 1);
        label = label.left(tab);
    }
    auto* action = new QAction(label, parent);
    action->setProperty(kCommandIdProperty, id);
    if (!accel.isEmpty()) {
        action->setShortcut(QKeySequence(accel));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    auto it = Prompts().find(id);
    if (it != Prompts().end()) {
        QString prompt = QString::fromUtf8(it->second);
        // The text before the first line break goes to the status bar and the rest is the tooltip:
        // "Zoom in view\nZoom in" gives "Zoom in view" and "Zoom in". Without a tooltip, Qt falls
        // back to the action's own text.
        QString status = prompt.section('\n', 0, 0);
        QString tip = prompt.section('\n', 1);
        action->setStatusTip(status);
        if (!tip.isEmpty())
            action->setToolTip(tip);
    }
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    return action;
}

// The grayed flag is a default and not a lock: an update handler on the route can still enable the
// entry. Entries are also kept in m_menuActions, where QueryCommand looks up that default by id.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, bool grayed) {
    QAction* action = MakeAction(id, text, menu);
    action->setProperty(kGrayedProperty, grayed);
    action->setEnabled(!grayed);
    menu->addAction(action);
    m_menuActions.push_back(action);
    return action;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    // Hooked to each menu by itself, because aboutToShow of a parent says nothing about the
    // entries of its submenus. The states are thus computed just before the user sees them.
    auto updateOnShow = [this](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            std::vector<QAction*> actions;
            // Entries without a command id are left out. This also keeps the update from touching
            // the entries that open submenus, whose state is set elsewhere.
            for (QAction* a : menu->actions())
                if (a->property(kCommandIdProperty).isValid())
                    actions.push_back(a);
            UpdateActions(actions);
            // A grayed entry says why, in the status bar while the menu is open and as its tooltip.
            if (const QString why = WhyGrayed(menu); !why.isEmpty())
                statusBar()->showMessage(why);
        });
        menu->setToolTipsVisible(true);
    };

    QMenu* file = bar->addMenu("&File");
    updateOnShow(file);
    AddCommand(file, ID_FILE_NEW, "&New\tCtrl+N");
    AddCommand(file, ID_FILE_OPEN, "&Open...\tCtrl+O");
    AddCommand(file, ID_FILE_SAVE, "&Save\tCtrl+S");
    AddCommand(file, ID_FILE_SAVE_AS, "Save &As...");
    file->addSeparator();
    QMenu* import = file->addMenu("Import");
    updateOnShow(import);
    AddCommand(import, ID_IMPORT_MODEL, "Model...", true);
    AddCommand(import, ID_IMPORT_MESH, "Mesh data...");
    AddCommand(import, ID_IMPORT_POST, "Post data... ");
    AddCommand(import, ID_IMPORT_OUTPUT, "Output data...");
    AddCommand(import, ID_IMPORT_MOTION, "Motion data...");
    QMenu* exportMenu = file->addMenu("Export");
    updateOnShow(exportMenu);
    AddCommand(exportMenu, ID_EXPORT_MODEL, "Model...", true);
    AddCommand(exportMenu, ID_EXPORT_MESH, "Mesh data...");
    AddCommand(exportMenu, ID_EXPORT_OUTPUT, "Output data...");
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, "E&xit");

    QMenu* view = bar->addMenu("&View ");
    updateOnShow(view);
    AddCommand(view, ID_VIEW_OPTIONS, "View &options...");
    AddCommand(view, ID_COLOR_OPTION, "Color option...");
    view->addSeparator();
    AddCommand(view, ID_COPY_VIEW_BITMAP, "Copy view as bitmap ");
    AddCommand(view, ID_COPY_GRAPH_METAFILE, "Copy graph as metafile");

    // The entries that act on entities start grayed; the 3D view enables them by the model's
    // counts (Curves > Drag && Drop has no action and stays grayed).
    m_pModelMenu = bar->addMenu("&Model");
    updateOnShow(m_pModelMenu);
    QMenu* points = m_pModelMenu->addMenu("Points");
    updateOnShow(points);
    AddCommand(points, ID_POINT_ADD, "Add...", true);
    AddCommand(points, ID_POINT_DELETE, "Delete...", true);
    AddCommand(points, ID_POINT_TRANSLATE, "Translate...", true);
    AddCommand(points, ID_POINT_ROTATE, "Rotate...", true);
    AddCommand(points, ID_POINT_DRAG, "Drag && Drop...", true);
    QMenu* curves = m_pModelMenu->addMenu("Curves");
    updateOnShow(curves);
    AddCommand(curves, ID_CURVE_ADD_LINE, "Add line...", true);
    AddCommand(curves, ID_CURVE_ADD_ARC, "Add arc [Center-Start-End points]...", true);
    AddCommand(curves, ID_CURVE_DELETE, "Delete...", true);
    AddCommand(curves, ID_CURVE_DRAG, "Drag && Drop", true);
    QMenu* surfaces = m_pModelMenu->addMenu("Surfaces");
    updateOnShow(surfaces);
    AddCommand(surfaces, ID_SURFACE_FROM_EDGES, "Create as boundary from edges...", true);
    AddCommand(surfaces, ID_SURFACE_PARAMETRIC, "Create as parametric from edges...");
    AddCommand(surfaces, ID_SURFACE_DELETE, "Delete...", true);
    AddCommand(surfaces, ID_SURFACE_ASSIGN_MATERIAL, "Assign material...", true);
    QMenu* density = m_pModelMenu->addMenu("Mesh density");
    updateOnShow(density);
    AddCommand(density, ID_MESH_DENSITY_ON_LINE, "Set on line...", true);
    QMenu* mesh = m_pModelMenu->addMenu("Mesh");
    QMenu* surface = mesh->addMenu("Surface");
    updateOnShow(surface);
    AddCommand(surface, ID_MESH_STRUCTURED, "Strucutured...");
    AddCommand(surface, ID_MESH_UNSTRUCTURED, "Unstructured...");
    QMenu* check = m_pModelMenu->addMenu("Check");
    updateOnShow(check);
    AddCommand(check, ID_CHECK_COINCIDENT_NODES, "Coincident Nodes...");
    // The whole popup is grayed until the modeller offers it.
    m_pModelMenu->menuAction()->setEnabled(false);

    QMenu* tools = bar->addMenu("&Tools");
    updateOnShow(tools);
    AddCommand(tools, ID_SET_SOLVER_PATH, "Set Vendralume path...");
    AddCommand(tools, ID_MESH_INFO, "Mesh info...");
    AddCommand(tools, ID_OUTPUT_INFO, "Output info...");

    QMenu* help = bar->addMenu("&Help");
    updateOnShow(help);
    AddCommand(help, ID_HELP_FINDER, "&Help Topics");
    help->addSeparator();
    AddCommand(help, ID_APP_ABOUT, "&About TOLV...");
    AddCommand(help, ID_ABOUT_SOLVER, "About Vendralume...");
}

void CMainFrame::CreateToolBars() {
    // An id of 0 stands for a separator. The bar becomes the parent of its actions, and
    // m_toolbarActions collects them for the regular updates and for ToolbarAction.
    auto addButtons = [this](QToolBar* bar, const std::vector<int>& ids) {
        for (int id : ids) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = MakeAction(id, QString(), bar);
            action->setIcon(ToolIcon(id, style()));
            // An action with no tooltip reports its text, which is empty here, so the status
            // prompt takes its place and the icon is still explained.
            if (action->toolTip().isEmpty() || action->toolTip() == action->text())
                action->setToolTip(action->statusTip());
            // Disabled until the first update has asked the route, so that no button can be
            // pressed before its state is known.
            action->setEnabled(false);
            bar->addAction(action);
            m_toolbarActions.push_back(action);
        }
    };

    m_wndToolBar = new QToolBar("TOLV Commands", this);
    m_wndToolBar->setObjectName("TOLV Commands");
    m_wndToolBar->setIconSize(QSize(16, 15));
    addButtons(m_wndToolBar,
               {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_RUN_SOLVER, 0, ID_ZOOM_IN, ID_ZOOM_OUT,
                ID_ROTATE_X, ID_ROTATE_Y, ID_ROTATE_Z, ID_ROTATE_X_BACK, ID_ROTATE_Y_BACK, ID_ROTATE_Z_BACK,
                ID_SWITCH_ROTATION, ID_SWITCH_ROTATION_BACK, ID_PAN_LEFT, ID_PAN_RIGHT, ID_PAN_UP, ID_PAN_DOWN,
                ID_RESET_VIEW, 0, ID_PROJECTION_XY, ID_PROJECTION_YZ, ID_PROJECTION_ZX, ID_VIEW_OPTIONS, 0,
                ID_APP_ABOUT, ID_CONTEXT_HELP});
    // Of the two rotation sets one is shown at a time; the 3D view switches them.
    for (int id : {ID_ROTATE_X_BACK, ID_ROTATE_Y_BACK, ID_ROTATE_Z_BACK, ID_SWITCH_ROTATION_BACK})
        ToolbarAction(id)->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    m_wndAnimationBar = new QToolBar("TOLV Animation Tools", this);
    m_wndAnimationBar->setObjectName("TOLV Animation Tools");
    m_wndAnimationBar->setIconSize(QSize(16, 15));
    addButtons(m_wndAnimationBar,
               {ID_ANIM_PLAY, ID_ANIM_STOP, ID_ANIM_FIRST, ID_ANIM_PREV, ID_ANIM_NEXT, ID_ANIM_LAST, ID_ANIM_CLOSE});
    addToolBar(Qt::BottomToolBarArea, m_wndAnimationBar);
    m_wndAnimationBar->hide();
    controlnames::NameToolButtons(m_wndToolBar);
    controlnames::NameToolButtons(m_wndAnimationBar);
}

void CMainFrame::CreateAccelerators() {
    // Keys without a menu item of their own (New, Open and Save carry theirs).
    const std::vector<std::pair<int, QKeySequence>> keys{
        {ID_FILE_PRINT, QKeySequence("Ctrl+P")},
        {ID_EDIT_UNDO, QKeySequence("Ctrl+Z")},      {ID_EDIT_UNDO, QKeySequence("Alt+Backspace")},
        {ID_EDIT_CUT, QKeySequence("Ctrl+X")},       {ID_EDIT_CUT, QKeySequence("Shift+Del")},
        {ID_EDIT_COPY, QKeySequence("Ctrl+C")},      {ID_EDIT_COPY, QKeySequence("Ctrl+Ins")},
        {ID_EDIT_PASTE, QKeySequence("Ctrl+V")},     {ID_EDIT_PASTE, QKeySequence("Shift+Ins")},
        {ID_NEXT_PANE, QKeySequence("F6")},          {ID_PREV_PANE, QKeySequence("Shift+F6")},
        {ID_CONTEXT_HELP, QKeySequence("Shift+F1")}, {ID_HELP, QKeySequence("F1")},
    };
    // One command may own several keys, and each pair gets an action of its own: undo has one for
    // Ctrl+Z and one for Alt+Backspace, both with the same id. They hang on the window instead of
    // a menu, so addAction is what makes the keys work.
    for (const auto& [id, key] : keys) {
        QAction* action = MakeAction(id, QString(), this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_accelActions.push_back(action);
    }
}

// Creates the five views first and then the splitters that arrange them. The main splitter stacks
// an upper row over the second panel. The upper row has a left column and a view area, and the
// left column stacks the command tree over the first panel.
void CMainFrame::OnCreateClient() {
    m_pSecondPanelView = viewfactory::CreateSecondPanelView(this, m_pDoc);
    m_pTreeView = viewfactory::CreateCommandTreeView(this, m_pDoc);
    m_pPanelView = viewfactory::CreatePanelView(this, m_pDoc);
    m_pMetafileView = viewfactory::CreateMetafileView(this, m_pDoc);
    m_p3DView = viewfactory::CreateTOLVView(this, m_pDoc);

    m_pMainSplitter = new ST_SplitterWnd(0, this);
    m_pMainSplitter->Create(nullptr, m_pSecondPanelView, false);
    m_pUpperSplitter = m_pMainSplitter->AddSubDivision(0, nullptr, nullptr, true);
    m_pTreeSplitter = m_pUpperSplitter->AddSubDivision(0, m_pTreeView, m_pPanelView, false);
    // The graph and the 3D view share pane 1 of the upper row; the indexes returned here are what
    // SwitchToView needs to choose between them.
    m_nGraphViewIndex = m_pUpperSplitter->AddView(1, m_pMetafileView);
    // Adding the 3D view second shows it.
    m_n3DViewIndex = m_pUpperSplitter->AddView(1, m_p3DView);
    setCentralWidget(m_pMainSplitter);
    // A width stored by an earlier run, or dragged now, is the user's: the tree's texts do not
    // override it.
    m_bColumnChosen = !platform::Profile().GetString(kSplitterSection, SplitterEntry(1), "").empty();
    // A drag makes the new width the base width that FitColumn starts from, and from then on
    // FitColumnToTree leaves the column alone.
    connect(m_pUpperSplitter, &QSplitter::splitterMoved, this, [this] {
        m_bColumnChosen = true;
        m_nColumnWidth = m_pUpperSplitter->sizes().value(0);
        m_pUpperSplitter->KeepStoredSize(-1, -1);
    });
    // Once the user has dragged a handle, its flag stops the automatic heights: m_bRowChosen those
    // of the main rows when the second panel is shown or fitted, m_bTreeChosen those of the tree
    // and the first panel.
    connect(m_pMainSplitter, &QSplitter::splitterMoved, this, [this] { m_bRowChosen = true; });
    connect(m_pTreeSplitter, &QSplitter::splitterMoved, this, [this] { m_bTreeChosen = true; });
    m_pTreeSplitter->SetKeepShare(true);
    m_pMainSplitter->LoadPaneSizes();
    // Read after the stored sizes are loaded, so the base width is the one from an earlier run
    // where there is one.
    m_nColumnWidth = m_pUpperSplitter->PaneSize(0);
    auto* panel = qobject_cast<CPanelView*>(m_pPanelView);
    auto* second = qobject_cast<CSecondPanelView*>(m_pSecondPanelView);
    if (panel && second) {
        panel->SetPartner(second);
        second->SetPartner(panel);
    }
    if (auto* tree = qobject_cast<CCommandTreeView*>(m_pTreeView))
        tree->SetPanelViews(panel, second);
    // Each time a page appears the panes are fitted to it, as pages differ in the room they need.
    if (panel)
        connect(panel, &CPanelView::PanelShown, this, [this] { FitToFirstPanelPage(); });
    if (second)
        connect(second, &CPageHost::PageShown, this, [this] { FitToSecondPanelPage(); });
}

// The frame's size less the height of a visible menu bar; toolbars and status bar are not taken
// off. A frame 1000 wide and 800 high with a menu bar of 22 gives 1000 by 778.
QSize CMainFrame::ClientSize() const {
    int h = height();
    if (menuBar() && menuBar()->isVisible())
        h -= menuBar()->height();
    return QSize(width(), h);
}

void CMainFrame::ShowSecondPanel(bool show) {
    const QSize client = ClientSize();
    // Measured before the rows change. Resizing the upper row would otherwise spread the
    // difference over the tree and the panel below it, and KeepTreeHeight needs the old value to
    // undo that.
    const int tree = TreeHeight();
    // A page out of sight goes: kept hidden, a screen reader would still find its grid's cells.
    if (!show)
        CloseItemEditor();
    m_pMainSplitter->ShowPane(1, show);
    // Rows the user has sized keep their sizes.
    if (show && !m_bRowChosen) {
        PanelSizes s = SecondPanelSizes(client.width(), client.height());
        m_pMainSplitter->SetPaneSizes(s.first, s.second);
    }
    KeepTreeHeight(tree);
}

void CMainFrame::ShowFirstPanel(bool show, bool large) {
    const QSize client = ClientSize();
    // The page is closed before its pane disappears, so a hidden first panel does not go on
    // holding a page.
    if (!show)
        if (auto* panel = qobject_cast<CPageHost*>(m_pPanelView))
            panel->ClosePage();
    m_pTreeSplitter->ShowPane(1, show);
    if (show && !m_bTreeChosen) {
        PanelSizes s = FirstPanelSizes(client.width(), client.height(), large);
        m_pTreeSplitter->SetPaneSizes(s.first, s.second);
    }
}

// Returns 0 when there is no height worth keeping, that is when the panel under the tree is hidden
// or the splitter is not on screen. KeepTreeHeight takes 0 as nothing to do.
int CMainFrame::TreeHeight() const {
    if (m_pTreeSplitter->IsPaneHidden(1) || !m_pTreeSplitter->isVisible())
        return 0;
    return m_pTreeSplitter->sizes().value(0);
}

void CMainFrame::KeepTreeHeight(int height) {
    if (height <= 0 || m_pTreeSplitter->IsPaneHidden(1))
        return;
    // The rows' new heights reach the tree's splitter through the pending layouts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<int> sizes = m_pTreeSplitter->sizes();
    // The panel below takes up the whole difference. With a height of 200 to keep and rows now at
    // 160 and 240, the result is 200 and 200. If both together have no more than 200, the sizes
    // stay as they are, since nothing would be left for the panel.
    if (sizes.size() == 2 && sizes[0] != height && sizes[0] + sizes[1] > height)
        m_pTreeSplitter->SetPaneSizes(height, sizes[0] + sizes[1] - height);
}

namespace {
// What the panels keep for the tree and the view when a page asks for room.
constexpr int kMinTreeHeight = 120;
// Limits for the two height fits: the tree is not pushed below the first by a page in the panel
// under it, nor the upper row below the second by an item editor.
constexpr int kMinUpperRowHeight = 220;
} // namespace

// Starts from the base width and widens the column only for the page on show, so a call without a
// page brings the column back to m_nColumnWidth. The base width itself is not changed here.
void CMainFrame::FitColumn() {
    if (!m_pUpperSplitter || m_pUpperSplitter->IsPaneHidden(0))
        return;
    const QList<int> columns = m_pUpperSplitter->sizes();
    if (columns.size() != 2)
        return;
    int wanted = m_nColumnWidth;
    auto* panel = qobject_cast<CPageHost*>(m_pPanelView);
    if (COverlapPage* page = panel ? panel->Page() : nullptr; page && !m_pTreeSplitter->IsPaneHidden(1)) {
        // Layout changes of a new page are still waiting in the event queue; they are delivered
        // now, since the size asked for next would otherwise be out of date.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // As wide as the page with room for a scroll bar, up to half the window: the view is what
        // the user came for.
        const int need = panel->NeededSize(page).width() + panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With a base width of 200, a page that needs 397 and a window 1000 wide, the cap is 500
        // and the column becomes 397. In a window 240 wide the cap is 150 instead of 120, and the
        // base width of 200 wins.
        wanted = std::max(wanted, std::min(need, std::max(width() / 2, 150)));
    }
    m_pUpperSplitter->KeepStoredSize(m_nColumnWidth, wanted);
    // The view area gets what is left of the two columns, and not less than 0 when the wanted
    // width exceeds their sum.
    if (wanted != columns[0])
        m_pUpperSplitter->SetPaneSizes(wanted, std::max(columns[0] + columns[1] - wanted, 0));
}

// The width comes first and the height second, so that the needed height is read after the column
// has its final width.
void CMainFrame::FitToFirstPanelPage() {
    FitColumn();
    auto* panel = qobject_cast<CPageHost*>(m_pPanelView);
    COverlapPage* page = panel ? panel->Page() : nullptr;
    if (!page || m_pTreeSplitter->IsPaneHidden(1))
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize need = panel->NeededSize(page);
    // The height: taken from the tree for a page with an Apply (a list page shows all it needs
    // in a smaller panel, and keeps the tree where the user clicked).
    const QList<int> rows = m_pTreeSplitter->sizes();
    if (m_bTreeChosen || !CPageHost::ApplyOf(page) || rows.size() != 2 || rows[1] >= need.height())
        return;
    // With the tree at 300, the panel at 200 and a page that needs 320, the tree shrinks to 180
    // and the panel gets 320. A need of 450 stops at the minimum of 120 for the tree and leaves
    // 380 for the panel.
    const int tree = std::max(kMinTreeHeight, rows[0] + rows[1] - need.height());
    // Only ever shrinks the tree: one that is already below the minimum is not enlarged at the
    // page's expense.
    if (tree < rows[0])
        m_pTreeSplitter->SetPaneSizes(tree, rows[0] + rows[1] - tree);
}

// Raises the lower row until the item editor fits, as far as the upper row can spare it. It does
// nothing after the user has sized the rows, or when the editor already has enough room.
void CMainFrame::FitToSecondPanelPage() {
    auto* second = qobject_cast<CPageHost*>(m_pSecondPanelView);
    COverlapPage* page = second ? second->Page() : nullptr;
    if (!page || m_bRowChosen || m_pMainSplitter->IsPaneHidden(1))
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int need = second->NeededSize(page).height();
    const QList<int> rows = m_pMainSplitter->sizes();
    if (rows.size() != 2 || rows[1] >= need)
        return;
    // With rows of 500 and 150 and a need of 260, the rows become 390 and 260. A need of 500 is
    // cut to 430, so that the upper row keeps its 220.
    const int bottom = std::min(need, rows[0] + rows[1] - kMinUpperRowHeight);
    // In a low window the limit can fall below the present height: rows of 200 and 150 give 130,
    // and shrinking the editor would be the opposite of what is wanted.
    if (bottom <= rows[1])
        return;
    // The upper row is about to lose height; the tree's share is remembered and restored, so that
    // the first panel gives way and not the tree.
    const int tree = TreeHeight();
    m_pMainSplitter->SetPaneSizes(rows[0] + rows[1] - bottom, bottom);
    KeepTreeHeight(tree);
}

// This and ShowGraphView switch the shared pane and set m_bGraphView along with it. Switching the
// pane directly would leave the flag out of step.
void CMainFrame::Show3DView() {
    m_pUpperSplitter->SwitchToView(1, m_n3DViewIndex);
    m_bGraphView = 0;
}

void CMainFrame::ShowGraphView() {
    m_pUpperSplitter->SwitchToView(1, m_nGraphViewIndex);
    m_bGraphView = 1;
}

void CMainFrame::ShowAnimationBar(bool show) { m_wndAnimationBar->setVisible(show); }

// This and the similar calls that follow reach the tree through its role interface, so the frame
// need not know the concrete class. A tree widget without that role makes them do nothing.
void CMainFrame::ClearTree() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ClearTree();
}

void CMainFrame::CreateTreeImages() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->CreateTreeImages();
}

void CMainFrame::BuildCommandTree() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->BuildCommandTree();
}

void CMainFrame::RebuildCommandTree(bool expansion, bool bhCurves, bool motions, bool circuit, bool network,
                                    bool dynamicMotion) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->RebuildCommandTree(expansion, bhCurves, motions, circuit, network, dynamicMotion);
    if (m_pTreeView)
        m_pTreeView->update();
    // New entries may be wider than the old ones, so the column is checked after the rebuild, when
    // the tree can report its new width.
    FitColumnToTree();
}

void CMainFrame::FitColumnToTree() {
    auto* tree = qobject_cast<QAbstractItemView*>(m_pTreeView);
    if (m_bColumnChosen || !tree || !m_pUpperSplitter || m_pUpperSplitter->IsPaneHidden(0))
        return;
    // The widest text plus frame, scroll bar and a small margin: a text of 180 with a frame of 1
    // and a scroll bar of 17 needs 207.
    const int needed = tree->sizeHintForColumn(0) + 2 * tree->frameWidth() +
                       tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // Never more than a third of the window: the view is what the user came for.
    const int wanted = std::min(needed, std::max(width() / 3, 150));
    // The column only grows here, so a rebuild with shorter texts does not make it jump back. The
    // new value becomes the base width, and FitColumn then applies it together with the needs of
    // an open page.
    if (m_nColumnWidth < wanted) {
        m_nColumnWidth = wanted;
        FitColumn();
    }
}

void CMainFrame::ShowExpansionItem(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowExpansionItem(show);
}

void CMainFrame::ShowBHCurvesItem(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowBHCurvesItem(show);
}

void CMainFrame::ShowCircuitItem(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowCircuitItem(show);
}

void CMainFrame::ShowNetworkItem(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowNetworkItem(show);
}

void CMainFrame::ShowMotionItems(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowMotionItems(show);
}

void CMainFrame::ShowDynamicMotionItem(bool show) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->ShowDynamicMotionItem(show);
}

void CMainFrame::SetMeshItem(bool fromFile) {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->SetMeshItem(fromFile);
}

void CMainFrame::AddPostPlotItems() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->AddPostPlotItems();
}

void CMainFrame::AddOutputPlotItems() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->AddOutputPlotItems();
}

void CMainFrame::AddMotionPlotItems() {
    if (auto* tree = dynamic_cast<ICommandTreeRole*>(m_pTreeView))
        tree->AddMotionPlotItems();
}

// The item editor is closed before the list page, since it edits an element that the list shows.
void CMainFrame::ClosePanelPages() {
    CloseItemEditor();
    if (auto* panel = qobject_cast<CPageHost*>(m_pPanelView))
        panel->ClosePage();
}

void CMainFrame::CloseItemEditor() {
    if (auto* panel = qobject_cast<CPageHost*>(m_pSecondPanelView))
        panel->ClosePage();
}

// Returns false at the first panel that keeps its changes, without asking the next one. The caller
// must then give up what it was about to do, as OpenDroppedFiles does.
bool CMainFrame::ResolvePendingEdits() {
    // The item editor first: it sits below the list whose row it edits.
    for (QWidget* view : {m_pSecondPanelView, m_pPanelView})
        if (auto* panel = qobject_cast<CPageHost*>(view); panel && !panel->ResolvePendingEdits())
            return false;
    return true;
}

void CMainFrame::InitialUpdate() {
    if (auto* tree = qobject_cast<CCommandTreeView*>(m_pTreeView))
        tree->OnInitialUpdate();
}

void CMainFrame::RefreshCommandState() {
    if (auto* view = dynamic_cast<I3DViewRole*>(m_p3DView))
        view->RefreshCommandState();
    // Comes after the 3D view's own refresh, so that the actions are queried against the state the
    // view has just brought up to date.
    UpdateCommandUI();
}

void CMainFrame::ResetView() {
    if (auto* view = dynamic_cast<I3DViewRole*>(m_p3DView))
        view->ResetView();
}

// Returns a function that hands work to the frame's thread. The work runs later from the event
// loop and not inside the posting call, so the caller cannot count on its effects when the call
// returns.
std::function<void(std::function<void()>)> CMainFrame::UIThreadPoster() {
    // Queued to the frame: a call that arrives after the frame is gone is dropped by Qt.
    QPointer<CMainFrame> self(this);
    return [self](std::function<void()> fn) {
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), std::move(fn), Qt::QueuedConnection);
    };
}

void CMainFrame::SolverStarted() {
    // The console is created at the first run and used again for later ones; Begin is called for
    // each run.
    if (!m_pSolverConsole)
        m_pSolverConsole = new CSolverConsole(this);
    m_pSolverConsole->Begin();
    // Called by name and queued: the view's method runs after this one has returned. The name is
    // looked up at run time, so renaming the method in the view would not be noticed by the
    // compiler.
    QMetaObject::invokeMethod(m_p3DView, "OnSolverStarted", Qt::QueuedConnection);
    UpdateCommandUI();
}

void CMainFrame::SolverOutput(const std::string& text) {
    if (m_pSolverConsole)
        m_pSolverConsole->Append(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

// The console is told about the end in both cases, but the 3D view hears of it only if the program
// really started. Command states are queried again, as they may depend on whether the solver is
// running.
void CMainFrame::SolverFinished(bool started) {
    if (m_pSolverConsole)
        m_pSolverConsole->End(started);
    if (started)
        QMetaObject::invokeMethod(m_p3DView, "OnSolverFinished", Qt::QueuedConnection);
    UpdateCommandUI();
}

// A widget without the 3D role is at least repainted in the ordinary way.
void CMainFrame::Redraw3DView() {
    if (auto* view = dynamic_cast<I3DViewRole*>(m_p3DView))
        view->Redraw3DView();
    else
        m_p3DView->update();
}

void CMainFrame::FitView() {
    if (auto* view = dynamic_cast<I3DViewRole*>(m_p3DView))
        view->FitView();
}

void CMainFrame::SetupGLState() {
    if (auto* view = dynamic_cast<I3DViewRole*>(m_p3DView))
        view->SetupGLState();
}

void CMainFrame::GraphChanged() {
    if (auto* view = dynamic_cast<IGraphViewRole*>(m_pMetafileView))
        view->GraphChanged();
    else
        m_pMetafileView->update();
}

void CMainFrame::RunBlockMeshDialog() {
    if (m_pDoc)
        RunPageAsDialog(new CModelAutoMeshDlg(m_pDoc->m_geometry.m_autoMesh, m_pDoc), QStringLiteral("Block mesh"), this);
}

void CMainFrame::TitleChanged() {
    const std::string title = m_pDoc ? m_pDoc->GetTitle() : std::string();
    // Without a document, or with an empty title, the program name stands alone; otherwise it
    // follows the title after a dash.
    setWindowTitle(title.empty() ? QString("TOLV") : QString::fromStdString(title) + " - TOLV");
}

// For callers that have settled the question of unsaved work: the flag makes closeEvent skip
// asking the document. If the close is refused, the flag is taken back, so that the next attempt
// by the user asks again.
void CMainFrame::CloseMainWindow() {
    m_closeConfirmed = true;
    if (!close())
        m_closeConfirmed = false;
}

void CMainFrame::OnHelp() {
    platform::MessageBox("No help file is installed with TOLV.", platform::MB_ICONINFORMATION);
}

// ---- command dispatch ----

CommandRoute CMainFrame::Route() const {
    // The order decides who answers first: active view, 3D view, document, frame, application.
    // With the tree active and the 3D view visible, the tree comes first and the 3D view second;
    // when the 3D view is active itself, it is not entered twice. A view that is no command target
    // leaves a null entry, so whatever walks the route must allow for that.
    CommandRoute route{dynamic_cast<CCommandTarget*>(m_pActiveView)};
    // The 3D view takes its commands whenever it is shown, also while the tree or a page has the focus.
    if (m_p3DView && m_p3DView != m_pActiveView && m_p3DView->isVisible())
        route.push_back(dynamic_cast<CCommandTarget*>(m_p3DView));
    // The route holds non-const targets because running a command changes them; the const here
    // covers only the building of the list.
    route.insert(route.end(), {m_pDoc, const_cast<CMainFrame*>(this), m_pAppTarget});
    return route;
}

// For a menu the entry's grayed default is applied before the route is asked, so an update handler
// that enables the command overrides it. A toolbar query starts without that default.
CCmdUI CMainFrame::QueryCommand(int id, bool toolbar) const {
    CCmdUI ui(id);
    if (!toolbar) {
        for (QAction* a : m_menuActions)
            if (CommandIdOf(a) == id && a->property(kGrayedProperty).toBool())
                ui.Enable(false);
    }
    RouteUpdate(Route(), ui, toolbar);
    return ui;
}

bool CMainFrame::ExecuteCommand(int id) {
    // The route is built once and used for both the question and the execution, so the command
    // goes to the same targets that were asked whether it is enabled.
    const CommandRoute route = Route();
    // An update handler that disables a command also keeps its key from running it.
    CCmdUI ui(id);
    RouteUpdate(route, ui, false);
    if (!ui.m_bEnabled)
        return false;
    const bool handled = RouteCommand(route, id);
    // The command may have changed what is possible now, so the buttons follow at once instead of
    // at the next tick of the idle timer.
    UpdateActions(m_toolbarActions);
    return handled;
}

void CMainFrame::UpdateActions(const std::vector<QAction*>& actions) const {
    for (QAction* action : actions) {
        // Decided for each action by membership, because callers pass mixed origins: the menus
        // hand over their own entries, the timer the toolbar's.
        const bool toolbar = std::find(m_toolbarActions.begin(), m_toolbarActions.end(), action) !=
                             m_toolbarActions.end();
        CCmdUI ui = QueryCommand(CommandIdOf(action), toolbar);
        action->setEnabled(ui.m_bEnabled);
        // A reason is passed on only for a disabled command; the empty string for an enabled one
        // brings the usual prompts back.
        ShowWhyGrayed(action, ui.m_bEnabled ? std::string() : ui.m_why);
        // A negative value means that no handler spoke of a check mark, and the action stays as it
        // is. A 0 makes it checkable but unchecked, a 1 checked.
        if (ui.m_nCheck >= 0) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
        if (!ui.m_text.empty())
            action->setText(QString::fromStdString(ui.m_text));
    }
}

void CMainFrame::ShowWhyGrayed(QAction* action, const std::string& why) {
    // The original prompts are saved on the first call only. On later calls the action may already
    // show a reason, which would otherwise be stored as if it were the prompt.
    if (!action->property(kPromptStatusProperty).isValid()) {
        action->setProperty(kPromptStatusProperty, action->statusTip());
        action->setProperty(kPromptTipProperty, action->toolTip());
    }
    const QString reason = QString::fromStdString(why);
    // Worked through for the tip "Save": with the reason "Nothing to save" the tooltip becomes
    // both, on two lines; without a reason it is "Save" again. If there is no tip, the reason
    // stands alone.
    const QString tip = action->property(kPromptTipProperty).toString();
    action->setStatusTip(reason.isEmpty() ? action->property(kPromptStatusProperty).toString() : reason);
    // The tip keeps naming the command: a screen reader reads the button by it.
    action->setToolTip(reason.isEmpty() || tip.isEmpty() ? (reason.isEmpty() ? tip : reason) : tip + "\n" + reason);
}

// Relies on UpdateActions having run for this menu: a disabled entry counts only if its status tip
// now differs from the saved prompt, which means that ShowWhyGrayed put a reason there.
QString CMainFrame::WhyGrayed(const QMenu* menu) {
    // Entries grayed for one reason share it: "Save, Save As...: <why>".
    QStringList reasons;
    // Runs parallel to reasons: entries[i] lists the captions that share reasons[i], so both must
    // grow together.
    std::vector<QStringList> entries;
    for (QAction* a : menu->actions())
        if (!a->isEnabled() && a->property(kPromptStatusProperty).isValid() &&
            a->statusTip() != a->property(kPromptStatusProperty).toString()) {
            const qsizetype at = reasons.indexOf(a->statusTip());
            if (at < 0) {
                reasons << a->statusTip();
                entries.push_back({});
            }
            // For a new reason the search gave -1, and its place is the last one, just appended.
            // Two entries with reason A and one with reason B thus end up in two groups, in menu
            // order.
            entries[static_cast<std::size_t>(at < 0 ? reasons.size() - 1 : at)] << controlnames::FromCaption(a->text());
        }
    QStringList said;
    for (qsizetype i = 0; i < reasons.size(); ++i)
        said << entries[static_cast<std::size_t>(i)].join(", ") + ": " + reasons[i];
    return said.join("  ");
}

// The shortcut actions are left out: they have no visible state, and ExecuteCommand asks the route
// when the key is pressed.
void CMainFrame::UpdateCommandUI() {
    UpdateActions(m_menuActions);
    UpdateActions(m_toolbarActions);
}

// One id can yield several actions, for example the menu entry and the toolbar button of New. They
// come in the order menus, toolbars, shortcut keys, and the result is empty for an unknown id.
std::vector<QAction*> CMainFrame::ActionsFor(int id) const {
    std::vector<QAction*> found;
    for (const auto* list : {&m_menuActions, &m_toolbarActions, &m_accelActions})
        for (QAction* a : *list)
            if (CommandIdOf(a) == id)
                found.push_back(a);
    return found;
}

QAction* CMainFrame::ToolbarAction(int id) const {
    for (QAction* a : m_toolbarActions)
        if (CommandIdOf(a) == id)
            return a;
    return nullptr;
}

// Other widgets are ignored, so the first place in the command route stays with one of the five
// views.
void CMainFrame::SetActiveView(QWidget* view) {
    if (view == m_pTreeView || view == m_pPanelView || view == m_pSecondPanelView || view == m_pMetafileView ||
        view == m_p3DView)
        m_pActiveView = view;
}

// Climbs the parent chain from the given object to the nearest view. The climb ends at the frame,
// so menus, toolbars and the status bar give null.
QWidget* CMainFrame::ViewContaining(QObject* object) const {
    for (QObject* o = object; o; o = o->parent()) {
        if (o == m_pTreeView || o == m_pPanelView || o == m_pSecondPanelView || o == m_pMetafileView ||
            o == m_p3DView)
            return static_cast<QWidget*>(o);
        if (o == this)
            break;
    }
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A view becomes active when the user clicks into it or it takes the focus.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        // A click outside the views, such as on a toolbar button, keeps the former active view.
        // That is why a command chosen there still goes to the view the user worked in before.
        if (QWidget* view = ViewContaining(watched))
            m_pActiveView = view;
    }
    // The event is only observed and goes on to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::CyclePane(int direction) {
    std::vector<QWidget*> panes;
    // The cycling order. Of the two views that share a pane, only the one shown takes part, and
    // hidden panes are skipped.
    for (QWidget* v : {m_pTreeView, m_pPanelView, m_pUpperSplitter->CurrentView(1), m_pSecondPanelView})
        if (v && v->isVisible())
            panes.push_back(v);
    if (panes.empty())
        return;
    auto it = std::find(panes.begin(), panes.end(), m_pActiveView);
    int index = it == panes.end() ? 0 : static_cast<int>(it - panes.begin());
    const int n = static_cast<int>(panes.size());
    // Adding n before the second remainder keeps the index in range when stepping back: with four
    // panes, index 0 and direction -1, -1 % 4 is -1, and -1 + 4 gives 3, the last pane.
    index = ((index + direction) % n + n) % n;
    m_pActiveView = panes[index];
    panes[index]->setFocus(Qt::OtherFocusReason);
}

// ---- closing and dropped files ----

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_pProgress->InLongOperation()) {
        // A read or a loop is under way on this thread: close once it has ended. A loop
        // that the user steers (the animation) sees the request and ends.
        event->ignore();
        m_closeHeld = true;
        m_pProgress->SetQuitRequested(true);
        // Closing again while the wait is on merely restarts this timer, so the attempts do not
        // pile up.
        m_heldClose.start();
        return;
    }
    if (!m_closeConfirmed && m_pDoc && !m_pDoc->CanCloseFrame()) {
        event->ignore();
        return;
    }
    // The confirmation holds for one close only.
    m_closeConfirmed = false;
    // Saved only when the window really closes, after the questions above, and while the splitters
    // still exist.
    m_pMainSplitter->SavePaneSizes();
    event->accept();
}

// One local file among the dragged items is enough to accept the drag; the items that are not
// local files are skipped when the drop is opened.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    event->acceptProposedAction();
    OpenDroppedFiles(mime->urls());
}

// Pending edits are resolved once, before the first file, and a refusal leaves the document as it
// is. Of three files where the second does not open, the first has been opened and the third is
// not tried.
void CMainFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
    if (!m_pDoc || !ResolvePendingEdits())
        return;
    // Several files open one after the other, as from the command line, each as File > Open
    // opens it; the first that does not open (Cancel, a file that is no project) ends the drop.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !m_pDoc->OpenDocumentFile(url.toLocalFile().toStdString()))
            return;
}
