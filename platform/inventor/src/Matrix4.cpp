/*
 * Does 4x4 transform arithmetic on row-indexed matrices, going through Eigen for products,
 * inverses and axis-angle rotations. Points are column vectors and translation sits in column 3,
 * so in multiply(a, b) the transform b acts first and a second.
 */
#include "inventor/Matrix4.h"

#include <Eigen/Dense>
#include <cmath>

namespace inventor {

namespace {

Eigen::Matrix4d toEigen(const Matrix4& m) {
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m[r][c];
    return e;
}

Matrix4 fromEigen(const Eigen::Matrix4d& e) {
    Matrix4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = e(r, c);
    return m;
}

}  // namespace

Matrix4 identity() {
    return fromEigen(Eigen::Matrix4d::Identity());
}

Matrix4 translation(const Vector3& offset) {
    Matrix4 m = identity();
    for (int r = 0; r < 3; ++r)
        m[r][3] = offset[r];
    return m;
}

// Turns about an axis through the origin, then moves by offset. The axis needs a direction but not
// unit length: (0, 0, 2) with 90 degrees takes (1, 0, 0) to (0, 1, 0) plus offset.
Matrix4 rotation(const Vector3& axis, double degrees, const Vector3& offset) {
    const double pi = std::acos(-1.0);
    const Eigen::Matrix3d r =
        Eigen::AngleAxisd(degrees * pi / 180.0, Eigen::Vector3d(axis[0], axis[1], axis[2]).normalized())
            .toRotationMatrix();
    Matrix4 m = translation(offset);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r(i, j);
    return m;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    return fromEigen(toEigen(a) * toEigen(b));
}

// Leaves out untouched when it returns false. The limit applies to the absolute determinant, so a
// uniform scale of 1e-6, with determinant 1e-18, still inverts.
bool invert(const Matrix4& m, Matrix4& out) {
    Eigen::Matrix4d inverse;
    bool invertible = false;
    toEigen(m).computeInverseWithCheck(inverse, invertible, 1e-300);
    if (!invertible)
        return false;
    out = fromEigen(inverse);
    return true;
}

Vector3 transformPoint(const Matrix4& m, const Vector3& p) {
    Vector3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
    return out;
}

// Skips column 3, so moving the frame leaves a direction unchanged.
Vector3 transformVector(const Matrix4& m, const Vector3& v) {
    Vector3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

}  // namespace inventor
