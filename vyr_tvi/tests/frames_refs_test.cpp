// Frames, frame and body references and grounds through the host.

#include <string>
#include <vector>

#include "HostProgram.h"
#include "vyr_toolkit/BodyRef.h"
#include "vyr_toolkit/SubsystemRef.h"
#include "vyr_toolkit/LiveObjects.h"

namespace {

using namespace host;

// Builds a Frame through the nine-argument constructor: name, identifier, position, its unit and
// reference frame, then orientation, its unit, type and reference frame. The orientation is given
// column by column, so its columns are (0,1,0), (-1,0,0) and (0,0,1). It differs from its
// transpose, so swapping rows and columns on the way through would show.
HostValue frame(const std::string& name = "f", std::int32_t id = 7) {
    return make("Frame",
                {text(name), i32(id), col3(1, 2, 3), text("mm"), text("base"),
                 mat(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1}), text("deg"), text("EulerXYZ"), text("world")});
}

// Only the name varies. The quantities are plain ones because the tests here compare which body is
// reached, not its mass properties.
HostValue body(const std::string& name = "b") {
    return make("Body", {text(name), num(1), text("kg"), identity3(), text("kg*m^2"), num(1), text("m^3"),
                         num(1), text("m^2"), text("b.stl")});
}

// Makes arrays of a chosen class and complexity, which the double-valued helpers such as mat do
// not offer. Its callers expect a refusal on the class or the complexity, so the element values do
// not matter.
HostValue numeric(std::vector<std::size_t> dims, txClassID id, txComplexity complexity = txREAL) {
    return HostValue::adopt(txCreateNumericArray(dims, id, complexity));
}

class Frames : public Program {};

TEST_F(Frames, LongConstructorKeepsEveryValue) {
    HostValue f = frame();
    EXPECT_EQ(textOf(f, "getName"), "f");
    EXPECT_EQ(on(f, "getID").asInt32(), 7);
    EXPECT_EQ(on(f, "getPosition").values(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(textOf(f, "getPositionString"), "[1,2,3]");
    EXPECT_EQ(textOf(f, "getPositionUnits"), "mm");
    EXPECT_EQ(textOf(f, "getPosRefFrame"), "base");
    EXPECT_EQ(on(f, "getOrientation").values(), (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    // The nine values are written in storage order, three to a group, so each group is a column of
    // the host's matrix: 0,1,0 is the first column, not the first row.
    EXPECT_EQ(textOf(f, "getOrientationString"), "0,1,0;-1,0,0;0,0,1");  // no brackets of its own
    EXPECT_EQ(textOf(f, "getOrientationUnits"), "deg");
    EXPECT_EQ(textOf(f, "getOrientationType"), "EulerXYZ");
    EXPECT_EQ(textOf(f, "getOrientationRefFrame"), "world");
}

// The three inputs are name, identifier and position unit. Everything else must come from the
// toolkit, here a zero position and the type RotationMatrix.
TEST_F(Frames, ShortConstructorTakesTheToolkitDefaults) {
    HostValue f = make("Frame", {text("short"), i32(3), text("in")});
    EXPECT_EQ(on(f, "getID").asInt32(), 3);
    EXPECT_EQ(textOf(f, "getPositionUnits"), "in");
    EXPECT_EQ(on(f, "getPosition").values(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(textOf(f, "getOrientationType"), "RotationMatrix");
}

TEST_F(Frames, NegativeIdentifiersComeBackSignExtended) {
    HostValue id = on(frame("f", -5), "getID");
    // -5 is 0xFFFFFFFB in 32 bits. The whole 64-bit slot is compared, because asInt32 would not
    // show whether the upper half was filled with the sign.
    EXPECT_EQ(id.slot(), 0xFFFFFFFFFFFFFFFBull);
    // The identifier input counts only its low 32 bits.
    HostValue f = make("Frame", {text("g"), HostValue::rawSlot(0x1234567800000009ull), text("m")});
    // The upper half 0x12345678 is dropped and 9 remains. It is positive, so the widened answer
    // has zeros above it.
    EXPECT_EQ(on(f, "getID").slot(), 9u);
}

TEST_F(Frames, SettersStoreValuesAndUnitsOnly) {
    HostValue f = frame();
    // Set as a row but read back as a 3 x 1 column: the getter answers in one shape whatever shape
    // was stored.
    on(f, "setPosition", {row3(4, 5, 6)});
    HostValue p = on(f, "getPosition");
    EXPECT_EQ(p.rows(), 3u);
    EXPECT_EQ(p.columns(), 1u);
    EXPECT_EQ(p.values(), (std::vector<double>{4, 5, 6}));
    // A unit setter only relabels: 4, 5, 6 in mm become 4, 5, 6 in ft. A caller who wants a
    // conversion must set the position as well.
    on(f, "setPositionUnits", {text("ft")});
    EXPECT_EQ(textOf(f, "getPositionUnits"), "ft");
    EXPECT_EQ(on(f, "getPosition").values(), (std::vector<double>{4, 5, 6}));  // not converted
    on(f, "setOrientation", {identity3()});
    EXPECT_EQ(textOf(f, "getOrientationUnits"), "deg");
    on(f, "setOrientationUnits", {text("rad")});
    on(f, "setOrientationType", {text("AxisAngle")});
    EXPECT_EQ(textOf(f, "getOrientationType"), "AxisAngle");
    EXPECT_EQ(on(f, "getOrientation").values(), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    on(f, "setPosRefFrame", {text("other")});
    on(f, "setOrientationRefFrame", {text("")});
    EXPECT_EQ(textOf(f, "getPosRefFrame"), "other");
    EXPECT_EQ(textOf(f, "getOrientationRefFrame"), "");
}

TEST_F(Frames, AutoNameReadsAnUnsigned32BitNumber) {
    HostValue f = frame();
    // 4000000000 lies above the signed 32-bit maximum of 2147483647, so a signed read would name
    // the frame with -294967296.
    on(f, "setAutoName", {u32(4000000000u)});
    EXPECT_EQ(textOf(f, "getName"), "Frame_4000000000");
    // The upper half is all ones and must be ignored. The low half alone gives 7.
    on(f, "setAutoName", {HostValue::rawSlot(0xFFFFFFFF00000007ull)});
    EXPECT_EQ(textOf(f, "getName"), "Frame_7");
}

// Refused vectors and matrices leave the frame as it was; accepted ones are stored.
TEST_F(Frames, PositionAndOrientationShapes) {
    // Each accepted case carries nothing but nines, which lets one comparison below serve
    // positions and orientations alike.
    struct Case {
        const char* what;
        const char* method;
        HostValue value;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"3 x 1 position", "setPosition", col3(9, 9, 9), true},
        {"1 x 3 position", "setPosition", row3(9, 9, 9), true},
        {"2 x 2 position", "setPosition", mat(2, 2, {9, 9, 9, 9}), false},
        {"1 x 2 position", "setPosition", mat(1, 2, {9, 9}), false},
        {"4 x 1 position", "setPosition", mat(4, 1, {9, 9, 9, 9}), false},
        {"3 x 1 single position", "setPosition", numeric({3, 1}, txSINGLE_CLASS), false},
        {"3 x 1 complex position", "setPosition", numeric({3, 1}, txDOUBLE_CLASS, txCOMPLEX), false},
        {"text position", "setPosition", text("[9 9 9]"), false},
        {"3 x 3 orientation", "setOrientation", mat(3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 9}), true},
        {"9 x 1 orientation", "setOrientation", mat(9, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9}), false},
        {"3 x 1 orientation", "setOrientation", col3(9, 9, 9), false},
        {"3 x 3 int32 orientation", "setOrientation", numeric({3, 3}, txINT32_CLASS), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new frame for each case, so that a value stored by an accepted case cannot hide a
        // wrong write in a later refused one.
        HostValue f = frame();
        // The getter has to match the setter under test, since both the earlier and the later
        // value are read through it.
        const std::string getter = std::string(c.method) == "setPosition" ? "getPosition" : "getOrientation";
        std::vector<double> before = on(f, getter).values();
        if (c.accepted) {
            on(f, c.method, {c.value});
            // The earlier value supplies the length, 3 for a position and 9 for an orientation.
            EXPECT_EQ(on(f, getter).values(), std::vector<double>(before.size(), 9.0));
        } else {
            // Overload 0 is called directly, so the refusal is the binding's own and does not
            // depend on the host matching arguments to a signature.
            EXPECT_THROW(HostHarness::callOverload("vyrimport.Frame", c.method, 0, {f, c.value}), HostError);
            EXPECT_EQ(on(f, getter).values(), before);
        }
    }
}

// The 1 x 2 position is the only unfit input. The count must be zero afterwards, so a frame begun
// before the shape check would have to be released again.
TEST_F(Frames, ConstructorWithARefusedPositionMakesNoFrame) {
    EXPECT_THROW(make("Frame", {text("f"), i32(1), mat(1, 2, {1, 2}), text("m"), text(""), identity3(),
                                text("rad"), text("RotationMatrix"), text("")}),
                 HostError);
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Frame"), 0u);
}

class References : public Program {};

TEST_F(References, LinksOfABodyAreSharedAndWrappedAnewEachTime) {
    HostValue b = body();
    HostValue f1 = frame("one");
    // The list becomes one, two, one. The wrapper of the second frame is a temporary that ends
    // with its statement, so from then on the body's own hold keeps that frame alive.
    on(b, "addLink", {f1});
    on(b, "addLink", {frame("two")});
    on(b, "addLink", {f1});  // repeats are kept
    EXPECT_EQ(on(b, "getLinkCount").asInt32(), 3);
    HostValue first = on(b, "getLinkAt", {i32(0)});
    HostValue again = on(b, "getLinkAt", {i32(2)});
    EXPECT_EQ(first.className(), "vyrimport.Frame");
    // objectAt0 identifies the host's wrapper and sameToolkitObject the toolkit object behind it.
    // Two lookups give different wrappers of one frame, so code must not compare wrappers to tell
    // frames apart.
    EXPECT_NE(first.objectAt0(), again.objectAt0());
    EXPECT_TRUE(sameToolkitObject(first, f1));
    EXPECT_TRUE(sameToolkitObject(again, f1));
    EXPECT_EQ(textOf(on(b, "getLinkAt", {i32(1)}), "getName"), "two");
    // Three links have the indices 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(on(b, "getLinkAt", {i32(3)}), HostError);
    on(first, "setPosition", {col3(7, 7, 7)});  // the wrapped read-only frame is changeable
    EXPECT_EQ(on(f1, "getPosition").values(), (std::vector<double>{7, 7, 7}));
}

TEST_F(References, OriginAndCentreOfGravityFrames) {
    HostValue b = body();
    HostValue f = frame("cg");
    on(b, "setCGFrame", {f});
    // No variable keeps this wrapper. The name read at the end can only come from the frame the
    // body holds.
    on(b, "setOriginFrame", {frame("origin")});
    EXPECT_TRUE(sameToolkitObject(on(b, "getCGFrame"), f));
    EXPECT_EQ(textOf(on(b, "getOriginFrame"), "getName"), "origin");
}

TEST_F(References, FrameReferenceAnswersItsFramesName) {
    HostValue f = frame("target");
    HostValue ref = make("FrameRef", {f});
    EXPECT_EQ(textOf(ref, "getName"), "target");
    EXPECT_TRUE(sameToolkitObject(on(ref, "getFrame"), f));
    // The reference has no name of its own to go stale: after the frame is exchanged, getName
    // answers with the new frame's name.
    on(ref, "setFrame", {frame("other")});
    EXPECT_EQ(textOf(ref, "getName"), "other");
    // Both temporaries live until the comparison is done, so the addresses differ because there
    // are two wrappers and not by chance of reuse.
    EXPECT_NE(on(ref, "getFrame").objectAt0(), on(ref, "getFrame").objectAt0());
}

TEST_F(References, GroundConstructorReportsNoOutputYetHoldsItsGround) {
    HostValue f = frame("fixed");
    CallResult made = callClass("Ground", "Ground", {text("ground"), f});
    // The constructor counts no produced outputs although slot 0 is filled. A caller who trusts
    // the count alone would miss the object.
    EXPECT_EQ(made.produced, 0);
    HostValue ground = made.at(0);
    EXPECT_FALSE(isEmpty(ground));
    EXPECT_EQ(textOf(ground, "getName"), "ground");
    EXPECT_TRUE(sameToolkitObject(on(ground, "getFrame"), f));
}

TEST_F(References, AFrameLivesUntilTheLastOfItsHoldersLetsGo) {
    // Both orders of release are run, since a hold missing on either side would show in only one
    // of them.
    for (bool frameFirst : {true, false}) {
        SCOPED_TRACE(frameFirst);
        HostValue f = frame("held");
        HostValue ground = make("Ground", {text("g"), f});
        if (frameFirst) {
            // Assigning an empty HostValue drops the host's wrapper. The count stays at 1 because
            // the ground still holds the frame.
            f = HostValue();
            EXPECT_EQ(vyr_toolkit::LiveObjects::count("Frame"), 1u);
            EXPECT_EQ(textOf(on(ground, "getFrame"), "getName"), "held");
            ground = HostValue();
        } else {
            // In this order the ground goes first and must release only its own hold, leaving the
            // frame usable through f.
            ground = HostValue();
            EXPECT_EQ(textOf(f, "getName"), "held");
            f = HostValue();
        }
        EXPECT_EQ(vyr_toolkit::LiveObjects::count("Frame"), 0u);
    }
}

TEST_F(References, BodyReferencesShareTheirBody) {
    HostValue b = body("shared");
    // The translation goes in as a row here, while the placement test further down also passes a
    // column. Both shapes are accepted.
    HostValue placed = make("BodyRef", {text("placed"), b, identity3(), row3(1, 2, 3)});
    HostValue plain = make("BodyRef", {text("plain"), b});
    HostValue one = on(placed, "getBody");
    HostValue two = on(placed, "getBody");
    EXPECT_NE(one.objectAt0(), two.objectAt0());
    EXPECT_TRUE(sameToolkitObject(one, b));
    EXPECT_TRUE(sameToolkitObject(on(plain, "getBody"), b));
    // Nine values of a valid identity, but laid out 1 x 9. The shape decides, not the number of
    // elements.
    EXPECT_THROW(make("BodyRef", {text("bad"), b, mat(1, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1}), row3(1, 2, 3)}),
                 HostError);
    EXPECT_THROW(make("BodyRef", {text("bad"), b, identity3(), mat(2, 1, {1, 2})}), HostError);
    EXPECT_THROW(make("BodyRef", {text("bad"), frame()}), HostError);  // a frame is no body
    // Only placed and plain remain, so none of the three refused calls left a reference behind.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("BodyRef"), 2u);
}

// The long constructors hand the toolkit the rotation in the host's column-by-column order, the
// translation and the scale 1.0; the short ones leave the toolkit's identity placement.
TEST_F(References, PlacementsReachTheToolkitInHostOrderWithScaleOne) {
    // Nine different values, so that a change of order shows: read by rows, the list would start
    // 1, 4, 7.
    const std::vector<double> rotation = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // column by column
    const std::vector<double> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case {
        const char* what;
        HostValue made;
        std::vector<double> rotation;
        std::vector<double> translation;
    };
    HostValue inner = make("Subsystem", {text("inner")});
    std::vector<Case> cases = {
        {"placed body",
         make("BodyRef", {text("p"), body(), mat(3, 3, rotation), row3(4, 5, 6)}),
         rotation,
         {4, 5, 6}},
        {"plain body", make("BodyRef", {text("q"), body()}), identity, {0, 0, 0}},
        {"placed subsystem",
         make("SubsystemRef", {text("p"), inner, mat(3, 3, rotation), col3(-1, -2, -3)}),
         rotation,
         {-1, -2, -3}},
        {"plain subsystem", make("SubsystemRef", {text("q"), inner}), identity, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds of reference are reached as a Transform, so one check covers bodies and
        // subsystems.
        auto placement = toolkitOf<vyr_toolkit::Transform>(c.made);
        // Stops the test here if there is no placement, because the next lines dereference it.
        ASSERT_TRUE(placement);
        EXPECT_EQ(std::vector<double>(placement->rotation, placement->rotation + 9), c.rotation);
        EXPECT_EQ(std::vector<double>(placement->translation, placement->translation + 3), c.translation);
        EXPECT_EQ(placement->scale, 1.0);
    }
}

}  // namespace
