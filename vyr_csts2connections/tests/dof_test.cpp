#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Dof.h"
#include "RuleCases.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Constraints2Connections;

namespace {

struct Group {
    std::string name;
    std::vector<C> constraints;
    bool consistent;
};

std::vector<Group> allGroups() {
    std::vector<Group> groups;
    for (auto cases : {singleConstraintCases(), twoConstraintCases(), threeConstraintCases()}) {
        for (RuleCase& c : cases) {
            groups.push_back({c.name, c.constraints, c.consistent});
        }
    }
    for (RedundancyCase& c : redundancyCases()) {
        groups.push_back({c.what, c.group, true});
    }
    return groups;
}

// Where the rules knowingly give a joint other than the one the constraints leave. All but the
// point-distance rows are fallback welds, whose status already says that no rule applied.
struct Difference {
    int constraintDof;
    int jointDof;
    const char* why;
};

const std::map<std::string, Difference> kExpectedDifferences = {
    {"point on a line", {4, 0, "fallback weld: a point on a line or axis has no builder"}},
    {"three points at distances", {3, 0, "fallback weld: no rule for three point distances"}},
    {"11 axis, offset line distance stays",
     {1, 0, "fallback weld: no rule for an axis with a line distance"}},
    {"16 pin, offset line distance stays", {1, 0, "fallback weld: no rule for a pin with a line distance"}},
    {"17 line distance, parallel lines", {3, 0, "fallback weld: no rule for a single line distance"}},
    // Redundant constraints that no removal rule covers.
    {"pin, perpendicular lines, one along it", {2, 1, "no rule removes a perpendicular line along the pin"}},
    {"pin, planes at an angle, one normal along it",
     {2, 1, "no rule removes an angle whose normal lies along the pin"}},
    // A point distance fixes one length only, yet the rule makes a revolute joint.
    {"point distance, plane", {2, 1, "point distance with a plane gives Revolute"}},
    {"point distance, plane distance", {2, 1, "point distance with a plane distance gives Revolute"}},
    {"point distance, parallel planes", {3, 1, "point distance with parallel planes gives Revolute"}},
};

}  // namespace

TEST(DegreesOfFreedom, InferredJointLeavesTheFreedomOfItsConstraints) {
    std::set<std::string> seen;
    for (const Group& group : allGroups()) {
        SCOPED_TRACE(group.name);
        Constraints2Connections engine;
        for (const C& c : group.constraints) {
            engine.add(c);
        }
        engine.computeConnections();
        ASSERT_EQ(engine.getConnections().size(), 1u);
        const Connection& connection = engine.getConnections().front();
        const std::string follower = pathOf(connection.getFollowerFrame().getInstUids());

        dof::Rows constraintRows;
        bool modelled = true;
        for (const C& c : group.constraints) {
            const auto rows = dof::constraintRows(c, follower);
            modelled = modelled && rows.has_value();
            if (rows) {
                constraintRows = dof::stacked(constraintRows, *rows);
            }
        }
        if (!modelled || !group.consistent) {
            continue;
        }
        const dof::Rows jointRows = dof::jointRows(connection, group.constraints);
        const int constraintDof = 6 - dof::rankOf(constraintRows);
        const int jointDof = 6 - dof::rankOf(jointRows);
        // Equal ranks and an equal rank of both together: the joint allows exactly the motions
        // the constraints allow, so its frames sit where the constraints are.
        const bool sameSpace = constraintDof == jointDof &&
                               dof::rankOf(dof::stacked(constraintRows, jointRows)) == 6 - constraintDof;
        const auto difference = kExpectedDifferences.find(group.name);
        if (difference == kExpectedDifferences.end()) {
            EXPECT_TRUE(sameSpace) << connection.getTypeName() << " leaves " << jointDof
                                   << " freedoms, the constraints " << constraintDof;
        } else {
            seen.insert(group.name);
            EXPECT_EQ(constraintDof, difference->second.constraintDof) << difference->second.why;
            EXPECT_EQ(jointDof, difference->second.jointDof) << difference->second.why;
        }
    }
    // Every listed difference names a group of the tables that still differs.
    for (const auto& entry : kExpectedDifferences) {
        EXPECT_TRUE(seen.count(entry.first)) << entry.first;
    }
}
