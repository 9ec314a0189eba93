#pragma once

#include <array>

#include "platform/Visibility.h"

namespace inventor {

// A homogeneous transformation, row-major: columns 0 to 2 are the axes, column 3 the origin, row 3
// is 0 0 0 1; lengths in centimetres, as Inventor keeps them.
using Matrix4 = std::array<std::array<double, 4>, 4>;
using Vector3 = std::array<double, 3>;

VYR_VISIBLE Matrix4 identity();
VYR_VISIBLE Matrix4 translation(const Vector3& offset);
// Rotation about a unit axis through the origin, then the translation.
VYR_VISIBLE Matrix4 rotation(const Vector3& axis, double degrees, const Vector3& offset = {0, 0, 0});
VYR_VISIBLE Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// False when the matrix is singular (then `out` is unchanged).
VYR_VISIBLE bool invert(const Matrix4& m, Matrix4& out);
VYR_VISIBLE Vector3 transformPoint(const Matrix4& m, const Vector3& p);
VYR_VISIBLE Vector3 transformVector(const Matrix4& m, const Vector3& v);

}  // namespace inventor
