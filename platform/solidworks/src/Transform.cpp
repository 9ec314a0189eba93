/*
 * Does the transform arithmetic on a flat array, with points as row vectors: values 0 to 8 hold
 * the x, y and z axes as rows and 9 to 11 the origin. Composition and inversion both build on
 * applyToVector.
 */
#include "solidworks/Transform.h"

namespace sw {

Transform Transform::fromAxes(const std::array<double, 3>& x, const std::array<double, 3>& y,
                              const std::array<double, 3>& z, const std::array<double, 3>& origin) {
    Transform t;
    for (int j = 0; j < 3; ++j) {
        t.values[0 + j] = x[j];
        t.values[3 + j] = y[j];
        t.values[6 + j] = z[j];
        t.values[9 + j] = origin[j];
    }
    return t;
}

std::array<double, 3> Transform::applyToVector(const std::array<double, 3>& v) const {
    std::array<double, 3> out{};
    for (int j = 0; j < 3; ++j)
        out[j] = v[0] * values[0 + j] + v[1] * values[3 + j] + v[2] * values[6 + j];
    return out;
}

std::array<double, 3> Transform::applyToPoint(const std::array<double, 3>& p) const {
    std::array<double, 3> out = applyToVector(p);
    for (int j = 0; j < 3; ++j)
        out[j] += values[9 + j];
    return out;
}

// Turns each axis row by `then` and moves the origin through all of it, so a point sent through
// the result lands where the two transforms in turn would put it.
Transform Transform::followedBy(const Transform& then) const {
    Transform out;
    for (int i = 0; i < 3; ++i) {
        const std::array<double, 3> row{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        const std::array<double, 3> turned = then.applyToVector(row);
        for (int j = 0; j < 3; ++j)
            out.values[3 * i + j] = turned[j];
    }
    const std::array<double, 3> origin = then.applyToPoint({values[9], values[10], values[11]});
    for (int j = 0; j < 3; ++j)
        out.values[9 + j] = origin[j];
    return out;
}

// Transposing inverts the rotation only if the axes are perpendicular unit vectors.
Transform Transform::inverse() const {
    Transform out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.values[3 * i + j] = values[3 * j + i];
    // The origin is turned back before it is negated; a pure shift of (5, 0, 0) gives (-5, 0, 0).
    const std::array<double, 3> moved = out.applyToVector({values[9], values[10], values[11]});
    for (int j = 0; j < 3; ++j)
        out.values[9 + j] = -moved[j];
    return out;
}

}  // namespace sw
