#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Visibility.h"
#include "vyr_csts2connections/MathTypes.h"

namespace vyr {
namespace csts2connections {

// One side of a constraint: a point, line, plane, ... of one assembly instance, held in that
// instance's coordinates together with the instance's placement in the assembly.
class VYR_VISIBLE ConstraintGeometry {
  public:
    enum Type : std::int32_t {
        Point = 0,
        Line = 1,
        Plane = 2,
        Cylinder = 3,
        Circle = 4,
        Sphere = 5,
        Unknown = 6
    };

    ConstraintGeometry(Type type, const std::vector<std::string>& instUids, const Transform3& transform,
                       const Vector3& position, const Vector3& axis);
    // The axis is then (0, 0, 1).
    ConstraintGeometry(Type type, const std::vector<std::string>& instUids, const Transform3& transform,
                       const Vector3& position);
    ConstraintGeometry(const ConstraintGeometry&);
    ConstraintGeometry(ConstraintGeometry&&) noexcept;
    ConstraintGeometry& operator=(const ConstraintGeometry&);
    ConstraintGeometry& operator=(ConstraintGeometry&&) noexcept;
    ~ConstraintGeometry();

    Type getType() const { return type; }
    Type getOriginalType() const { return originalType; }
    const std::vector<std::string>& getInstUids() const;
    const Transform3& getTransform() const;
    const Vector3& getPosition() const { return position; }
    const Vector3& getAxis() const { return axis; }
    unsigned int getKey() const { return key; }
    const std::string& getInstUidPath() const;

    // The type named by a text, ignoring case; Unknown for any text not in the table.
    static Type getType(const std::string& text);
    // The long name of the current type ("Unknown" for Unknown).
    std::string typeToString() const;

  private:
    friend class Constraint;
    friend class Constraints2Connections;

    std::string typeToShortString() const;
    // The uids, shared with every copy of this geometry (null for a geometry moved from).
    std::shared_ptr<const std::vector<std::string>> sharedInstUids() const;
    void setType(Type newType) { type = newType; }
    bool isEquivalent(const ConstraintGeometry& other) const;
    // True when both lie on one instance path; the keys tell most unequal paths apart cheaply.
    bool isOnInstanceOf(const ConstraintGeometry& other) const;
    // For a geometry the caller found on other's instance path: takes over other's record of the
    // instance when the placement is the same too, so that geometries of one instance share one
    // record: later comparisons compare addresses, and the records the engine reads stay few.
    void shareSamePathInstance(const ConstraintGeometry& other);
    static std::map<std::string, Type> createEnumMap();

    static const std::map<std::string, Type> s_zMapEnum;

    // The instance's uids, their joined path and its placement never change once made, so copies
    // of a geometry (and of its constraint) share them instead of copying them: a geometry is
    // mostly its position and axis, which keeps large constraint sets small in memory.
    struct Instance;

    Type type;
    Type originalType;
    std::uint32_t key;
    std::shared_ptr<const Instance> instance;
    Vector3 position;
    Vector3 axis;
};

}  // namespace csts2connections
}  // namespace vyr
