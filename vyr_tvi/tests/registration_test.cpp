// The package's registrations against the tables of the bound classes.

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "HostProgram.h"
#include "testsupport/TempFolder.h"
#include "VyrmCCI.h"
#include "tcos/COSClass.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/COSPackageInfo.h"

namespace {

using namespace host;
using Types = std::vector<std::string>;

// Checks the vyrimport package as the host sees it against a handwritten table of its classes and
// methods. The table gives each method's input and output type texts, and the tests compare them
// with the registered signatures, the C++ class names of the registered objects and the number of
// outputs a real call produces. For the calls, arguments are built from the type texts, with a
// helper that makes a populated object of any bound class. Further tests count live registration
// objects to pin when classes and methods are created, repeat the terminate and initialize pair,
// and provoke an allocation failure. Row order matters throughout, because overloads are addressed
// by their position among rows of the same name.
const char* const T = "char vector";
const char* const D = "double scalar";
const char* const V = "double vector";
const char* const M = "double matrix";
const char* const I = "int32 scalar";
const char* const U = "uint32 scalar";
const char* const L = "logical scalar";
// Type texts of the bound classes carry the package prefix, as the signatures spell them. The call
// test strips that prefix to find which sample object to build, so a new constant here needs the
// same prefix and a matching branch in sample().
const char* const kMBBase = "vyrimport.MBBase";
const char* const kBody = "vyrimport.Body";
const char* const kBodyRef = "vyrimport.BodyRef";
const char* const kFrame = "vyrimport.Frame";
const char* const kFrameRef = "vyrimport.FrameRef";
const char* const kGround = "vyrimport.Ground";
const char* const kJoint = "vyrimport.Joint";
const char* const kPrimitive = "vyrimport.Primitive";
const char* const kMBModel = "vyrimport.MBModel";
const char* const kSubsystem = "vyrimport.Subsystem";
const char* const kSubsystemRef = "vyrimport.SubsystemRef";

// One row of the table. Rows are written as brace lists, so the order of the fields is the order
// of the values in each row.
struct Method {
    std::string name;
    // For an instance method the first input is the object itself, as in getMass with {kBody}.
    // Constructors and static methods have no such leading entry.
    Types inputs;
    Types outputs;
    // Defaults to false so that only static rows need a fourth value. A static method that returns
    // its own class, such as mbCreateWeldJoint, is told apart from a constructor by this flag and
    // its name.
    bool isStatic = false;
};

// Per class, in the order the class adds them.
const std::map<std::string, std::vector<Method>>& expectedMethods() {
    // Built once, on the first call, and shared by the tests. The position of a row counts twice:
    // the signature test compares row i with registered method i, and the n-th row of a name
    // stands for overload n, from 0. MBBase therefore has its text constructor as overload 0 and
    // the one without inputs as overload 1, although isEmpty stands between them. Joint lists
    // setType twice with equal signatures because two separate methods are registered; dropping
    // one row would break the size check and the numbering.
    static const std::map<std::string, std::vector<Method>> table = {
        {"MBBase",
         {
             {"MBBase", {T}, {kMBBase}},
             {"isEmpty", {kMBBase}, {I}},
             {"MBBase", {}, {kMBBase}},
             {"setName", {kMBBase, T}, {}},
             {"getName", {kMBBase}, {T}},
             {"setNodeID", {kMBBase, T}, {}},
             {"getNodeID", {kMBBase}, {T}},
             {"setParent", {kMBBase, kMBBase}, {}},
             {"getParent", {kMBBase}, {kMBBase}},
         }},
        {"Body",
         {
             {"Body", {T, D, T, M, T, D, T, D, T, T}, {kBody}},
             {"getMass", {kBody}, {D}},
             {"getMassString", {kBody}, {T}},
             {"getMassUnits", {kBody}, {T}},
             {"getInertia", {kBody}, {M}},
             {"getInertiaString", {kBody}, {T}},
             {"getInertiaUnits", {kBody}, {T}},
             {"getVolume", {kBody}, {D}},
             {"getVolumeUnits", {kBody}, {T}},
             {"getSArea", {kBody}, {D}},
             {"getSAreaUnits", {kBody}, {T}},
             {"getFileName", {kBody}, {T}},
             {"addLink", {kBody, kFrame}, {}},
             {"getLinkCount", {kBody}, {I}},
             {"getLinkAt", {kBody, I}, {kFrame}},
             {"setOriginFrame", {kBody, kFrame}, {}},
             {"getOriginFrame", {kBody}, {kFrame}},
             {"setCGFrame", {kBody, kFrame}, {}},
             {"getCGFrame", {kBody}, {kFrame}},
             {"getColor", {kBody}, {V}},
         }},
        {"BodyRef",
         {
             {"BodyRef", {T, kBody, M, V}, {kBodyRef}},
             {"BodyRef", {T, kBody}, {kBodyRef}},
             {"getBody", {kBodyRef}, {kBody}},
         }},
        {"Frame",
         {
             {"Frame", {T, I, V, T, T, M, T, T, T}, {kFrame}},
             {"Frame", {T, I, T}, {kFrame}},
             {"getID", {kFrame}, {I}},
             {"getPosition", {kFrame}, {V}},
             {"getPositionString", {kFrame}, {T}},
             {"setPosition", {kFrame, V}, {}},
             {"getPositionUnits", {kFrame}, {T}},
             {"setPositionUnits", {kFrame, T}, {}},
             {"getPosRefFrame", {kFrame}, {T}},
             {"setPosRefFrame", {kFrame, T}, {}},
             {"getOrientation", {kFrame}, {M}},
             {"getOrientationString", {kFrame}, {T}},
             {"setOrientation", {kFrame, M}, {}},
             {"getOrientationUnits", {kFrame}, {T}},
             {"setOrientationUnits", {kFrame, T}, {}},
             {"getOrientationType", {kFrame}, {T}},
             {"setOrientationType", {kFrame, T}, {}},
             {"getOrientationRefFrame", {kFrame}, {T}},
             {"setOrientationRefFrame", {kFrame, T}, {}},
             {"setAutoName", {kFrame, U}, {}},
         }},
        {"FrameRef",
         {
             {"FrameRef", {kFrame}, {kFrameRef}},
             {"getFrame", {kFrameRef}, {kFrame}},
             {"setFrame", {kFrameRef, kFrame}, {}},
         }},
        {"Ground",
         {
             {"Ground", {T, kFrame}, {kGround}},
             {"getFrame", {kGround}, {kFrame}},
         }},
        {"Joint",
         {
             {"Joint", {kMBModel, kMBBase, kMBBase, V, V, T, T}, {kJoint}},
             {"mbCreateWeldJoint", {kMBModel, kMBBase, kMBBase, V, V, T, T}, {kJoint}, true},
             {"mbCreateSixDOFJoint", {kMBModel, kMBBase, kMBBase, V, V, T, T}, {kJoint}, true},
             {"addPrimitive", {kJoint, kPrimitive}, {}},
             {"addPrimitive", {kJoint, T, V, T}, {}},
             {"getPrimitiveCount", {kJoint}, {I}},
             {"getPrimitiveAt", {kJoint, U}, {kPrimitive}},
             {"getType", {kJoint}, {T}},
             {"setType", {kJoint, T}, {}},
             {"setType", {kJoint, T}, {}},
             {"getStatus", {kJoint}, {T}},
             {"setStatus", {kJoint, T}, {}},
             {"getTypeName", {kJoint}, {T}},
             {"addMassLessConnectorPrims", {kJoint, T, V, T, V, T}, {}},
             {"getBaseFrame", {kJoint}, {kFrameRef}},
             {"getFollowerFrame", {kJoint}, {kFrameRef}},
         }},
        {"Primitive",
         {
             {"Primitive", {T, V, T}, {kPrimitive}},
             {"Primitive", {T}, {kPrimitive}},
             {"getAxis", {kPrimitive}, {V}},
             {"getAxisString", {kPrimitive}, {T}},
             {"setAxis", {kPrimitive, V}, {}},
             {"getRefFrame", {kPrimitive}, {T}},
             {"setRefFrame", {kPrimitive, T}, {}},
             {"getType", {kPrimitive}, {T}},
         }},
        {"MBModel",
         {
             {"MBModel", {T, T, T, T, T, kSubsystem}, {kMBModel}},
             {"getTopSubsystem", {kMBModel}, {kSubsystem}},
             {"getNextFrameId", {kMBModel}, {I}},
             {"writeToXML", {kMBModel, T}, {T}},
             {"readFromXML", {T, I}, {kMBModel, T}, true},
         }},
        {"Subsystem",
         {
             {"Subsystem", {T}, {kSubsystem}},
             {"addBodyRef", {kSubsystem, kBodyRef}, {}},
             {"getBodyRefCount", {kSubsystem}, {I}},
             {"getBodyRefAt", {kSubsystem, U}, {kBodyRef}},
             {"addPort", {kSubsystem, kFrameRef}, {}},
             {"getPortCount", {kSubsystem}, {I}},
             {"getPortAt", {kSubsystem, U}, {kFrameRef}},
             {"addGround", {kSubsystem, kGround}, {}},
             {"getGroundCount", {kSubsystem}, {I}},
             {"getGroundAt", {kSubsystem, U}, {kGround}},
             {"addJoint", {kSubsystem, kJoint}, {}},
             {"getJointCount", {kSubsystem}, {I}},
             {"getJointAt", {kSubsystem, U}, {kJoint}},
             {"addSubsystemRef", {kSubsystem, kSubsystemRef}, {}},
             {"getSubsystemRefCount", {kSubsystem}, {I}},
             {"getSubsystemRefAt", {kSubsystem, U}, {kSubsystemRef}},
             {"getRootBodyRef", {kSubsystem}, {kBodyRef}},
             {"getOrCreateRootBodyRef", {kSubsystem, T, T, T, T}, {kBodyRef}},
             {"setCGFrame", {kSubsystem, kFrame}, {}},
             {"getCGFrame", {kSubsystem}, {kFrame}},
             {"setOriginFrame", {kSubsystem, kFrame}, {}},
             {"getOriginFrame", {kSubsystem}, {kFrame}},
             {"dynamiccast", {kMBBase}, {kSubsystem}, true},
             {"getRigidFlag", {kSubsystem}, {L}},
         }},
        {"SubsystemRef",
         {
             {"SubsystemRef", {T, kSubsystem, M, V}, {kSubsystemRef}},
             {"SubsystemRef", {T, kSubsystem}, {kSubsystemRef}},
             {"getSubsystem", {kSubsystemRef}, {kSubsystem}},
         }},
    };
    return table;
}

// The map above iterates alphabetically, so the registration order needs its own list. Each name
// must also be a key of that map, since the tests look it up with at(), which throws for an
// unknown key.
const std::vector<std::string> kClassOrder = {"MBBase",   "Body",      "BodyRef",     "Frame",
                                              "FrameRef", "Ground",    "Joint",       "Primitive",
                                              "MBModel",  "Subsystem", "SubsystemRef"};

// The qualified C++ class name of a polymorphic object.
template <class T>
std::string cppQualifiedName(const T& object) {
    // Within this template T is the type parameter and hides the constant of the same name.
    int status = 0;
    // The demangler returns a buffer from malloc, so the owner must release it with free rather
    // than delete. Because the argument is a reference to a polymorphic object, typeid yields the
    // dynamic type, which is what lets a base reference reveal the concrete registration class.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    // A nonzero status means there is no demangled text, and the raw type name is returned
    // instead. The result is copied into a string before the buffer is freed.
    return status == 0 ? demangled.get() : typeid(object).name();
}

// The unqualified C++ class name of a polymorphic object; a test failure when it lies outside the
// bindings' namespace.
template <class T>
std::string cppClassName(const T& object) {
    std::string name = cppQualifiedName(object);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It has to be an EXPECT, because the ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    EXPECT_EQ(name.rfind("vyr_toolkit_tvi::", 0), 0u) << name;
    auto colon = name.rfind("::");
    // Skips the two colons: vyr_toolkit_tvi::BodyCCI becomes BodyCCI. A name without a qualifier
    // is returned whole.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Turns one side of a signature into the table's form, a list of type texts in declaration order,
// so that two vectors can be compared at once and a mismatch prints both.
Types typesOf(const COSMethodSignature& signature, bool inputs) {
    Types names;
    std::size_t count = inputs ? signature.inputCount() : signature.outputCount();
    for (std::size_t i = 0; i < count; ++i)
        names.push_back((inputs ? signature.getInputType(i) : signature.getOutputType(i))->text());
    return names;
}

// Adds nothing to the base fixture; it gives these tests their own suite name.
class Registration : public Program {};

// A fresh object of a bound class with one element in each of its lists, so that index 0 reaches one.
HostValue sample(const std::string& cls) {
    // Samples nest by recursion, for example BodyRef needs a Body, which needs a Frame. Every name
    // must reach an end of that chain, so a new branch must not lead back to itself.
    if (cls == "MBBase")
        return make("MBBase", {text("node")});
    if (cls == "Frame")
        return make("Frame", {text("f"), i32(1), text("m")});
    if (cls == "Body") {
        // The ten arguments follow the constructor row of Body in the table: name, then mass,
        // inertia, volume and area each with its unit, then the file name.
        HostValue b = make("Body", {text("b"), num(1), text("kg"), identity3(), text("kg*m^2"), num(1),
                                    text("m^3"), num(1), text("m^2"), text("b.stl")});
        // Gives getLinkAt a link at index 0.
        on(b, "addLink", {sample("Frame")});
        return b;
    }
    if (cls == "BodyRef")
        return make("BodyRef", {text("r"), sample("Body")});
    if (cls == "FrameRef")
        return make("FrameRef", {sample("Frame")});
    if (cls == "Ground")
        return make("Ground", {text("g"), sample("Frame")});
    if (cls == "Primitive")
        return make("Primitive", {text("Revolute")});
    // Uses a bare Subsystem on purpose. The Subsystem sample contains a Joint, whose sample needs
    // an MBModel, so asking for the Subsystem sample here would recurse without end.
    if (cls == "MBModel")
        return make("MBModel",
                    {text("m"), text(""), text(""), text(""), text(""), make("Subsystem", {text("t")})});
    if (cls == "Joint") {
        HostValue j = make("Joint", {sample("MBModel"), sample("MBBase"), sample("MBBase"), col3(0, 0, 0),
                                     col3(0, 0, 1), text("m"), text("j")});
        // Passes a Primitive object, which fits the one-argument form of addPrimitive; the other
        // form takes a text, a vector and a text.
        on(j, "addPrimitive", {sample("Primitive")});
        return j;
    }
    // The inner Subsystem is bare for the same reason as in MBModel: the Subsystem sample itself
    // adds a SubsystemRef.
    if (cls == "SubsystemRef")
        return make("SubsystemRef", {text("sr"), make("Subsystem", {text("inner")})});
    if (cls == "Subsystem") {
        // Fills all five lists, since the table has a count and an indexed getter for each of them
        // and the call test asks for element 0.
        HostValue s = make("Subsystem", {text("s")});
        on(s, "addBodyRef", {sample("BodyRef")});
        on(s, "addPort", {sample("FrameRef")});
        on(s, "addGround", {sample("Ground")});
        on(s, "addJoint", {sample("Joint")});
        on(s, "addSubsystemRef", {sample("SubsystemRef")});
        return s;
    }
    // Reached when a class is added to the table without a branch above. The failure is recorded
    // and an empty value returned, so the caller keeps running.
    ADD_FAILURE() << "no sample of " << cls;
    return HostValue();
}

// Constructors report one produced output, except those of Ground and Primitive, which report none;
// every other method reports as many as its signature has.
TEST_F(Registration, EveryMethodReportsTheProducedCountOfItsTable) {
    testsupport::TempFolder folder;
    const std::string anyText = folder.file("model.xml");  // also the path that writeToXML writes
    for (const auto& name : kClassOrder) {
        // Counts the rows seen per method name and starts afresh for each class. A name not seen
        // before begins at 0, so Frame's nine-input constructor is called as overload 0 and its
        // three-input one as overload 1.
        std::map<std::string, std::size_t> overloads;
        for (const Method& method : expectedMethods().at(name)) {
            SCOPED_TRACE(name + "." + method.name);
            std::vector<HostValue> args;
            for (const std::string& type : method.inputs) {
                // Compares contents, not pointers, since one side is a std::string. Each text
                // input gets the same path, which matters for MBModel: its writeToXML row comes
                // before readFromXML, so the file is written before it is read. Both integer types
                // get 0, the one index that the samples fill. Whatever is not a basic type is
                // taken as a class name: vyrimport.Body loses its ten-character prefix and becomes
                // the sample of Body.
                if (type == T)
                    args.push_back(text(anyText));
                else if (type == D)
                    args.push_back(num(1));
                else if (type == V)
                    args.push_back(col3(0, 0, 1));
                else if (type == M)
                    args.push_back(identity3());
                else if (type == I)
                    args.push_back(i32(0));
                else if (type == U)
                    args.push_back(u32(0));
                else
                    args.push_back(sample(type.substr(std::string("vyrimport.").size())));
            }
            // The static check keeps a static method that shares the class name from counting as a
            // constructor.
            const bool constructor = !method.isStatic && method.name == name;
            int expected = static_cast<int>(method.outputs.size());
            // Ground and Primitive list one output in their signatures yet report 0, so the size
            // of the output list cannot serve for constructors.
            if (constructor)
                expected = name == "Ground" || name == "Primitive" ? 0 : 1;
            // The counter is advanced exactly once per row, also for methods without overloads, so
            // the index stays in step with the table.
            CallResult result =
                HostHarness::callOverload("vyrimport." + name, method.name, overloads[method.name]++, args);
            EXPECT_EQ(result.produced, expected);
            if (constructor) {
                // Checked for Ground and Primitive too: slot 0 is filled even though their
                // reported count is 0.
                EXPECT_FALSE(isEmpty(result.at(0)));  // the object in slot 0 got its holder
            }
        }
    }
}

TEST_F(Registration, ElevenClassesInOrderWithTheirConstantAnswers) {
    EXPECT_EQ(HostHarness::packageNames(), std::vector<std::string>{"vyrimport"});
    std::vector<std::string> expected;
    for (const auto& name : kClassOrder)
        expected.push_back("vyrimport." + name);
    // Fatal on mismatch, because the checks below look up each class by these names. The
    // comparison covers order as well as content.
    ASSERT_EQ(HostHarness::classNames("vyrimport"), expected);

    for (const auto& name : kClassOrder) {
        SCOPED_TRACE(name);
        COSClass* cls = HostHarness::findClass("vyrimport." + name);
        ASSERT_NE(cls, nullptr);
        COSClassInfo* info = cls->classInfo();
        // The registration object is identified by its C++ type, so Body must be served by
        // BodyCCI. A class wired to another's info object would fail here even if its texts were
        // right.
        EXPECT_EQ(cppClassName(*info), name + "CCI");
        EXPECT_STREQ(info->getName(), name.c_str());
        // The short and the detailed description are expected to be this same text, ending in the
        // unqualified class name.
        const std::string description = "This is the COSClassInfo class for the C++ class : " + name;
        EXPECT_EQ(info->getDescription(), description);
        EXPECT_EQ(info->getDetailedDescription(), description);
        // These answers are the same for all eleven classes. They are pinned by value, so a class
        // that needs a different answer needs its own case here.
        EXPECT_EQ(cls->registrationOption(), 2);
        EXPECT_EQ(info->classInfoOption1(), 0);
        EXPECT_TRUE(info->classInfoOption2());
        EXPECT_TRUE(info->classInfoOption3());
        EXPECT_FALSE(info->classInfoOption4());
        EXPECT_TRUE(info->classInfoOption5());
        EXPECT_EQ(info->classInfoOption6(), 2);
        EXPECT_EQ(info->classInfoOption7(), 0);
        EXPECT_FALSE(info->classInfoOption8());

        // The hierarchy is flat: MBBase has no superclass, and each other class has MBBase as its
        // single direct one. That holds for Subsystem and the reference classes as well.
        const auto& supers = cls->superclasses();
        if (name == "MBBase") {
            EXPECT_TRUE(supers.empty());
        } else {
            // Fatal, since the lines below index element 0.
            ASSERT_EQ(supers.size(), 1u);
            EXPECT_EQ(supers[0].name->text(), kMBBase);
            EXPECT_TRUE(supers[0].first);
            EXPECT_EQ(supers[0].extra, nullptr);
            EXPECT_TRUE(supers[0].second);
        }
    }
}

TEST_F(Registration, EveryMethodWithItsNameSignatureAndDescriptionClass) {
    for (const auto& name : kClassOrder) {
        SCOPED_TRACE(name);
        COSClass* cls = HostHarness::findClass("vyrimport." + name);
        ASSERT_NE(cls, nullptr);
        const auto& expected = expectedMethods().at(name);
        const auto& actual = cls->methods();
        // Fatal, because the loop indexes both lists with the same i. A method missing from either
        // side stops here instead of reading past the end.
        ASSERT_EQ(actual.size(), expected.size());
        // Numbers repeated names in the order met, restarting for each class, in the same way as
        // the call test.
        std::map<std::string, int> overloads;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Method& want = expected[i];
            SCOPED_TRACE(want.name);
            const COSMethodInfo& got = *actual[i];
            EXPECT_EQ(got.getName(), want.name);
            EXPECT_EQ(typesOf(*got.getSignature(), true), want.inputs);
            EXPECT_EQ(typesOf(*got.getSignature(), false), want.outputs);
            EXPECT_EQ(got.isStatic(), want.isStatic);
            std::string raised = want.name;
            // The cast avoids passing a negative char to toupper, which is undefined. The table
            // has no empty names, so the first character exists.
            raised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(raised[0])));
            // The expected type is class name, raised method name, CMI and overload number. The
            // second addPrimitive row of Joint gives JointAddPrimitiveCMI1, and the constructor of
            // Body gives BodyBodyCMI0.
            EXPECT_EQ(cppClassName(got), name + raised + "CMI" + std::to_string(overloads[want.name]++));
        }
    }
}

// Initialising registers the package alone; its classes are made when the host first needs them, and
// a class's methods when the host asks that class for its members.
TEST_F(Registration, ClassesAndMethodsAreMadeWhenTheHostFirstNeedsThem) {
    // The counts below are absolute, so the test has to start from nothing. The next line stops
    // the test if a class info is still alive after the reset.
    HostHarness::reset();
    ASSERT_EQ(COSClassInfo::liveCount(), 0u);
    TVInitialize_vyr_tvi();
    EXPECT_EQ(HostHarness::packageNames(), std::vector<std::string>{"vyrimport"});
    EXPECT_EQ(COSClassInfo::liveCount(), 0u);
    // Asking for the class names is the step that creates the class infos, so the count is 0
    // before this line and 11 after it. Methods stay at 0.
    EXPECT_EQ(HostHarness::classNames("vyrimport").size(), 11u);
    EXPECT_EQ(COSClassInfo::liveCount(), 11u);
    EXPECT_EQ(COSMethodInfo::liveCount(), 0u);
    // Must run before the methods of any class are requested, as that request defines the class.
    for (const auto& name : kClassOrder)
        EXPECT_FALSE(HostHarness::findClass("vyrimport." + name)->isDefined()) << name;
    // Body has 20 rows in the table. The live count then equals 20, which shows that only Body's
    // methods were made; the last check confirms that its superclass MBBase stayed undefined.
    EXPECT_EQ(HostHarness::findClass("vyrimport.Body")->methods().size(), 20u);
    EXPECT_EQ(COSMethodInfo::liveCount(), 20u);
    EXPECT_FALSE(HostHarness::findClass("vyrimport.MBBase")->isDefined());
}

TEST_F(Registration, TerminateAndASecondInitializeLeaveThePackageAsItWas) {
    // Taken before the terminate call, so the comparison below shows that the pair neither loses
    // the package nor adds a second one.
    std::size_t packages = COSPackageInfo::liveCount();
    TVTerminate_vyr_tvi();
    TVInitialize_vyr_tvi();
    EXPECT_EQ(COSPackageInfo::liveCount(), packages);
    EXPECT_EQ(HostHarness::classNames("vyrimport").size(), 11u);
    // A constructor and a getter are called for real, since matching counts alone would not show
    // that the bindings still work after the second initialize.
    HostValue body = make("MBBase", {text("still here")});
    EXPECT_EQ(textOf(body, "getName"), "still here");
}

TEST_F(Registration, BodyDescriptionThatCannotBeAllocatedThrowsInsteadOfAnsweringNull) {
    // The factory hands over a raw pointer that the caller owns. This first call succeeds, which
    // ties the exception below to the injected failure and not to the factory as such.
    std::unique_ptr<COSClassInfo> made(vyr_toolkit_tvi::create_bodycci());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName(), "Body");
    // Armed only now, after the successful creation; placed earlier, it would hit the first call
    // instead.
    HostHarness::failOperation("allocate");
    EXPECT_THROW(vyr_toolkit_tvi::create_bodycci(), std::bad_alloc);
}

}  // namespace
