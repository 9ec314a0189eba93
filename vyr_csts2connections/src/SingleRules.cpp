/*
 * Turns a lone constraint into a connection and holds the builders that the rules for two and
 * three constraints share. processSingle looks up the joint by key rank and calls its builder, and
 * a kind without a builder goes to processGeneral. Most builders search the list for a geometry to
 * serve as base, make a frame there, and let connectionWithBase derive the follower's frame. The
 * searches hand out pointers into the list, so the list must outlive their use. The builders read
 * at least the first constraint, so the list must not be empty.
 */
#include <array>

#include "Failure.h"
#include "KeyRank.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace vyr {
namespace csts2connections {

namespace {
using G = ConstraintGeometry;

// Marks a key rank that names no single-constraint joint.
constexpr int kNoSingleJoint = -1;
}  // namespace

const std::map<std::string, Connection::Type> Constraints2Connections::s_zMapSingle =
    Constraints2Connections::createSingleConstraintMap();

std::map<std::string, Connection::Type> Constraints2Connections::createSingleConstraintMap() {
    using C = Connection;
    // Kinds that mix two geometries are entered in both orders, as "LinCylCn" and "CylLinCn" are,
    // because each order is a key of its own. A kind missing here makes processSingle fall back to
    // processGeneral.
    return {
        {"PntPntCn", C::Spherical},     {"SphSphCn", C::Spherical},     {"PntPntRg", C::Weld},
        {"CirCirCn", C::Revolute},      {"PntLinCn", C::Telescoping},   {"LinPntCn", C::Telescoping},
        {"CylPntCn", C::Telescoping},   {"PntCylCn", C::Telescoping},   {"LinLinCn", C::Cylindrical},
        {"LinCylCn", C::Cylindrical},   {"CylLinCn", C::Cylindrical},   {"CylCylCn", C::Cylindrical},
        {"CylCirCn", C::Cylindrical},   {"CirCylCn", C::Cylindrical},   {"CylCylCc", C::Cylindrical},
        {"CirCirCc", C::Cylindrical},   {"CylCirCc", C::Cylindrical},   {"CirCylCc", C::Cylindrical},
        {"CylLinCc", C::Cylindrical},   {"LinCylCc", C::Cylindrical},   {"SphSphCc", C::Spherical},
        {"PlnPlnCn", C::Planar},        {"PlnPlnDt", C::Planar},        {"PlnPlnPl", C::Parallel},
        {"LinLinPl", C::Parallel},      {"CylCylPl", C::Parallel},      {"LinCylPl", C::Parallel},
        {"CylLinPl", C::Parallel},      {"PlnPlnPp", C::Perpendicular}, {"LinLinPp", C::Perpendicular},
        {"CylCylPp", C::Perpendicular}, {"PntPntDt", C::Distance},
    };
}

// Reads only the first constraint to choose the joint, then passes the whole list to the builder.
// The table is filled once, at the first call, so s_zMapSingle must already be initialised by
// then.
Connection Constraints2Connections::processSingle(const Constraints& list) const {
    // The map by key rank, so that finding a joint builds no text.
    static const std::array<int, kKeyRankCount> byRank = [] {
        std::array<int, kKeyRankCount> table;
        // std::array leaves its ints uninitialised, and ranks without an entry in the map are
        // never written below. The marker must therefore differ from every Connection::Type value.
        table.fill(kNoSingleJoint);
        for (const auto& entry : s_zMapSingle) {
            table[keyRankOf(entry.first)] = entry.second;
        }
        return table;
    }();
    const int found = byRank[keyRankOf(list.front())];
    if (found == kNoSingleJoint) {
        return processGeneral(list);
    }
    switch (static_cast<Connection::Type>(found)) {
        case Connection::Cylindrical:
            return createCylindricalJoint(list);
        case Connection::Planar:
            return createPlanarJoint(list);
        case Connection::Revolute:
            return createRevoluteJoint(list);
        case Connection::Spherical:
            return createSphericalJoint(list);
        case Connection::Weld:
            return createWeldJoint(list);
        case Connection::Parallel:
            return createParallelConstraint(list);
        case Connection::Distance:
            return createDistanceConstraint(list);
        case Connection::Perpendicular:
            return createPerpendicularConstraint(list);
        // Telescoping is the one type in the map without a case of its own, so "PntLinCn", for
        // example, ends up here.
        default:
            // A point on a line or axis has no builder.
            return processGeneral(list);
    }
}

// The fallback when no rule fits: a weld placed on the first constraint's geometry one, with a
// status that tells why. Since the type is Weld, the status is what marks the result as a
// fallback.
Connection Constraints2Connections::processGeneral(const Constraints& list) const {
    const G& one = list.front().getGeometryOne();
    Connection connection = computeConnectionAlongZAxis(Connection::Weld, one.getPosition(), one.getAxis(),
                                                        one, list.front().getGeometryTwo());
    bool unknownConstraint = false;
    bool unknownGeometry = false;
    // The whole list is scanned, not just the constraint that placed the frames. An unknown
    // constraint type outranks an unknown geometry: if the first constraint has an unknown
    // geometry and the second an unknown type, the status is UnknownConstraintType. With neither,
    // the kinds are known but no rule covers them, which gives UnsupportedConstraints.
    for (const Constraint& c : list) {
        unknownConstraint = unknownConstraint || c.getType() == Constraint::Unknown;
        unknownGeometry = unknownGeometry || c.getGeometryOne().getType() == G::Unknown ||
                          c.getGeometryTwo().getType() == G::Unknown;
    }
    connection.setConstraintsToConnectionStatus(unknownConstraint ? Connection::UnknownConstraintType
                                                : unknownGeometry ? Connection::UnknownGeometryType
                                                                  : Connection::UnsupportedConstraints);
    return connection;
}

// --- frames -------------------------------------------------------------------------------------

Frame Constraints2Connections::computeBase(const Vector3& position, const Vector3& axis, const G& on) const {
    // The caller supplies one direction only; compOrthogonalBasis completes it to the three axes a
    // rotation needs, so the turn about that direction is not the caller's choice.
    Vector3 x, y, z;
    axis.compOrthogonalBasis(x, y, z);
    return Frame(Transform3(Quaternion(Matrix3x3(x, y, z, true)), position), on.sharedInstUids());
}

// For joints where only the point matters: no rotation is passed, so the orientation is whatever
// Transform3 gives a bare position.
Frame Constraints2Connections::computeBase(const Vector3& position, const G& on) const {
    return Frame(Transform3(position), on.sharedInstUids());
}

// `transform` must already be in the coordinates of the instance that carries `on`; the base frame
// has no influence on the result.
Frame Constraints2Connections::computeFollower(const Frame& /*base*/, const Transform3& transform,
                                               const G& on) const {
    return Frame(transform, on.sharedInstUids());
}

// Makes both frames coincide in the assembly as it is currently placed. `baseFrame` must be in the
// coordinates of the base's instance.
Connection Constraints2Connections::connectionWithBase(Connection::Type type, const Frame& baseFrame,
                                                       const G& base, const G& follower) const {
    // Base coordinates go to assembly coordinates here, and the follower's inverse placement then
    // takes them to follower coordinates. With translations only: a base instance at (1,0,0) and a
    // frame at (2,0,0) give (3,0,0) in the assembly, and a follower instance at (5,0,0) gets its
    // frame at (-2,0,0).
    const Transform3 placement = base.getTransform().compose(baseFrame.getTransform());
    const Frame followerFrame =
        computeFollower(baseFrame, follower.getTransform().inverseCompose(placement), follower);
    return Connection(type, baseFrame, followerFrame, Connection::FromRules{});
}

Connection Constraints2Connections::computeConnectionAlongZAxis(Connection::Type type,
                                                                const Vector3& position, const Vector3& axis,
                                                                const G& base, const G& follower) const {
    return connectionWithBase(type, computeBase(position, axis, base), base, follower);
}

// Takes two axes and completes them with their cross product, giving a right-handed set. For the
// matrix to be a rotation, a and b must be perpendicular unit vectors in the base's coordinates.
Connection Constraints2Connections::computeTwoAxisConnection(Connection::Type type, const Vector3& position,
                                                             const Vector3& a, const Vector3& b,
                                                             const G& base, const G& follower) const {
    const Frame baseFrame(Transform3(Quaternion(Matrix3x3(a, b, a.cross(b), true)), position),
                          base.sharedInstUids());
    return connectionWithBase(type, baseFrame, base, follower);
}

// The three axes are used as given, so they must form a right-handed orthonormal set in the base's
// coordinates.
Connection Constraints2Connections::computeThreeAxisConnection(Connection::Type type, const Vector3& position,
                                                               const Vector3& a, const Vector3& b,
                                                               const Vector3& c, const G& base,
                                                               const G& follower) const {
    const Frame baseFrame(Transform3(Quaternion(Matrix3x3(a, b, c, true)), position), base.sharedInstUids());
    return connectionWithBase(type, baseFrame, base, follower);
}

// --- geometry searches ----------------------------------------------------------------------------

namespace {

// Takes the first match in list order, trying geometry one before geometry two within a
// constraint. `other` is the partner from the same constraint, so the two belong together. Without
// a match neither pointer is written, so callers must set them to null first and test them
// afterwards.
template <typename Match>
void findGeom(const std::vector<Constraint>& list, const G*& found, const G*& other, Match match) {
    for (const Constraint& c : list) {
        if (match(c.getGeometryOne())) {
            found = &c.getGeometryOne();
            other = &c.getGeometryTwo();
            return;
        }
        if (match(c.getGeometryTwo())) {
            found = &c.getGeometryTwo();
            other = &c.getGeometryOne();
            return;
        }
    }
}

}  // namespace

// Goes by the original type, as findOriginalGeom does, whereas findCurrentGeom goes by getType().
// The two can pick different geometries where the types differ.
void Constraints2Connections::findConcentricGeom(const Constraints& list, const G*& found,
                                                 const G*& other) const {
    findGeom(list, found, other, [](const G& g) {
        return g.getOriginalType() == G::Cylinder || g.getOriginalType() == G::Circle;
    });
}

void Constraints2Connections::findCurrentGeom(const Constraints& list, const G*& found, const G*& other,
                                              G::Type type) const {
    findGeom(list, found, other, [type](const G& g) { return g.getType() == type; });
}

void Constraints2Connections::findOriginalGeom(const Constraints& list, const G*& found, const G*& other,
                                               G::Type type) const {
    findGeom(list, found, other, [type](const G& g) { return g.getOriginalType() == type; });
}

// Searches by preference, not by list position: cylinder or circle first, then line, then plane.
// Given a plane constraint followed by a line constraint, the line supplies the axis. Each later
// search runs only while `found` is still null, so the caller must pass it in as null.
void Constraints2Connections::findAxisGeom(const Constraints& list, const G*& found, const G*& other) const {
    findConcentricGeom(list, found, other);
    if (found == nullptr) {
        findOriginalGeom(list, found, other, G::Line);
    }
    if (found == nullptr) {
        findOriginalGeom(list, found, other, G::Plane);
    }
}

// --- builders -------------------------------------------------------------------------------------

Connection Constraints2Connections::alongAxisOfSearch(Connection::Type type, const Constraints& list) const {
    const G* base = nullptr;
    const G* follower = nullptr;
    findAxisGeom(list, base, follower);
    if (base == nullptr) {
        // No axis to build on: no rule calls a builder so, but a weld that says so beats a crash.
        return processGeneral(list);
    }
    return computeConnectionAlongZAxis(type, base->getPosition(), base->getAxis(), *base, *follower);
}

Connection Constraints2Connections::createCylindricalJoint(const Constraints& list) const {
    return alongAxisOfSearch(Connection::Cylindrical, list);
}

Connection Constraints2Connections::createPrismaticJoint(const Constraints& list) const {
    return alongAxisOfSearch(Connection::Prismatic, list);
}

Connection Constraints2Connections::createRevoluteJoint(const Constraints& list) const {
    return alongAxisOfSearch(Connection::Revolute, list);
}

Connection Constraints2Connections::createParallelConstraint(const Constraints& list) const {
    return alongAxisOfSearch(Connection::Parallel, list);
}

// Searches for a plane alone rather than using findAxisGeom, which would prefer a cylinder, circle
// or line and so lose the plane's normal.
Connection Constraints2Connections::createPlanarJoint(const Constraints& list) const {
    const G* base = nullptr;
    const G* follower = nullptr;
    findOriginalGeom(list, base, follower, G::Plane);
    if (base == nullptr) {
        return processGeneral(list);
    }
    return computeConnectionAlongZAxis(Connection::Planar, base->getPosition(), base->getAxis(), *base,
                                       *follower);
}

// Nothing can move, so the first constraint's geometry one is as good a place for the frames as
// another. The frames match those of processGeneral, but no fallback status is set.
Connection Constraints2Connections::createWeldJoint(const Constraints& list) const {
    const G& one = list.front().getGeometryOne();
    return computeConnectionAlongZAxis(Connection::Weld, one.getPosition(), one.getAxis(), one,
                                       list.front().getGeometryTwo());
}

Connection Constraints2Connections::createPerpendicularConstraint(const Constraints& list) const {
    const G* base = nullptr;
    const G* follower = nullptr;
    findAxisGeom(list, base, follower);
    if (base == nullptr) {
        return processGeneral(list);
    }
    // Each frame is built on its own geometry, with its own position and axis. connectionWithBase
    // is not used because it would make the frames coincide and hide the angle between the two
    // axes.
    return Connection(Connection::Perpendicular, computeBase(base->getPosition(), base->getAxis(), *base),
                      computeBase(follower->getPosition(), follower->getAxis(), *follower),
                      Connection::FromRules{});
}

Connection Constraints2Connections::createDistanceConstraint(const Constraints& list) const {
    const G& one = list.front().getGeometryOne();
    const G& two = list.front().getGeometryTwo();
    // The frames sit at the two separate points, so the distance between them in the assembly is
    // kept; connectionWithBase would place both at the first point.
    return Connection(Connection::Distance, computeBase(one.getPosition(), one),
                      computeBase(two.getPosition(), two), Connection::FromRules{});
}

Connection Constraints2Connections::createSphericalJoint(const Constraints& list) const {
    const G& one = list.front().getGeometryOne();
    return connectionWithBase(Connection::Spherical, computeBase(one.getPosition(), one), one,
                              list.front().getGeometryTwo());
}

// Needs two constraints, one between points and one giving the two axes, in either order. The
// point constraint supplies the centre and both instances of the connection; the other supplies
// only directions.
Connection Constraints2Connections::createUniversalJoint(const Constraints& list) const {
    const G::Type secondType = list[1].getGeometryOne().getType();
    // A line or plane as the second constraint's geometry one marks it as the axis constraint;
    // otherwise the first constraint takes that role.
    const bool secondIsAxis = secondType == G::Line || secondType == G::Plane;
    const Constraint& axisConstraint = secondIsAxis ? list[1] : list[0];
    const Constraint& pointConstraint = secondIsAxis ? list[0] : list[1];
    const G& base = pointConstraint.getGeometryOne();
    // Both axes in the base's coordinates, whichever order the axis constraint lists its geometries.
    const G& axisHere = axisConstraint.getGeometryOnInstance(base.getInstUidPath());
    // The partner is found by comparing addresses, which relies on getGeometryOnInstance returning
    // a reference to one of the constraint's own two geometries and not to a copy.
    const G& axisThere = &axisHere == &axisConstraint.getGeometryOne() ? axisConstraint.getGeometryTwo()
                                                                       : axisConstraint.getGeometryOne();
    const Vector3 a = axisHere.getAxis();
    // axisThere is given in the other instance's coordinates. Its placement followed by the
    // inverse of axisHere's takes the direction into the base's coordinates, where it can be
    // combined with `a`.
    const Vector3 b =
        axisHere.getTransform().inverseCompose(axisThere.getTransform()).xformDir(axisThere.getAxis());
    return computeTwoAxisConnection(Connection::Universal, base.getPosition(), a, b, base,
                                    pointConstraint.getGeometryTwo());
}

}  // namespace csts2connections
}  // namespace vyr
