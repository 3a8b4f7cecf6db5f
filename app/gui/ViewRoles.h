#pragma once
// What the main frame asks of the views it holds. A view widget takes a role by deriving
// from it; the frame finds it with dynamic_cast, so a placeholder simply has none.

class ICommandTreeRole {
public:
    virtual ~ICommandTreeRole() = default;
    virtual void ClearTree() = 0;
    virtual void CreateTreeImages() = 0;
    virtual void BuildCommandTree() = 0;
    virtual void RebuildCommandTree(bool expansion, bool bhCurves, bool motions, bool circuit, bool network,
                                    bool dynamicMotion) = 0;
    virtual void ShowExpansionItem(bool show) = 0;
    virtual void ShowBHCurvesItem(bool show) = 0;
    virtual void ShowCircuitItem(bool show) = 0;
    virtual void ShowNetworkItem(bool show) = 0;
    virtual void ShowMotionItems(bool show) = 0;
    virtual void ShowDynamicMotionItem(bool show) = 0;
    virtual void SetMeshItem(bool fromFile) = 0;
    virtual int AddPostPlotItems() = 0;
    virtual int AddOutputPlotItems() = 0;
    virtual int AddMotionPlotItems() = 0;
};

class I3DViewRole {
public:
    virtual ~I3DViewRole() = default;
    // 1; 0 (after saying so) where the view has no main frame.
    virtual int RefreshCommandState() = 0;
    virtual void ResetView() = 0;
    virtual void Redraw3DView() = 0;
    virtual void FitView() = 0;
    virtual void SetupGLState() = 0;
};

class IGraphViewRole {
public:
    virtual ~IGraphViewRole() = default;
    // The document's graph picture changed.
    virtual void GraphChanged() = 0;
};
