#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/Visibility.h"
#include "vyr_csts2connections/ConstraintGeometry.h"
#include "vyr_csts2connections/ConstraintKey.h"
#include "vyr_csts2connections/MathTypes.h"

namespace vyr {
namespace csts2connections {

// An assembly constraint between two geometries. On construction it normalises itself: angles that
// are parallel or perpendicular, concentric spheres, circles against planes, zero distances.
class VYR_VISIBLE Constraint {
  public:
    enum Type : std::int32_t {
        Coincident = 0,
        Distance = 1,
        Concentric = 2,
        Perpendicular = 3,
        Parallel = 4,
        Angle = 5,
        Tangent = 6,
        Rigid = 7,
        Unknown = 8
    };

    Constraint(Type type, const std::string& name, const ConstraintGeometry& geometryOne,
               const ConstraintGeometry& geometryTwo);
    Constraint(const Constraint&);
    Constraint(Constraint&&) noexcept;
    Constraint& operator=(const Constraint&);
    Constraint& operator=(Constraint&&) noexcept;
    ~Constraint();

    Type getType() const { return type; }
    Type getOriginalType() const { return originalType; }
    std::string getName() const { return name; }
    const ConstraintGeometry& getGeometryOne() const { return geometryOne; }
    const ConstraintGeometry& getGeometryTwo() const { return geometryTwo; }
    ConstraintKey getKey() const;

    // The axis or position of the geometry whose instance key is `key` (geometry one first).
    // Throws std::string "Given key is not associated with both the geometries in the constraint."
    // when neither geometry has that key.
    const Vector3& getAxis(unsigned int key) const;
    const Vector3& getPosition(unsigned int key) const;
    // The same, found by instance path, which unlike the 32-bit key names one instance only.
    const ConstraintGeometry& getGeometryOnInstance(const std::string& instUidPath) const;
    const Vector3& getAxisOnInstance(const std::string& instUidPath) const;
    const Vector3& getPositionOnInstance(const std::string& instUidPath) const;

    // Short names of geometry one, geometry two and the constraint: "PlnPlnCn".
    std::string getConstraintType() const;
    std::string typeToString() const;
    static Type getType(const std::string& text);

    bool isEquivalent(const Constraint& other) const;
    // Two coincident circles are seen as two circles again (they normalise to lines).
    void revertGeometryTypeIfNeeded();

    // Predicates with the library's angular tolerance (0.0005 degrees).
    static bool isParallel(const Vector3& a, const Vector3& b);
    static bool isOrthogonal(const Vector3& a, const Vector3& b);
    // q lies on the line through p along axis: q - p parallel to the axis, or q within 1e-8 of it.
    static bool isPointOnLine(const Vector3& p, const Vector3& axis, const Vector3& q);
    // q lies within 1e-8 of the plane through p with normal n.
    static bool isPointOnPlane(const Vector3& p, const Vector3& n, const Vector3& q);
    static double getAngularTolerance();

  private:
    friend class Constraints2Connections;

    std::string typeToShortString() const;
    void normalise();
    static std::map<std::string, Type> createEnumMap();

    static const std::map<std::string, Type> s_zMapEnum;

    Type type;
    Type originalType;
    std::string name;
    ConstraintGeometry geometryOne;
    ConstraintGeometry geometryTwo;
};

}  // namespace csts2connections
}  // namespace vyr
