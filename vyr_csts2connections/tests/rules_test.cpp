/*
 * Runs the inference on small groups of constraints and checks the connection that comes back: its
 * type, its status and where its two frames lie. Frames are stored relative to an instance, so
 * they are first turned into world placements with the help of the group they came from; only then
 * can base and follower, or two differently listed groups, be compared. The table tests share one
 * checking routine, while the other tests build their groups by hand for frame properties the
 * tables leave out.
 */
#include <gtest/gtest.h>

#include "FrameReadback.h"
#include "RuleCases.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;

namespace {

// Compares component by component with an absolute tolerance of 1e-9. The expectations are not
// fatal, so one failure still shows the other two components.
void expectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9) << what;
}

// Origin and z axis are optional in a case: a row that leaves one unset gets no check for it,
// while type, status and the translated flag are checked for each row.
void checkCase(const RuleCase& c) {
    SCOPED_TRACE(c.name);
    const Connection connection = inferOne(c.constraints);
    // The expected name comes from a throwaway connection without constraints, so a mismatch
    // prints two readable names rather than two enum numbers.
    EXPECT_EQ(connection.getTypeName(), Connection(c.type, {}).getTypeName());
    EXPECT_EQ(connection.getConstraintsToConnectionStatus(), c.status);
    EXPECT_TRUE(connection.translated());

    const Transform3 base = worldPlacement(c.constraints, connection.getBaseFrame());
    if (c.origin) {
        expectNear(base.getTranslation(), *c.origin, "base origin");
    }
    if (c.zAxis) {
        // The parallel test accepts either sense, so a row may give z as (0, 0, 1) where the frame
        // has (0, 0, -1).
        const Vector3 z = axisOf(base, Vector3::K());
        EXPECT_TRUE(C::isParallel(z, *c.zAxis)) << "base z " << z.x() << " " << z.y() << " " << z.z();
    }
    // The follower frame is the same place seen from the other instance, except for the two
    // constraint-like results whose frames sit on their own geometries.
    if (c.type != Connection::Distance && c.type != Connection::Perpendicular) {
        const Transform3 follower = worldPlacement(c.constraints, connection.getFollowerFrame());
        expectNear(follower.getTranslation(), base.getTranslation(), "follower origin");
        // Unlike the z check above, this compares direction and sense of all three axes, so a
        // follower turned about z or flipped fails.
        for (const Vector3& axis : {Vector3::I(), Vector3::J(), Vector3::K()}) {
            expectNear(axisOf(follower, axis), axisOf(base, axis), "follower axes");
        }
        // Without this, two frames on the same instance would pass the comparisons above
        // trivially.
        EXPECT_NE(pathOf(connection.getBaseFrame().getInstUids()),
                  pathOf(connection.getFollowerFrame().getInstUids()));
    }
}

}  // namespace

TEST(SingleConstraintRules, Table) {
    for (const RuleCase& c : singleConstraintCases()) {
        checkCase(c);
    }
}

TEST(TwoConstraintRules, Table) {
    for (const RuleCase& c : twoConstraintCases()) {
        checkCase(c);
    }
}

TEST(ThreeConstraintRules, Table) {
    for (const RuleCase& c : threeConstraintCases()) {
        checkCase(c);
    }
}

// Covers the follower frames that the table check skips for perpendicular and distance results.
TEST(SingleConstraintRules, ConstraintFramesSitOnTheirOwnGeometries) {
    const Vector3 p(1, 0.5, 0);
    const std::vector<C> perpendicular{
        planes(C::Perpendicular, "pp", p, Vector3(1, 0, 0), Vector3(0, 3, 3), Vector3(0, 1, 0))};
    const Connection pp = inferOne(perpendicular);
    const Transform3 follower = worldPlacement(perpendicular, pp.getFollowerFrame());
    // The follower must take the second plane's point (0, 3, 3) and normal y, not p and the x
    // normal of the first.
    expectNear(follower.getTranslation(), Vector3(0, 3, 3), "follower origin");
    EXPECT_TRUE(C::isParallel(axisOf(follower, Vector3::K()), Vector3(0, 1, 0)));

    const std::vector<C> distance{points(C::Distance, "d", p, Vector3(2, 2, 2))};
    const Connection d = inferOne(distance);
    expectNear(worldPlacement(distance, d.getFollowerFrame()).getTranslation(), Vector3(2, 2, 2),
               "follower origin");
    // No rotation in either frame.
    EXPECT_EQ(d.getBaseFrame().getTransform().getRotation().w(), 1);
    EXPECT_EQ(d.getFollowerFrame().getTransform().getRotation().w(), 1);
}

// The joint and its frames do not depend on the order in which a constraint lists its geometries.
TEST(TwoConstraintRules, GeometryOrderOfTheSecondConstraintDoesNotMatter) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1), x(1, 0, 0), y(0, 1, 0), top(0, 0, 2);
    // Each entry holds the same group twice. Only the flag on the last constraint differs, and it
    // reverses that constraint's two geometries.
    const std::vector<std::vector<C>> pairs[] = {
        {{lineCn("pin", p, z), planeCn("face", top, z, false)},
         {lineCn("pin", p, z), planeCn("face", top, z, true)}},
        {{planeCn("f", p, z), planes(C::Parallel, "par", top, x, top, x, false)},
         {planeCn("f", p, z), planes(C::Parallel, "par", top, x, top, x, true)}},
        {{planes(C::Parallel, "par", top, x, top, x), planeCn("f", p, z, false)},
         {planes(C::Parallel, "par", top, x, top, x), planeCn("f", p, z, true)}},
        {{pointCn("pt", p), lines(C::Perpendicular, "pp", top, x, top, y, false)},
         {pointCn("pt", p), lines(C::Perpendicular, "pp", top, x, top, y, true)}},
        {{pointCn("pt", p), planeCn("f", top, z, false)}, {pointCn("pt", p), planeCn("f", top, z, true)}},
        {{planeCn("f1", p, x), planeDt("f2", top, y, 1, false)},
         {planeCn("f1", p, x), planeDt("f2", top, y, 1, true)}},
        {{lineCn("pin1", p, z), lineCn("pin2", p + Vector3(2, 0, 0), z, false)},
         {lineCn("pin1", p, z), lineCn("pin2", p + Vector3(2, 0, 0), z, true)}},
    };
    for (const auto& pair : pairs) {
        const Connection straight = inferOne(pair[0]);
        const Connection mixed = inferOne(pair[1]);
        SCOPED_TRACE(straight.getConstraints().front().getName() + "+" +
                     straight.getConstraints().back().getName());
        EXPECT_EQ(mixed.getTypeName(), straight.getTypeName());
        // Each frame is placed with its own group, because the two groups are separate objects
        // with differently ordered geometries.
        const Transform3 a = worldPlacement(pair[0], straight.getBaseFrame());
        const Transform3 b = worldPlacement(pair[1], mixed.getBaseFrame());
        expectNear(b.getTranslation(), a.getTranslation(), "origin");
        // This is a comparison by components, so the z axes must agree in sense too; the x and y
        // axes are not compared.
        expectNear(axisOf(b, Vector3::K()), axisOf(a, Vector3::K()), "z axis");
    }
}

// The universal joint's frame is spanned by the two perpendicular axes and their cross product, in
// that order and sense, whichever order the axis constraint lists its geometries in.
TEST(TwoConstraintRules, UniversalFrameAxesAreTheTwoAxesAndTheirCross) {
    const Vector3 p(1, 0.5, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), top(0, 0, 2);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "axis constraint listed from B" : "axis constraint listed from A");
        const std::vector<C> group{pointCn("pt", p), lines(C::Perpendicular, "pp", top, x, top, y, swapped)};
        const Connection universal = inferOne(group);
        // The axis checks below only make sense for this joint, so a wrong type ends the test at
        // once, including the remaining pass of the loop.
        ASSERT_EQ(universal.getTypeName(), "Universal");
        // The point constraint's first geometry is on A, whose line runs along x; B's along y.
        const Transform3 base = worldPlacement(group, universal.getBaseFrame());
        // Sense matters here: taking the two axes in the other order would give y cross x, which
        // is -z, and fail the last check.
        expectNear(axisOf(base, Vector3::I()), x, "x axis");
        expectNear(axisOf(base, Vector3::J()), y, "y axis");
        expectNear(axisOf(base, Vector3::K()), z, "z axis");
    }
}
