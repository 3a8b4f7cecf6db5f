#pragma once
// The view state of the 3D view (scale, rotation, pan, start orientation, drags) and the
// operations that change it: fit, reset, the view commands, mouse drags and the wheel.
// CTOLVView derives from it; everything here is plain maths, testable without a display.

#include "view/Matrix4.h"

#include <array>

struct ViewPoint {
    int x = 0;
    int y = 0;
};

// An axis-aligned box of the model, in model units.
struct ViewBox {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
};

class CViewTransform {
public:
    virtual ~CViewTransform() = default;

    // Start orientation and scale for a model with this bounding box in a viewport of the
    // given aspect (width / height).
    void FitBox(const ViewBox& box, double aspect = 1.0);
    // Rotation, drags, start orientation and centre cleared; pan to minus the old centre; initial scale.
    void ResetView();

    // View commands.
    void ZoomIn() { m_scale /= 1.25; }
    void ZoomOut() { m_scale *= 1.25; }
    void Rotate(int axis); // 0 X, 1 Y, 2 Z: by direction x step
    void SwitchRotation() { m_rotationDirection = -m_rotationDirection; }
    void PanLeft() { m_panX -= m_scale / 4.0; }
    void PanRight() { m_panX += m_scale / 4.0; }
    void PanUp() { m_panY += m_scale / 4.0; }
    void PanDown() { m_panY -= m_scale / 4.0; }
    void ResetToStart(); // the Reset command
    void SetProjectionPlane(int plane); // 0 X-Y, 1 Y-Z, 2 Z-X; pan kept

    // Mouse, in client pixels (y downwards) of a client area width x height.
    void LeftPress(ViewPoint p, int width, int height);
    void RightPress(ViewPoint p);
    // Returns true when the view state changed.
    bool Move(ViewPoint p, int width, int height);
    void LeftRelease();
    void RightRelease();
    // Negative delta zooms in by 1.05, positive zooms out.
    void Wheel(int delta);

    // The model point under a client point in the plane z = 0 (exact for the X-Y projection
    // without drag angles).
    std::array<double, 3> ScreenToModel(ViewPoint p, int width, int height) const;

    // The frame's matrices: model transform (pan, then rotation) and projection.
    viewMath::Matrix4 ModelMatrix() const;
    viewMath::Matrix4 ProjectionMatrix(double aspect, bool perspective) const;
    // Window position (pixels, y downwards) of a model point in a viewport width x height.
    std::array<double, 2> Project(const std::array<double, 3>& point, int width, int height,
                                  bool perspective) const;

    double m_zoomReference = 1.0;
    int m_bRightDown = 0;
    int m_bLeftDown = 0;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    ViewPoint m_lastMouse;
    ViewPoint m_pressPoint;
    double m_dragAngleX = 0, m_dragAngleY = 0;
    double m_dragPanX = 0, m_dragPanY = 0;
    double m_scale = 1.0;
    double m_initialScale = 1.0;
    double m_centre[3] = {0, 0, 0};
    double m_startAngles[3] = {0, 0, 0};
    int m_startPlane = 0;
    int m_rotationDirection = 1;
    double m_angles[3] = {0, 0, 0};
    double m_rotationStep = 5.0;
    double m_panX = 0, m_panY = 0;

    // Four steps of the wheel factor 1.05: the margin of a fitted view.
    static constexpr double kFitMargin = 1.21550625;
};
