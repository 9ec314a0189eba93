#pragma once

// Constraints between instance A (geometry one) and instance B (geometry two), described in
// assembly coordinates as a CAD system would report them in an assembly that is put together.

#include "Assembly.h"

namespace fixture {

struct Pair {
    Instance one = instanceA();
    Instance two = instanceB();
};

// A constraint between two geometries of the pair; with swapped, B's geometry is listed first.
inline C make(C::Type type, const std::string& name, const G& onA, const G& onB, bool swapped = false) {
    return swapped ? C(type, name, onB, onA) : C(type, name, onA, onB);
}

inline Vector3 scaled(const Vector3& v, double s) {
    return Vector3(v.x() * s, v.y() * s, v.z() * s);
}

// Two coinciding lines (B's point elsewhere on the line).
inline C lineCn(const std::string& name, const Vector3& p, const Vector3& d, bool swapped = false,
                Pair q = {}) {
    return make(C::Coincident, name, geometry(G::Line, q.one, p, d),
                geometry(G::Line, q.two, p + scaled(d, 3), d), swapped);
}
inline C cylCc(const std::string& name, const Vector3& p, const Vector3& d, bool swapped = false,
               Pair q = {}) {
    return make(C::Concentric, name, geometry(G::Cylinder, q.one, p, d),
                geometry(G::Cylinder, q.two, p - scaled(d, 2), scaled(d, -1)), swapped);
}
inline C circleCn(const std::string& name, const Vector3& centre, const Vector3& d, Pair q = {}) {
    return make(C::Coincident, name, geometry(G::Circle, q.one, centre, d),
                geometry(G::Circle, q.two, centre, d));
}
// Mating planes: B's normal opposes A's and its point lies elsewhere in the plane.
inline C planeCn(const std::string& name, const Vector3& p, const Vector3& n, bool swapped = false,
                 Pair q = {}) {
    Vector3 x, y, z;
    n.compOrthogonalBasis(x, y, z);
    return make(C::Coincident, name, geometry(G::Plane, q.one, p, n),
                geometry(G::Plane, q.two, p + scaled(x, 2) + y, scaled(n, -1)), swapped);
}
inline C planeDt(const std::string& name, const Vector3& p, const Vector3& n, double distance,
                 bool swapped = false, Pair q = {}) {
    return make(C::Distance, name, geometry(G::Plane, q.one, p, n),
                geometry(G::Plane, q.two, p + scaled(n / n.norm(), distance), scaled(n, -1)), swapped);
}
inline C planes(C::Type type, const std::string& name, const Vector3& pA, const Vector3& nA,
                const Vector3& pB, const Vector3& nB, bool swapped = false, Pair q = {}) {
    return make(type, name, geometry(G::Plane, q.one, pA, nA), geometry(G::Plane, q.two, pB, nB), swapped);
}
inline C lines(C::Type type, const std::string& name, const Vector3& pA, const Vector3& dA, const Vector3& pB,
               const Vector3& dB, bool swapped = false, Pair q = {}) {
    return make(type, name, geometry(G::Line, q.one, pA, dA), geometry(G::Line, q.two, pB, dB), swapped);
}
inline C points(C::Type type, const std::string& name, const Vector3& pA, const Vector3& pB,
                bool swapped = false, Pair q = {}) {
    return make(type, name, geometry(G::Point, q.one, pA), geometry(G::Point, q.two, pB), swapped);
}
inline C pointCn(const std::string& name, const Vector3& p, bool swapped = false, Pair q = {}) {
    return points(C::Coincident, name, p, p, swapped, q);
}

}  // namespace fixture
