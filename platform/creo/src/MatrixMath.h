#pragma once

#include "creo/Model.h"

namespace creo::detail {

Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// Inverse of an affine matrix in row-vector form (last column 0 0 0 1).
Matrix4 inverse(const Matrix4& m);
// The component's placement as the toolkit reports it: its axes scaled by the owner's length
// units in one of the component model's, so that it maps the model's own coordinates.
Matrix4 scaledPlacement(const Component& component, const Model& owner);

}  // namespace creo::detail
