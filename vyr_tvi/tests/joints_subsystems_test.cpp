// Joints, primitives, subsystems, subsystem references and models through the host.

#include <fstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "testsupport/TempFolder.h"
#include "platform/ScopedCodePage.h"
#include "tcos/COSClass.h"
#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/LiveObjects.h"
#include "vyr_toolkit/CadFaults.h"

namespace {

using namespace host;

// The joint and subsystem tests need bodies only as things to refer to, so the name is the one
// input that varies. One test reads units, and it takes them from a root body made by the toolkit.
HostValue body(const std::string& name = "b") {
    return make("Body", {text(name), num(1), text("kg"), identity3(), text("kg*m^2"), num(1), text("m^3"),
                         num(1), text("m^2"), text("b.stl")});
}

// The common starting point: a model over an empty top subsystem and two body references to join.
// Members are initialised in the order they are declared, so top must stay above model, which
// takes it as an input. A Scene itself keeps one Subsystem alive and no Joint, which the live
// counts below rely on.
struct Scene {
    HostValue top = make("Subsystem", {text("top")});
    HostValue model = make("MBModel", {text(""), text(""), text(""), text(""), text(""), top});
    HostValue base = make("BodyRef", {text("base"), body("base")});
    HostValue arm = make("BodyRef", {text("arm"), body("arm")});

    // The order is model, base reference, follower reference, position, axis, unit, name. Tests
    // replace single entries by index, 0 for the model and 4 for the axis, so a change of order
    // here has to be followed there.
    std::vector<HostValue> jointArgs(const HostValue& from, const HostValue& to,
                                     HostValue position = col3(0, 0, 0)) {
        return {model, from, to, position, row3(0, 0, 1), text("mm"), text("j")};
    }
};

class Joints : public Program {};

TEST_F(Joints, ConstructorAndFactoriesMakeJointsWithFrames) {
    Scene s;
    HostValue made = make("Joint", s.jointArgs(s.base, s.arm));
    EXPECT_EQ(textOf(made, "getName"), "j");
    // The constructor makes the two frames but no primitives. Those are added by later calls.
    EXPECT_EQ(on(made, "getPrimitiveCount").asInt32(), 0);
    // The frame names derive from the joint's name: "j" gives "j_B" for the base side.
    EXPECT_EQ(textOf(on(made, "getBaseFrame"), "getName"), "j_B");
    // The getter answers with a FrameRef. Position and orientation need one more step, getFrame,
    // as the tests below take.
    EXPECT_EQ(on(made, "getBaseFrame").className(), "vyrimport.FrameRef");

    CallResult weld = callClass("Joint", "mbCreateWeldJoint", s.jointArgs(s.base, s.arm));
    // A factory reports its joint as one produced output, whereas the Primitive and Ground
    // constructors report none.
    EXPECT_EQ(weld.produced, 1);
    EXPECT_EQ(textOf(weld.at(0), "getType"), "Weld");
    CallResult free = callClass("Joint", "mbCreateSixDOFJoint", s.jointArgs(s.arm, s.base));
    EXPECT_EQ(textOf(free.at(0), "getTypeName"), "SixDOF");
    // The constructed joint and both factory joints are still held by local values, hence three.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Joint"), 3u);
}

// Position, axis and unit reach the toolkit, which places both frames at the position with z along the
// axis.
TEST_F(Joints, EveryCreatorPlacesBothFramesAtThePositionAlongTheAxis) {
    Scene s;
    for (const char* method : {"Joint", "mbCreateWeldJoint", "mbCreateSixDOFJoint"}) {
        SCOPED_TRACE(method);
        // The axis is given with length 3. The frames are expected to carry (0,1,0), so it is
        // scaled to unit length on the way.
        HostValue joint =
            callClass("Joint", method,
                      {s.model, s.base, s.arm, col3(10, 20, 30), row3(0, 3, 0), text("in"), text("j")})
                .at(0);
        for (const char* which : {"getBaseFrame", "getFollowerFrame"}) {
            SCOPED_TRACE(which);
            HostValue frame = on(on(joint, which), "getFrame");
            // Character 3 of the getter's name is the first one after "get": B for getBaseFrame, F
            // for getFollowerFrame. The expected names are therefore "j_B" and "j_F".
            EXPECT_EQ(textOf(frame, "getName"), std::string("j_") + (which[3] == 'B' ? "B" : "F"));
            EXPECT_EQ(on(frame, "getPosition").values(), (std::vector<double>{10, 20, 30}));
            EXPECT_EQ(textOf(frame, "getPositionUnits"), "in");
            // The host's matrix is column-major: its third column is the axis.
            std::vector<double> orientation = on(frame, "getOrientation").values();
            EXPECT_EQ((std::vector<double>{orientation[6], orientation[7], orientation[8]}),
                      (std::vector<double>{0, 1, 0}));
        }
    }
}

// A rotation that is not its own transpose: the host sees the frame's axes as the columns of the
// matrix, the axis of the joint third, and a right-handed frame.
TEST_F(Joints, AJointFrameReachesTheHostWithItsAxesAsColumns) {
    Scene s;
    HostValue joint = callClass("Joint", "Joint",
                                {s.model, s.base, s.arm, col3(0, 0, 0), row3(0, 3, 0), text("mm"), text("j")})
                          .at(0);
    HostValue matrix = on(on(on(joint, "getBaseFrame"), "getFrame"), "getOrientation");
    const std::vector<double> m = matrix.values();
    ASSERT_EQ(m.size(), 9u);
    // Splits the column-major array into the frame's axes: elements 0 to 2 are x, 3 to 5 are y and
    // 6 to 8 are z.
    const double x[3] = {m[0], m[1], m[2]}, y[3] = {m[3], m[4], m[5]}, z[3] = {m[6], m[7], m[8]};
    EXPECT_EQ((std::vector<double>{z[0], z[1], z[2]}), (std::vector<double>{0, 1, 0}));
    // Elements 1 and 3 mirror each other across the diagonal. Were they equal, this test could
    // miss a swap of rows and columns.
    EXPECT_NE(m[1], m[3]) << "the rotation is not symmetric, so its transpose would show";
    // In a right-handed frame x cross y is z. A transposed or mirrored matrix would give another
    // vector or the opposite sign.
    const double xCrossY[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                               x[0] * y[1] - x[1] * y[0]};
    // The products may carry rounding errors, so they are compared within a tolerance, unlike the
    // axis itself above.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xCrossY[i], z[i], 1e-12) << i;
    // Given back unchanged, the matrix keeps its meaning.
    HostValue frame = on(on(joint, "getFollowerFrame"), "getFrame");
    // The base frame's matrix is written to the follower frame and read again. If only one of the
    // two directions transposed, the comparison would fail, as the matrix is not symmetric.
    on(frame, "setOrientation", {matrix});
    EXPECT_EQ(on(frame, "getOrientation").values(), m);
}

TEST_F(Joints, AFactoryThatMakesNoJointGivesAnEmptyJoint) {
    Scene s;
    for (const char* factory : {"mbCreateWeldJoint", "mbCreateSixDOFJoint"}) {
        // The same body reference stands at both ends, and the factory makes no joint of that. It
        // raises no error: the result is a proper Joint wrapper with nothing behind it, so callers
        // must ask isEmpty before using it.
        HostValue none = callClass("Joint", factory, s.jointArgs(s.base, s.base)).at(0);
        EXPECT_EQ(none.className(), "vyrimport.Joint");
        EXPECT_TRUE(isEmpty(none));
        // An empty joint refuses its methods with a host error.
        EXPECT_THROW(on(none, "getType"), HostError);
    }
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Joint"), 0u);
}

TEST_F(Joints, AFactoryJointLivesAsLongAsItsOwners) {
    // The scene stands outside the inner block, so its top subsystem outlives both joint wrappers.
    Scene s;
    {
        HostValue kept = callClass("Joint", "mbCreateWeldJoint", s.jointArgs(s.base, s.arm)).at(0);
        // The subsystem becomes a second owner of this joint. The other one has nothing but its
        // wrapper.
        on(s.top, "addJoint", {kept});
        HostValue dropped = callClass("Joint", "mbCreateWeldJoint", s.jointArgs(s.arm, s.base)).at(0);
        // Both wrappers are still in scope, so both joints count. At the closing brace only the
        // unowned joint may go.
        EXPECT_EQ(vyr_toolkit::LiveObjects::count("Joint"), 2u);
    }
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Joint"), 1u);  // the subsystem holds one
    // Reaching the joint through the list shows that it is still usable, not merely counted.
    EXPECT_EQ(textOf(on(s.top, "getJointAt", {u32(0)}), "getType"), "Weld");
}

TEST_F(Joints, ARefusedPositionOrAxisCreatesNoJoint) {
    Scene s;
    // Taken before the calls and compared at the end, because a joint makes frames of its own and
    // a half-built one could leave them behind.
    std::size_t frames = vyr_toolkit::LiveObjects::count("Frame");
    for (const char* method : {"Joint", "mbCreateWeldJoint", "mbCreateSixDOFJoint"}) {
        SCOPED_TRACE(method);
        // Two elements instead of three for the position, with everything else valid.
        EXPECT_THROW(callClass("Joint", method, s.jointArgs(s.base, s.arm, mat(2, 1, {1, 2}))), HostError);
        auto args = s.jointArgs(s.base, s.arm);
        // Entry 4 is the axis. Four elements are refused although the first three alone would make
        // a valid one.
        args[4] = mat(1, 4, {0, 0, 1, 0});
        EXPECT_THROW(callClass("Joint", method, args), HostError);
        // Built afresh so that the wrong model is the only fault. Otherwise the axis above would
        // already explain the error.
        args = s.jointArgs(s.base, s.arm);
        args[0] = s.top;  // a subsystem is no model
        EXPECT_THROW(callClass("Joint", method, args), HostError);
    }
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Joint"), 0u);
    // Equal to the count at the start: no refused call left a frame behind.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Frame"), frames);
}

TEST_F(Joints, APrimitiveAddedByTheHostStaysSharedWithTheJoint) {
    Scene s;
    HostValue joint = make("Joint", s.jointArgs(s.base, s.arm));
    // The primitive starts with axis (1,0,0) and frame "j_B". Both are changed after it is added,
    // so the later values can only be seen in the joint if it shares the object.
    CallResult made = callClass("Primitive", "Primitive", {text("Revolute"), col3(1, 0, 0), text("j_B")});
    EXPECT_EQ(made.produced, 0);
    HostValue p = made.at(0);
    on(joint, "addPrimitive", {p});
    // Written through the host's own wrapper, not through the joint.
    on(p, "setAxis", {row3(0, 0, 1)});
    on(p, "setRefFrame", {text("j_F")});
    // A second wrapper of the same primitive, reached through the joint's list.
    HostValue inJoint = on(joint, "getPrimitiveAt", {u32(0)});
    HostValue axis = on(inJoint, "getAxis");
    // The axis was set as a row and is read as a 3 x 1 column, just as a frame's position is.
    EXPECT_EQ(axis.rows(), 3u);
    EXPECT_EQ(axis.columns(), 1u);
    EXPECT_EQ(axis.values(), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(textOf(inJoint, "getAxisString"), "[0,0,1]");
    EXPECT_EQ(textOf(inJoint, "getRefFrame"), "j_F");
    EXPECT_EQ(textOf(inJoint, "getType"), "Revolute");
    // inJoint is still alive here, so the two wrappers exist side by side and must be different
    // objects.
    EXPECT_NE(inJoint.objectAt0(), on(joint, "getPrimitiveAt", {u32(0)}).objectAt0());
}

TEST_F(Joints, PrimitivesMadeByTheToolkitAndIndicesOutsideTheList) {
    Scene s;
    HostValue joint = make("Joint", s.jointArgs(s.base, s.arm));
    // This form takes type, axis and reference frame and lets the toolkit make the primitive. The
    // later call hands over an existing one. Both append to the same list, so the indices follow
    // the order of the calls.
    on(joint, "addPrimitive", {text("Prismatic"), row3(1, 0, 0), text("j_B")});
    CallResult shortForm = callClass("Primitive", "Primitive", {text("Spherical")});
    EXPECT_EQ(shortForm.produced, 0);
    EXPECT_FALSE(isEmpty(shortForm.at(0)));
    on(joint, "addPrimitive", {shortForm.at(0)});
    EXPECT_EQ(on(joint, "getPrimitiveCount").asInt32(), 2);
    HostValue made = on(joint, "getPrimitiveAt", {u32(0)});
    EXPECT_EQ(textOf(made, "getType"), "Prismatic");
    EXPECT_EQ(on(made, "getAxis").values(), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(textOf(made, "getRefFrame"), "j_B");
    EXPECT_EQ(textOf(on(joint, "getPrimitiveAt", {u32(1)}), "getType"), "Spherical");
    // With two primitives the valid indices are 0 and 1, and 2 is the first outside.
    EXPECT_THROW(on(joint, "getPrimitiveAt", {u32(2)}), HostError);
    // Read as a signed number this index would be -1, which a check against the upper end alone
    // would let pass. It has to be refused as well.
    EXPECT_THROW(on(joint, "getPrimitiveAt", {u32(0xFFFFFFFFu)}), HostError);
    // Only the low 32 bits of the index count.
    EXPECT_EQ(textOf(on(joint, "getPrimitiveAt", {HostValue::rawSlot(0xABCD000000000001ull)}), "getType"),
              "Spherical");
}

TEST_F(Joints, BothSetTypeOverloadsAndTheConnectorPrimitives) {
    Scene s;
    HostValue joint = make("Joint", s.jointArgs(s.base, s.arm));
    // The first overload writes the joint's type itself, the second asks the toolkit.
    const int toolkitCalls = vyr_toolkit::CadFaults::calls("Joint::setType");
    // Both overloads are called with a joint and a text, so the arguments could not tell them
    // apart. The index picks the one to run.
    HostHarness::callOverload("vyrimport.Joint", "setType", 0, {joint, text("Prismatic")});
    EXPECT_EQ(textOf(joint, "getType"), "Prismatic");
    EXPECT_EQ(vyr_toolkit::CadFaults::calls("Joint::setType"), toolkitCalls);
    HostHarness::callOverload("vyrimport.Joint", "setType", 1, {joint, text("Cylindrical")});
    EXPECT_EQ(textOf(joint, "getTypeName"), "Cylindrical");
    // One call more than before: this overload went through the toolkit, while the first changed
    // the type without it.
    EXPECT_EQ(vyr_toolkit::CadFaults::calls("Joint::setType"), toolkitCalls + 1);
    on(joint, "setStatus", {text("Partly translated")});
    EXPECT_EQ(textOf(joint, "getStatus"), "Partly translated");

    HostValue universal = make("Joint", s.jointArgs(s.base, s.arm));
    // One call sets the type and adds two primitives. Each takes the axis and the reference frame
    // that follows it, in the order given: (1,0,0) with "a", then (0,1,0) with "b".
    on(universal, "addMassLessConnectorPrims",
       {text("Universal"), col3(1, 0, 0), text("a"), row3(0, 1, 0), text("b")});
    EXPECT_EQ(textOf(universal, "getType"), "Universal");
    // Checked with ASSERT because the lines below fetch the primitives 0 and 1.
    ASSERT_EQ(on(universal, "getPrimitiveCount").asInt32(), 2);
    HostValue first = on(universal, "getPrimitiveAt", {u32(0)});
    HostValue second = on(universal, "getPrimitiveAt", {u32(1)});
    EXPECT_EQ(on(first, "getAxis").values(), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(textOf(first, "getRefFrame"), "a");
    EXPECT_EQ(on(second, "getAxis").values(), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(textOf(second, "getRefFrame"), "b");
}

class Subsystems : public Program {};

TEST_F(Subsystems, DynamiccastSharesOwnershipOrGivesAnEmptySubsystem) {
    {
        HostValue s = make("Subsystem", {text("s")});
        HostValue cast = callClass("Subsystem", "dynamiccast", {s}).at(0);
        EXPECT_EQ(cast.className(), "vyrimport.Subsystem");
        EXPECT_NE(cast.objectAt0(), s.objectAt0());
        EXPECT_TRUE(sameToolkitObject(cast, s));
        // One ownership count for both holders, not a second owner of the same subsystem.
        auto held = toolkitOf<vyr_toolkit::MBBase>(s);
        auto castHeld = toolkitOf<vyr_toolkit::MBBase>(cast);
        EXPECT_FALSE(held.owner_before(castHeld) || castHeld.owner_before(held));
        s = HostValue();
        EXPECT_EQ(vyr_toolkit::LiveObjects::count("Subsystem"), 1u);
        EXPECT_EQ(textOf(cast, "getName"), "s");
    }
    // The cast wrapper and the two toolkit pointers end with the block, so nothing may hold the
    // subsystem any more.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Subsystem"), 0u);

    // Made only now, because a Scene brings a subsystem of its own and would spoil the zero count
    // above.
    Scene scene;
    HostValue joint = make("Joint", scene.jointArgs(scene.base, scene.arm));
    // A node without a parent answers with an empty wrapper, which serves here as an input that
    // reaches no toolkit object.
    HostValue empty = on(make("MBBase", {text("n")}), "getParent");
    // Made by the class directly, with no constructor called on it, so it has never been given a
    // toolkit object.
    HostValue noHolder = HostValue::object(HostHarness::findClass("vyrimport.Subsystem")->newInstance());
    // Three real nodes of other classes and two objects with nothing behind them are treated
    // alike: the cast yields one empty output and no error.
    for (const HostValue& node : {body(), joint, scene.base, empty, noHolder}) {
        CallResult r = callClass("Subsystem", "dynamiccast", {node});
        EXPECT_EQ(r.produced, 1);
        EXPECT_TRUE(isEmpty(r.at(0)));
    }
    // The counterpart to the loop: a subsystem obtained from the model can be cast, so the empty
    // answers do come from the inputs.
    EXPECT_FALSE(isEmpty(callClass("Subsystem", "dynamiccast", {on(scene.model, "getTopSubsystem")}).at(0)));
}

TEST_F(Subsystems, ElementsAreSharedAndIndicesChecked) {
    Scene s;
    HostValue joint = make("Joint", s.jointArgs(s.base, s.arm));
    on(s.top, "addJoint", {joint});
    // The status is written through a wrapper taken from the list and read through the original
    // one, which works only if the list holds the joint itself.
    on(on(s.top, "getJointAt", {u32(0)}), "setStatus", {text("seen through the list")});
    EXPECT_EQ(textOf(joint, "getStatus"), "seen through the list");
    on(s.top, "addBodyRef", {s.base});
    on(s.top, "addPort", {make("FrameRef", {make("Frame", {text("port"), i32(1), text("m")})})});
    // The expected count doubles as the first index outside the list: 1 for a list of one element,
    // 0 for an empty list.
    struct Case {
        const char* count;
        const char* at;
        std::int32_t expected;
    } cases[] = {{"getBodyRefCount", "getBodyRefAt", 1},
                 {"getPortCount", "getPortAt", 1},
                 {"getGroundCount", "getGroundAt", 0},
                 {"getJointCount", "getJointAt", 1},
                 {"getSubsystemRefCount", "getSubsystemRefAt", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(on(s.top, c.count).asInt32(), c.expected);
        EXPECT_THROW(on(s.top, c.at, {u32(static_cast<std::uint32_t>(c.expected))}), HostError);
        // Element 0 exists only in the lists that were filled above.
        if (c.expected > 0) {
            EXPECT_FALSE(isEmpty(on(s.top, c.at, {u32(0)})));
        }
    }
    EXPECT_EQ(textOf(on(s.top, "getPortAt", {u32(0)}), "getName"), "port");
    EXPECT_THROW(on(s.top, "addBodyRef", {joint}), HostError);  // a joint is no body reference
}

// Each list keeps its order and an index reaches the element added at that place.
TEST_F(Subsystems, AnIndexReachesTheElementAddedThere) {
    Scene s;
    // Makes an element of the wanted kind that answers getName with the given name. A port is a
    // FrameRef, which answers with its frame's name, so there the frame gets it. A ground is named
    // itself, and its frame is called "g" to keep the two apart.
    auto named = [&s](const char* kind, const std::string& name) {
        std::string k = kind;
        if (k == "BodyRef")
            return make("BodyRef", {text(name), body(name)});
        if (k == "Port")
            return make("FrameRef", {make("Frame", {text(name), i32(1), text("m")})});
        if (k == "Ground")
            return make("Ground", {text(name), make("Frame", {text("g"), i32(1), text("m")})});
        if (k == "Joint")
            return make("Joint",
                        {s.model, s.base, s.arm, col3(0, 0, 0), col3(0, 0, 1), text("m"), text(name)});
        return make("SubsystemRef", {text(name), make("Subsystem", {text(name)})});
    };
    // The words are also parts of method names: "Port" leads to addPort, getPortCount and
    // getPortAt. A new kind must fit that pattern and needs a branch in the lambda above.
    for (const char* kind : {"BodyRef", "Port", "Ground", "Joint", "SubsystemRef"}) {
        SCOPED_TRACE(kind);
        // A new subsystem for each kind, so the counts start at zero and no other list is filled.
        HostValue list = make("Subsystem", {text("list")});
        const std::string k = kind;
        for (const char* name : {"first", "second"})
            on(list, "add" + k, {named(kind, name)});
        EXPECT_EQ(on(list, "get" + k + "Count").asInt32(), 2);
        EXPECT_EQ(textOf(on(list, "get" + k + "At", {u32(0)}), "getName"), "first");
        EXPECT_EQ(textOf(on(list, "get" + k + "At", {u32(1)}), "getName"), "second");
    }
}

TEST_F(Subsystems, RootBodyReferenceFramesAndRigidFlag) {
    Scene s;
    EXPECT_TRUE(isEmpty(on(s.top, "getRootBodyRef")));
    // The first call creates the root and fixes its units.
    HostValue root =
        on(s.top, "getOrCreateRootBodyRef", {text("g"), text("g*mm^2"), text("mm^3"), text("mm^2")});
    // The root exists by now, so the call returns it and the units passed here have no effect: the
    // body still answers g and mm^2.
    HostValue again =
        on(s.top, "getOrCreateRootBodyRef", {text("kg"), text("kg*m^2"), text("m^3"), text("m^2")});
    EXPECT_NE(root.objectAt0(), again.objectAt0());
    EXPECT_TRUE(sameToolkitObject(root, again));
    EXPECT_EQ(textOf(on(root, "getBody"), "getMassUnits"), "g");
    EXPECT_EQ(textOf(on(root, "getBody"), "getSAreaUnits"), "mm^2");
    EXPECT_FALSE(isEmpty(on(s.top, "getRootBodyRef")));

    EXPECT_TRUE(isEmpty(on(s.top, "getCGFrame")));
    HostValue f = make("Frame", {text("cg"), i32(1), text("m")});
    HostValue origin = make("Frame", {text("origin"), i32(2), text("m")});
    // Two different frames are used so that an exchange of centre of gravity and origin would
    // show.
    on(s.top, "setCGFrame", {f});
    on(s.top, "setOriginFrame", {origin});
    EXPECT_TRUE(sameToolkitObject(on(s.top, "getCGFrame"), f));
    EXPECT_TRUE(sameToolkitObject(on(s.top, "getOriginFrame"), origin));
    EXPECT_EQ(textOf(on(s.top, "getOriginFrame"), "getName"), "origin");
    // The whole slot is compared, so stray bits above the flag would fail as well.
    EXPECT_EQ(on(s.top, "getRigidFlag").slot(), 0u);
}

TEST_F(Subsystems, RigidFlagIsExactlyOneWhenSet) {
    // The flag is brought in through a model file, read back from this folder.
    testsupport::TempFolder folder;
    const std::string path = folder.file("rigid.xml");
    {
        // The block closes the stream, and so writes the text out, before the file is read.
        std::ofstream out(path);
        out << "<MultibodyModel format=\"1\" top=\"s\"><Subsystem id=\"s\" name=\"r\" "
               "rigid=\"1\"/></MultibodyModel>";
    }
    // There are two outputs: slot 0 holds the model and slot 1 a status text. The status is
    // checked first, before anything is asked of the model.
    CallResult read = callClass("MBModel", "readFromXML", {text(path), i32(0)});
    ASSERT_EQ(read.at(1).asText(), "NoError");
    EXPECT_EQ(on(on(read.at(0), "getTopSubsystem"), "getRigidFlag").slot(), 1u);
}

TEST_F(Subsystems, SubsystemReferencesAndTheirPlacementShapes) {
    HostValue inner = make("Subsystem", {text("inner")});
    HostValue placed = make("SubsystemRef", {text("placed"), inner, identity3(), row3(1, 2, 3)});
    EXPECT_TRUE(sameToolkitObject(on(placed, "getSubsystem"), inner));
    EXPECT_TRUE(sameToolkitObject(on(make("SubsystemRef", {text("plain"), inner}), "getSubsystem"), inner));
    // Both hold the nine values of an identity, yet only the 3 x 3 layout counts as a rotation.
    for (const HostValue& rotation :
         {mat(1, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1}), mat(9, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1})})
        EXPECT_THROW(make("SubsystemRef", {text("bad"), inner, rotation, col3(0, 0, 0)}), HostError);
    // Only placed is left. The plain reference was a temporary that ended with its statement, and
    // the refused calls made none.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("SubsystemRef"), 1u);
}

class Models : public Program {};

TEST_F(Models, TopSubsystemIsWrappedAnewAndOutlivesItsWrappers) {
    Scene s;
    {
        HostValue one = on(s.model, "getTopSubsystem");
        HostValue two = on(s.model, "getTopSubsystem");
        EXPECT_NE(one.objectAt0(), two.objectAt0());
        EXPECT_TRUE(sameToolkitObject(one, s.top));
    }
    // Drops the last host wrapper of the top subsystem. From here on the model alone keeps it
    // alive.
    s.top = HostValue();
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Subsystem"), 1u);
    EXPECT_EQ(textOf(on(s.model, "getTopSubsystem"), "getName"), "top");
}

TEST_F(Models, TheFiveTextsReachTheToolkitUnchangedInInputOrder) {
    // The author holds an accented letter, two bytes in the host's UTF-8 text and the single byte
    // E9 in this code page. Fixing the code page makes the expected byte independent of the
    // machine.
    platform::ScopedCodePage cp("Windows-1252");
    HostValue model = make("MBModel", {text("name"), text("source"), text(""), text("author \xC3\xA9"),
                                       text("date"), make("Subsystem", {text("top")})});
    // The toolkit's own object is read, since a host getter would convert the text back and hide
    // which bytes were stored.
    auto toolkitModel = toolkitOf<vyr_toolkit::MBModel>(model);
    ASSERT_TRUE(toolkitModel);
    EXPECT_EQ(toolkitModel->getName(), "name");
    EXPECT_EQ(toolkitModel->source(), "source");
    EXPECT_EQ(toolkitModel->version(), "");
    EXPECT_EQ(toolkitModel->author(), "author \xE9");  // in the local code page
    EXPECT_EQ(toolkitModel->date(), "date");
}

TEST_F(Models, FrameIdentifiersAreSharedByEveryHostObjectOfTheModel) {
    Scene s;
    // Each call uses up a number, so only differences are compared. If this is n, the next call
    // gives n+1, the joint takes n+2 and n+3, and the last call gives n+4.
    std::int32_t first = on(s.model, "getNextFrameId").asInt32();
    EXPECT_EQ(on(s.model, "getNextFrameId").asInt32(), first + 1);
    // A joint numbers its two frames from the same counter.
    make("Joint", s.jointArgs(s.base, s.arm));
    // The joint's wrapper was a temporary and is gone by now, but its numbers are not handed out
    // again.
    EXPECT_EQ(on(s.model, "getNextFrameId").asInt32(), first + 4);
}

// Options 1 and 2 reach the toolkit as they are; every other number reads with option 0.
TEST_F(Models, ReadOptionsMapOneAndTwoAndTreatTheRestAsZero) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("options.xml");
    {
        std::ofstream out(path);
        // The top subsystem "s" holds exactly one subsystem reference and one joint, so each count
        // below is 1 or 0 and shows what an option left out.
        out << "<MultibodyModel format=\"1\" top=\"s\">"
               "<Subsystem id=\"e\" rigid=\"0\"/>"
               "<SubsystemRef id=\"r\" subsystem=\"e\" rotation=\"1,0,0,0,1,0,0,0,1\" translation=\"0,0,0\" "
               "scale=\"1\"/>"
               "<Joint id=\"j\" type=\"Weld\"/>"
               "<Subsystem id=\"s\" rigid=\"0\"><SubsystemRef ref=\"r\"/><Joint ref=\"j\"/></Subsystem>"
               "</MultibodyModel>";
    }
    // Option 1 drops the reference and option 2 the joint too. 3 and 5 contain the bit of option
    // 1, so treating options as bits would drop the reference for them; they must read like 0. The
    // last number is the smallest 32-bit integer, written as a difference because 2147483648 does
    // not fit a 32-bit int.
    struct Case {
        std::int32_t option;
        std::int32_t references;
        std::int32_t joints;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 0, 0}, {3, 1, 1}, {5, 1, 1}, {-1, 1, 1}, {-2147483647 - 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        CallResult read = callClass("MBModel", "readFromXML", {text(path), i32(c.option)});
        ASSERT_EQ(read.at(1).asText(), "NoError");
        // Each pass reads the file anew, so the counts belong to this option alone.
        HostValue top = on(read.at(0), "getTopSubsystem");
        EXPECT_EQ(on(top, "getSubsystemRefCount").asInt32(), c.references);
        EXPECT_EQ(on(top, "getJointCount").asInt32(), c.joints);
    }
}

}  // namespace
