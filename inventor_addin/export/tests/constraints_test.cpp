// Constraint elements: the element of each Inventor kind, each geometry in the owning occurrence's
// coordinates, the insert's plane element and the error entries of what did not translate.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ConstraintScene.h"

namespace {

namespace code = inventor::code;

// Joins the children as "element:name" in document order with one space between, for example
// "Concentric:PIN Coincident:PIN_Coincident". One comparison therefore checks the kinds, names,
// order and number of the elements, and an empty list gives an empty string.
std::string elementsOf(pugi::xml_node list) {
    std::string names;
    for (pugi::xml_node node : list.children())
        names += (names.empty() ? "" : " ") + std::string(node.name()) + ":" + node.attribute("name").value();
    return names;
}

// The elements text is the whole list as elementsOf gives it, so an extra element fails the case
// just as a wrong one does.
struct KindCase {
    LONG type;
    double offset;
    const char* elements;
};

// Mate and flush share one rule: a zero offset gives Coincident, another one Distance. The 1e-13
// row shows that zero is judged with a tolerance, and the -1 row that a negative offset is still a
// distance. Tangent has no element of its own and falls to UnknownConstraint.
TEST(Constraints, EachKindWritesItsElement) {
    const KindCase cases[] = {
        {code::MateConstraint, 0, "Coincident:C"},      {code::MateConstraint, 2.5, "Distance:C"},
        {code::FlushConstraint, 1e-13, "Coincident:C"}, {code::FlushConstraint, -1, "Distance:C"},
        {code::AngleConstraint, 0.5, "Angle:C"},        {code::TangentConstraint, 0, "UnknownConstraint:C"},
    };
    for (const KindCase& c : cases) {
        // Each case gets its own scene, so the exported list can hold nothing but that case's
        // constraint.
        ConstraintScene scene;
        // constrain hands back the new constraint by reference. Its offset has to be set before
        // SceneExport is built, because the result is read straight after that.
        scene.constrain(L"C", c.type, scene.on(scene.moved, L"TOP"), scene.on(scene.turned, L"BOTTOM"))
            .offset = c.offset;
        SceneExport result(scene.session);
        // A run that finishes with error entries ends with 1033, so this code must be accepted
        // besides plain success: the tangent row is reported as not supported.
        ASSERT_TRUE(result.run.succeeded() || result.run.endedWith(1033)) << result.run.failure;
        const pugi::xml_node list = result.rootList("Constraints");
        EXPECT_EQ(elementsOf(list), c.elements) << c.type << " " << c.offset;
        // The offset is never written: two geometries and nothing else.
        EXPECT_EQ(std::distance(list.first_child().children().begin(), list.first_child().children().end()),
                  2);
    }
}

// hasAxis tells a missing Axis element from a zero axis: with false the element must be absent,
// with true it must hold the three numbers of axis, even if they are zeros.
struct GeometryCase {
    const wchar_t* entity;
    bool nested;
    const char* geomType;
    std::array<double, 3> position;  // in the block's own coordinates
    std::array<double, 3> axis;
    bool hasAxis;
};

// Entity two is always on "Block:1"; entity one is the case's, on "Block:2" or inside "Sub:1".
TEST(Constraints, EveryGeometryInTheOwningOccurrencesCoordinates) {
    // Expected values are the block's own numbers, whichever occurrence carries the entity. A
    // direction is expected at unit length: RAIL has 1/sqrt(2) along x and z, and the squares 0.5
    // + 0.5 add up to 1.
    const GeometryCase cases[] = {
        {L"TOP", false, "plane", {0, 0, 1}, {0, 0, 1}, true},
        {L"BORE", true, "cylinder", {1, 1, 0}, {0, 0, 1}, true},
        {L"TAPER", false, "cone", {1, 2, 0}, {0, 1, 0}, true},
        {L"RING", true, "line", {0, 1, 2}, {1, 0, 0}, true},
        // A sphere has no axis: a zero one is written.
        {L"BALL", false, "sphere", {3, 1, 1}, {0, 0, 0}, true},
        {L"RIM", true, "circle", {0, 0, 1}, {0, 0, 1}, true},
        {L"RAIL", false, "line", {0, 0, 0}, {1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)}, true},
        {L"TIP", true, "point", {1, 2, 3}, {0, 0, 0}, false},
        {L"MID", false, "plane", {0, 0.5, 0}, {0, 1, 0}, true},
    };
    for (const GeometryCase& c : cases) {
        ConstraintScene scene;
        // The case's entity goes in first, because the checks below rely on the first
        // ConstraintGeometry belonging to entity one and its next sibling to entity two.
        scene.constrain(L"C", code::MateConstraint,
                        scene.on(c.nested ? scene.nested : scene.turned, c.entity),
                        scene.on(scene.moved, L"TOP"));
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
        EXPECT_TRUE(result.errorText.empty()) << result.errorText;
        const pugi::xml_node first = result.rootList("Constraints").first_child().child("ConstraintGeometry");
        EXPECT_STREQ(first.attribute("geomType").value(), c.geomType);
        EXPECT_EQ(instancePath(first), c.nested ? "Sub:1/Block:1" : "Block:2");
        // For the nested case both the placement of "Sub:1" and that of the block inside it have
        // to be taken out. Undoing just one of them would leave an offset here wherever the other
        // moves the point.
        const std::array<double, 3> position = triple(first.child("Position"));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(position[i], c.position[i], 1e-9) << c.geomType;
        if (!c.hasAxis) {
            EXPECT_FALSE(first.child("Axis"));
        } else {
            const std::array<double, 3> axis = triple(first.child("Axis"));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(axis[i], c.axis[i], 1e-9) << c.geomType;
        }
        const pugi::xml_node second = first.next_sibling("ConstraintGeometry");
        EXPECT_EQ(instancePath(second), "Block:1");
        // TOP lies at height 1 in the block, so a z of 1 shows that the second side is brought
        // into its own occurrence's coordinates too, not into those of the first.
        EXPECT_NEAR(triple(second.child("Position"))[2], 1, 1e-12);
    }
}

// An insert becomes two elements: a Concentric with the constraint's name, and a plane element
// whose kind and name suffix depend on what separates the centres once the offset is applied. RIM
// against itself starts at 0, so offset 1 leaves a distance. RIM and RIM_LOW are 4 apart, so
// offset 0 leaves a distance and -4 closes it.
TEST(Constraints, InsertAddsAPlaneElementNamedByTheCentresDistance) {
    struct Case {
        const wchar_t* other;
        double offset;
        const char* second;
    } cases[] = {
        {L"RIM", 0, "Coincident:PIN_Coincident"},
        {L"RIM", 1, "Distance:PIN_Distance"},
        {L"RIM_LOW", 0, "Distance:PIN_Distance"},
        // The offset along the second circle's axis brings the first centre onto the second.
        {L"RIM_LOW", -4, "Coincident:PIN_Coincident"},
    };
    for (const Case& c : cases) {
        ConstraintScene scene;
        // Both rims on the same placement: centres apart by the difference of their heights.
        scene
            .constrain(L"PIN", code::InsertConstraint, scene.on(scene.moved, L"RIM"),
                       scene.on(scene.moved, c.other))
            .offset = c.offset;
        SceneExport result(scene.session);
        ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
        const pugi::xml_node list = result.rootList("Constraints");
        // The order matters as well: Concentric comes first and the added element last, which is
        // why the checks below use first_child and last_child.
        EXPECT_EQ(elementsOf(list), std::string("Concentric:PIN ") + c.second);
        for (pugi::xml_node geometry : list.last_child().children("ConstraintGeometry"))
            EXPECT_STREQ(geometry.attribute("geomType").value(), "plane");
        // The Concentric keeps the circle of the rim. Just the added element restates its sides as
        // planes.
        EXPECT_STREQ(list.first_child().child("ConstraintGeometry").attribute("geomType").value(), "circle");
    }
}

// The line that closes each error entry. The parentheses are needed: with braces the string would
// be built from a list of two characters instead of 81 hyphens.
const std::string kHyphens(81, '-');

// Two different failures are covered. ROLL is of a kind without a translation, so its element
// becomes UnknownConstraint. WARP is an ordinary mate with one unusable side, so it stays
// Coincident and just that side is marked Unknown. AFTER shows that neither stops the constraints
// behind it.
TEST(Constraints, UntranslatableConstraintsAreReportedAndTheExportGoesOn) {
    ConstraintScene scene;
    scene.constrain(L"ROLL", code::TangentConstraint, scene.on(scene.turned, L"BALL"),
                    scene.on(scene.moved, L"TOP"));
    scene.constrain(L"WARP", code::MateConstraint, scene.on(scene.nested, L"FREEFORM"),
                    scene.on(scene.moved, L"TOP"));
    scene.constrain(L"AFTER", code::MateConstraint, scene.on(scene.turned, L"TOP"),
                    scene.on(scene.moved, L"TOP"));
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.endedWith(1033)) << result.run.failure;
    EXPECT_EQ(elementsOf(result.rootList("Constraints")),
              "UnknownConstraint:ROLL Coincident:WARP Coincident:AFTER");
    // The B-spline side keeps only its path.
    const pugi::xml_node warped =
        result.rootList("Constraints").child("Coincident").child("ConstraintGeometry");
    // child("Coincident") finds the first element of that name, which is WARP because AFTER was
    // added later. Changing the order of the constraints above would make these checks look at the
    // wrong element.
    EXPECT_STREQ(warped.attribute("geomType").value(), "Unknown");
    EXPECT_EQ(instancePath(warped), "Sub:1/Block:1");
    EXPECT_FALSE(warped.child("Position"));
    // Entries stand in the order of the constraints, each naming entity one's occurrence before
    // entity two's and closing with the hyphen line. One more newline ends the report. AFTER
    // translated fully and has no entry.
    EXPECT_EQ(
        result.errorText,
        "Constrained Instances: 'Block:2', 'Block:1'\nConstraint Name: ROLL\nError Details: Constraint is "
        "not supported. The constraint has been exported as unknown constraint.\n" +
            kHyphens +
            "\nConstrained Instances: 'Sub:1/Block:1', 'Block:1'\nConstraint Name: WARP\nError Details: "
            "Constraint geometry is not supported. The constraint geometry has been exported as unknown "
            "geometry.\n" +
            kHyphens + "\n" + "\n");
}

// A failure while the error entry itself is put together must not lose the entry. The occurrences
// become Unknown and the details stay empty, but the constraint's name and the closing line are
// still written.
TEST(Constraints, AnEntryWithoutItsFirstOccurrenceSaysUnknown) {
    ConstraintScene scene;
    scene.constrain(L"ROLL", code::TangentConstraint, scene.on(scene.turned, L"BALL"),
                    scene.on(scene.moved, L"TOP"));
    // The constraint's own read answers; the entry's second one fails.
    scene.session.faults().fail("AffectedOccurrenceOne").after(1);
    SceneExport result(scene.session);
    EXPECT_EQ(result.errorText, "Constrained Instances: Unknown\nConstraint Name: ROLL\nError Details: \n" +
                                    kHyphens + "\n" + "\n");
}

// Skipping is silent in both cases: the run has to succeed outright, not end with 1033, so neither
// the suppressed constraint nor the unreadable one counts as an error to report.
TEST(Constraints, SuppressedAndUnreadableConstraintsWriteNothing) {
    ConstraintScene scene;
    scene
        .constrain(L"OFF", code::MateConstraint, scene.on(scene.turned, L"TOP"),
                   scene.on(scene.moved, L"TOP"))
        .suppressed = true;
    scene.constrain(L"NO_ENTITY", code::MateConstraint, scene.on(scene.turned, L"TOP"),
                    scene.on(scene.moved, L"TOP"));
    scene.constrain(L"KEPT", code::MateConstraint, scene.on(scene.turned, L"TOP"),
                    scene.on(scene.moved, L"TOP"));
    // The last argument limits the fault to the constraint of that name. Without it the read of
    // EntityTwo would fail for KEPT as well, and nothing would be left to show that the export
    // goes on.
    scene.session.faults().fail("EntityTwo", inventor::FailureKind::NullObject, "NO_ENTITY");
    SceneExport result(scene.session);
    ASSERT_TRUE(result.run.succeeded()) << result.run.failure;
    EXPECT_EQ(elementsOf(result.rootList("Constraints")), "Coincident:KEPT");
}

}  // namespace
