#include "KeySet.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace vyr {
namespace csts2connections {

Connection Constraints2Connections::processThree(const Constraints& list) const {
    const KeySet k = keySetOf(list);
    if (matchesAny(k, {
                          // a pin or axis with two planes
                          {"LinLinCn", "PlnPlnCn", "PlnPlnCn"},
                          {"LinLinCn", "PlnPlnCn", "PlnPlnDt"},
                          {"CylCylCc", "PlnPlnCn", "PlnPlnCn"},
                          {"CylCylCc", "PlnPlnCn", "PlnPlnDt"},
                          {"LinLinCn", "PlnPlnCn", "PlnPlnAn"},
                          {"LinLinCn", "PlnPlnDt", "PlnPlnAn"},
                          {"CylCylCc", "PlnPlnCn", "PlnPlnAn"},
                          {"CylCylCc", "PlnPlnDt", "PlnPlnAn"},
                          {"LinLinCn", "PlnPlnCn", "PlnPlnPl"},
                          {"LinLinCn", "PlnPlnDt", "PlnPlnPl"},
                          {"CylCylCc", "PlnPlnCn", "PlnPlnPl"},
                          {"CylCylCc", "PlnPlnDt", "PlnPlnPl"},
                          // a point with two planes, three points, three planes
                          {"PntPntCn", "PlnPlnCn", "PlnPlnCn"},
                          {"PntPntCn", "PntPntCn", "PntPntCn"},
                          {"PlnPlnCn", "PlnPlnCn", "PlnPlnCn"},
                          {"PlnPlnCn", "PlnPlnCn", "PlnPlnDt"},
                          {"PlnPlnCn", "PlnPlnDt", "PlnPlnDt"},
                          {"PlnPlnDt", "PlnPlnDt", "PlnPlnDt"},
                          // a pin or axis, a plane and a perpendicular pair of planes
                          {"LinLinCn", "PlnPlnCn", "PlnPlnPp"},
                          {"CylCylCc", "PlnPlnCn", "PlnPlnPp"},
                      })) {
        return createWeldJoint(list);
    }
    if (matchesAny(k, {{"PlnPlnPl", "PlnPlnPl", "PlnPlnPl"}})) {
        const ConstraintGeometry& g1 = list[0].getGeometryOne();
        const std::string& base = g1.getInstUidPath();
        const Vector3& p1 = g1.getPosition();
        const Vector3& p2 = list[1].getPositionOnInstance(base);
        const Vector3& p3 = list[2].getPositionOnInstance(base);
        // Halfway between the midpoint of the first two and the third.
        const Vector3 position(((p1.x() + p2.x()) * 0.5 + p3.x()) * 0.5,
                               ((p1.y() + p2.y()) * 0.5 + p3.y()) * 0.5,
                               ((p1.z() + p2.z()) * 0.5 + p3.z()) * 0.5);
        return computeThreeAxisConnection(Connection::Cartesian, position, Vector3::I(), Vector3::J(),
                                          Vector3::K(), g1, list[0].getGeometryTwo());
    }
    return processGeneral(list);
}

}  // namespace csts2connections
}  // namespace vyr
