#pragma once

#include <array>

#include "platform/Visibility.h"

namespace sw {

// A rigid transform in the application's array form: rotation rows (row i = image of axis i), then
// translation, scale 1 and three zeros. A point p maps to p * R + t.
struct VYR_VISIBLE Transform {
    std::array<double, 16> values{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    static Transform identity() { return Transform(); }
    // From axes and origin given as columns of a placement (axis i = image of unit vector i).
    static Transform fromAxes(const std::array<double, 3>& x, const std::array<double, 3>& y,
                              const std::array<double, 3>& z, const std::array<double, 3>& origin);

    std::array<double, 3> applyToPoint(const std::array<double, 3>& p) const;
    std::array<double, 3> applyToVector(const std::array<double, 3>& v) const;
    // This transform followed by `then`.
    Transform followedBy(const Transform& then) const;
    Transform inverse() const;
};

}  // namespace sw
