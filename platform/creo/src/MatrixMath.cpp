/*
 * Does the 4x4 matrix arithmetic for component placements, with points as row vectors and the
 * translation in row 3. The product applies its left matrix first. Placements are rescaled from
 * the owner's length unit to the component model's, and stay as they are when no scale can be
 * worked out.
 */
#include "MatrixMath.h"

#include "creo/Session.h"

namespace creo::detail {

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 product{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r][k] * b[k][c];
            product[r][c] = sum;
        }
    return product;
}

Matrix4 inverse(const Matrix4& m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular 3x3 part yields the identity, so callers get no separate failure signal.
    Matrix4 result = identityMatrix();
    if (det == 0)
        return result;
    const double inv[3][3] = {
        {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
        {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det},
    };
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            result[r][col] = inv[r][col];
    // The translation is undone after the axes: with a scale of 2 and a shift of 6, 1 maps to 8,
    // and the inverse holds 0.5 and -3, giving 8 * 0.5 - 3 = 1.
    for (int col = 0; col < 3; ++col) {
        double sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += m[3][k] * inv[k][col];
        result[3][col] = -sum;
    }
    return result;
}

Matrix4 scaledPlacement(const Component& component, const Model& owner) {
    Matrix4 placement = component.placement;
    if (component.model == nullptr || component.model->units.length == owner.units.length)
        return placement;
    const double modelUnit = metresPerLengthUnit(component.model->units.length);
    const double ownerUnit = metresPerLengthUnit(owner.units.length);
    // Zero marks a unit missing from the table, and must not reach the division.
    if (modelUnit == 0 || ownerUnit == 0)
        return placement;
    // A mm model in an inch owner gives 0.001 / 0.0254, about 0.03937. Row 3 is left alone because
    // the position is already in the owner's unit.
    const double scale = modelUnit / ownerUnit;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            placement[r][c] *= scale;
    return placement;
}

}  // namespace creo::detail
