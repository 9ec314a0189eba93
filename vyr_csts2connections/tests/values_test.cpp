/*
 * Pins down the value types that the inference rests on: geometries, constraints, frames and
 * connections. Constraints are built from geometries placed in world coordinates on two instances,
 * and the constructor's normalisation is then read back through the key text and type. Other tests
 * probe the tolerances on both sides of their limits, the lookup by key or instance, and
 * equivalence between constraints. The last test covers how a connection keeps its constraints,
 * frames, name and status through copy and move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Assembly.h"
#include "vyr_csts2connections/Connection.h"
#include "vyr_csts2connections/Frame.h"

using namespace fixture;
using vyr::csts2connections::Connection;
using vyr::csts2connections::Frame;

namespace {

// The whole text is compared, and the same text is expected whether the lookup was by key or by
// instance path.
const std::string kKeyFailure = "Given key is not associated with both the geometries in the constraint.";

G pointOf(const Instance& inst, const Vector3& world) {
    return geometry(G::Point, inst, world);
}

}  // namespace

TEST(ConstraintGeometryValues, LookupIgnoresCaseAndMapsAliases) {
    // Several names share one type: cones and elliptical cylinders count as cylinders, ellipses as
    // circles. Only letter case is forgiven, so a trailing space or a first byte outside ASCII
    // gives Unknown.
    const std::pair<const char*, G::Type> cases[] = {{"Point", G::Point},
                                                     {"LINE", G::Line},
                                                     {"plane", G::Plane},
                                                     {"Cylinder", G::Cylinder},
                                                     {"EllipticalCylinder", G::Cylinder},
                                                     {"cOnE", G::Cylinder},
                                                     {"Circle", G::Circle},
                                                     {"circle", G::Circle},
                                                     {"ElLiPsE", G::Circle},
                                                     {"sphere", G::Sphere},
                                                     {"", G::Unknown},
                                                     {"torus", G::Unknown},
                                                     {"plane ", G::Unknown},
                                                     {"\xC9LLIPSE", G::Unknown}};
    for (const auto& c : cases) {
        EXPECT_EQ(G::getType(c.first), c.second) << c.first;
    }
    EXPECT_EQ(geometry(G::Cylinder, instanceA(), Vector3()).typeToString(), "Cylinder");
    EXPECT_EQ(geometry(G::Unknown, instanceA(), Vector3()).typeToString(), "Unknown");
}

TEST(ConstraintValues, LookupIgnoresCase) {
    // A name that matches nothing, including the empty one, gives Unknown rather than an
    // exception.
    const std::pair<const char*, C::Type> cases[] = {
        {"Coincident", C::Coincident}, {"DISTANCE", C::Distance},
        {"concentric", C::Concentric}, {"Perpendicular", C::Perpendicular},
        {"parallel", C::Parallel},     {"Angle", C::Angle},
        {"tangent", C::Tangent},       {"RIGID", C::Rigid},
        {"mate", C::Unknown},          {"", C::Unknown}};
    for (const auto& c : cases) {
        EXPECT_EQ(C::getType(c.first), c.second) << c.first;
    }
}

TEST(ConstraintGeometryValues, PathAndKey) {
    const Transform3 identity;
    struct Case {
        std::vector<std::string> uids;
        std::string path;
        unsigned int key;
    };
    // The key is a hash of the path bytes: multiply by 31, add the next byte, wrap at 32 bits.
    // "Aa" gives 65 * 31 + 97 = 2112 and "BB" gives 66 * 31 + 66 = 2112, so equal keys do not
    // prove equal instances. With no uids the path falls back to a fixed name, and the key must be
    // that of a geometry which carries this name as its only uid.
    const Case cases[] = {
        {{}, "CAD_Assembly", G(G::Plane, {"CAD_Assembly"}, identity, Vector3()).getKey()},
        {{"A", "B"}, "A/B", 63988u},  // (65 * 31 + 47) * 31 + 66
        {{"Aa"}, "Aa", 2112u},
        {{"BB"}, "BB", 2112u},            // a different instance with the same key
        {{"\xE9"}, "\xE9", 4294967273u},  // bytes count as signed: -23
    };
    for (const Case& c : cases) {
        const G g(G::Point, c.uids, identity, Vector3(1, 2, 3));
        EXPECT_EQ(g.getInstUidPath(), c.path);
        EXPECT_EQ(g.getKey(), c.key) << c.path;
        EXPECT_EQ(g.getAxis().z(), 1);  // the constructor without an axis
    }
}

// The key text is three letters for each geometry, in the order given, followed by two for the
// constraint. It is built from the normalised types, not the ones passed in.
TEST(ConstraintValues, NormalisationGivesTheKeyText) {
    const Instance a = instanceA();
    const Instance b = instanceB();
    const Vector3 o(0.5, -1, 2);
    const Vector3 z(0, 0, 1);
    // The type column is the type after normalisation, which can differ from the one passed in:
    // concentric spheres end as Coincident.
    struct Case {
        const char* what;
        C constraint;
        const char* keyText;
        C::Type type;
    };
    // What a circle turns into depends on its partner and the constraint: a plane against a plane,
    // a line in a coincidence of two circles, a cylinder when concentric. Spheres turn into
    // points, and cylinders into lines when parallel but not when tangent. An angle between planes
    // becomes Parallel or Perpendicular when the normals say so, and stays Angle otherwise.
    // Unknown types still give a key text.
    const Case cases[] = {
        {"plane against circle",
         C(C::Coincident, "c", geometry(G::Plane, a, o, z), geometry(G::Circle, b, o, z)), "PlnPlnCn",
         C::Coincident},
        {"circle against plane",
         C(C::Distance, "c", geometry(G::Circle, a, o, z), geometry(G::Plane, b, o + z, z)), "PlnPlnDt",
         C::Distance},
        {"two circles", C(C::Coincident, "c", geometry(G::Circle, a, o, z), geometry(G::Circle, b, o, z)),
         "LinLinCn", C::Coincident},
        {"concentric spheres", C(C::Concentric, "c", geometry(G::Sphere, a, o), geometry(G::Sphere, b, o)),
         "PntPntCn", C::Coincident},
        {"concentric circle and cylinder",
         C(C::Concentric, "c", geometry(G::Circle, a, o, z), geometry(G::Cylinder, b, o, z)), "CylCylCc",
         C::Concentric},
        {"cylinders parallel",
         C(C::Parallel, "c", geometry(G::Cylinder, a, o, z), geometry(G::Cylinder, b, o, z)), "LinLinPl",
         C::Parallel},
        {"spheres at a distance",
         C(C::Distance, "c", geometry(G::Sphere, a, o), geometry(G::Sphere, b, o + z)), "PntPntDt",
         C::Distance},
        // The normals are parallel in the assembly, though not in the two instances' own coordinates.
        {"angle, parallel normals",
         C(C::Angle, "c", geometry(G::Plane, a, o, z), geometry(G::Plane, b, o, Vector3(0, 0, -1))),
         "PlnPlnPl", C::Parallel},
        {"angle, orthogonal normals",
         C(C::Angle, "c", geometry(G::Plane, a, o, z), geometry(G::Plane, b, o, unit(1, 1, 0))), "PlnPlnPp",
         C::Perpendicular},
        {"angle, oblique normals",
         C(C::Angle, "c", geometry(G::Plane, a, o, z), geometry(G::Plane, b, o, unit(1, 0, 1))), "PlnPlnAn",
         C::Angle},
        {"tangent keeps cylinder",
         C(C::Tangent, "c", geometry(G::Cylinder, a, o, z), geometry(G::Plane, b, o, z)), "CylPlnTn",
         C::Tangent},
        {"rigid points", C(C::Rigid, "c", pointOf(a, o), pointOf(b, o)), "PntPntRg", C::Rigid},
        {"unknown geometry", C(C::Coincident, "c", geometry(G::Unknown, a, o), geometry(G::Plane, b, o)),
         "UnkPlnCn", C::Coincident},
        {"unknown constraint", C(C::Unknown, "c", pointOf(a, o), pointOf(b, o)), "PntPntUn", C::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.constraint.getConstraintType(), c.keyText) << c.what;
        EXPECT_EQ(c.constraint.getType(), c.type) << c.what;
    }
    // Normalisation turns this angle into another type, but the type passed in must stay readable
    // beside it.
    const C angle(C::Angle, "c", geometry(G::Plane, a, o, z), geometry(G::Plane, b, o, z));
    EXPECT_EQ(angle.getOriginalType(), C::Angle);
    EXPECT_EQ(angle.getGeometryOne().getOriginalType(), G::Plane);
}

// A distance constraint whose geometries already touch is keyed as a coincidence. The limit is
// 1e-8, tried from both sides with 0.99e-8 and 1.01e-8.
TEST(ConstraintValues, ZeroDistanceBecomesCoincidence) {
    const Instance a = instanceA();
    const Instance b = instanceB();
    const Vector3 z(0, 0, 1);
    struct Case {
        const char* what;
        G one;
        G two;
        const char* keyText;
    };
    // Lines and cylinders are measured across the axis, so a shift of 7 or 3 along it, or a
    // reversed axis, still counts as together. In the offset plane case the point (3, 0, 4) has
    // length 5, the same as the other plane's height, yet the planes are 1 apart. A point lying on
    // a plane keeps its distance key although the distance is zero.
    const Case cases[] = {
        {"points together", pointOf(a, Vector3(1, 1, 1)), pointOf(b, Vector3(1, 1, 1)), "PntPntCn"},
        {"points apart", pointOf(a, Vector3(1, 1, 1)), pointOf(b, Vector3(1, 1, 1.001)), "PntPntDt"},
        {"points 1.01e-8 apart", pointOf(a, Vector3(0, 0, 0)), pointOf(b, Vector3(1.01e-8, 0, 0)),
         "PntPntDt"},
        {"points 0.99e-8 apart", pointOf(a, Vector3(0, 0, 0)), pointOf(b, Vector3(0.99e-8, 0, 0)),
         "PntPntCn"},
        {"coaxial lines", geometry(G::Line, a, Vector3(1, 1, 0), z),
         geometry(G::Line, b, Vector3(1, 1, 7), z), "LinLinCn"},
        // Off by round-off only: the difference is not parallel to the axis, but within 1e-8 of it.
        {"coaxial lines, round-off", geometry(G::Line, a, Vector3(1, 1, 0), z),
         geometry(G::Line, b, Vector3(1 + 1e-12, 1, 0), z), "LinLinCn"},
        {"offset lines", geometry(G::Line, a, Vector3(1, 1, 0), z),
         geometry(G::Line, b, Vector3(1.001, 1, 0), z), "LinLinDt"},
        // The plane test measures the distance from the plane, not a comparison with |p|.
        {"same plane, point far from origin", geometry(G::Plane, a, Vector3(3, 0, 5), z),
         geometry(G::Plane, b, Vector3(0, 0, 5), z), "PlnPlnCn"},
        {"offset plane, |p| equal to offset", geometry(G::Plane, a, Vector3(3, 0, 4), z),
         geometry(G::Plane, b, Vector3(0, 0, 5), z), "PlnPlnDt"},
        {"cylinders coaxial", geometry(G::Cylinder, a, Vector3(2, 0, 0), z),
         geometry(G::Cylinder, b, Vector3(2, 0, 3), Vector3(0, 0, -1)), "LinLinCn"},
        {"point and plane", pointOf(a, Vector3(0, 0, 0)), geometry(G::Plane, b, Vector3(0, 0, 0), z),
         "PntPlnDt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C(C::Distance, "d", c.one, c.two).getConstraintType(), c.keyText) << c.what;
    }
}

TEST(ConstraintValues, RevertRestoresCoincidentCircles) {
    const Vector3 z(0, 0, 1);
    // Two coincident circles are normalised to lines on construction. The revert works in place
    // and brings back the circles, which is why this object is not const.
    C circles(C::Coincident, "c", geometry(G::Circle, instanceA(), Vector3(), z),
              geometry(G::Circle, instanceB(), Vector3(), z));
    EXPECT_EQ(circles.getConstraintType(), "LinLinCn");
    circles.revertGeometryTypeIfNeeded();
    EXPECT_EQ(circles.getConstraintType(), "CirCirCn");

    // For concentric circles the revert changes nothing: they keep the cylinder key that
    // normalisation gave them.
    C concentric(C::Concentric, "c", geometry(G::Circle, instanceA(), Vector3(), z),
                 geometry(G::Circle, instanceB(), Vector3(), z));
    concentric.revertGeometryTypeIfNeeded();
    EXPECT_EQ(concentric.getConstraintType(), "CylCylCc");
}

TEST(ConstraintValues, AxisAndPositionByKeyOrInstance) {
    const G one = geometry(G::Line, instanceA(), Vector3(1, 0, 0), Vector3(0, 0, 1));
    const G two = geometry(G::Line, instanceB(), Vector3(1, 0, 0), Vector3(0, 0, 1));
    const C c(C::Coincident, "pin", one, two);
    EXPECT_EQ(c.getKey().one, one.getKey());
    EXPECT_EQ(c.getKey().two, two.getKey());
    // Addresses are compared, not values, because both geometries were given the same axis and
    // position in the world. A match proves which geometry was picked and that the getter returns
    // a reference into the constraint.
    EXPECT_EQ(&c.getAxis(two.getKey()), &c.getGeometryTwo().getAxis());
    EXPECT_EQ(&c.getPosition(one.getKey()), &c.getGeometryOne().getPosition());
    EXPECT_EQ(&c.getAxisOnInstance("asm/B"), &c.getGeometryTwo().getAxis());
    EXPECT_EQ(&c.getPositionOnInstance("asm/A"), &c.getGeometryOne().getPosition());

    // Key of an instance that neither geometry belongs to.
    const unsigned int stranger = G(G::Point, {"Z"}, Transform3(), Vector3()).getKey();
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the braced list needs one common type.
    for (auto call : {+[](const C&k, unsigned int key) { k.getAxis(key); },
                      +[](const C&k, unsigned int key) { k.getPosition(key); }}) {
        // The exception is a std::string rather than a class derived from std::exception, and its
        // text matters, so it is caught by hand. Reaching the line after the call means nothing
        // was thrown.
        try {
            call(c, stranger);
            ADD_FAILURE() << "no exception";
        } catch (const std::string& text) {
            EXPECT_EQ(text, kKeyFailure);
        }
    }
    try {
        // The lookup by instance path reports an unknown instance with the same text as the lookup
        // by key.
        c.getAxisOnInstance("asm/Z");
        ADD_FAILURE() << "no exception";
    } catch (const std::string& text) {
        EXPECT_EQ(text, kKeyFailure);
    }
    // The failed lookups must leave the constraint as it was.
    EXPECT_EQ(c.getConstraintType(), "LinLinCn");

    // When both geometries answer to the key ("Aa" and "BB" share one) or to the instance (two
    // geometries of one instance), geometry one is the one meant.
    const G onAa(G::Line, {"Aa"}, Transform3(), Vector3(), Vector3(1, 0, 0));
    // The path differs from that of the first line but the key is the same 2112, so a lookup by
    // key cannot tell the two apart.
    const G onBB(G::Line, {"BB"}, Transform3(), Vector3(), Vector3(0, 1, 0));
    const C sharedKey(C::Coincident, "shared", onAa, onBB);
    EXPECT_EQ(&sharedKey.getAxis(onAa.getKey()), &sharedKey.getGeometryOne().getAxis());
    // Asked with the key taken from geometry two, the lookup still answers with geometry one.
    EXPECT_EQ(&sharedKey.getPosition(onBB.getKey()), &sharedKey.getGeometryOne().getPosition());
    const C withinOne(C::Coincident, "within", onAa,
                      G(G::Line, {"Aa"}, Transform3(), Vector3(), Vector3(0, 1, 0)));
    EXPECT_EQ(&withinOne.getAxisOnInstance("Aa"), &withinOne.getGeometryOne().getAxis());
}

TEST(ConstraintValues, Predicates) {
    const double tol = C::getAngularTolerance();
    // The tolerance is in radians and equals 0.0005 degree.
    EXPECT_DOUBLE_EQ(tol, 8.726646259971648e-6);
    const Vector3 z(0, 0, 1);
    const Vector3 o(1, 2, 3);
    struct LineCase {
        Vector3 q;
        bool onLine;
    };
    // A point counts as on the line when it is within 1e-8 of it, or when its direction from o is
    // within the angular tolerance of the axis. The point 1e-6 aside at z = 1e3 is some 997 along,
    // an angle of about 1e-9, and passes. The point 1.01e-8 aside at the height of o lies at a
    // right angle to the axis and fails.
    const LineCase lineCases[] = {{o, true},
                                  {Vector3(1, 2, -40), true},
                                  {Vector3(1 + 0.99e-8, 2, 3), true},
                                  {Vector3(1 + 1.01e-8, 2, 3), false},
                                  {Vector3(1 + 1e-6, 2, 1e3), true},  // within the angle at that distance
                                  {Vector3(1.1, 2, 3), false}};
    for (const LineCase& c : lineCases) {
        EXPECT_EQ(C::isPointOnLine(o, z, c.q), c.onLine) << c.q.x() << " " << c.q.z();
    }
    struct PlaneCase {
        Vector3 p;
        Vector3 n;
        Vector3 q;
        bool onPlane;
    };
    // The normal of length 10 shows that the distance is divided by that length: without this,
    // 0.99e-8 would count as 9.9e-8 and fail. The last row has equal distances from the origin on
    // opposite sides, so the point is 10 off the plane.
    const PlaneCase planeCases[] = {
        {Vector3(3, 0, 5), z, Vector3(-7, 9, 5), true},
        {Vector3(3, 0, 4), z, Vector3(0, 0, 5), false},
        {Vector3(0, 0, 5), Vector3(0, 0, 10), Vector3(1, 1, 5 + 0.99e-8), true},  // normal need not be unit
        {Vector3(0, 0, 5), z, Vector3(1, 1, 5 + 1.01e-8), false},
        {Vector3(0, 0, -5), z, Vector3(0, 0, 5), false},
    };
    for (const PlaneCase& c : planeCases) {
        EXPECT_EQ(C::isPointOnPlane(c.p, c.n, c.q), c.onPlane);
    }
    // Opposite directions count as parallel, and length plays no part.
    EXPECT_TRUE(C::isParallel(z, Vector3(0, 0, -3)));
    EXPECT_TRUE(C::isParallel(z, Vector3()));  // a zero vector is parallel to everything
    // Both angles come out as atan2(0, 0), which is 0 and so within the tolerance.
    EXPECT_TRUE(C::isOrthogonal(z, Vector3()));
    // The angle between the two vectors is twice the tolerance.
    EXPECT_FALSE(C::isParallel(z, unit(std::sin(2 * tol), 0, std::cos(2 * tol))));
    EXPECT_TRUE(C::isOrthogonal(z, Vector3(1, 0, 0)));
}

// The angle tests decide most cases from the ratio of the two products; every answer must still be
// the arc tangent's: at the ratio's cut-offs (half and twice the tolerance), at the tolerance itself,
// in both senses, and for vectors with infinite or undefined components.
TEST(ConstraintValues, AngleTestsAnswerAsTheArcTangentDoes) {
    const double tol = C::getAngularTolerance();
    std::vector<double> angles;
    // Sweeps from zero to three times the tolerance in sixteenths; k = 16 is the tolerance itself.
    for (int k = 0; k <= 48; ++k) {
        angles.push_back(tol * k / 16);
    }
    // Adds angles just below, at and just above each switching point, where a wrong comparison
    // would show first.
    for (const double at : {tol / 2, tol, 2 * tol}) {
        for (const double nudge : {-1e-9, -1e-13, 0.0, 1e-13, 1e-9}) {
            angles.push_back(at * (1 + nudge));
        }
    }
    // Not of unit length, so an answer that depended on length instead of angle would show up.
    const Vector3 x(3, 0, 0);
    auto turned = [](double angle) { return Vector3(std::cos(angle), std::sin(angle), 0); };
    for (const double angle : angles) {
        // The same small angle is tried off parallel, off antiparallel and on both sides of the
        // right angle, so both signs of the dot product occur.
        for (const Vector3& y :
             {turned(angle), turned(M_PI - angle), turned(M_PI / 2 - angle), turned(M_PI / 2 + angle)}) {
            // The reference answer is computed from the same two products, so exact agreement can
            // be asked for even at the tolerance.
            const double d = x.dot(y), c = x.cross(y).norm();
            EXPECT_EQ(C::isParallel(x, y), std::atan2(c, std::abs(d)) <= tol) << angle;
            EXPECT_EQ(C::isOrthogonal(x, y), std::atan2(std::abs(d), c) <= tol) << angle;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector3 i(1, 0, 0);
    // Zero times infinity is NaN, and a comparison with NaN is false. For (inf, 0, 0) the cross
    // product with i holds such terms, so the vector does not count as parallel although it points
    // along i.
    for (const Vector3& y : {Vector3(inf, 0, 0), Vector3(inf, inf, 0), Vector3(1, inf, 0), Vector3(nan, 0, 0),
                             Vector3(inf, 1e-300, 0)}) {
        const double d = i.dot(y), c = i.cross(y).norm();
        EXPECT_EQ(C::isParallel(i, y), std::atan2(c, std::abs(d)) <= tol);
        EXPECT_EQ(C::isOrthogonal(i, y), std::atan2(std::abs(d), c) <= tol);
    }
}

// Equivalence asks for the same normalised type and for matching geometries on the same instances,
// in either order.
TEST(ConstraintValues, EquivalenceIgnoresGeometryOrder) {
    const Instance a = instanceA();
    const Instance b = instanceB();
    const Vector3 z(0, 0, 1);
    const G lineA = geometry(G::Line, a, Vector3(1, 0, 0), z);
    const G lineB = geometry(G::Line, b, Vector3(1, 0, 0), z);
    const C pin(C::Coincident, "pin", lineA, lineB);
    EXPECT_TRUE(pin.isEquivalent(C(C::Coincident, "swapped", lineB, lineA)));
    // A line is the same wherever its point sits on the axis and whichever way the axis points:
    // heights 9 and -3 and a reversed direction still match.
    EXPECT_TRUE(
        pin.isEquivalent(C(C::Coincident, "elsewhere on the axis", geometry(G::Line, a, Vector3(1, 0, 9), z),
                           geometry(G::Line, b, Vector3(1, 0, -3), Vector3(0, 0, -1)))));
    // A shift of 1 across the axis makes it a different line.
    EXPECT_FALSE(pin.isEquivalent(C(C::Coincident, "offset", geometry(G::Line, a, Vector3(2, 0, 0), z),
                                    geometry(G::Line, b, Vector3(2, 0, 0), z))));
    EXPECT_FALSE(pin.isEquivalent(C(C::Parallel, "other type", lineA, lineB)));
    // Planes where the lines are: the same numbers, but not the same geometry.
    EXPECT_FALSE(pin.isEquivalent(C(C::Coincident, "planes", geometry(G::Plane, a, Vector3(1, 0, 0), z),
                                    geometry(G::Plane, b, Vector3(1, 0, 0), z))));

    // Parallel planes of one instance count as one plane.
    const C planes(C::Coincident, "p", geometry(G::Plane, a, Vector3(0, 0, 0), z),
                   geometry(G::Plane, b, Vector3(), z));
    // The shift of 4 along the normal is accepted here, while a shift of 1 is refused for the
    // lines above and the points below.
    EXPECT_TRUE(planes.isEquivalent(C(C::Coincident, "q", geometry(G::Plane, a, Vector3(0, 0, 4), z),
                                      geometry(G::Plane, b, Vector3(0, 0, 4), z))));

    // Points have no direction to slide along, so moving both by 1 already breaks the equivalence.
    const C points(C::Coincident, "p", pointOf(a, Vector3(1, 1, 1)), pointOf(b, Vector3(1, 1, 1)));
    EXPECT_FALSE(points.isEquivalent(
        C(C::Coincident, "q", pointOf(a, Vector3(1, 1, 2)), pointOf(b, Vector3(1, 1, 2)))));
    // Same place, different instance: not the same geometry.
    const Instance other{{"asm", "C"}, a.placement};
    EXPECT_FALSE(points.isEquivalent(
        C(C::Coincident, "q", pointOf(other, Vector3(1, 1, 1)), pointOf(b, Vector3(1, 1, 1)))));
}

TEST(ConnectionValues, ConstructorsAndNames) {
    const C pin(C::Coincident, "pin", geometry(G::Line, instanceA(), Vector3()),
                geometry(G::Line, instanceB(), Vector3()));
    // A connection built from constraints starts as successful and translated, with frames that
    // still lack an instance.
    const Connection fromConstraints(Connection::Revolute, {pin});
    EXPECT_EQ(fromConstraints.getConstraintsToConnectionStatus(), Connection::Success);
    EXPECT_TRUE(fromConstraints.translated());
    EXPECT_EQ(fromConstraints.getConstraints().size(), 1u);
    EXPECT_TRUE(fromConstraints.getBaseFrame().getInstUids().empty());

    const Frame base(Transform3(Vector3(1, 2, 3)), {"asm", "A"});
    // Built from frames instead, a connection starts as not translated and holds no constraints.
    // The name is UTF-16, and the escape keeps the test independent of the source file's encoding.
    Connection named(Connection::Weld, base, Frame(), u"J\u00e9");
    EXPECT_FALSE(named.translated());
    EXPECT_EQ(named.getName(), u"J\u00e9");
    EXPECT_TRUE(named.getConstraints().empty());
    // The status is changed before copying, so the copy must carry the set value rather than a
    // fresh default.
    named.setConstraintsToConnectionStatus(Connection::UnknownGeometryType);
    const Connection copy = named;
    EXPECT_EQ(copy.getConstraintsToConnectionStatus(), Connection::UnknownGeometryType);
    // From here on only the new object is read; the moved-from one has no guaranteed content.
    Connection moved = std::move(named);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(moved.getBaseFrame().getInstUids(), (std::vector<std::string>{"asm", "A"}));
    EXPECT_EQ(moved.getBaseFrame().getTransform().getTranslation().y(), 2);

    // The position in this list is the numeric value of the enumerator, so a type inserted in the
    // middle shifts the names after it. The loop bound of 22 must follow the length of the list.
    const char* names[] = {"SixDof",      "Bearing",     "Bushing",   "Cartesian", "ConstantVelocity",
                           "Cylindrical", "Gimbal",      "LeadScrew", "PinSlot",   "Planar",
                           "Prismatic",   "Rectangular", "Revolute",  "Spherical", "Telescoping",
                           "Universal",   "Weld",        "Parallel",  "Distance",  "Perpendicular",
                           "Unknown",     "Failed"};
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(Connection(static_cast<Connection::Type>(i), {}).getTypeName(), names[i]);
    }
}
