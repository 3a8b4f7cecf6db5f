#pragma once
// A 4 x 4 matrix in the column-major layout of OpenGL, with the operations of the fixed
// pipeline (translate, rotate, orthographic and perspective projection), so the view's
// transforms can be computed and tested without a GL context.

#include <array>

namespace viewMath {

struct Vec4 {
    double x = 0, y = 0, z = 0, w = 1;
};

class Matrix4 {
public:
    Matrix4(); // identity
    static Matrix4 Translation(double x, double y, double z);
    // Rotation by angle degrees about the axis (x, y, z), as glRotate.
    static Matrix4 Rotation(double angleDegrees, double x, double y, double z);
    static Matrix4 Ortho(double left, double right, double bottom, double top, double nearZ, double farZ);
    // As gluPerspective.
    static Matrix4 Perspective(double fovyDegrees, double aspect, double nearZ, double farZ);

    Matrix4 operator*(const Matrix4& other) const;
    Vec4 operator*(const Vec4& v) const;
    // Post-multiplies, as the GL matrix calls do.
    Matrix4& Translate(double x, double y, double z) { return *this = *this * Translation(x, y, z); }
    Matrix4& Rotate(double a, double x, double y, double z) { return *this = *this * Rotation(a, x, y, z); }

    double& operator()(int row, int col) { return m[col * 4 + row]; }
    double operator()(int row, int col) const { return m[col * 4 + row]; }
    const double* Data() const { return m.data(); }

    std::array<double, 16> m{};
};

} // namespace viewMath
