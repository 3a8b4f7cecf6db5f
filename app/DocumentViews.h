#pragma once
// What the document asks of the main frame, the command tree and the views. The GUI
// implements it; tests replace it. Every operation does nothing by default, so an
// implementation overrides only what it has.

#include <functional>
#include <string>

class IDocumentViews {
public:
    virtual ~IDocumentViews() = default;

    // Command tree
    virtual bool HasCommandTree() const { return false; }
    virtual void ClearTree() {}
    virtual void CreateTreeImages() {}
    virtual void BuildCommandTree() {}
    // Clears and builds the tree, hides both panel rows, then adds or removes the optional
    // items by the flags (File > New and File > Open; CTOLVDoc::RebuildCommandTree computes them).
    virtual void RebuildCommandTree(bool /*expansion*/, bool /*bhCurves*/, bool /*motions*/, bool /*circuit*/,
                                    bool /*network*/, bool /*dynamicMotion*/) {}
    // Single optional items, as the analysis, geometry and mesh pages apply their settings:
    // true adds the item where missing, false removes it.
    virtual void ShowExpansionItem(bool /*show*/) {}
    virtual void ShowBHCurvesItem(bool /*show*/) {}
    virtual void ShowCircuitItem(bool /*show*/) {}
    virtual void ShowNetworkItem(bool /*show*/) {}
    virtual void ShowMotionItems(bool /*show*/) {}
    virtual void ShowDynamicMotionItem(bool /*show*/) {}
    // The mesh item reads "File" (true) or "Block mesh" (false).
    virtual void SetMeshItem(bool /*fromFile*/) {}

    // Panel views: closes the pages of both panels, or only the item editor, committing
    // nothing. Done before a list or the model changes under an open page (New, Open, a list's
    // add and delete).
    virtual void ClosePanelPages() {}
    virtual void CloseItemEditor() {}
    // Before the pages go (exit, New, Open): asks about the changes not yet applied on the pages
    // of both panels. False when the user keeps a page (Cancel, or a value the page refuses).
    virtual bool ResolvePendingEdits() { return true; }

    // Main frame. A panel hidden closes its page, committing nothing.
    virtual void ShowFirstPanel(bool /*show*/, bool /*large*/) {}
    virtual void ShowSecondPanel(bool /*show*/) {}
    virtual void ShowAnimationBar(bool /*show*/) {}
    virtual void ShowGraphView() {}
    virtual void Show3DView() {}
    // Closes the main window without asking again (the document has already asked).
    virtual void CloseMainWindow() {}
    // The document's path name or title changed.
    virtual void TitleChanged() {}

    // 3D view
    virtual bool Has3DView() const { return false; }
    virtual void RefreshCommandState() {}
    virtual void ResetView() {}
    virtual void Redraw3DView() {}
    // After a mesh load or a solver run: fit the view to the mesh, and take the GL state
    // from the view options again.
    virtual void FitView() {}
    virtual void SetupGLState() {}

    // The block-mesh page of the model as a modal dialog (OK applies it, Cancel stores nothing).
    virtual void RunBlockMeshDialog() {}

    // Graph view: the document's graph picture changed.
    virtual void GraphChanged() {}

    // A function that runs its argument later on the UI thread; callable from any thread and
    // after the views are gone (it then drops the call). Empty: there is no UI thread to reach.
    virtual std::function<void(std::function<void()>)> UIThreadPoster() { return {}; }
    // The solver's console window and the 3D view around a run (UI thread).
    virtual void SolverStarted() {}
    virtual void SolverOutput(const std::string& /*text*/) {}
    virtual void SolverFinished(bool /*started*/) {}
    // Command tree: the items of loaded results.
    virtual void AddPostPlotItems() {}
    virtual void AddOutputPlotItems() {}
    virtual void AddMotionPlotItems() {}
};
