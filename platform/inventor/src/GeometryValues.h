#pragma once

#include "inventor/Matrix4.h"

// What the transient geometry objects hold, so that one object's method can read another's values.
namespace inventor::objects {

struct MatrixValue {
    Matrix4 m;
};
struct PointValue {
    Vector3 p;
};
struct VectorValue {
    Vector3 v;
    bool unit = false;
};
struct LineValue {
    Vector3 root;
    Vector3 direction;
};
struct PlaneValue {
    Vector3 root;
    Vector3 normal;
};

}  // namespace inventor::objects
