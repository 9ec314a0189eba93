#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Visibility.h"
#include "vyr_csts2connections/Connection.h"
#include "vyr_csts2connections/Constraint.h"
#include "vyr_csts2connections/ConstraintKey.h"
#include "vyr_csts2connections/ConstraintStore.h"
#include "vyr_csts2connections/GroupIndex.h"

namespace vyr {
namespace csts2connections {

// One constraint of a group as the engine's redundancy pass sees it: its key rank (the key text as
// a number that sorts as the text does), and whether it is still in.
struct FiledConstraint {
    std::uint16_t rank;
    const Constraint* constraint;
    bool live;
};

// Files constraints by the pair of instances they join and turns each pair's group into one
// Connection: duplicates and redundant constraints are dropped, then the rules for one, two or
// three constraints choose the joint; anything else becomes a weld whose status says why.
class VYR_VISIBLE Constraints2Connections {
  public:
    Constraints2Connections();
    Constraints2Connections(const Constraints2Connections&);
    Constraints2Connections(Constraints2Connections&&) noexcept;
    Constraints2Connections& operator=(const Constraints2Connections&);
    Constraints2Connections& operator=(Constraints2Connections&&) noexcept;
    ~Constraints2Connections();

    void add(const Constraint& constraint);
    void add(Constraint&& constraint);
    // Appends one connection per group, in group order. Throws std::string when a rule asks a
    // constraint for a geometry on an instance it does not touch; the connections are then left as
    // they were.
    void computeConnections();
    const std::vector<Connection>& getConnections() const { return connections; }
    // Writes the report of the connections to standard output; names[i] names connection i.
    void print(const std::vector<std::string>& names) const;

  private:
    // A group's constraints are a chain through the store. Groups are ordered by the decimal
    // texts of the two instance keys (smaller first, no separator), and told apart by the two
    // instance paths, which also break ties in that order: the paths are those of the first
    // constraint, whose geometry one lies on the smaller path when `oneIsLow`.
    struct Group {
        std::uint32_t keyLow;
        std::uint32_t keyHigh;
        bool oneIsLow;
        std::size_t first;
        std::size_t last;
    };
    static constexpr std::size_t kNoMember = ConstraintStore::kNone;
    const std::string& pathLow(const Group& group) const;
    const std::string& pathHigh(const Group& group) const;
    using Constraints = std::vector<Constraint>;

    using Members = std::vector<FiledConstraint>;
    // `scratch` is the caller's, reused from group to group.
    Connection computeConnection(const Group& group, Members& scratch) const;
    // Sorts the members by key rank (group order within a rank), clears `live` on each duplicate or
    // redundant one and returns whether any was.
    bool removeRedundant(Members& members) const;
    // Puts the stored constraint at `index` into its group, new or known; its geometries then share
    // the instance records of the group's first constraint.
    void file(std::size_t index);

    Connection processSingle(const Constraints& list) const;
    Connection processTwo(const Constraints& list) const;
    Connection processThree(const Constraints& list) const;
    Connection processGeneral(const Constraints& list) const;

    Connection createCylindricalJoint(const Constraints& list) const;
    Connection createDistanceConstraint(const Constraints& list) const;
    Connection createParallelConstraint(const Constraints& list) const;
    Connection createPerpendicularConstraint(const Constraints& list) const;
    Connection createPlanarJoint(const Constraints& list) const;
    Connection createPrismaticJoint(const Constraints& list) const;
    Connection createRevoluteJoint(const Constraints& list) const;
    Connection createSphericalJoint(const Constraints& list) const;
    Connection createUniversalJoint(const Constraints& list) const;
    Connection createWeldJoint(const Constraints& list) const;

    // Frames in the coordinates of `on`'s instance.
    Frame computeBase(const Vector3& position, const Vector3& axis, const ConstraintGeometry& on) const;
    Frame computeBase(const Vector3& position, const ConstraintGeometry& on) const;
    Frame computeFollower(const Frame& base, const Transform3& transform, const ConstraintGeometry& on) const;
    Connection computeConnectionAlongZAxis(Connection::Type type, const Vector3& position,
                                           const Vector3& axis, const ConstraintGeometry& base,
                                           const ConstraintGeometry& follower) const;
    Connection computeTwoAxisConnection(Connection::Type type, const Vector3& position, const Vector3& a,
                                        const Vector3& b, const ConstraintGeometry& base,
                                        const ConstraintGeometry& follower) const;
    Connection computeThreeAxisConnection(Connection::Type type, const Vector3& position, const Vector3& a,
                                          const Vector3& b, const Vector3& c, const ConstraintGeometry& base,
                                          const ConstraintGeometry& follower) const;
    // The base frame in base's coordinates; the follower frame holds the same placement in the
    // follower's coordinates.
    Connection connectionWithBase(Connection::Type type, const Frame& baseFrame,
                                  const ConstraintGeometry& base, const ConstraintGeometry& follower) const;
    Connection alongAxisOfSearch(Connection::Type type, const Constraints& list) const;

    void findConcentricGeom(const Constraints& list, const ConstraintGeometry*& found,
                            const ConstraintGeometry*& other) const;
    void findCurrentGeom(const Constraints& list, const ConstraintGeometry*& found,
                         const ConstraintGeometry*& other, ConstraintGeometry::Type type) const;
    void findOriginalGeom(const Constraints& list, const ConstraintGeometry*& found,
                          const ConstraintGeometry*& other, ConstraintGeometry::Type type) const;
    void findAxisGeom(const Constraints& list, const ConstraintGeometry*& found,
                      const ConstraintGeometry*& other) const;

    static std::map<std::string, Connection::Type> createSingleConstraintMap();
    static const std::map<std::string, Connection::Type> s_zMapSingle;

    // Groups in the order of their first constraint, found by instance paths; computeConnections
    // visits them in group order.
    std::vector<Group> groups;
    ConstraintStore stored;
    // Group indices by a hash of their two paths; a hit compares the paths, so adding a constraint to
    // a known group copies no text.
    GroupIndex groupIndex;
    std::vector<Connection> connections;
};

}  // namespace csts2connections
}  // namespace vyr
