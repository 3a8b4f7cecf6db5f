#pragma once
// Display switches of the 3D view. The document owns one instance; the view, the mesh
// drawing and the result pages read and write it directly. Nothing here is saved.

// Values of CViewOptions::m_renderMode.
enum RenderMode : int { RenderModeRender = 0, RenderModeWireframe = 1, RenderModeTransparent = 2 };
// Values of CViewOptions::m_resultStyle.
enum ResultStyle : int { ResultStyleNone = 0, ResultStyleContour = 1, ResultStyleVectors = 2 };

class CViewOptions {
public:
    CViewOptions();
    virtual ~CViewOptions() = default;

    // Every field to its default (File > New, before File > Open, imports, result loads).
    void Reset();
    // After a new mesh: entities and background back on, boundary, perspective and shading off.
    void ResetForNewMesh();

    int m_showElements = 1;
    int m_showEdges = 1;
    int m_showNodes = 1;
    int m_showCoils = 1;
    int m_showBoundary = 0;
    int m_showPoints = 1;
    int m_showLines = 1;
    int m_showSurfaces = 1;
    int m_showExpansion = 0;
    int m_discreteColours = 0;
    int m_perspective = 0;
    int m_renderMode = RenderModeRender;
    int m_resultStyle = ResultStyleNone;
    int m_animationMode = 0;
    int m_animationStopped = 1;
    float m_frameDelay = 0.1f;
    float m_transparency = 0.5f;
    int m_shading = 0;
    int m_whiteBackground = 1;
    int m_showScale = 0;
    int m_showColourScale = 1;
    int m_showAxes = 1;
    // The label flags get their value from the first Reset, which the document runs on File > New.
    int m_showElementLabels = 0;
    int m_showNodeLabels = 0;
};
