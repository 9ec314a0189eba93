#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Visibility.h"
#include "vyr_csts2connections/Constraint.h"
#include "vyr_csts2connections/Frame.h"

namespace vyr {
namespace csts2connections {

// The joint inferred for one instance pair, with its base and follower frames.
class VYR_VISIBLE Connection {
  public:
    enum Type : std::int32_t {
        SixDof = 0,
        Bearing = 1,
        Bushing = 2,
        Cartesian = 3,
        ConstantVelocity = 4,
        Cylindrical = 5,
        Gimbal = 6,
        LeadScrew = 7,
        PinSlot = 8,
        Planar = 9,
        Prismatic = 10,
        Rectangular = 11,
        Revolute = 12,
        Spherical = 13,
        Telescoping = 14,
        Universal = 15,
        Weld = 16,
        Parallel = 17,
        Distance = 18,
        Perpendicular = 19,
        Unknown = 20,
        Failed = 21
    };

    enum ConstraintsToConnectionStatus : std::int32_t {
        Success = 0,
        UnsupportedConstraints = 1,
        UnknownConstraintType = 2,
        UnknownGeometryType = 3
    };

    Connection(Type type, const std::vector<Constraint>& constraints);
    Connection(Type type, const Frame& baseFrame, const Frame& followerFrame,
               const std::vector<Constraint>& constraints);
    // A joint that did not come from constraints.
    Connection(Type type, const Frame& baseFrame, const Frame& followerFrame, const std::u16string& name);
    Connection(const Connection&);
    Connection(Connection&&) noexcept;
    Connection& operator=(const Connection&);
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    Type getType() const { return type; }
    // The name of the type ("Unknown" for a value outside the table).
    std::string getTypeName() const;
    const Frame& getBaseFrame() const { return baseFrame; }
    const Frame& getFollowerFrame() const { return followerFrame; }
    const std::vector<Constraint>& getConstraints() const { return constraints; }
    const std::u16string& getName() const { return name; }
    ConstraintsToConnectionStatus getConstraintsToConnectionStatus() const { return status; }
    void setConstraintsToConnectionStatus(ConstraintsToConnectionStatus newStatus) { status = newStatus; }
    bool translated() const { return isTranslated; }

  private:
    friend class Constraints2Connections;

    // A connection of the rules; the engine fills in the constraints it was made of afterwards.
    struct FromRules {};
    Connection(Type type, const Frame& baseFrame, const Frame& followerFrame, FromRules);

    static constexpr std::size_t kAllUsed = static_cast<std::size_t>(-1);
    // When some of the group's constraints were left out, where the engine keeps the group (the
    // stored index of its first constraint), so that its report can list them all; else kAllUsed.
    std::size_t getReducedGroup() const { return reducedGroup; }
    void setConstraints(std::vector<Constraint> used, std::size_t reducedGroup_) {
        constraints = std::move(used);
        reducedGroup = reducedGroup_;
    }

    Type type;
    ConstraintsToConnectionStatus status = Success;
    std::vector<Constraint> constraints;
    std::size_t reducedGroup = kAllUsed;
    Frame baseFrame;
    Frame followerFrame;
    bool isTranslated = true;
    std::u16string name;
};

}  // namespace csts2connections
}  // namespace vyr
