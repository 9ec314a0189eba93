#pragma once

#include <array>
#include <string>

#include "platform/Visibility.h"

namespace creo {

class Model;
using Vector3 = std::array<double, 3>;

// A geometry item of a model that a constraint can reference: a datum point (type 66), an axis
// (21), an edge (6), a datum curve (62) or a surface (5). Which members count follows the type:
//   point: `point`;
//   axis, and edges and curves of curve type 2 (line): `end1` to `end2`;
//   edges and curves of curve type 1 (point): `point`; of type 3 (arc) or 10 (circle): the plane
//   vectors `vector1`, `vector2`, centre `origin`, `radius`, angles `startAngle` to `endAngle`
//   (radians, 0 along `vector1`); of type 30 (ellipse): the same with `radius` along `vector1` and
//   `minorRadius` along `vector2`; any other curve type runs straight from `end1` to `end2`;
//   surfaces: `surfaceType` (34 plane, 36 cylinder, 37 cone, 38 torus, 41 spline and others), the
//   frame `vector1`, `vector2`, `vector3` (the axis or normal) at `origin`, `radius` (cylinder,
//   torus), `minorRadius` (torus), `halfAngle` (cone).
// Vectors are taken as given: the toolkit hands them out unnormalised.
struct VYR_VISIBLE GeometryItem {
    Model* owner = nullptr;  // set when added to a model
    int id = 0;
    int type = 5;
    std::wstring name;
    int curveType = 2;
    int surfaceType = 34;
    Vector3 point{{0, 0, 0}};
    Vector3 end1{{0, 0, 0}};
    Vector3 end2{{0, 0, 1}};
    Vector3 vector1{{1, 0, 0}};
    Vector3 vector2{{0, 1, 0}};
    Vector3 vector3{{0, 0, 1}};
    Vector3 origin{{0, 0, 0}};
    double radius = 0;
    double minorRadius = 0;
    double startAngle = 0;
    double endAngle = 0;
    double halfAngle = 0;

    // The point of an edge or curve at parameter t (0 start, 1 end), and its derivatives there.
    Vector3 pointAt(double t) const;
    Vector3 firstDerivativeAt(double t) const;
    Vector3 secondDerivativeAt(double t) const;
};

}  // namespace creo
