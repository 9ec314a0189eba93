/*
 * Decides the joint for a group of two constraints from their kinds and, where the kinds leave it
 * open, from the directions and positions of their geometries. The geometry of both constraints is
 * read on the instance of the first one's geometry one, so that axes and points can be compared
 * directly. The rules are tried in turn and the first that fits returns its connection, either
 * through a shared builder or from a position and axis chosen here. A pair that fits none goes to
 * processGeneral.
 */
#include "KeySet.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace vyr {
namespace csts2connections {

namespace {

using G = ConstraintGeometry;

Vector3 midpoint(const Vector3& p, const Vector3& q) {
    return Vector3((p.x() + q.x()) * 0.5, (p.y() + q.y()) * 0.5, (p.z() + q.z()) * 0.5);
}

}  // namespace

Connection Constraints2Connections::processTwo(const Constraints& list) const {
    const Constraint& c1 = list[0];
    const Constraint& c2 = list[1];
    const G& g1 = c1.getGeometryOne();
    const G& h1 = c1.getGeometryTwo();
    const std::string& base = g1.getInstUidPath();
    const Vector3& a1 = g1.getAxis();
    // c2 is read on g1's instance throughout, so the result does not depend on the order in which
    // c2 lists its geometries.
    const G& c2Here = c2.getGeometryOnInstance(base);
    const Vector3& a2 = c2Here.getAxis();
    const KeySet k = keySetOf(list);

    // Position and axis of the constraint of the given kind: c1's when it is of that kind, else c2's.
    auto byFirstOfType = [&](bool c1IsOfType, Vector3& position, Vector3& axis) {
        position = c1IsOfType ? g1.getPosition() : c2Here.getPosition();
        axis = c1IsOfType ? a1 : a2;
    };
    const bool c1Coincident = c1.getType() == Constraint::Coincident;

    if (matchesAny(k, {{"LinLinCn"_key, "PlnPlnCn"_key},
                       {"LinLinCn"_key, "PlnPlnDt"_key},
                       {"CylCylCc"_key, "PlnPlnCn"_key},
                       {"CylCylCc"_key, "PlnPlnDt"_key}})) {
        // The line's direction is compared with the plane's normal. With both along (0,0,1) the
        // plane stops sliding but allows turning: revolute. With the normal along (1,0,0) the part
        // can slide along the line but not turn: prismatic. At a slant, such as 45 degrees, both
        // motions are blocked: weld.
        if (Constraint::isParallel(a1, a2)) {
            return createRevoluteJoint(list);
        }
        if (Constraint::isOrthogonal(a1, a2)) {
            return createPrismaticJoint(list);
        }
        return createWeldJoint(list);
    }
    if (matchesAny(k, {{"LinLinCn"_key, "PlnPlnPl"_key},
                       {"LinLinCn"_key, "PlnPlnPp"_key},
                       {"LinLinCn"_key, "PlnPlnAn"_key},
                       {"CylCylCc"_key, "PlnPlnPl"_key},
                       {"CylCylCc"_key, "PlnPlnPp"_key},
                       {"CylCylCc"_key, "PlnPlnAn"_key}})) {
        return createPrismaticJoint(list);
    }
    if (matchesAny(k, {{"LinLinCn"_key}, {"LinLinCn"_key, "CylCylCc"_key}, {"CylCylCc"_key}})) {
        // Two lines that are not parallel allow no motion. Parallel ones depend on whether they
        // are the same line: along z through (0,0,0) and (0,0,5) they coincide and the part can
        // still turn, so the joint is cylindrical; through (0,0,0) and (1,0,0) the offset stops
        // the turning and leaves only sliding.
        if (!Constraint::isParallel(a1, a2)) {
            return createWeldJoint(list);
        }
        if (Constraint::isPointOnLine(g1.getPosition(), a1, c2Here.getPosition())) {
            return createCylindricalJoint(list);
        }
        return createPrismaticJoint(list);
    }
    if (matchesAny(k, {{"LinLinCn"_key, "LinLinPl"_key},
                       {"LinLinCn"_key, "LinLinPp"_key},
                       {"LinLinCn"_key, "LinLinAn"_key},
                       {"CylCylCc"_key, "LinLinPl"_key},
                       {"CylCylCc"_key, "LinLinPp"_key},
                       {"CylCylCc"_key, "LinLinAn"_key}})) {
        // The concentric constraint serves as the axis just as a coincident one does.
        Vector3 position, axis;
        byFirstOfType(c1Coincident || c1.getType() == Constraint::Concentric, position, axis);
        // g1 and h1 serve as base and follower even when position and axis come from c2, because
        // c2Here lies on g1's instance and so shares its coordinates.
        return computeConnectionAlongZAxis(Connection::Prismatic, position, axis, g1, h1);
    }
    if (matchesAny(k, {{"LinLinCn"_key, "PntPntCn"_key},
                       {"LinLinCn"_key, "PntPntDt"_key},
                       {"CylCylCc"_key, "PntPntCn"_key},
                       {"CylCylCc"_key, "PntPntDt"_key}})) {
        // The builder searches for a cylinder, circle or line first, so the axis comes from that
        // constraint and the point constraint only stops the sliding.
        return createRevoluteJoint(list);
    }
    // Two crossing planes leave sliding along their common line, whose direction is the cross
    // product of the normals: (1,0,0) and (0,1,0) give (0,0,1). Parallel normals must be kept out,
    // since their cross product is zero and gives no axis.
    if (matchesAny(k, {{"PlnPlnCn"_key}, {"PlnPlnCn"_key, "PlnPlnDt"_key}, {"PlnPlnDt"_key}}) &&
        !Constraint::isParallel(a1, a2)) {
        const Vector3 position = c1Coincident ? g1.getPosition() : c2Here.getPosition();
        return computeConnectionAlongZAxis(Connection::Prismatic, position, a1.cross(a2), g1, h1);
    }
    if (matchesAny(k, {{"PlnPlnCn"_key, "PlnPlnPl"_key},
                       {"PlnPlnCn"_key, "PlnPlnPp"_key},
                       {"PlnPlnCn"_key, "PlnPlnAn"_key},
                       {"PlnPlnCn"_key, "LinLinPl"_key}})) {
        Vector3 position, axis;
        // The plane of the coincident constraint is the one the part slides in, so it supplies the
        // position and normal; the other constraint only limits rotation.
        byFirstOfType(c1Coincident, position, axis);
        return computeConnectionAlongZAxis(Connection::Rectangular, position, axis, g1, h1);
    }
    if (matchesAny(k, {{"PlnPlnDt"_key, "PlnPlnPl"_key},
                       {"PlnPlnDt"_key, "PlnPlnPp"_key},
                       {"PlnPlnDt"_key, "PlnPlnAn"_key},
                       {"PlnPlnDt"_key, "LinLinPl"_key}})) {
        Vector3 position, axis;
        // Same rule as above with the distance constraint holding the sliding plane, so the test
        // is for Distance instead of Coincident.
        byFirstOfType(c1.getType() == Constraint::Distance, position, axis);
        return computeConnectionAlongZAxis(Connection::Rectangular, position, axis, g1, h1);
    }
    if (matchesAny(k, {{"PlnPlnPl"_key}})) {
        return computeThreeAxisConnection(Connection::Cartesian,
                                          midpoint(g1.getPosition(), c2Here.getPosition()), Vector3::I(),
                                          Vector3::J(), Vector3::K(), g1, h1);
    }
    if (matchesAny(k, {{"PntPntCn"_key, "LinLinPp"_key}, {"PntPntCn"_key, "PlnPlnPp"_key}})) {
        return createUniversalJoint(list);
    }
    if (matchesAny(k, {{"PntPntCn"_key}})) {
        const Vector3& p = g1.getPosition();
        const Vector3& q = c2Here.getPosition();
        // Two fixed points leave only rotation about the line through them, so the axis runs from
        // p to q. The points must be distinct for q - p to have a direction.
        return computeConnectionAlongZAxis(Connection::Revolute, midpoint(p, q), q - p, g1, h1);
    }
    const bool pointCoincident = matchesAny(k, {{"PntPntCn"_key, "PlnPlnCn"_key},
                                                {"PntPntCn"_key, "PlnPlnDt"_key},
                                                {"PntPntCn"_key, "PlnPlnPl"_key}});
    const bool pointDistance = matchesAny(k, {{"PntPntDt"_key, "PlnPlnCn"_key},
                                              {"PntPntDt"_key, "PlnPlnDt"_key},
                                              {"PntPntDt"_key, "PlnPlnPl"_key}});
    if (pointCoincident || pointDistance) {
        const G* point = nullptr;
        const G* partner = nullptr;
        // The point's own constraint supplies base and follower here, since the point may be
        // listed on either side and in either constraint.
        findCurrentGeom(list, point, partner, G::Point);
        // `point` refers to a geometry inside the list, so comparing addresses shows which
        // constraint owns it; the other one is the plane constraint.
        const Constraint& planeConstraint =
            point == &c1.getGeometryOne() || point == &c1.getGeometryTwo() ? c2 : c1;
        // The plane's normal on the point's instance, whichever order the plane constraint lists them.
        const Vector3& normal = planeConstraint.getAxisOnInstance(point->getInstUidPath());
        Vector3 position = point->getPosition();
        // Points held at a distance do not coincide, so the frame goes halfway between them. They
        // belong to different instances and are averaged in assembly coordinates, then taken back
        // to the point's instance: (0,0,0) and (0,0,4) in the assembly give (0,0,2).
        if (pointDistance) {
            const Vector3 middle = midpoint(point->getTransform().xformPoint(point->getPosition()),
                                            partner->getTransform().xformPoint(partner->getPosition()));
            position = point->getTransform().inverseXformPoint(middle);
        }
        // Position and normal are in the coordinates of the point's instance, which need not be
        // g1's, so the point and its partner must be passed here instead of g1 and h1.
        return computeConnectionAlongZAxis(Connection::Revolute, position, normal, *point, *partner);
    }
    if (keyRankOf(c1) == "PntPntRg"_key && keyRankOf(c2) == "PntPntRg"_key) {
        return createWeldJoint(list);
    }
    return processGeneral(list);
}

}  // namespace csts2connections
}  // namespace vyr
