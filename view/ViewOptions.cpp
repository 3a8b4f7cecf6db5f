/*
 * Sets the view switches to fixed values, for a full reset or for the smaller set that a new mesh
 * needs.
 */
#include "view/ViewOptions.h"

CViewOptions::CViewOptions() {
    Reset();
}

void CViewOptions::Reset() {
    m_showElements = 1;
    m_showEdges = 1;
    m_showNodes = 1;
    m_showCoils = 1;
    m_showBoundary = 0;
    m_showPoints = 1;
    m_showLines = 1;
    m_showSurfaces = 1;
    m_showExpansion = 0;
    m_discreteColours = 0;
    m_perspective = 0;
    m_renderMode = RenderModeRender;
    m_resultStyle = ResultStyleNone;
    m_animationMode = 0;
    // 1 means no playback is running; AnimateResults stops as soon as it sees it.
    m_animationStopped = 1;
    m_frameDelay = 0.1f;
    m_transparency = 0.5f;
    m_shading = 0;
    m_whiteBackground = 1;
    m_showScale = 0;
    m_showColourScale = 1;
    m_showAxes = 1;
    m_showElementLabels = 0;
    m_showNodeLabels = 0;
}

void CViewOptions::ResetForNewMesh() {
    // Render mode, result style, animation and label settings keep their values. Expansion goes on
    // here, while Reset turns it off.
    m_showElements = 1;
    m_showEdges = 1;
    m_showNodes = 1;
    m_showCoils = 1;
    m_showExpansion = 1;
    m_whiteBackground = 1;
    m_showBoundary = 0;
    m_perspective = 0;
    m_shading = 0;
}
