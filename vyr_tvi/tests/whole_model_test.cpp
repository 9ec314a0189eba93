// A whole model built, written, read back and walked through the host, as a host program would.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "testsupport/TempFolder.h"
#include "platform/ScopedCodePage.h"
#include "vyr_toolkit/LiveObjects.h"

namespace {

using namespace host;

// Builds an arm model purely through host calls, saves it as XML and reads it back, then compares
// the two by flattening each into lines of text. Small helpers make bodies and frames, the fixture
// assembles them into a model, and the walk turns any model into plain strings that outlive the
// host objects they came from. That independence lets the round trip drop the original before it
// checks for leftover objects and reads the file. A second test covers unusable paths, where the
// outcome arrives as a status text beside the normal outputs.
HostValue body(const std::string& name, double mass) {
    // The inertia is diagonal, so it reads the same by rows or by columns, and its three different
    // entries would reveal a swapped axis. The file name derives from the body name: base gives
    // base.step.
    return make("Body",
                {text(name), num(mass), text("kg"), mat(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4}), text("kg*m^2"),
                 num(0.25), text("m^3"), num(1.5), text("m^2"), text(name + ".step")});
}

// Uses the nine-input constructor. Only the first coordinate varies, so frame("arm_pin", id, -2.5)
// lies at (-2.5, 0, 0) mm in world with an identity rotation.
HostValue frame(const std::string& name, std::int32_t id, double x) {
    return make("Frame", {text(name), i32(id), col3(x, 0, 0), text("mm"), text("world"), identity3(),
                          text("deg"), text("RotationMatrix"), text("world")});
}

// Everything a host program can ask of the model built by `build`, as one text per line.
std::vector<std::string> walk(const HostValue& model) {
    // Lines are added in a fixed order, and list elements in index order, so comparing two walks
    // also compares the order of bodies, joints and the rest.
    std::vector<std::string> seen;
    auto put = [&seen](const std::string& line) { seen.push_back(line); };
    HostValue top = on(model, "getTopSubsystem");
    put("top " + textOf(top, "getName") + " rigid " + std::to_string(on(top, "getRigidFlag").asLogical()));
    put("model " + textOf(model, "getName") + " " + textOf(model, "getNodeID"));
    int bodies = on(top, "getBodyRefCount").asInt32();
    for (int i = 0; i < bodies; ++i) {
        // The count comes back as a signed int32, while this getter takes an unsigned index, hence
        // u32. The link getter further down is declared with a signed index and gets i32.
        HostValue ref = on(top, "getBodyRefAt", {u32(i)});
        HostValue b = on(ref, "getBody");
        // Mass and inertia are taken as the texts the object returns, not as doubles, so the
        // comparison is exact to the character and needs no tolerance.
        put("bodyref " + textOf(ref, "getName") + " -> " + textOf(b, "getName") + " mass " +
            textOf(b, "getMassString") + " " + textOf(b, "getMassUnits") + " inertia " +
            textOf(b, "getInertiaString") + " file " + textOf(b, "getFileName"));
        int links = on(b, "getLinkCount").asInt32();
        for (int k = 0; k < links; ++k) {
            HostValue f = on(b, "getLinkAt", {i32(k)});
            put("  link " + textOf(f, "getName") + " id " + std::to_string(on(f, "getID").asInt32()) +
                " at " + textOf(f, "getPositionString") + " " + textOf(f, "getPositionUnits") + " in " +
                textOf(f, "getPosRefFrame") + " orient " + textOf(f, "getOrientationString") + " " +
                textOf(f, "getOrientationUnits") + " " + textOf(f, "getOrientationType"));
        }
    }
    int grounds = on(top, "getGroundCount").asInt32();
    for (int i = 0; i < grounds; ++i) {
        HostValue g = on(top, "getGroundAt", {u32(i)});
        put("ground " + textOf(g, "getName") + " at " + textOf(on(g, "getFrame"), "getName"));
    }
    int ports = on(top, "getPortCount").asInt32();
    for (int i = 0; i < ports; ++i)
        put("port " + textOf(on(top, "getPortAt", {u32(i)}), "getName"));
    int joints = on(top, "getJointCount").asInt32();
    for (int i = 0; i < joints; ++i) {
        HostValue j = on(top, "getJointAt", {u32(i)});
        // The two joint frames enter by name only; their positions are not part of the line.
        put("joint " + textOf(j, "getName") + " " + textOf(j, "getType") + " status " +
            textOf(j, "getStatus") + " base " + textOf(on(j, "getBaseFrame"), "getName") + " follower " +
            textOf(on(j, "getFollowerFrame"), "getName"));
        int prims = on(j, "getPrimitiveCount").asInt32();
        for (int k = 0; k < prims; ++k) {
            HostValue p = on(j, "getPrimitiveAt", {u32(k)});
            put("  prim " + textOf(p, "getType") + " " + textOf(p, "getAxisString") + " in " +
                textOf(p, "getRefFrame"));
        }
    }
    // A nested subsystem is summarised by its name, body count and rigid flag. The walk does not
    // descend into it, so a change inside the inner bodies would not show up here.
    int refs = on(top, "getSubsystemRefCount").asInt32();
    for (int i = 0; i < refs; ++i) {
        HostValue r = on(top, "getSubsystemRefAt", {u32(i)});
        HostValue s = on(r, "getSubsystem");
        put("subsystemref " + textOf(r, "getName") + " -> " + textOf(s, "getName") + " bodies " +
            std::to_string(on(s, "getBodyRefCount").asInt32()) + " rigid " +
            std::to_string(on(s, "getRigidFlag").asLogical()));
    }
    // The root reference may be empty, and calling a method on an empty object raises a host
    // error, so emptiness is tested before the name is asked for.
    put("root " + std::string(isEmpty(on(top, "getRootBodyRef"))
                                  ? "none"
                                  : textOf(on(top, "getRootBodyRef"), "getName")));
    return seen;
}

class WholeModel : public Program {
  protected:
    // A top subsystem with two bodies (frames on them), a ground, a revolute and a weld joint with
    // primitives, a port and a nested subsystem reference.
    HostValue build() {
        // The escapes are the UTF-8 bytes of one accented letter. The second escape ends where it
        // should because the following t is not a hexadecimal digit; a letter from a to f there
        // would be swallowed into it.
        HostValue top = make("Subsystem", {text("Top \xC3\xA9tage")});  // a non-ASCII name
        HostValue model = make("MBModel", {text("arm model"), text("creo"), text("1.0"), text("tester"),
                                           text("2026-12-18"), top});
        on(model, "setNodeID", {text("model-1")});

        HostValue base = body("base", 10);
        HostValue arm = body("arm", 2.5);
        // Ids are requested from the model, so the model must exist before any frame is made. The
        // ids of these two frames appear in the walk as link lines.
        HostValue f1 = frame("base_pin", on(model, "getNextFrameId").asInt32(), 10);
        HostValue f2 = frame("arm_pin", on(model, "getNextFrameId").asInt32(), -2.5);
        on(base, "addLink", {f1});
        on(arm, "addLink", {f2});
        // The same frame serves as link and as centre frame of the arm.
        on(arm, "setCGFrame", {f2});
        // The two references use both constructor forms: this one without a placement, the next
        // with a rotation and an offset of 100 along the third axis, given as a row vector.
        HostValue baseRef = make("BodyRef", {text("base_1"), base});
        HostValue armRef = make("BodyRef", {text("arm_1"), arm, identity3(), row3(0, 0, 100)});
        on(top, "addBodyRef", {baseRef});
        on(top, "addBodyRef", {armRef});

        HostValue groundFrame = frame("ground_frame", on(model, "getNextFrameId").asInt32(), 0);
        HostValue ground = make("Ground", {text("ground"), groundFrame});
        on(top, "addGround", {ground});
        // Wraps the frame that is already a link of the base body, so one frame is reached from
        // two places in the model.
        on(top, "addPort", {make("FrameRef", {f1})});

        // The joint's ends are declared as MBBase; body references are accepted here, and a Ground
        // in the weld below, because both classes derive from it.
        HostValue revolute =
            make("Joint", {model, baseRef, armRef, col3(0, 0, 50), col3(0, 0, 1), text("mm"), text("pin")});
        on(revolute, "setType", {text("Revolute")});
        on(revolute, "setStatus", {text("Translated")});
        // The form that takes type, axis and reference frame directly, without a Primitive object
        // made first.
        on(revolute, "addPrimitive", {text("Revolute"), col3(0, 0, 1), text("pin_B")});
        on(top, "addJoint", {revolute});

        // A static method is called on the class, not on an object, and its outputs come back as a
        // list; the joint is the first of them.
        HostValue weld =
            callClass("Joint", "mbCreateWeldJoint",
                      {model, ground, baseRef, row3(0, 0, 0), row3(1, 0, 0), text("mm"), text("fix")})
                .at(0);
        on(top, "addJoint", {weld});

        HostValue inner = make("Subsystem", {text("gripper")});
        on(inner, "addBodyRef", {make("BodyRef", {text("finger_1"), body("finger", 0.1)})});
        on(top, "addSubsystemRef",
           {make("SubsystemRef", {text("gripper_1"), inner, identity3(), col3(1, 2, 3)})});
        return model;
    }
};

TEST_F(WholeModel, WrittenAndReadBackUnderEverySimplifierOptionGivesTheSameModel) {
    // Windows-1252 encodes the accented letter of the top name differently from UTF-8, so the
    // round trip has to preserve the name while the active code page is not UTF-8.
    platform::ScopedCodePage cp("Windows-1252");
    testsupport::TempFolder folder;
    const std::string path = folder.file("arm.xml");
    std::vector<std::string> expected;
    {
        // The inner block ends the life of the model handle before the live objects are counted.
        // The expected lines are plain strings and survive it.
        HostValue model = build();
        expected = walk(model);
        EXPECT_EQ(textOf(model, "writeToXML", {text(path)}), "NoError");
    }
    EXPECT_EQ(vyr_toolkit::LiveObjects::total(), 0u);  // every object the host built is gone again
    // Fatal, so that element 0 can be read below, and a guard against an almost empty walk that
    // would match itself. What is built gives at least thirteen lines, among them two bodies, two
    // links, two joints and a primitive.
    ASSERT_GE(expected.size(), 10u);
    EXPECT_EQ(expected[0], "top Top \xC3\xA9tage rigid 0");

    // Each pass reads the same file again, and the result must equal the walk taken before
    // writing, whatever the option, including the negative one.
    for (std::int32_t option : {0, 1, 2, 5, -1}) {
        SCOPED_TRACE(option);
        CallResult read = callClass("MBModel", "readFromXML", {text(path), i32(option)});
        EXPECT_EQ(read.produced, 2);
        EXPECT_EQ(read.at(1).asText(), "NoError");
        // Fatal, because walking an empty model would raise a host error.
        ASSERT_FALSE(isEmpty(read.at(0)));
        EXPECT_EQ(walk(read.at(0)), expected);
    }
}

TEST_F(WholeModel, FailuresComeBackAsStatusTextsNotHostErrors) {
    testsupport::TempFolder folder;
    HostValue model = build();
    // A folder where the file should be, and a folder that does not exist.
    std::filesystem::create_directory(folder.file("taken"));
    // Only the absence of NoError is required, so the exact status text for each path stays open.
    for (const std::string& bad : {folder.file("taken"), folder.file("missing/arm.xml"), std::string()}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(textOf(model, "writeToXML", {text(bad)}), "NoError");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));
    // A default-constructed iterator marks the end, so this counts the entries directly inside the
    // folder. The one expected entry is the directory named taken.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
              1);  // no partial file left

    // A failed read still produces both outputs, so the count does not tell success from failure;
    // a caller has to look at the status text or test the model for being empty.
    CallResult read = callClass("MBModel", "readFromXML", {text(folder.file("nothing.xml")), i32(0)});
    EXPECT_EQ(read.produced, 2);
    EXPECT_TRUE(isEmpty(read.at(0)));
    EXPECT_EQ(read.at(1).asText(), "FileOpenError");
    EXPECT_THROW(on(read.at(0), "getTopSubsystem"), HostError);  // an empty model refuses every method
}

}  // namespace
