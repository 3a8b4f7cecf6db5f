/*
 * Builds OpenGL transforms in plain memory and combines them by multiplication. Each builder
 * starts from the identity set by the constructor and fills in its own entries. Vectors are
 * columns, so in a product the right-hand matrix acts first.
 */
#include "view/Matrix4.h"

#include <cmath>
#include <numbers>

namespace viewMath {

Matrix4::Matrix4() {
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

Matrix4 Matrix4::Translation(double x, double y, double z) {
    Matrix4 t;
    t(0, 3) = x;
    t(1, 3) = y;
    t(2, 3) = z;
    return t;
}

Matrix4 Matrix4::Rotation(double angleDegrees, double x, double y, double z) {
    Matrix4 r;
    const double len = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero gives the identity, as dividing by it would fill the matrix with
    // not-a-number.
    if (len == 0.0) return r;
    x /= len;
    y /= len;
    z /= len;
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    r(0, 0) = x * x * t + c;
    r(0, 1) = x * y * t - z * s;
    r(0, 2) = x * z * t + y * s;
    r(1, 0) = y * x * t + z * s;
    r(1, 1) = y * y * t + c;
    r(1, 2) = y * z * t - x * s;
    r(2, 0) = x * z * t - y * s;
    r(2, 1) = y * z * t + x * s;
    r(2, 2) = z * z * t + c;
    return r;
}

// The two bounds of each pair must differ, since their difference is a divisor. z = -n goes to -1
// and z = -f to 1.
Matrix4 Matrix4::Ortho(double l, double r, double b, double t, double n, double f) {
    Matrix4 o;
    o(0, 0) = 2.0 / (r - l);
    o(1, 1) = 2.0 / (t - b);
    o(2, 2) = -2.0 / (f - n);
    o(0, 3) = -(r + l) / (r - l);
    o(1, 3) = -(t + b) / (t - b);
    o(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4 Matrix4::Perspective(double fovy, double aspect, double n, double f) {
    Matrix4 p;
    // Half the angle in radians: 90 degrees gives tan 45 = 1, so cot = 1.
    const double cot = 1.0 / std::tan(fovy * std::numbers::pi / 360.0);
    p(0, 0) = cot / aspect;
    p(1, 1) = cot;
    p(2, 2) = -(f + n) / (f - n);
    p(2, 3) = -2.0 * f * n / (f - n);
    // Makes w = -z, the depth ahead of the eye; the identity's 1 at (3, 3) would add to it and is
    // cleared next.
    p(3, 2) = -1.0;
    p(3, 3) = 0.0;
    return p;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += (*this)(i, k) * o(k, j);
            r(i, j) = s;
        }
    return r;
}

// The result is not divided by w; after Perspective that is left to the caller.
Vec4 Matrix4::operator*(const Vec4& v) const {
    const double in[4] = {v.x, v.y, v.z, v.w};
    double out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = (*this)(i, 0) * in[0] + (*this)(i, 1) * in[1] + (*this)(i, 2) * in[2] + (*this)(i, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

} // namespace viewMath
