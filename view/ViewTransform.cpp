#include "view/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Distance of a point from the centre of the client area, at least one pixel so that a
// press or a move at the exact centre cannot make the zoom scale 0 or infinite.
double CentreDistance(ViewPoint p, int width, int height) {
    const double dx = p.x - width / 2.0;
    const double dy = p.y - height / 2.0;
    return std::max(1.0, std::sqrt(dx * dx + dy * dy));
}

// The pan that puts the centre in the middle of the window at a plane's start angles.
// Turned 90 degrees about Y, the window shows Z to the right and Y upwards.
void StartPan(int plane, const double* centre, double& panX, double& panY) {
    switch (plane) {
    case 1: panX = -centre[2]; panY = -centre[1]; break;
    case 2: panX = -centre[0]; panY = -centre[2]; break;
    default: panX = -centre[0]; panY = -centre[1]; break;
    }
}

void PlaneAngles(int plane, double* angles) {
    angles[0] = plane == 2 ? -90.0 : 0.0;
    angles[1] = plane == 1 ? 90.0 : 0.0;
    angles[2] = 0.0;
}

} // namespace

void CViewTransform::ResetView() {
    const double cx = m_centre[0], cy = m_centre[1];
    for (int i = 0; i < 3; ++i) {
        m_angles[i] = 0.0;
        m_startAngles[i] = 0.0;
        m_centre[i] = 0.0;
    }
    m_dragAngleX = m_dragAngleY = 0.0;
    m_dragPanX = m_dragPanY = 0.0;
    m_startPlane = 0;
    m_panX = -cx;
    m_panY = -cy;
    m_scale = m_initialScale;
}

void CViewTransform::FitBox(const ViewBox& box, double aspect) {
    ResetView();
    m_centre[0] = (box.minX + box.maxX) / 2.0;
    m_centre[1] = (box.minY + box.maxY) / 2.0;
    m_centre[2] = (box.minZ + box.maxZ) / 2.0;
    const double dx = box.maxX - box.minX, dy = box.maxY - box.minY, dz = box.maxZ - box.minZ;
    if (dx == 0.0 || (dx < dy && dx < dz)) m_startPlane = 1;
    else if (dy == 0.0 || (dy < dx && dy < dz)) m_startPlane = 2;
    else m_startPlane = 0;
    PlaneAngles(m_startPlane, m_startAngles);
    for (int i = 0; i < 3; ++i) m_angles[i] = m_startAngles[i];
    StartPan(m_startPlane, m_centre, m_panX, m_panY);
    const double largest = std::max({dx, dy, dz});
    // A box without extent (all nodes at one place) keeps a usable scale.
    double scale = largest > 0.0 && std::isfinite(largest) ? 0.5 * kFitMargin * largest : 1.0;
    // The scale is half the visible height; a window narrower than high needs more to show the width.
    if (aspect > 0.0 && aspect < 1.0) scale /= aspect;
    m_scale = m_initialScale = scale;
}

void CViewTransform::Rotate(int axis) {
    if (axis < 0 || axis > 2) return;
    m_angles[axis] += m_rotationDirection * m_rotationStep;
}

void CViewTransform::ResetToStart() {
    for (int i = 0; i < 3; ++i) m_angles[i] = m_startAngles[i];
    m_dragAngleX = m_dragAngleY = 0.0;
    m_dragPanX = m_dragPanY = 0.0;
    StartPan(m_startPlane, m_centre, m_panX, m_panY);
    m_scale = m_initialScale;
}

void CViewTransform::SetProjectionPlane(int plane) {
    PlaneAngles(plane, m_angles);
    m_dragAngleX = m_dragAngleY = 0.0;
    m_dragPanX = m_dragPanY = 0.0;
    m_scale = m_initialScale;
}

void CViewTransform::LeftPress(ViewPoint p, int width, int height) {
    m_zoomReference = 1.0 / CentreDistance(p, width, height) / m_scale;
    m_bLeftDown = 1;
    m_lastMouse = m_pressPoint = p;
}

void CViewTransform::RightPress(ViewPoint p) {
    m_bRightDown = 1;
    m_lastMouse = p;
}

bool CViewTransform::Move(ViewPoint p, int width, int height) {
    const double dx = p.x - m_lastMouse.x, dy = p.y - m_lastMouse.y;
    bool changed = false;
    if (m_bLeftDown && m_bRightDown) {
        const double scale = 1.0 / CentreDistance(p, width, height) / m_zoomReference;
        if (std::isfinite(scale) && scale > 0.0) m_scale = scale;
        changed = true;
    } else if (m_bLeftDown) {
        m_dragAngleX += dy / 3.6;
        m_dragAngleY += dx / 3.6;
        changed = true;
    } else if (m_bRightDown) {
        m_dragPanX += 0.005 * dx * m_scale;
        m_dragPanY -= 0.005 * dy * m_scale;
        changed = true;
    }
    m_lastMouse = p;
    return changed;
}

// The last position is kept while the other button still drags, so its next move does not jump.
void CViewTransform::LeftRelease() {
    m_bLeftDown = 0;
    if (!m_bRightDown) m_lastMouse = {0, 0};
}

void CViewTransform::RightRelease() {
    m_bRightDown = 0;
    if (!m_bLeftDown) m_lastMouse = {0, 0};
}

void CViewTransform::Wheel(int delta) {
    if (delta < 0) m_scale /= 1.05;
    else if (delta > 0) m_scale *= 1.05;
}

std::array<double, 3> CViewTransform::ScreenToModel(ViewPoint p, int width, int height) const {
    const int vh = m_viewportHeight > 0 ? m_viewportHeight : height;
    if (vh <= 0) return {0.0, 0.0, 0.0};
    const double k = 2.0 * m_scale / vh;
    double x = (p.x - width / 2.0) * k;
    double y = (height - p.y - height / 2.0) * k;
    x -= m_panX + m_dragPanX;
    y -= m_panY + m_dragPanY;
    const double a = -m_angles[2] * std::numbers::pi / 180.0;
    return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0.0};
}

viewMath::Matrix4 CViewTransform::ModelMatrix() const {
    viewMath::Matrix4 rotation;
    rotation.Rotate(m_angles[0] + m_dragAngleX, 1, 0, 0);
    rotation.Rotate(m_angles[1] + m_dragAngleY, 0, 1, 0);
    rotation.Rotate(m_angles[2], 0, 0, 1);
    // The pan centres the model across the view; its centre is also moved to depth 0 so that a
    // model far from z = 0 is neither clipped nor put behind the eye of the perspective.
    const double depth = (rotation * viewMath::Vec4{m_centre[0], m_centre[1], m_centre[2], 1.0}).z;
    viewMath::Matrix4 m;
    m.Translate(m_panX, 0, 0).Translate(0, m_panY, 0).Translate(m_dragPanX, 0, 0).Translate(0, m_dragPanY, 0);
    m.Translate(0, 0, -depth);
    return m * rotation;
}

viewMath::Matrix4 CViewTransform::ProjectionMatrix(double aspect, bool perspective) const {
    const double s = static_cast<float>(m_scale);
    viewMath::Matrix4 p = perspective ? viewMath::Matrix4::Perspective(40.0, aspect, 0.1 * s, 10.0 * s)
                                      : viewMath::Matrix4::Ortho(-aspect * s, aspect * s, -s, s, -40.0 * s, 40.0 * s);
    return p.Translate(0, 0, -4.0 * s);
}

std::array<double, 2> CViewTransform::Project(const std::array<double, 3>& point, int width, int height,
                                              bool perspective) const {
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    const viewMath::Vec4 c = ProjectionMatrix(aspect, perspective) * (ModelMatrix() * viewMath::Vec4{point[0], point[1], point[2], 1.0});
    const double w = c.w != 0.0 ? c.w : 1.0;
    return {(c.x / w + 1.0) * width / 2.0, (1.0 - c.y / w) * height / 2.0};
}
