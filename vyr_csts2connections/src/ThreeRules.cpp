/*
 * Decides the joint for a group of three constraints from their kinds. The kinds are gathered in a
 * KeySet and compared first with the combinations that leave no freedom, which give a weld, and
 * then with three parallel plane pairs, which give a Cartesian joint. Anything else goes to
 * processGeneral.
 */
#include "KeySet.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace vyr {
namespace csts2connections {

Connection Constraints2Connections::processThree(const Constraints& list) const {
    const KeySet k = keySetOf(list);
    // The kinds alone decide here: unlike in processTwo, no axes or normals are compared, so a
    // listed combination is a weld whatever the directions of its geometries.
    if (matchesAny(k, {
                          // a pin or axis with two planes
                          {"LinLinCn"_key, "PlnPlnCn"_key, "PlnPlnCn"_key},
                          {"LinLinCn"_key, "PlnPlnCn"_key, "PlnPlnDt"_key},
                          {"CylCylCc"_key, "PlnPlnCn"_key, "PlnPlnCn"_key},
                          {"CylCylCc"_key, "PlnPlnCn"_key, "PlnPlnDt"_key},
                          {"LinLinCn"_key, "PlnPlnCn"_key, "PlnPlnAn"_key},
                          {"LinLinCn"_key, "PlnPlnDt"_key, "PlnPlnAn"_key},
                          {"CylCylCc"_key, "PlnPlnCn"_key, "PlnPlnAn"_key},
                          {"CylCylCc"_key, "PlnPlnDt"_key, "PlnPlnAn"_key},
                          {"LinLinCn"_key, "PlnPlnCn"_key, "PlnPlnPl"_key},
                          {"LinLinCn"_key, "PlnPlnDt"_key, "PlnPlnPl"_key},
                          {"CylCylCc"_key, "PlnPlnCn"_key, "PlnPlnPl"_key},
                          {"CylCylCc"_key, "PlnPlnDt"_key, "PlnPlnPl"_key},
                          // a point with two planes, three points, three planes
                          {"PntPntCn"_key, "PlnPlnCn"_key, "PlnPlnCn"_key},
                          {"PntPntCn"_key, "PntPntCn"_key, "PntPntCn"_key},
                          {"PlnPlnCn"_key, "PlnPlnCn"_key, "PlnPlnCn"_key},
                          {"PlnPlnCn"_key, "PlnPlnCn"_key, "PlnPlnDt"_key},
                          {"PlnPlnCn"_key, "PlnPlnDt"_key, "PlnPlnDt"_key},
                          {"PlnPlnDt"_key, "PlnPlnDt"_key, "PlnPlnDt"_key},
                          // a pin or axis, a plane and a perpendicular pair of planes
                          {"LinLinCn"_key, "PlnPlnCn"_key, "PlnPlnPp"_key},
                          {"CylCylCc"_key, "PlnPlnCn"_key, "PlnPlnPp"_key},
                      })) {
        // The frames come from the first constraint, so list order affects where they sit but not
        // the type of joint.
        return createWeldJoint(list);
    }
    if (matchesAny(k, {{"PlnPlnPl"_key, "PlnPlnPl"_key, "PlnPlnPl"_key}})) {
        const ConstraintGeometry& g1 = list[0].getGeometryOne();
        const std::string& base = g1.getInstUidPath();
        // All three positions are taken on the instance of the first geometry one. They can only
        // be averaged when they share one coordinate system, and the result must be in the base's
        // coordinates.
        const Vector3& p1 = g1.getPosition();
        const Vector3& p2 = list[1].getPositionOnInstance(base);
        // The third point weighs as much as the first two together. For x values 0, 4 and 10 the
        // midpoint of the first two is 2 and the result is 6, not the mean of about 4.67.
        // Reordering the constraints can therefore move the frame.
        const Vector3& p3 = list[2].getPositionOnInstance(base);
        // Halfway between the midpoint of the first two and the third.
        const Vector3 position(((p1.x() + p2.x()) * 0.5 + p3.x()) * 0.5,
                               ((p1.y() + p2.y()) * 0.5 + p3.y()) * 0.5,
                               ((p1.z() + p2.z()) * 0.5 + p3.z()) * 0.5);
        // Parallel planes fix the orientation but no position, so the frame follows the base
        // instance's own axes and not a plane normal.
        return computeThreeAxisConnection(Connection::Cartesian, position, Vector3::I(), Vector3::J(),
                                          Vector3::K(), g1, list[0].getGeometryTwo());
    }
    return processGeneral(list);
}

}  // namespace csts2connections
}  // namespace vyr
