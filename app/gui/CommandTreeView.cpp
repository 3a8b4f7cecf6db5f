/*
 * Keeps the project tree and turns a choice in it into the pages shown beside it. Each item
 * carries a panel id; a change of current item passes through OnSelChanged, which first has
 * pending edits settled, and ends in ShowItemPages, which lays out the panels and fills them.
 * Handles to the optional items let the Show and Add methods insert or remove them one at a time.
 * Two members tie this together: m_nShownId names the page on show, which the highlight follows,
 * and m_nUpdating is above zero while the code itself changes the tree, so that no page opens.
 */
#include "app/gui/CommandTreeView.h"

#include "app/DocumentViews.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTimer>

namespace {

// The panel id is stored under this role; MakeItem and SetMeshItem write it and ItemId reads it.
constexpr int kIdRole = Qt::UserRole;
constexpr const char* kNoCircuit =
    "No external circuit: choose CIRCUIT input or NETWORK input as \"Electric circuit\" on the Analysis page.";
// One more than the highest index, IMG_MOTIONS = 21. An image added past that needs a larger
// count, or TreeIcon returns an empty icon for it.
constexpr int kImageCount = 22;

// Image indices of the tree's items.
enum TreeImage : int {
    // Indices without a name, such as 1 or 6, are drawn as the tinted sheet of DrawIcon's default
    // case.
    IMG_ANALYSIS = 0,
    IMG_ITEM = 3,
    IMG_PROJECT = 4,
    IMG_FOLDER = 5,
    IMG_MATERIALS = 10,
    IMG_BH_CURVES = 11,
    IMG_CIRCUIT = 12,
    IMG_NETWORK = 13,
    IMG_FIELD_SOURCES = 14,
    IMG_COORDINATES = 19,
    IMG_PLOT = 20,
    IMG_MOTIONS = 21,
};

// A small 16x16 icon drawn for the tree, one motif per kind of item.
QIcon DrawIcon(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes drawn with this one-pixel pen sit mostly on half coordinates such as 1.5: the line
    // then fills one row of pixels instead of being smeared over two by the antialiasing.
    const QPen outline(QColor(60, 60, 60), 1.0);
    switch (index) {
    case IMG_ANALYSIS: { // a dial
        p.setPen(outline);
        p.setBrush(QColor(120, 160, 220));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 8), QPointF(12, 4));
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawPoint(QPointF(8, 8));
        break;
    }
    case IMG_PROJECT: { // a box with a lid
        p.setPen(outline);
        p.setBrush(QColor(90, 140, 90));
        p.drawRect(QRectF(1.5, 5.5, 13, 9));
        p.setBrush(QColor(140, 190, 130));
        p.drawRect(QRectF(0.5, 2.5, 15, 3));
        break;
    }
    case IMG_FOLDER: { // a folder
        p.setPen(outline);
        p.setBrush(QColor(235, 200, 90));
        QPainterPath path;
        path.moveTo(1.5, 3.5);
        path.lineTo(6.5, 3.5);
        path.lineTo(8, 5.5);
        path.lineTo(14.5, 5.5);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case IMG_MATERIALS: { // a block in three shades
        p.setPen(outline);
        QPolygonF top{{2.5, 5.5}, {7.5, 2.5}, {13.5, 5.5}, {8.5, 8.5}};
        QPolygonF left{{2.5, 5.5}, {8.5, 8.5}, {8.5, 14.5}, {2.5, 11.5}};
        QPolygonF right{{8.5, 8.5}, {13.5, 5.5}, {13.5, 11.5}, {8.5, 14.5}};
        p.setBrush(QColor(200, 200, 210));
        p.drawPolygon(top);
        p.setBrush(QColor(150, 150, 165));
        p.drawPolygon(left);
        p.setBrush(QColor(110, 110, 130));
        p.drawPolygon(right);
        break;
    }
    case IMG_BH_CURVES: { // a saturating curve on axes
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.drawLine(QPointF(2, 14), QPointF(15, 14));
        p.drawLine(QPointF(2, 14), QPointF(2, 1));
        QPainterPath path;
        path.moveTo(2, 14);
        path.cubicTo(5, 4, 8, 3, 15, 2.5);
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.drawPath(path);
        break;
    }
    case IMG_CIRCUIT: { // a resistor zigzag
        p.setPen(QPen(QColor(30, 30, 140), 1.3));
        QPolygonF zig{{0.5, 8}, {3, 8}, {4.5, 4}, {6.5, 12}, {8.5, 4}, {10.5, 12}, {12, 8}, {15.5, 8}};
        p.drawPolyline(zig);
        break;
    }
    case IMG_NETWORK: { // three joined nodes
        p.setPen(QPen(QColor(30, 30, 140), 1.2));
        p.drawLine(QPointF(3, 12), QPointF(8, 3));
        p.drawLine(QPointF(8, 3), QPointF(13, 12));
        p.drawLine(QPointF(3, 12), QPointF(13, 12));
        p.setBrush(QColor(230, 120, 40));
        for (QPointF c : {QPointF(3, 12), QPointF(8, 3), QPointF(13, 12)})
            p.drawEllipse(c, 2.2, 2.2);
        break;
    }
    case IMG_FIELD_SOURCES: { // a coil
        p.setPen(QPen(QColor(180, 100, 20), 1.4));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(2 + 3.5 * i, 3, 5, 10));
        break;
    }
    case IMG_COORDINATES: { // three axes
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        p.drawLine(QPointF(5, 11), QPointF(15, 11));
        p.setPen(QPen(QColor(30, 150, 30), 1.5));
        p.drawLine(QPointF(5, 11), QPointF(5, 1));
        p.setPen(QPen(QColor(30, 30, 200), 1.5));
        p.drawLine(QPointF(5, 11), QPointF(1, 15));
        break;
    }
    case IMG_PLOT: { // a wave in a frame
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        QPainterPath path;
        path.moveTo(1.5, 8);
        path.cubicTo(4.5, 1, 6, 1, 8, 8);
        path.cubicTo(10, 15, 11.5, 15, 14.5, 8);
        p.setPen(QPen(QColor(30, 90, 200), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    case IMG_MOTIONS: { // a turning arrow
        p.setPen(QPen(QColor(40, 120, 160), 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: the
        // arc starts at 30 degrees and sweeps 270. The arrowhead sits at its starting end.
        p.drawArc(QRectF(2, 2, 12, 12), 30 * 16, 270 * 16);
        p.setBrush(QColor(40, 120, 160));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{{11, 0.5}, {15.5, 4}, {10, 6}});
        break;
    }
    default: { // a leaf: a sheet with a folded corner, tinted by the index
        p.setPen(outline);
        // The plain item is near white; the others get a hue from their index. Index 15 gives 555
        // % 360 = 195.
        p.setBrush(index == IMG_ITEM ? QColor(250, 250, 250) : QColor::fromHsv((index * 37) % 360, 60, 245));
        QPolygonF sheet{{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}};
        p.drawPolygon(sheet);
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
        p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        break;
    }
    }
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pm);
}

// Shared by BuildCommandTree and SetMeshItem, so the item reads the same whichever of them made
// it.
const char* kMeshFromFileText = "File";
const char* kBlockMeshText = "Block mesh";

} // namespace

// Sets up an empty tree; the items come with OnInitialUpdate or a later rebuild. The document and
// the frame are not owned, and the methods allow for either being null.
CCommandTreeView::CCommandTreeView(CTOLVDoc* doc, IDocumentViews* frame, QWidget* parent)
    : QTreeWidget(parent), m_pDoc(doc), m_pFrame(frame) {
    setObjectName("CCommandTreeView");
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMinimumSize(10, 10);
    // The tree has no caption of its own: it is named for screen readers as what it is.
    setAccessibleName(QStringLiteral("Project command tree"));
    connect(this, &QTreeWidget::currentItemChanged, this, &CCommandTreeView::OnSelChanged);
    // A click ends by selecting what lies under the pointer then, which is another item where
    // the panels resized the tree meanwhile: the highlight goes back to the page shown.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // KeepHighlight changes the selection itself; without this test it would be called again
        // from inside its own work.
        if (!m_nUpdating)
            KeepHighlight(false);
    });
}

// Makes the selection exactly the item whose page is shown, or nothing when there is no such item.
// With moveCurrent the current item is brought there too; without it just the highlight changes,
// as suits a click still in progress.
void CCommandTreeView::KeepHighlight(bool moveCurrent) {
    QTreeWidgetItem* shown = m_nShownId ? FindItem(m_nShownId) : nullptr;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Already right: one selected item, the shown one, or none when no page is shown. Returning
    // here spares needless selection signals.
    if (selected.size() == (shown ? 1 : 0) && (!shown || selected.front() == shown) &&
        (!moveCurrent || currentItem() == shown))
        return;
    // Raised around the changes, so that setting the current item is not taken for the user's
    // choice and opens no page. It is a counter and not a flag because such sections can nest.
    ++m_nUpdating;
    if (moveCurrent && shown)
        setCurrentItem(shown);
    else if (moveCurrent)
        setCurrentItem(nullptr);
    // Cleared after the current item is set, since setCurrentItem also selects.
    selectionModel()->clearSelection();
    if (shown)
        shown->setSelected(true);
    --m_nUpdating;
}

CCommandTreeView::~CCommandTreeView() {
    // Items go with the widget; their removal must show no page.
    ++m_nUpdating;
}

// Either view may be null: ShowPanelForItem then returns 0 for it, and it counts as having no
// pending edits.
void CCommandTreeView::SetPanelViews(CPanelView* first, CSecondPanelView* second) {
    m_pPanelView = first;
    m_pSecondPanelView = second;
}

void CCommandTreeView::CreateTreeImages() {
    m_imageList.clear();
    for (int i = 0; i < kImageCount; ++i)
        m_imageList.push_back(DrawIcon(i));
}

QIcon CCommandTreeView::TreeIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(m_imageList.size()))
        return QIcon();
    return m_imageList[static_cast<size_t>(index)];
}

// A null item, or one without an id, gives 0. As 0 in m_nShownId also means that no page is shown,
// no panel may use 0 as its id.
int CCommandTreeView::ItemId(const QTreeWidgetItem* item) { return item ? item->data(0, kIdRole).toInt() : 0; }

QTreeWidgetItem* CCommandTreeView::MakeItem(const QString& text, int image, int id) {
    // The icons are drawn when the first item needs them and kept for the later ones.
    if (m_imageList.empty())
        CreateTreeImages();
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, TreeIcon(image));
    item->setData(0, kIdRole, id);
    return item;
}

// Appends the item as the parent's last child, or at the top level when the parent is null. The
// tree owns it from then on; callers keep the pointer just as a handle.
QTreeWidgetItem* CCommandTreeView::InsertItem(QTreeWidgetItem* parent, const QString& text, int image, int id) {
    QTreeWidgetItem* item = MakeItem(text, image, id);
    // Qt may change the current item while rows are added; the counter keeps that from opening a
    // page.
    ++m_nUpdating;
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    --m_nUpdating;
    // An item made again (a rebuild) is highlighted again when its page is shown.
    if (id == m_nShownId)
        KeepHighlight(true);
    return item;
}

// Sets the handles to null and deletes nothing: the caller removes the items. A new handle member
// has to be listed both here and in ForgetHandlesUnder, or it would go on pointing at a deleted
// item.
void CCommandTreeView::ForgetHandles() {
    for (QTreeWidgetItem** h :
         {&m_hRoot, &m_hCircuitGroup, &m_hCircuit, &m_hNetwork, &m_hDynamicMotion, &m_hMesh, &m_hMeshSource,
          &m_hExpansion, &m_hModel, &m_hMotions, &m_hGlobalMotion, &m_hMaterials, &m_hBHCurves, &m_hPostProcessor,
          &m_hPostView, &m_hPostPlot, &m_hOutputPlot, &m_hMotionPlot})
        *h = nullptr;
}

// Sets to null each handle whose item is the given one or lies below it, found by walking up the
// parents. Removing "Motions" thus clears the handles of "Global motion" and "Dynamic motion" as
// well. It must run while the items still exist.
void CCommandTreeView::ForgetHandlesUnder(QTreeWidgetItem* item) {
    for (QTreeWidgetItem** h :
         {&m_hRoot, &m_hCircuitGroup, &m_hCircuit, &m_hNetwork, &m_hDynamicMotion, &m_hMesh, &m_hMeshSource,
          &m_hExpansion, &m_hModel, &m_hMotions, &m_hGlobalMotion, &m_hMaterials, &m_hBHCurves, &m_hPostProcessor,
          &m_hPostView, &m_hPostPlot, &m_hOutputPlot, &m_hMotionPlot}) {
        for (QTreeWidgetItem* up = *h; up; up = up->parent())
            if (up == item) {
                *h = nullptr;
                // Ends the walk for this handle alone; the outer loop goes on, as several handles
                // can lie under one item.
                break;
            }
    }
}

// Deletes an item with all its children and clears the handle passed in. A null handle is allowed
// and does nothing.
void CCommandTreeView::RemoveItem(QTreeWidgetItem*& item) {
    if (!item)
        return;
    // A copy is needed: the argument refers to one of the handle members, which ForgetHandlesUnder
    // sets to null before the delete.
    QTreeWidgetItem* doomed = item;
    ForgetHandlesUnder(doomed);
    item = nullptr;
    ++m_nUpdating;
    // Deleting a tree item also takes it out of the widget and deletes its children.
    delete doomed;
    --m_nUpdating;
    // The page of an item removed is no item's page any more.
    if (m_nShownId && !FindItem(m_nShownId))
        m_nShownId = 0;
    // Qt may have moved the current item to a neighbour during the delete, unnoticed because of
    // the counter; this puts it back on the shown page or clears it.
    KeepHighlight(true);
}

void CCommandTreeView::ClearTree() {
    // Every handle goes with its item, the group items too; the panels go with them.
    ForgetHandles();
    // Set to 0 before a rebuild, so InsertItem finds no item to highlight and the new tree starts
    // with nothing chosen.
    m_nShownId = 0;
    ++m_nUpdating;
    clear();
    --m_nUpdating;
}

// Adds the whole tree as the document's settings call for it. It removes nothing, so ClearTree has
// to come first, or a second root would appear beside the old one.
void CCommandTreeView::BuildCommandTree() {
    if (m_imageList.empty())
        CreateTreeImages();
    // Without a document both pointers stay null and the items that depend on settings are left
    // out.
    const CModelGeometry* geometry = m_pDoc ? &m_pDoc->m_geometry : nullptr;
    const analysis::CAnalysisSimulation* sim = m_pDoc ? &m_pDoc->m_simulation : nullptr;

    m_hRoot = InsertItem(nullptr, "Vendralume project", IMG_PROJECT, PANEL_PROJECT);
    m_hModel = InsertItem(m_hRoot, "Model", IMG_FOLDER, PANEL_MODEL);
    InsertItem(m_hModel, "Geometry", IMG_ITEM, PANEL_GEOMETRY);
    m_hMesh = InsertItem(m_hModel, "Mesh", IMG_FOLDER, PANEL_MESH);
    // Mesh input in a file format gives "File"; block input gives "Block mesh", but only when
    // m_meshless is 0. Otherwise there is no source item and its handle stays null.
    if (geometry) {
        if (geometry->m_inputMeshFile != MESH_BLOCK)
            m_hMeshSource = InsertItem(m_hMesh, kMeshFromFileText, IMG_ITEM, PANEL_MESH_SOURCE);
        else if (geometry->m_meshless == 0)
            m_hMeshSource = InsertItem(m_hMesh, kBlockMeshText, IMG_ITEM, PANEL_MESH_SOURCE);
        if (geometry->m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION)
            m_hExpansion = InsertItem(m_hMesh, "2D to 3D expansion", IMG_ITEM, PANEL_EXPANSION);
    }
    m_hMaterials = InsertItem(m_hModel, "Materials", IMG_MATERIALS, PANEL_MATERIALS);
    // sim is not null only when there is a document, so m_pDoc may be used after that test.
    if (sim && sim->m_analysisType != analysis::ANALYSIS_ELECTROSTATIC && m_pDoc->m_nonlinear.m_nonLinear)
        m_hBHCurves = InsertItem(m_hMaterials, "B-H curves", IMG_BH_CURVES, PANEL_BH_CURVES);
    InsertItem(m_hModel, "Time evolutions", IMG_PLOT, PANEL_TIME_EVOLUTIONS);
    InsertItem(m_hModel, "Field sources", IMG_FIELD_SOURCES, PANEL_FIELD_SOURCES);
    m_hCircuitGroup = InsertItem(m_hModel, "External electric circuit", IMG_FOLDER, PANEL_CIRCUIT_GROUP);
    // 1 adds the circuit item and 2 the network item. Any other value leaves the group empty, and
    // ExplainCircuitGroup then gives it its hint.
    if (sim && sim->m_externalConnection == 1)
        m_hCircuit = InsertItem(m_hCircuitGroup, "CIRCUIT input", IMG_CIRCUIT, PANEL_CIRCUIT);
    else if (sim && sim->m_externalConnection == 2)
        m_hNetwork = InsertItem(m_hCircuitGroup, "NETWORK input", IMG_NETWORK, PANEL_NETWORK);
    ExplainCircuitGroup();
    InsertItem(m_hModel, "Boundary conditions", IMG_ITEM, PANEL_BOUNDARY);
    InsertItem(m_hModel, "Coordinates", IMG_COORDINATES, PANEL_COORDINATES);
    if (sim && sim->m_motionType > 0) {
        m_hMotions = InsertItem(m_hModel, "Motions", IMG_MOTIONS, PANEL_MOTIONS);
        m_hGlobalMotion = InsertItem(m_hMotions, "Global motion", IMG_ITEM, PANEL_GLOBAL_MOTION);
        if (sim->m_dynamicMotion)
            m_hDynamicMotion = InsertItem(m_hMotions, "Dynamic motion", IMG_ITEM, PANEL_DYNAMIC_MOTION);
    }
    InsertItem(m_hRoot, "Analysis", IMG_ANALYSIS, PANEL_ANALYSIS);
    m_hPostProcessor = InsertItem(m_hRoot, "PostProcessor", IMG_FOLDER, PANEL_POSTPROCESSOR);
    InsertItem(m_hPostProcessor, "Post files", IMG_ITEM, PANEL_POST_FILES);
    InsertItem(m_hPostProcessor, "Result \"output\" file", IMG_ITEM, PANEL_OUTPUT_FILE);
    ExpandAll();
}

// Builds the tree anew from the document and hides both panels, since the page they showed no
// longer belongs to a chosen item.
void CCommandTreeView::ResetCommandTree() {
    ClearTree();
    BuildCommandTree();
    KeepHighlight(true);
    if (m_pFrame) {
        m_pFrame->ShowSecondPanel(false);
        m_pFrame->ShowFirstPanel(false, false);
    }
}

// The tree is first built from the document, then the arguments decide: each call adds its item if
// it is missing or removes it if it is there. The flags therefore win over the document's
// settings.
void CCommandTreeView::RebuildCommandTree(bool expansion, bool bhCurves, bool motions, bool circuit, bool network,
                                          bool dynamicMotion) {
    ResetCommandTree();
    ShowExpansionItem(expansion);
    ShowBHCurvesItem(bhCurves);
    // Has to come before ShowDynamicMotionItem, whose item is placed under the "Motions" handle
    // set here.
    ShowMotionItems(motions);
    ShowCircuitItem(circuit);
    ShowNetworkItem(network);
    ShowDynamicMotionItem(dynamicMotion);
    ExpandAll();
}

// Leaves a tree for results alone. The model handles are null afterwards, so the calls for
// expansion, B-H curves, circuit, network and "Motions" add nothing until the full tree is built
// again.
void CCommandTreeView::ResetToPostItems() {
    ClearTree();
    m_hRoot = InsertItem(nullptr, "Vendralume project", IMG_PROJECT, PANEL_PROJECT);
    m_hPostProcessor = InsertItem(m_hRoot, "PostProcessor", IMG_FOLDER, PANEL_POSTPROCESSOR);
    m_hPostView = InsertItem(m_hPostProcessor, "Post view selection", IMG_ITEM, PANEL_POST_VIEW_SELECTION);
    m_hPostPlot = InsertItem(m_hPostProcessor, "Post plot", IMG_PLOT, PANEL_POST_PLOT);
    ExpandAll();
    if (m_pFrame) {
        m_pFrame->ShowSecondPanel(false);
        m_pFrame->ShowFirstPanel(false, false);
    }
}

// A single item whose parent group is missing (a cleared tree, a result-only tree) is not
// added: there is nowhere to put it.
void CCommandTreeView::ShowExpansionItem(bool show) {
    // Repeating a call changes nothing: removal ignores a null handle, and a handle already set
    // prevents a second item. The next three methods work the same way.
    if (!show)
        RemoveItem(m_hExpansion);
    else if (!m_hExpansion && m_hMesh)
        m_hExpansion = InsertItem(m_hMesh, "2D to 3D expansion", IMG_ITEM, PANEL_EXPANSION);
}

void CCommandTreeView::ShowBHCurvesItem(bool show) {
    if (!show)
        RemoveItem(m_hBHCurves);
    else if (!m_hBHCurves && m_hMaterials)
        m_hBHCurves = InsertItem(m_hMaterials, "B-H curves", IMG_BH_CURVES, PANEL_BH_CURVES);
}

void CCommandTreeView::ShowCircuitItem(bool show) {
    if (!show)
        RemoveItem(m_hCircuit);
    else if (!m_hCircuit && m_hCircuitGroup)
        m_hCircuit = InsertItem(m_hCircuitGroup, "CIRCUIT input", IMG_CIRCUIT, PANEL_CIRCUIT);
    // The group may just have gained its first child or lost its last, so its hint is set again.
    ExplainCircuitGroup();
}

void CCommandTreeView::ShowNetworkItem(bool show) {
    if (!show)
        RemoveItem(m_hNetwork);
    else if (!m_hNetwork && m_hCircuitGroup)
        m_hNetwork = InsertItem(m_hCircuitGroup, "NETWORK input", IMG_NETWORK, PANEL_NETWORK);
    ExplainCircuitGroup();
}

// An empty folder would open nothing without a word: it says where a circuit is chosen.
void CCommandTreeView::ExplainCircuitGroup() {
    if (!m_hCircuitGroup)
        return;
    // An empty QString takes the tips away again once the group has a child.
    const QString why = m_hCircuitGroup->childCount() == 0 ? QString::fromUtf8(kNoCircuit) : QString();
    m_hCircuitGroup->setToolTip(0, why);
    m_hCircuitGroup->setStatusTip(0, why);
}

void CCommandTreeView::ShowMotionItems(bool show) {
    if (!show) {
        // "Global motion" and "Dynamic motion" go with their parent.
        RemoveItem(m_hMotions);
        return;
    }
    // "Global motion" is made together with its parent, so testing the parent's handle covers
    // both.
    if (m_hMotions || !m_hModel)
        return;
    // In the model's order: after "Coordinates".
    m_hMotions = InsertItem(m_hModel, "Motions", IMG_MOTIONS, PANEL_MOTIONS);
    m_hGlobalMotion = InsertItem(m_hMotions, "Global motion", IMG_ITEM, PANEL_GLOBAL_MOTION);
}

void CCommandTreeView::ShowDynamicMotionItem(bool show) {
    if (!show) {
        RemoveItem(m_hDynamicMotion);
        return;
    }
    if (m_hDynamicMotion)
        return;
    // Without "Motions" the item stands at the top level.
    m_hDynamicMotion = InsertItem(m_hMotions, "Dynamic motion", IMG_ITEM, PANEL_DYNAMIC_MOTION);
}

// Switches the mesh source item between its two texts, or adds it when missing. The existing item
// is renamed in place, which keeps its position, handle and highlight.
void CCommandTreeView::SetMeshItem(bool fromFile) {
    // A meshless model has no block mesh to offer, as in BuildCommandTree; the tree is left as it
    // is.
    if (!fromFile && m_pDoc && m_pDoc->m_geometry.m_meshless != 0)
        return;
    const QString text = fromFile ? kMeshFromFileText : kBlockMeshText;
    if (m_hMeshSource) {
        m_hMeshSource->setText(0, text);
        m_hMeshSource->setIcon(0, TreeIcon(IMG_ITEM));
        m_hMeshSource->setData(0, kIdRole, PANEL_MESH_SOURCE);
    } else if (m_hMesh) {
        // Before the expansion item, where the build puts it.
        m_hMeshSource = MakeItem(text, IMG_ITEM, PANEL_MESH_SOURCE);
        // InsertItem appends, so the item goes in by hand at index 0, and the counter it would
        // have raised is raised here.
        ++m_nUpdating;
        m_hMesh->insertChild(0, m_hMeshSource);
        --m_nUpdating;
    }
}

// Lets result items be added to a cleared tree: the root and the "PostProcessor" group are made
// when their handles are null, and the group is returned.
QTreeWidgetItem* CCommandTreeView::EnsureRootAndPostProcessor() {
    if (!m_hRoot)
        m_hRoot = InsertItem(nullptr, "Vendralume project", IMG_PROJECT, PANEL_PROJECT);
    if (!m_hPostProcessor)
        m_hPostProcessor = InsertItem(m_hRoot, "PostProcessor", IMG_FOLDER, PANEL_POSTPROCESSOR);
    return m_hPostProcessor;
}

// May be called after each run: the handles keep the items from being added twice.
int CCommandTreeView::AddPostPlotItems() {
    QTreeWidgetItem* post = EnsureRootAndPostProcessor();
    if (!m_hPostView)
        m_hPostView = InsertItem(post, "Post view selection", IMG_ITEM, PANEL_POST_VIEW_SELECTION);
    if (!m_hPostPlot)
        m_hPostPlot = InsertItem(post, "Post plot", IMG_PLOT, PANEL_POST_PLOT);
    ExpandAll();
    return 1;
}

int CCommandTreeView::AddOutputPlotItems() {
    QTreeWidgetItem* post = EnsureRootAndPostProcessor();
    if (!m_hOutputPlot)
        m_hOutputPlot = InsertItem(post, "Output plot", IMG_PLOT, PANEL_OUTPUT_PLOT);
    ExpandAll();
    return 1;
}

int CCommandTreeView::AddMotionPlotItems() {
    QTreeWidgetItem* post = EnsureRootAndPostProcessor();
    if (!m_hMotionPlot)
        m_hMotionPlot = InsertItem(post, "Motion plot", IMG_PLOT, PANEL_MOTION_PLOT);
    ExpandAll();
    return 1;
}

// The highlight is settled before scrolling, so the view moves to the item of the shown page and
// not to one Qt made current meanwhile.
void CCommandTreeView::ExpandAll() {
    expandAll();
    KeepHighlight(true);
    if (QTreeWidgetItem* current = currentItem())
        scrollToItem(current);
}

void CCommandTreeView::CollapseAll() {
    collapseAll();
    if (QTreeWidgetItem* current = currentItem())
        scrollToItem(current);
}

// When m_bInitTree is set, the tree is kept as it stands and just the panels are hidden. The flag
// is used up by this, so the next call rebuilds.
void CCommandTreeView::OnInitialUpdate() {
    if (!m_pFrame)
        return;
    if (m_pDoc && m_pDoc->m_bInitTree) {
        m_pFrame->ShowFirstPanel(false, false);
        m_pFrame->ShowSecondPanel(false);
        m_pDoc->m_bInitTree = 0;
    } else {
        ResetCommandTree();
    }
}

// Returns the first item with the id in tree order, or null. The iterator takes a tree that is not
// const, hence the cast; nothing is changed.
QTreeWidgetItem* CCommandTreeView::FindItem(int id) const {
    for (QTreeWidgetItemIterator it(const_cast<CCommandTreeView*>(this)); *it; ++it)
        if (ItemId(*it) == id)
            return *it;
    return nullptr;
}

// Expansion and dynamic motion have their pages in the second panel, the other ids in the first.
// This must agree with the switch in ShowItemPages, or a page would be filled in a hidden panel.
int CCommandTreeView::ShowPanelForItem(int id, const QString& caption) {
    if (id == PANEL_EXPANSION || id == PANEL_DYNAMIC_MOTION)
        return m_pSecondPanelView ? m_pSecondPanelView->ShowItem(id, 0, caption) : 0;
    return m_pPanelView ? m_pPanelView->ShowPanel(id, caption) : 0;
}

bool CCommandTreeView::HasPendingEdits() const {
    return (m_pPanelView && m_pPanelView->HasPendingEdits()) ||
           (m_pSecondPanelView && m_pSecondPanelView->HasPendingEdits());
}

// Reached on a change of current item by mouse or keyboard; the code's own changes are stopped by
// the counter. Without pending edits the page opens at once, otherwise the question is put off.
void CCommandTreeView::OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (m_nUpdating || !m_pDoc || !m_pFrame || !current)
        return;
    if (HasPendingEdits()) {
        // A mouse press goes on to highlight the item it hit after this returns: ask once it has.
        if (!m_askQueued) {
            // Further changes before the question keep the first m_leftId. Going from A to B and
            // on to C asks once, with A as the item to return to and C as the one to open.
            m_askQueued = true;
            m_leftId = previous ? ItemId(previous) : 0;
            // A zero timer fires once control is back in the event loop. With this as its context
            // it is dropped if the tree is destroyed first.
            QTimer::singleShot(0, this, &CCommandTreeView::AskThenShowCurrent);
        }
        return;
    }
    ShowItemPages(current);
}

void CCommandTreeView::AskThenShowCurrent() {
    // Lowered first, so that a change of item made while the question is open can queue another.
    m_askQueued = false;
    QTreeWidgetItem* current = currentItem();
    if (!current || !m_pFrame)
        return;
    // Every page goes or is hidden by a new selection: the item editor first, then the list.
    const bool leave = (!m_pSecondPanelView || m_pSecondPanelView->ResolvePendingEdits()) &&
                       (!m_pPanelView || m_pPanelView->ResolvePendingEdits());
    // Either view may refuse to let its page go; if the second one refuses, the first is not
    // asked.
    if (!leave) {
        // Looked up by id and not by a kept pointer, because the item may have been removed or
        // made again while the question waited.
        if (QTreeWidgetItem* left = FindItem(m_leftId); left && left != current) {
            // The way back must not open the page again or ask a second time: it is still on show
            // with its edits.
            ++m_nUpdating;
            setCurrentItem(left);
            --m_nUpdating;
        }
        return;
    }
    ShowItemPages(current);
}

// Records the page shown, fits the highlight to it, lays out the panels and then fills them. Both
// ways of choosing an item end here, after any pending edits are settled.
void CCommandTreeView::ShowItemPages(QTreeWidgetItem* current) {
    const int id = ItemId(current);
    m_nShownId = id;
    KeepHighlight(false);
    // The hint is shown for an empty circuit group and taken away by the next choice, but only if
    // it is still the current message, so other status texts survive. A window that is not a
    // QMainWindow skips this.
    if (auto* frame = qobject_cast<QMainWindow*>(window())) {
        const QString noCircuit = QString::fromUtf8(kNoCircuit);
        if (id == PANEL_CIRCUIT_GROUP && current->childCount() == 0)
            frame->statusBar()->showMessage(noCircuit);
        else if (frame->statusBar()->currentMessage() == noCircuit)
            frame->statusBar()->clearMessage(); // said of the folder, not of what is shown now
    }
    // Group items hide both panels. Of the pages in the first panel, those such as "Materials"
    // pass true as second argument and those such as "Geometry" false. The last group uses the
    // second panel alone.
    switch (id) {
    case PANEL_PROJECT:
    case PANEL_MODEL:
    case PANEL_CIRCUIT_GROUP:
    case PANEL_MESH:
    case PANEL_POSTPROCESSOR:
        m_pFrame->ShowFirstPanel(false, false);
        m_pFrame->ShowSecondPanel(false);
        break;
    case PANEL_ANALYSIS:
    case PANEL_MATERIALS:
    case PANEL_FIELD_SOURCES:
    case PANEL_COORDINATES:
    case PANEL_MOTIONS:
    case PANEL_TIME_EVOLUTIONS:
    case PANEL_BH_CURVES:
        m_pFrame->ShowFirstPanel(true, true);
        m_pFrame->ShowSecondPanel(false);
        break;
    case PANEL_GEOMETRY:
    case PANEL_BOUNDARY:
    case PANEL_POST_FILES:
    case PANEL_OUTPUT_FILE:
    case PANEL_CIRCUIT:
    case PANEL_NETWORK:
    case PANEL_POST_VIEW_SELECTION:
    case PANEL_POST_PLOT:
    case PANEL_OUTPUT_PLOT:
    case PANEL_MOTION_PLOT:
    case PANEL_MESH_SOURCE:
    case PANEL_GLOBAL_MOTION:
        m_pFrame->ShowFirstPanel(true, false);
        m_pFrame->ShowSecondPanel(false);
        break;
    case PANEL_DYNAMIC_MOTION:
    case PANEL_EXPANSION:
        m_pFrame->ShowSecondPanel(true);
        m_pFrame->ShowFirstPanel(false, false);
        break;
    // An id without a case leaves the panels as they were, while the calls below still run. A new
    // page therefore needs a case here.
    default:
        break;
    }
    m_pFrame->Show3DView();
    // Comes last, when the panels are already laid out, and also for group items, whose panels
    // were just hidden. The item's text serves as the caption.
    ShowPanelForItem(id, current->text(0));
}
