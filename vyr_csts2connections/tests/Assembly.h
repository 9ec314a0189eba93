#pragma once

// Builds constraints from geometry given in assembly coordinates, so that a test states where things
// are in the assembly and the instances' own coordinates follow from their placements.

#include <Eigen/Geometry>
#include <cmath>
#include <string>
#include <vector>

#include "vyr_csts2connections/Constraint.h"
#include "vyr_csts2connections/ConstraintGeometry.h"
#include "vyr_csts2connections/MathTypes.h"

namespace fixture {

using vyr::csts2connections::Constraint;
using vyr::csts2connections::ConstraintGeometry;
using vyr::csts2connections::Quaternion;
using vyr::csts2connections::Transform3;
using vyr::csts2connections::Vector3;
using G = ConstraintGeometry;
using C = Constraint;

struct Instance {
    std::vector<std::string> uids;
    Transform3 placement;
};

inline Transform3 placement(const Vector3& rotationAxis, double angleDegrees, const Vector3& translation) {
    const Eigen::Quaterniond q(
        Eigen::AngleAxisd(angleDegrees * M_PI / 180.0, rotationAxis.eigen().normalized()));
    return Transform3(Quaternion(q), translation);
}

// Two instances placed with rotations, so that their coordinates differ from the assembly's and
// from each other's.
inline Instance instanceA() {
    return {{"asm", "A"}, placement(Vector3(0, 0, 1), 90, Vector3(1, 2, 3))};
}
inline Instance instanceB() {
    return {{"asm", "B"}, placement(Vector3(1, 1, 0), 30, Vector3(-2, 0, 5))};
}

inline Vector3 toLocalPoint(const Instance& inst, const Vector3& world) {
    return inst.placement.inverseXformPoint(world);
}
inline Vector3 toLocalDir(const Instance& inst, const Vector3& world) {
    return inst.placement.inverseXformPoint(world) - inst.placement.inverseXformPoint(Vector3());
}

// A geometry of the instance, given by its position and axis in assembly coordinates.
inline G geometry(G::Type type, const Instance& inst, const Vector3& worldPosition,
                  const Vector3& worldAxis = Vector3(0, 0, 1)) {
    return G(type, inst.uids, inst.placement, toLocalPoint(inst, worldPosition), toLocalDir(inst, worldAxis));
}

inline Vector3 unit(double x, double y, double z) {
    const Vector3 v(x, y, z);
    return v / v.norm();
}

}  // namespace fixture
