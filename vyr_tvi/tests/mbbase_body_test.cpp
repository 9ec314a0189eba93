// MBBase and Body through the host, as a host program uses them.

#include <string>
#include <vector>

#include "HostProgram.h"
#include "platform/ScopedCodePage.h"
#include "tcos/COSClass.h"
#include "vyr_toolkit/Body.h"
#include "vyr_toolkit/LiveObjects.h"

namespace {

using namespace host;

class Nodes : public Program {};

// Name, mass and mass unit can be chosen, for the tests of names and units. Mass, volume and area
// differ from one another, so the numbers are not interchangeable.
HostValue body(const std::string& name = "link1", double mass = 2.5, const std::string& massUnit = "kg") {
    return make("Body", {text(name), num(mass), text(massUnit), identity3(), text("kg*m^2"), num(0.5),
                         text("m^3"), num(3.0), text("m^2"), text("link1.step")});
}

TEST_F(Nodes, BothConstructorsMakeObjectsThatReachAToolkitNode) {
    HostValue named = make("MBBase", {text("base")});
    HostValue unnamed = make("MBBase", {});
    EXPECT_FALSE(isEmpty(named));
    EXPECT_FALSE(isEmpty(unnamed));
    EXPECT_EQ(textOf(named, "getName"), "base");
    EXPECT_EQ(textOf(unnamed, "getName"), "");
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("MBBase"), 2u);
}

TEST_F(Nodes, NodeIdentifiersIncludingTheEmptyOne) {
    HostValue node = make("MBBase", {text("n")});
    on(node, "setNodeID", {text("id-42")});
    EXPECT_EQ(textOf(node, "getNodeID"), "id-42");
    on(node, "setNodeID", {text("")});
    HostValue id = on(node, "getNodeID");
    EXPECT_EQ(id.arrayClass(), txCHAR_CLASS);
    EXPECT_EQ(id.asText(), "");
}

TEST_F(Nodes, ParentIsWrappedAsMBBaseAndANewObjectEachTime) {
    HostValue child = body("child");
    EXPECT_TRUE(isEmpty(on(child, "getParent")));
    on(child, "setParent", {body("parent")});  // the parent's own host object dies at once
    HostValue first = on(child, "getParent");
    HostValue second = on(child, "getParent");
    // The parent was made as a Body but comes back as the base class. A caller cannot count on
    // getting the class it put in.
    EXPECT_EQ(first.className(), "vyrimport.MBBase");
    EXPECT_NE(first.objectAt0(), second.objectAt0());
    EXPECT_EQ(textOf(first, "getName"), "parent");
    EXPECT_TRUE(sameToolkitObject(first, second));
    // A node that kept itself alive as its own ancestor would never be freed.
    EXPECT_THROW(on(first, "setParent", {child}), HostError);
    // The shortest possible cycle, a node as its own parent, is refused like the one through
    // another node.
    EXPECT_THROW(on(child, "setParent", {child}), HostError);
    // The refused calls changed nothing: the child still has the parent it had before.
    EXPECT_EQ(textOf(on(child, "getParent"), "getName"), "parent");
}

TEST_F(Nodes, ToolkitNodeLivesExactlyAsLongAsItsLastHolder) {
    {
        HostValue child = make("MBBase", {text("child")});
        {
            HostValue parent = make("MBBase", {text("parent")});
            // After the inner block the parent's wrapper is gone, and the child's hold is the only
            // one left.
            on(child, "setParent", {parent});
        }
        EXPECT_EQ(vyr_toolkit::LiveObjects::count("MBBase"), 2u);  // the child keeps its parent
        // Adds a second holder of the parent. Without it, releasing the child would free both
        // nodes.
        HostValue wrapped = on(child, "getParent");
        child = HostValue();
        EXPECT_EQ(vyr_toolkit::LiveObjects::count("MBBase"), 1u);  // only the wrap holds the parent now
        EXPECT_EQ(textOf(wrapped, "getName"), "parent");
    }
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("MBBase"), 0u);
}

TEST_F(Nodes, CallsLeaveNoHostReferenceBehind) {
    HostValue node = body("b");
    // Both counts are taken once the body exists, so its own wrapper belongs to the baseline and
    // only what the calls leave behind can move them.
    long references = COSInterface::liveReferences();
    std::size_t arrays = txLiveArrays();
    for (const char* method :
         {"getName", "getMass", "getInertia", "getParent", "getColor", "getInertiaString"})
        on(node, method);
    // The new parent stays alive inside the toolkit, but its host wrapper was a temporary. The
    // counts may therefore not rise, even though a node was added.
    on(node, "setParent", {make("MBBase", {text("p")})});
    EXPECT_EQ(COSInterface::liveReferences(), references);
    EXPECT_EQ(txLiveArrays(), arrays);
}

// Objects that reach no toolkit object of the right class are refused before the toolkit is called.
TEST_F(Nodes, EmptyForeignAndWrongClassObjectsRaiseHostErrors) {
    HostValue node = make("MBBase", {text("plain")});
    // A wrapper that holds nothing, as a node without a parent returns it.
    HostValue empty = on(node, "getParent");
    // An instance that no constructor was called on, so it lacks even what an empty wrapper has
    // been given.
    HostValue noHolder = HostValue::object(HostHarness::findClass("vyrimport.Body")->newInstance());
    HostValue b = body("b");

    EXPECT_TRUE(isEmpty(empty));
    EXPECT_TRUE(isEmpty(noHolder));
    EXPECT_THROW(on(empty, "getName"), HostError);
    EXPECT_THROW(on(empty, "setName", {text("x")}), HostError);
    EXPECT_THROW(on(noHolder, "getMass"), HostError);
    EXPECT_THROW(callClass("Body", "getMass", {node}), HostError);  // an MBBase is no Body
    EXPECT_THROW(on(b, "setParent", {empty}), HostError);           // as an argument too
    EXPECT_THROW(on(b, "addLink", {node}), HostError);              // an MBBase is no Frame
    EXPECT_THROW(on(b, "addLink", {b}), HostError);                 // nor is a Body
    // The refused arguments left the body as it was, with no link added and no parent set.
    EXPECT_EQ(on(b, "getLinkCount").asInt32(), 0);
    EXPECT_TRUE(isEmpty(on(b, "getParent")));
    // Not an object at all, passed where the signature wants one.
    EXPECT_THROW(HostHarness::callOverload("vyrimport.MBBase", "getName", 0, {text("x")}), HostError);
}

TEST_F(Nodes, FewerSlotsThanTheSignatureRaiseAHostError) {
    HostValue b = body();
    EXPECT_THROW(HostHarness::callOverload("vyrimport.Body", "getMass", 0, {}), HostError);
    // One input where this constructor is given ten elsewhere. The missing slots have to be
    // noticed before they are read.
    EXPECT_THROW(HostHarness::callOverload("vyrimport.Body", "Body", 0, {text("only a name")}), HostError);
    // The one body is b, so the short constructor call created nothing.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Body"), 1u);
}

TEST_F(Nodes, NamesRoundTripThroughTheLocalCodePage) {
    platform::ScopedCodePage cp("Windows-1252");
    // All of these characters exist in Windows-1252, so the name survives the way into the local
    // code page and back to UTF-8.
    HostValue node = make("MBBase", {text("Gr\xC3\xBC\xC3\x9F"
                                          "e \xE2\x82\xAC")});  // "Grüße €"
    EXPECT_EQ(textOf(node, "getName"),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC");
    on(node, "setName", {text("\xE6\x97\xA5")});  // Windows-1252 has no such character
    // The character is replaced and no error is raised. The original is lost, so reading the name
    // back does not give what was set.
    EXPECT_EQ(textOf(node, "getName"), "?");
    platform::ScopedCodePage sjis("Shift_JIS");
    // In this code page both characters exist, and the same node now returns them intact.
    on(node, "setName", {text("\xE6\x97\xA5\xE6\x9C\xAC")});
    EXPECT_EQ(textOf(node, "getName"), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(Nodes, LowBitsOfThirtyTwoBitInputsAloneCountAndLogicalAnswersAreZeroOrOne) {
    HostValue b = body();
    // Index 0 with garbage above it: the binding reads the low 32 bits only, so the toolkit sees 0
    // and answers that the body has no link 0; an index read as 64 bits would be huge.
    try {
        on(b, "getLinkAt", {HostValue::rawSlot(0xDEADBEEF00000000ull)});
        FAIL() << "no error";
    } catch (const HostError& e) {
        // The trailing space belongs to the search text and pins down the whole number. The
        // message shows which index reached the toolkit, which the mere fact of an error would
        // not.
        EXPECT_NE(std::string(e.what()).find("no link 0 "), std::string::npos) << e.what();
    }
    try {
        // If the slot were read as 64 bits, this would be 4294967295 and not -1.
        on(b, "getLinkAt", {HostValue::rawSlot(0x00000000FFFFFFFFull)});  // -1 as 32 bits
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_NE(std::string(e.what()).find("no link -1 "), std::string::npos) << e.what();
    }
    EXPECT_EQ(on(b, "isEmpty").slot(), 0u);
    // An empty wrapper refuses getName but answers isEmpty, so this is the one call to make before
    // any other.
    EXPECT_EQ(on(on(b, "getParent"), "isEmpty").slot(), 1u);
}

class Bodies : public Program {};

TEST_F(Bodies, MassPropertiesAndUnitsComeBackAsGiven) {
    const std::vector<double> inertia = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // column by column, not symmetric
    // The numbers can be held exactly in binary, which allows exact comparison. All of them
    // differ, as do the units, so two exchanged inputs would show.
    HostValue b = make("Body", {text("arm"), num(0.125), text("g"), mat(3, 3, inertia), text("g*mm^2"),
                                num(7.5), text("mm^3"), num(12.25), text("mm^2"), text("parts/arm.stl")});
    EXPECT_EQ(on(b, "getMass").asDouble(), 0.125);
    EXPECT_EQ(textOf(b, "getMassString"), "0.125");
    EXPECT_EQ(textOf(b, "getMassUnits"), "g");
    HostValue got = on(b, "getInertia");
    EXPECT_EQ(got.rows(), 3u);
    EXPECT_EQ(got.columns(), 3u);
    EXPECT_EQ(got.values(), inertia);
    // The text follows storage order: 1,2,3 is the first column of the host's matrix, whose first
    // row is 1,4,7.
    EXPECT_EQ(textOf(b, "getInertiaString"), "[1,2,3;4,5,6;7,8,9]");
    EXPECT_EQ(textOf(b, "getInertiaUnits"), "g*mm^2");
    EXPECT_EQ(on(b, "getVolume").asDouble(), 7.5);
    EXPECT_EQ(textOf(b, "getVolumeUnits"), "mm^3");
    EXPECT_EQ(on(b, "getSArea").asDouble(), 12.25);
    EXPECT_EQ(textOf(b, "getSAreaUnits"), "mm^2");
    EXPECT_EQ(textOf(b, "getFileName"), "parts/arm.stl");
    EXPECT_EQ(textOf(b, "getName"), "arm");  // inherited from MBBase
}

TEST_F(Bodies, IdentityInertiaTextHasTwoRowSeparatorsAndBrackets) {
    std::string inertia = textOf(body(), "getInertiaString");
    EXPECT_EQ(inertia, "[1,0,0;0,1,0;0,0,1]");
}

TEST_F(Bodies, UnitNamesTheToolkitDoesNotKnowBecomeItsUnknownUnit) {
    // An unknown unit does not stop the body from being made, but the given text is lost and the
    // getter answers Unknown.
    EXPECT_EQ(textOf(body("b", 1, "stone"), "getMassUnits"), "Unknown");
    EXPECT_EQ(textOf(body("b", 1, "KG"), "getMassUnits"), "Unknown");  // names are case-sensitive
}

TEST_F(Bodies, ColourWithoutVisualMaterialIsMinusOnes) {
    HostValue colour = on(body(), "getColor");
    EXPECT_EQ(colour.rows(), 3u);
    EXPECT_EQ(colour.columns(), 1u);
    // Minus one in all three places marks a missing colour. Callers have to test for it before
    // using the values.
    EXPECT_EQ(colour.values(), (std::vector<double>{-1, -1, -1}));
}

// Red, green and blue are the first three of the material's nine values.
TEST_F(Bodies, ColourOfABodyWithVisualMaterialIsItsRedGreenAndBlue) {
    HostValue b = body();
    auto toolkitBody = toolkitOf<vyr_toolkit::Body>(b);
    ASSERT_TRUE(toolkitBody);
    // Written straight into the toolkit's body. The nine values all differ, so reading from a
    // wrong place in the list would show.
    toolkitBody->visual = {0.25, 0.5, 0.75, 0.1, 0.2, 0.3, 0.4, 0.6, 0.7};
    toolkitBody->hasVisual = true;
    HostValue colour = on(b, "getColor");
    EXPECT_EQ(colour.rows(), 3u);
    EXPECT_EQ(colour.columns(), 1u);
    EXPECT_EQ(colour.values(), (std::vector<double>{0.25, 0.5, 0.75}));
}

TEST_F(Bodies, LinksAndFramesOfANewBody) {
    HostValue b = body();
    EXPECT_EQ(on(b, "getLinkCount").asInt32(), 0);
    EXPECT_THROW(on(b, "getLinkAt", {i32(0)}), HostError);
    EXPECT_TRUE(isEmpty(on(b, "getOriginFrame")));
    EXPECT_TRUE(isEmpty(on(b, "getCGFrame")));
    // Even without a frame the answer is a wrapper of the class Frame, so its class says nothing
    // about whether a frame is there.
    EXPECT_EQ(on(b, "getCGFrame").className(), "vyrimport.Frame");
}

// The inertia must be a real double 3 x 3 array; anything else makes no body.
TEST_F(Bodies, InertiaShapesAndClasses) {
    struct Case {
        const char* what;
        HostValue inertia;
        bool accepted;
    };
    auto numeric = [](std::vector<std::size_t> dims, txClassID id, txComplexity complexity = txREAL) {
        return HostValue::adopt(txCreateNumericArray(dims, id, complexity));
    };
    // Size, class and complexity are varied one after another. A third dimension of 1 adds no
    // elements and is accepted, while 3 x 3 x 2 holds 18 and is refused.
    std::vector<Case> cases = {
        {"3 x 3 double", identity3(), true},
        {"3 x 3 x 1 double", numeric({3, 3, 1}, txDOUBLE_CLASS), true},
        {"9 x 1 double", mat(9, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}), false},
        {"1 x 9 double", mat(1, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1}), false},
        {"3 x 1 double", col3(1, 2, 3), false},
        {"empty", mat(0, 0, {}), false},
        {"3 x 3 x 2 double", numeric({3, 3, 2}, txDOUBLE_CLASS), false},
        {"3 x 3 single", numeric({3, 3}, txSINGLE_CLASS), false},
        {"3 x 3 int32", numeric({3, 3}, txINT32_CLASS), false},
        {"3 x 3 complex double", numeric({3, 3}, txDOUBLE_CLASS, txCOMPLEX), false},
        {"3 x 3 logical", numeric({3, 3}, txLOGICAL_CLASS), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The other nine inputs are valid in each pass, so the inertia alone decides.
        std::vector<HostValue> args = {text("b"), num(1),      text("kg"), c.inertia,   text("kg*m^2"),
                                       num(1),    text("m^3"), num(1),     text("m^2"), text("f")};
        if (c.accepted) {
            // The accepted body is a temporary and is gone after this statement. The zero count in
            // the refused cases depends on that.
            EXPECT_EQ(on(make("Body", args), "getInertia").rows(), 3u);
        } else {
            EXPECT_THROW(make("Body", args), HostError);
            EXPECT_EQ(vyr_toolkit::LiveObjects::count("Body"), 0u);
        }
    }
    // Text where the matrix belongs, forced past the host's own matching.
    std::vector<HostValue> args = {text("b"), num(1),      text("kg"), text("eye(3)"), text("kg*m^2"),
                                   num(1),    text("m^3"), num(1),     text("m^2"),    text("f")};
    EXPECT_THROW(HostHarness::callOverload("vyrimport.Body", "Body", 0, args), HostError);
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("Body"), 0u);
}

TEST_F(Bodies, HostFailuresWhileWrappingLeakNothing) {
    HostValue b = body();
    // Makes the named host operation fail, so the call below breaks off while its result is being
    // wrapped. It is set anew before each call, each time for a different step.
    HostHarness::failOperation("omCreateTCOSMatrix");
    EXPECT_THROW(on(b, "getParent"), HostError);
    HostHarness::failOperation("txCreateDoubleMatrix");
    EXPECT_THROW(on(b, "getInertia"), HostError);
    HostHarness::failOperation("txCreateString");
    EXPECT_THROW(on(b, "getName"), HostError);
    // Here the failure hits the tie between a new host object and its node, so a node made by then
    // must be released again.
    HostHarness::failOperation("setInstanceData");
    EXPECT_THROW(make("MBBase", {text("x")}), HostError);
    // A Body is counted as an MBBase too, so the expected number is 1 and not 0.
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("MBBase"), 1u);  // only the body
}

}  // namespace
