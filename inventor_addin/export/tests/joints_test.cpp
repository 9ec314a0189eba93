// Joint elements: the kinds, the frames that origin, alignment, gap and offsets define (checked by
// where they carry known points), and the error entries of what does not translate.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ConstraintScene.h"

namespace {

namespace code = inventor::code;
using Point = std::array<double, 3>;

// Compares component by component within 1e-9, since rotated coordinates come out of
// floating-point arithmetic and are read back from text. The label names the frame part, so a
// failure shows which axis or origin is off.
void expectPoint(const Point& actual, const Point& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " component " << i;
}

// The frame's origin and the ends of its three unit axes, in the occurrence's coordinates.
void expectFrame(pugi::xml_node frame, const Point& origin, const Point& x, const Point& y, const Point& z) {
    const FrameTransform transform(frame);
    // A frame without a Transform would otherwise be compared as all zeros. ASSERT_TRUE leaves
    // only this helper, so the calling test still runs on after such a failure.
    ASSERT_TRUE(transform.present) << frame.name();
    const std::string name = frame.name();
    expectPoint(transform.apply({0, 0, 0}), origin, name + " origin");
    const Point ends[3] = {x, y, z};
    const Point units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The expected axes are directions, while apply returns positions, so the origin is added to
    // each one. With origin (0, 0, 1.5) and z axis (0, 0, 1), the point (0, 0, 1) must land at (0,
    // 0, 2.5).
    for (int axis = 0; axis < 3; ++axis)
        expectPoint(transform.apply(units[axis]),
                    {origin[0] + ends[axis][0], origin[1] + ends[axis][1], origin[2] + ends[axis][2]},
                    name + " axis " + std::to_string(axis));
}

// Gives the first joint of the list, or pugixml's null node when there is none. The name fits the
// tests that write a single joint; where two are written, it picks the one added first.
pugi::xml_node onlyJoint(const SceneExport& result) {
    return result.rootList("Joints").first_child();
}

TEST(Joints, EachKindWritesItsElementAndAnUnknownOneIsAWeld) {
    const std::pair<LONG, const char*> cases[] = {
        {code::RigidJoint, "Weld"},      {code::RotationalJoint, "Revolute"},
        {code::SlideJoint, "Prismatic"}, {code::CylindricalJoint, "Cylindrical"},
        {code::PlanarJoint, "Planar"},   {code::BallJoint, "Spherical"},
        {code::AutomaticJoint, "Weld"},
    };
    // Each kind gets a scene of its own, so the first joint in the list is the one under test and
    // no error text carries over from another kind.
    for (const auto& [type, element] : cases) {
        ConstraintScene scene;
        scene.join(L"J", type);
        SceneExport result(scene.session);
        const pugi::xml_node joint = onlyJoint(result);
        EXPECT_STREQ(joint.name(), element);
        EXPECT_STREQ(joint.attribute("name").value(), "J");
        // Side two of the joint is written as the base and side one as the follower, which is why
        // "Block:1" comes first here although join fills in "Block:2" as side one.
        EXPECT_EQ(instancePath(joint.child("BaseFrame")), "Block:1");
        EXPECT_EQ(instancePath(joint.child("FollowerFrame")), "Block:2");
        // Two kinds give a Weld, and only the report tells them apart: a rigid joint must leave it
        // empty, an automatic one must put an entry in it.
        EXPECT_EQ(result.errorText.empty(), type != code::AutomaticJoint) << result.errorText;
    }
}

TEST(Joints, RevoluteGapMovesOnlyTheBaseFrameAlongItsZ) {
    ConstraintScene scene;
    // The gap of 0.5 is added along the base's +z, taking its origin from z = 1 to z = 1.5, while
    // the follower stays at z = 1.
    scene.join(L"HINGE", code::RotationalJoint).gap = 0.5;
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    const pugi::xml_node joint = onlyJoint(result);
    // Both top faces at z = 1 of their blocks, normal +z; no alignment: X falls back to +x.
    expectFrame(joint.child("BaseFrame"), {0, 0, 1.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    expectFrame(joint.child("FollowerFrame"), {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(Joints, PrismaticFramesSlideAlongTheAlignmentMadePerpendicular) {
    ConstraintScene scene;
    // The reference leads to the joint stored in the scene, so what is set through it before
    // SceneExport is built takes part in the export.
    inventor::JointData& joint = scene.join(L"SLIDE", code::SlideJoint);
    // RAIL is (1, 0, 1) and the top's normal (0, 0, 1). Taking away the part along the normal, 1 *
    // (0, 0, 1), leaves (1, 0, 0), the sliding direction that must end up as the frame's z.
    joint.two.alignment =
        scene.on(scene.moved, L"RAIL");  // (1, 0, 1): its part across the top's normal is +x
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    // Frame axes (Y, Z, X) of step 11: x = +y, y = +z, z = +x.
    expectFrame(onlyJoint(result).child("BaseFrame"), {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
}

// One follower setup and the frame expected from it, in the coordinates of "Block:2" and not of
// the assembly. The axes are directions, as expectFrame takes them.
struct FollowerCase {
    const wchar_t* entity;
    bool flipAlignment;
    bool flipOrigin;
    Point origin, x, y, z;
};

// The follower's Z follows the base's direction (+z in assembly coordinates); the flips turn X and
// Y. "Block:2" is turned 90 degrees about z, which leaves normals along z as they are.
TEST(Joints, FollowerFrameFollowsTheBaseDirectionAndItsFlips) {
    // BOTTOM's normal is -z, so its frame is turned half way round its Y to make Z follow the
    // base: X becomes -x and Y stays -y. Either flip alone is a half turn about Z, negating X and
    // Y. In the last case the two reversals of X cancel, which gives +x again.
    const FollowerCase cases[] = {
        {L"TOP", false, false, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {L"BOTTOM", false, false, {0, 0, -3}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {L"TOP", true, false, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {L"TOP", false, true, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {L"BOTTOM", true, false, {0, 0, -3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const FollowerCase& c : cases) {
        ConstraintScene scene;
        inventor::JointData& joint = scene.join(L"J", code::CylindricalJoint);
        // Only side one, the follower, changes. The base stays on the top of "Block:1", which is
        // only shifted, so its direction is +z in the assembly in every case.
        joint.one.origin = scene.on(scene.turned, c.entity);
        joint.flipAlignment = c.flipAlignment;
        joint.flipOrigin = c.flipOrigin;
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
        // The entity is compared as a wstring, so the text decides and not the address of the
        // literal.
        SCOPED_TRACE(std::string(c.entity == std::wstring(L"TOP") ? "top " : "bottom ") +
                     (c.flipAlignment ? "flipped alignment " : "") + (c.flipOrigin ? "flipped origin" : ""));
        expectFrame(onlyJoint(result).child("FollowerFrame"), c.origin, c.x, c.y, c.z);
    }
}

TEST(Joints, BetweenTwoFacesPutsTheOriginMidway) {
    ConstraintScene scene;
    inventor::JointData& joint = scene.join(L"MIDDLE", code::PlanarJoint);
    // The midpoint of z = 1 and z = -3 is (1 + -3) / 2 = -1. The normals are opposite, +z and -z,
    // which still counts as parallel, and the frame's Z is expected along the first face's normal.
    joint.two.originKind = code::BetweenTwoFacesOrigin;
    joint.two.faceOne = scene.on(scene.moved, L"TOP");     // z = 1
    joint.two.faceTwo = scene.on(scene.moved, L"BOTTOM");  // z = -3
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    expectFrame(onlyJoint(result).child("BaseFrame"), {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(Joints, OffsetsMoveTheOriginByValueOrOntoAGeometry) {
    ConstraintScene scene;
    inventor::JointData& joint = scene.join(L"OFFSET", code::BallJoint);
    // The start is the top face's origin (0, 0, 1). X moves by the value 2, Y moves until it meets
    // the plane y = 3, and z is left alone, which gives (2, 3, 1).
    joint.two.originKind = code::OffsetOrigin;
    joint.two.offsetX = 2;
    joint.two.offsetYGeometry = scene.on(scene.moved, L"FRONT");  // the plane y = 3
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    expectFrame(onlyJoint(result).child("BaseFrame"), {2, 3, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(Joints, AnAlignmentAlongTheOriginsAxisTakesTheFallbackAxis) {
    ConstraintScene scene;
    // UP runs along the top's normal, so nothing is left of it once the part along the normal is
    // taken away. The frame must then be the same as with no alignment at all.
    scene.join(L"J", code::RotationalJoint).two.alignment = scene.on(scene.moved, L"UP");
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    expectFrame(onlyJoint(result).child("BaseFrame"), {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(Joints, WithoutABaseDirectionTheFollowerSkipsTheSignTest) {
    ConstraintScene scene;
    scene.join(L"J", code::RotationalJoint).one.origin = scene.on(scene.turned, L"BOTTOM");
    // The fault hits the base's occurrence, as side two is the base. It has to be set before the
    // export runs, and it costs the joint its BaseFrame without ending the run.
    scene.session.faults().fail("AssemblyJoint.AffectedOccurrenceTwo");
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    const pugi::xml_node joint = onlyJoint(result);
    EXPECT_FALSE(joint.child("BaseFrame"));
    // With no base direction to compare with, Z keeps the bottom's own normal -z. X is the
    // fallback +x, and Y = Z x X = (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
    expectFrame(joint.child("FollowerFrame"), {0, 0, -3}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
}

// Parentheses matter here: with braces the string would hold two characters, the one with code 81
// and a hyphen.
const std::string kHyphens(81, '-');

// Builds the whole report entry of one joint, rule of hyphens included, so the tests compare the
// exact text. The follower is named before the base, the reverse of the order of the frames in the
// XML.
std::string jointEntry(const std::string& name, const std::string& details) {
    return "Jointed Instances: 'Block:2', 'Block:1'\nJoint Name: " + name + "\nError Details: " + details +
           "\n" + kHyphens + "\n";
}

// Three cases below expect this same text, among them the B-spline origin, where no offset was
// set.
const char* const kOffsetText =
    "Cannot process joint origin offset successfully. The offset value might be ignored.";

// make turns the sound joint it is given into the faulty one; its lambdas capture nothing, so they
// fit a plain function pointer. baseOrigin is read only when baseTransform is true.
struct UntranslatableCase {
    const char* what;
    void (*make)(ConstraintScene&, inventor::JointData&);
    std::string details;
    bool baseTransform;  // the base frame still has its Transform
    Point baseOrigin;
};

TEST(Joints, UntranslatableJointsAreReportedAndTheExportGoesOn) {
    const UntranslatableCase cases[] = {
        {"no kind",
         [](ConstraintScene&, inventor::JointData& j) { j.type = code::AutomaticJoint; },
         "Joint is not supported. The joint has been exported as weld joint.",
         true,
         {0, 0, 1}},
        {"faces not parallel",
         [](ConstraintScene& s, inventor::JointData& j) {
             // TOP faces +z and SIDE +x, so there is no midpoint. The origin falls back to the top
             // face that join had already set, at (0, 0, 1).
             j.two.originKind = code::BetweenTwoFacesOrigin;
             j.two.faceOne = s.on(s.moved, L"TOP");
             j.two.faceTwo = s.on(s.moved, L"SIDE");
         },
         "One origin of this joint uses \"Between Two Faces\". The two faces are not parallel which is the "
         "case "
         "Kestrane Multibody Link cannot process at this time. The two reference faces are ignored and the "
         "result "
         "could be wrong.",
         true,
         {0, 0, 1}},
        {"no Y offset",
         [](ConstraintScene&, inventor::JointData& j) {
             // X has its offset and Y has none. The entry is written for Y, yet the X offset still
             // counts: the origin moves to x = 2.
             j.two.originKind = code::OffsetOrigin;
             j.two.offsetX = 2;
         },
         kOffsetText,
         true,
         {2, 0, 1}},
        {"offset plane parallel to its axis",
         [](ConstraintScene& s, inventor::JointData& j) {
             // SIDE is the plane x = 2, so a line along Y never meets it and y stays 0. X is given
             // as 0 so that Y alone causes the entry.
             j.two.originKind = code::OffsetOrigin;
             j.two.offsetX = 0;
             j.two.offsetYGeometry = s.on(s.moved, L"SIDE");
         },
         kOffsetText,
         true,
         {0, 0, 1}},
        {"origin on a B-spline face",
         [](ConstraintScene& s, inventor::JointData& j) { j.two.origin = s.on(s.moved, L"FREEFORM"); },
         kOffsetText,
         false,
         {0, 0, 0}},
    };
    for (const UntranslatableCase& c : cases) {
        SCOPED_TRACE(c.what);
        ConstraintScene scene;
        // The bad joint is added and changed before the second one, so it comes first in the list
        // and AFTER is its next sibling.
        c.make(scene, scene.join(L"BAD", code::RotationalJoint));
        scene.join(L"AFTER", code::RotationalJoint);
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.endedWith(1033)) << result.run.failure;
        // The text must match in full, which also proves that AFTER added no entry. The extra line
        // end is the one that closes the report file.
        EXPECT_EQ(result.errorText, jointEntry("BAD", c.details) + "\n");
        const pugi::xml_node bad = onlyJoint(result);
        const pugi::xml_node base = bad.child("BaseFrame");
        EXPECT_EQ(instancePath(base), "Block:1");
        // The base keeps its InstancePath in every case, but an origin with no usable geometry
        // leaves the Transform out. The follower's Transform must be there regardless.
        EXPECT_EQ(FrameTransform(base).present, c.baseTransform);
        if (c.baseTransform)
            expectPoint(FrameTransform(base).apply({0, 0, 0}), c.baseOrigin, "base origin");
        EXPECT_TRUE(FrameTransform(bad.child("FollowerFrame")).present);
        EXPECT_STREQ(bad.next_sibling().attribute("name").value(), "AFTER");
    }
}

TEST(Joints, SuppressedJointsAndOlderInventorsWriteNone) {
    {
        ConstraintScene scene;
        scene.join(L"OFF", code::RotationalJoint).suppressed = true;
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
        // A suppressed joint still leaves the empty Joints list in place, whereas major version 19
        // below drops the list itself. Constraints is checked there to show that the rest of the
        // assembly was written.
        EXPECT_TRUE(result.rootList("Joints"));
        EXPECT_FALSE(result.rootList("Joints").first_child());
    }
    {
        ConstraintScene scene;
        scene.join(L"J", code::RotationalJoint);
        scene.session.application().majorVersion = 19;
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
        EXPECT_FALSE(result.rootList("Joints"));
        EXPECT_TRUE(result.rootList("Constraints"));
    }
}

}  // namespace
