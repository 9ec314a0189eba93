#pragma once

#include "inventor/Matrix4.h"

namespace inventor {

// A part's mass properties in Inventor's internal units: kilogram, centimetre; the inertia tensor
// about the centre of mass as the moments call gives it (xx, yy, zz, xy, yz, zx).
struct MassData {
    double mass = 0.0;
    Vector3 centerOfMass{0, 0, 0};
    double xx = 0, yy = 0, zz = 0, xy = 0, yz = 0, zx = 0;
    double volume = 0.0;  // cm^3
};

}  // namespace inventor
