#pragma once
// The project command tree above the first panel: a fixed outline of the model's parts, the
// analysis and the results. Each item carries its PanelKind as id; selecting one sizes the
// two panel rows, brings the 3D view back and shows the item's page. The optional items
// follow the document's analysis settings; result loads add the result items.

#include "app/CommandTarget.h"
#include "app/gui/ViewRoles.h"

#include <QIcon>
#include <QTreeWidget>

#include <vector>

class CTOLVDoc;
class IDocumentViews;
class CPanelView;
class CSecondPanelView;

class CCommandTreeView : public QTreeWidget, public CCommandTarget, public ICommandTreeRole {
    Q_OBJECT
public:
    // `frame` sizes the panel rows and switches the right-hand pane (the main frame; a test
    // may give its own).
    CCommandTreeView(CTOLVDoc* doc, IDocumentViews* frame, QWidget* parent = nullptr);
    ~CCommandTreeView() override;

    // The panel views the items' pages go to.
    void SetPanelViews(CPanelView* first, CSecondPanelView* second);

    // ---- ICommandTreeRole ----
    void CreateTreeImages() override;
    // Deletes every item and forgets every item handle.
    void ClearTree() override;
    // Inserts the items that the document's settings call for, then ExpandAll.
    void BuildCommandTree() override;
    void RebuildCommandTree(bool expansion, bool bhCurves, bool motions, bool circuit, bool network,
                            bool dynamicMotion) override;
    // Single items: a true flag adds the item where missing, false removes it.
    void ShowExpansionItem(bool show) override;
    void ShowBHCurvesItem(bool show) override;
    void ShowCircuitItem(bool show) override;
    void ShowNetworkItem(bool show) override;
    // "Motions" with "Global motion"; removing it also removes "Dynamic motion" under it.
    void ShowMotionItems(bool show) override;
    // Under "Motions", or at the top level while there is no "Motions".
    void ShowDynamicMotionItem(bool show) override;
    // The mesh item reads "File" (fromFile) or "Block mesh"; a meshless block-mesh model
    // keeps what it has.
    void SetMeshItem(bool fromFile) override;
    // Result items (where missing the project and "PostProcessor" items too).
    int AddPostPlotItems() override;
    int AddOutputPlotItems() override;
    int AddMotionPlotItems() override;

    // Clear, build, then hide both panel rows.
    void ResetCommandTree();
    // As ResetCommandTree with only the project, "PostProcessor" and post plot items.
    void ResetToPostItems();
    void ExpandAll();
    void CollapseAll();
    // The first update of the window: hides both panel rows on the first call, else resets.
    void OnInitialUpdate();
    // Shows the page of an item in its panel view; returns what the panel view returns.
    int ShowPanelForItem(int id, const QString& caption = {});

    // The item of an id; null when absent.
    QTreeWidgetItem* FindItem(int id) const;
    static int ItemId(const QTreeWidgetItem* item);
    // The icon at an index of the tree's image list (22 entries).
    QIcon TreeIcon(int index) const;

private:
    void ExplainCircuitGroup();
    void OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    // Shows the panel rows and the page of the item.
    void ShowItemPages(QTreeWidgetItem* item);
    // A page holds changes not applied yet: asks about them, then shows the current item's
    // page, or on Cancel selects again the item that was left.
    void AskThenShowCurrent();
    bool HasPendingEdits() const;
    // The highlight is the item whose page is shown (none where no page is), whatever moved
    // or rebuilt the tree; with `moveCurrent` the keyboard's current item follows it.
    void KeepHighlight(bool moveCurrent);
    QTreeWidgetItem* MakeItem(const QString& text, int image, int id);
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, int image, int id);
    void RemoveItem(QTreeWidgetItem*& item);
    void ForgetHandles();
    // Nulls the handles of an item about to be deleted and of everything under it.
    void ForgetHandlesUnder(QTreeWidgetItem* item);
    QTreeWidgetItem* EnsureRootAndPostProcessor();

    CTOLVDoc* m_pDoc;
    IDocumentViews* m_pFrame;
    CPanelView* m_pPanelView = nullptr;
    CSecondPanelView* m_pSecondPanelView = nullptr;
    std::vector<QIcon> m_imageList;
    // Set while the tree changes its own items: selection changes it causes show no page.
    int m_nUpdating = 0;
    // The question about unapplied changes is asked once the click that changed the selection
    // is over; the item left is selected again on Cancel.
    bool m_askQueued = false;
    int m_leftId = 0;
    // The id of the item whose page the panels show (0: none).
    int m_nShownId = 0;

    QTreeWidgetItem* m_hRoot = nullptr;
    QTreeWidgetItem* m_hCircuitGroup = nullptr;
    QTreeWidgetItem* m_hCircuit = nullptr;
    QTreeWidgetItem* m_hNetwork = nullptr;
    QTreeWidgetItem* m_hDynamicMotion = nullptr;
    QTreeWidgetItem* m_hMesh = nullptr;
    QTreeWidgetItem* m_hMeshSource = nullptr;
    QTreeWidgetItem* m_hExpansion = nullptr;
    QTreeWidgetItem* m_hModel = nullptr;
    QTreeWidgetItem* m_hMotions = nullptr;
    QTreeWidgetItem* m_hGlobalMotion = nullptr;
    QTreeWidgetItem* m_hMaterials = nullptr;
    QTreeWidgetItem* m_hBHCurves = nullptr;
    QTreeWidgetItem* m_hPostProcessor = nullptr;
    QTreeWidgetItem* m_hPostView = nullptr;
    QTreeWidgetItem* m_hPostPlot = nullptr;
    QTreeWidgetItem* m_hOutputPlot = nullptr;
    QTreeWidgetItem* m_hMotionPlot = nullptr;
};
