/*
 * Reduces a constraint to a normal form when it is built, then answers questions about that form.
 * The constructor stores both geometries and has normalise rewrite the constraint and geometry
 * types; the naming functions and isEquivalent read the rewritten types, while originalType keeps
 * what was given. The geometric predicates are static, share one angular tolerance and settle
 * clear cases by a ratio before asking the math library. They expect their vectors in one
 * coordinate system, so normalise first carries geometry two into geometry one's coordinates.
 */
#include "vyr_csts2connections/Constraint.h"

#include <cmath>

#include "Failure.h"
#include "TextCase.h"
#include "fenrath/dwf_util.h"

namespace vyr {
namespace csts2connections {

namespace {

// 0.0005 degrees in radians, taken once when the library is loaded.
const double s_angularTolerance = dwf_get_pi() * 0.0005 / 180.0;

// Distance below which a point counts as lying on a plane or line.
constexpr double kDistanceTolerance = 1e-8;
// Squared distance below which two points coincide.
constexpr double kPointTolerance2 = 1e-16;

using G = ConstraintGeometry;

bool isCylinderOrCircle(G::Type t) {
    return t == G::Cylinder || t == G::Circle;
}

// Close is no verdict: the caller must then ask the math library.
enum class AngleTest { Within, Beyond, Close };

// Where atan2(y, x) lies against the angular tolerance. Most of the engine's tests are far from it
// either way, and for a positive x the ratio y/x settles them without the arc tangent: at most half
// the tolerance is well within it, at least twice the tolerance well beyond (the tolerance is far
// below 0.5, where atan(2t) > t holds). Close cases, and any non-finite value, are left to the math
// library's own test.
AngleTest angleTest(double y, double x) {
    // y must not be negative, or it would pass as Within; both callers pass a norm or an absolute
    // value. An x of zero, as a zero vector gives, ends in Close.
    if (x > 0 && std::isfinite(x) && std::isfinite(y)) {
        // For x = 1 the tolerance is about 8.73e-6: y up to about 4.36e-6 is Within, y from about
        // 1.75e-5 is Beyond, and y = 1e-5 stays undecided.
        if (y <= x * (s_angularTolerance / 2)) {
            return AngleTest::Within;
        }
        if (y >= x * (s_angularTolerance * 2)) {
            return AngleTest::Beyond;
        }
    }
    return AngleTest::Close;
}

}  // namespace

// Filled during static initialisation, so getType must not be called from a static initialiser in
// another source file, which may run earlier.
const std::map<std::string, Constraint::Type> Constraint::s_zMapEnum = Constraint::createEnumMap();

std::map<std::string, Constraint::Type> Constraint::createEnumMap() {
    std::map<std::string, Type> map;
    // The keys must be lower case, because getType lowers its text before searching.
    const std::pair<const char*, Type> entries[] = {
        {"coincident", Coincident}, {"distance", Distance},
        {"concentric", Concentric}, {"perpendicular", Perpendicular},
        {"parallel", Parallel},     {"angle", Angle},
        {"tangent", Tangent},       {"rigid", Rigid}};
    for (const auto& entry : entries) {
        map.insert(entry);
    }
    return map;
}

Constraint::Constraint(Type type_, const std::string& name_, const ConstraintGeometry& one,
                       const ConstraintGeometry& two)
    : type(type_), originalType(type_), name(name_), geometryOne(one), geometryTwo(two) {
    normalise();
}

// Copies and moves take the types as they stand and do not normalise again, so circles restored by
// revertGeometryTypeIfNeeded stay circles in a copy.
Constraint::Constraint(const Constraint&) = default;
Constraint::Constraint(Constraint&&) noexcept = default;
Constraint& Constraint::operator=(const Constraint&) = default;
Constraint& Constraint::operator=(Constraint&&) noexcept = default;
Constraint::~Constraint() = default;

// The steps build on each other: the constraint type is settled first because it selects the
// geometry rewrites, and the zero-distance test comes last because it compares the rewritten
// geometry types.
void Constraint::normalise() {
    // Carries geometry two's coordinates into geometry one's.
    const Transform3 relative = geometryOne.getTransform().inverseCompose(geometryTwo.getTransform());
    G& one = geometryOne;
    G& two = geometryTwo;

    // Each axis is held in its own instance's coordinates, so axis two is turned into one's before
    // comparing. An angle of 0 or 180 degrees becomes Parallel, 90 degrees becomes Perpendicular,
    // and 45 degrees stays Angle.
    if (type == Angle) {
        const Vector3 axisTwo = relative.xformDir(two.axis);
        if (isParallel(one.axis, axisTwo)) {
            type = Parallel;
        } else if (isOrthogonal(one.axis, axisTwo)) {
            type = Perpendicular;
        }
    }
    // Must precede the switch, where Coincident turns both spheres into points; under Concentric
    // they would stay spheres.
    if (type == Concentric && one.type == G::Sphere && two.type == G::Sphere) {
        type = Coincident;
    }
    // Must also precede the switch, which would otherwise turn the circle into a line. Against a
    // plane, the circle counts as the plane it lies in.
    if (type == Coincident || type == Distance) {
        if (one.type == G::Plane && two.type == G::Circle) {
            two.setType(G::Plane);
        } else if (one.type == G::Circle && two.type == G::Plane) {
            one.setType(G::Plane);
        }
    }
    // Tangent, Rigid and Unknown keep their geometry types as given.
    switch (type) {
        case Concentric:
            for (G* g : {&one, &two}) {
                if (g->type == G::Circle) {
                    g->setType(G::Cylinder);
                }
            }
            break;
        case Coincident:
        case Distance:
        case Perpendicular:
        case Parallel:
        case Angle:
            for (G* g : {&one, &two}) {
                if (isCylinderOrCircle(g->type)) {
                    g->setType(G::Line);
                }
                if (g->type == G::Sphere) {
                    g->setType(G::Point);
                }
            }
            break;
        default:
            break;
    }
    // Only like pairs are tested, so a point at zero distance from a plane stays Distance.
    // Example: planes with normal (0, 0, 1), one through the origin and q = (4, 2, 0), have no gap
    // along the normal and become Coincident.
    if (type == Distance && one.type == two.type) {
        const Vector3 q = relative.xformPoint(two.position);
        bool coincide = false;
        if (one.type == G::Line) {
            coincide = isPointOnLine(one.position, one.axis, q);
        } else if (one.type == G::Plane) {
            coincide = isPointOnPlane(one.position, one.axis, q);
        } else if (one.type == G::Point) {
            coincide = (one.position - q).norm2() < kPointTolerance2;
        }
        if (coincide) {
            type = Coincident;
        }
    }
}

ConstraintKey Constraint::getKey() const {
    return ConstraintKey{geometryOne.key, geometryTwo.key};
}

namespace {

const ConstraintGeometry& geometryWithKey(const ConstraintGeometry& one, const ConstraintGeometry& two,
                                          unsigned int key) {
    // If both geometries have the same key, geometry two cannot be reached this way.
    if (key == one.getKey()) {
        return one;
    }
    if (key == two.getKey()) {
        return two;
    }
    throwKeyNotAssociated();
}

}  // namespace

const Vector3& Constraint::getAxis(unsigned int key) const {
    return geometryWithKey(geometryOne, geometryTwo, key).axis;
}

const Vector3& Constraint::getPosition(unsigned int key) const {
    return geometryWithKey(geometryOne, geometryTwo, key).position;
}

const ConstraintGeometry& Constraint::getGeometryOnInstance(const std::string& instUidPath) const {
    // Callers mostly pass a path this constraint's geometries share: no text to compare then.
    if (&instUidPath == &geometryOne.getInstUidPath()) {
        return geometryOne;
    }
    // When both geometries lie on the same path, this shortcut is skipped and the text comparison
    // below returns geometry one, so the answer does not depend on which string object was passed.
    if (&instUidPath == &geometryTwo.getInstUidPath() && !geometryTwo.isOnInstanceOf(geometryOne)) {
        return geometryTwo;
    }
    if (instUidPath == geometryOne.getInstUidPath()) {
        return geometryOne;
    }
    if (instUidPath == geometryTwo.getInstUidPath()) {
        return geometryTwo;
    }
    throwKeyNotAssociated();
}

const Vector3& Constraint::getAxisOnInstance(const std::string& instUidPath) const {
    return getGeometryOnInstance(instUidPath).axis;
}

const Vector3& Constraint::getPositionOnInstance(const std::string& instUidPath) const {
    return getGeometryOnInstance(instUidPath).position;
}

std::string Constraint::getConstraintType() const {
    // Built from the normalised types: a plane and a circle given as Distance with no gap between
    // them yield "PlnPlnCn".
    return geometryOne.typeToShortString() + geometryTwo.typeToShortString() + typeToShortString();
}

std::string Constraint::typeToString() const {
    switch (type) {
        case Coincident:
            return "Coincident";
        case Distance:
            return "Distance";
        case Concentric:
            return "Concentric";
        case Perpendicular:
            return "Perpendicular";
        case Parallel:
            return "Parallel";
        case Angle:
            return "Angle";
        case Tangent:
            return "Tangent";
        case Rigid:
            return "Rigid";
        default:
            return "Unknown";
    }
}

std::string Constraint::typeToShortString() const {
    switch (type) {
        case Coincident:
            return "Cn";
        case Distance:
            return "Dt";
        case Concentric:
            return "Cc";
        case Perpendicular:
            return "Pp";
        case Parallel:
            return "Pl";
        case Angle:
            return "An";
        case Tangent:
            return "Tn";
        case Rigid:
            return "Rg";
        default:
            return "Un";
    }
}

Constraint::Type Constraint::getType(const std::string& text) {
    const auto found = s_zMapEnum.find(toLowerAscii(text));
    return found == s_zMapEnum.end() ? Unknown : found->second;
}

bool Constraint::isEquivalent(const Constraint& other) const {
    if (type != other.type) {
        return false;
    }
    // The order of the two geometries does not matter, and neither the name nor the constraint's
    // originalType is compared.
    return (other.geometryOne.isEquivalent(geometryOne) && other.geometryTwo.isEquivalent(geometryTwo)) ||
           (other.geometryOne.isEquivalent(geometryTwo) && other.geometryTwo.isEquivalent(geometryOne));
}

void Constraint::revertGeometryTypeIfNeeded() {
    // This also covers circles given as Distance that normalise found coincident. The constraint
    // type remains Coincident; only the geometry types change.
    if (geometryOne.originalType == G::Circle && geometryTwo.originalType == G::Circle &&
        type == Coincident) {
        geometryOne.setType(G::Circle);
        geometryTwo.setType(G::Circle);
    }
}

// The math library measures the angle as atan2(|a x b|, |a . b|), and the deviation from a right
// angle as atan2(|a . b|, |a x b|).
bool Constraint::isParallel(const Vector3& a, const Vector3& b) {
    // Both values scale with the lengths of a and b, so unit vectors are not needed. Opposite
    // directions count as parallel: (0, 0, 1) and (0, 0, -1) give 0 against 1, which is Within.
    switch (angleTest(a.cross(b).norm(), std::abs(a.dot(b)))) {
        case AngleTest::Within:
            return true;
        case AngleTest::Beyond:
            return false;
        default:
            return a.isParallel(b, s_angularTolerance, true);
    }
}

bool Constraint::isOrthogonal(const Vector3& a, const Vector3& b) {
    // The arguments are swapped from isParallel, so the angle measured is the deviation from 90
    // degrees.
    switch (angleTest(std::abs(a.dot(b)), a.cross(b).norm())) {
        case AngleTest::Within:
            return true;
        case AngleTest::Beyond:
            return false;
        default:
            return a.isOrthogonal(b, s_angularTolerance);
    }
}

bool Constraint::isPointOnLine(const Vector3& p, const Vector3& axis, const Vector3& q) {
    const Vector3 d = q - p;
    // This test is angular, so the sideways slack grows with distance: with axis (0, 0, 1), d =
    // (0.001, 0, 1000) has a ratio of 1e-6 and passes, although it is 0.001 off the line.
    if (isParallel(d, axis)) {
        return true;
    }
    // A shared point that round-off moved off the line by far less than any modelling distance.
    return d.cross(axis).norm() / axis.norm() < kDistanceTolerance;
}

bool Constraint::isPointOnPlane(const Vector3& p, const Vector3& n, const Vector3& q) {
    // Dividing by the norm turns the dot product into a distance, so n may have any length but
    // zero. For n = (0, 0, 2) and q - p = (5, 3, 1e-9) the result is 1e-9, which is within
    // tolerance.
    return std::abs(n.dot(q - p)) / n.norm() < kDistanceTolerance;
}

double Constraint::getAngularTolerance() {
    return s_angularTolerance;
}

}  // namespace csts2connections
}  // namespace vyr
