/*
 * These tests load fixture JSON, turn it into an in-memory Inventor session and read the result
 * back through late-bound COM calls. Most take the same path: loadFixture or parseFixture builds a
 * fixture, fillSession fills a Session from it, and applicationObject gives the root object from
 * which documents, definitions, occurrences and joints are reached by dispatch id. The expected
 * numbers come from the fixture itself, scaled to centimetres and kilograms. Every test shares a
 * tear-down that demands that no COM object, string or array is still alive, so each pointer must
 * be held by an owner that ends with the test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "LateBound.h"
#include "com/ComSafeArray.h"
#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "platform/Environment.h"

namespace {

using namespace latebound;
namespace dispid = inventor::dispid;
namespace code = inventor::code;
namespace fs = std::filesystem;

// VYR_SOURCE_DIR must name the root of the source tree, since the example files are read from
// there and not from the working directory.
fs::path examples() {
    return fs::path(platform::Environment::value("VYR_SOURCE_DIR")) / "examples";
}

// GoogleTest runs TearDown after the test body has returned, so the smart pointers and the session
// declared in a test are already gone when the counts are taken. One reference kept too long
// therefore fails the test that kept it, even if all its other checks passed.
class FixtureSessionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_EQ(inventor::DispatchObject::liveCount(), 0u);
        EXPECT_EQ(com::liveBstrCount(), 0u);
        EXPECT_EQ(com::liveSafeArrayCount(), 0u);
    }
};

// The matrix as GetMatrixData gives it, through a reference to a safe array as the add-in passes it.
inventor::Matrix4 readMatrix(IDispatch* matrix) {
    // The array starts as null because the callee makes it and stores its address here through the
    // reference below.
    SAFEARRAY* array = nullptr;
    com::ComVariant out;
    // VT_BYREF with VT_ARRAY means that the variant holds the address of the SAFEARRAY pointer,
    // not an array. The variant itself owns nothing, so the array that comes back has to be
    // released separately.
    out->vt = VT_BYREF | VT_ARRAY | VT_R8;
    out->pparray = &array;
    EXPECT_EQ(call(matrix, dispid::GetMatrixData, {out}), S_OK);
    std::vector<double> cells;
    // The owner is made only after the call, because before it the pointer is still null. It
    // releases the array on return, which the array count in TearDown depends on.
    com::ComSafeArray owned(array);
    EXPECT_TRUE(com::ComSafeArray::read(array, cells));
    inventor::Matrix4 m{};
    // Cells are stored row by row: cell 7 goes to row 1, column 3. The second bound keeps a short
    // array from being read past its end and leaves the remaining cells zero.
    for (std::size_t i = 0; i < 16 && i < cells.size(); ++i)
        m[i / 4][i % 4] = cells[i];
    return m;
}

// Indexes start at 1, as is usual for Inventor's collections. Index 0 is an error, which the
// reindexing test checks.
com::ComPtr<IDispatch> item(IDispatch* collection, LONG index) {
    return getObject(collection, dispid::Item, {integer(index)});
}

// The occurrence reached from the root definition by names, through SubOccurrences.
com::ComPtr<IDispatch> occurrenceAt(IDispatch* definition, const std::vector<std::wstring>& names) {
    // Each name is looked for in one level of the tree, and the match supplies the list for the
    // next level. An empty list of names gives null.
    com::ComPtr<IDispatch> list = getObject(definition, dispid::Occurrences);
    com::ComPtr<IDispatch> found;
    for (const std::wstring& name : names) {
        // Without this reset the match from the level above would end the inner loop before its
        // first pass, and the parent would be returned in place of the child.
        found.reset();
        const LONG count = getInteger(list.get(), dispid::Count);
        for (LONG i = 1; i <= count && !found; ++i) {
            com::ComPtr<IDispatch> candidate = item(list.get(), i);
            if (getText(candidate.get(), dispid::Name) == name)
                found = candidate;
        }
        // A missing name ends the walk with a null pointer, so callers assert the result before
        // they use it.
        if (!found)
            return found;
        list = getObject(found.get(), dispid::SubOccurrences);
    }
    return found;
}

// Gives a component's placement relative to its parent, as an Inventor matrix in centimetres. The
// model and the component id must exist, because both lookups are dereferenced at once.
inventor::Matrix4 placement(const fixture::Fixture& f, const std::string& model, int id, double toCm) {
    fixture::Frame frame = f.findModel(model)->findComponent(id)->placement;
    // Only the origin is a length. The axes are directions and must keep their size, so with toCm
    // at 0.1 an origin of 250 mm becomes 25 while the rotation part stays as it was.
    for (double& c : frame.origin)
        c *= toCm;
    // The fixture's matrix and Inventor's are handled as separate types, so the cells are copied
    // one by one with rows and columns unchanged.
    const fixture::Matrix4 m = fixture::toMatrix(frame);
    inventor::Matrix4 out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m[r][c];
    return out;
}

// One expected occurrence: the names that lead to it from the root, then the values its properties
// must return.
struct OccurrenceRow {
    // Outermost name first. The length of this list is also the expected Count of OccurrencePath,
    // so a part inside one sub-assembly has 2.
    std::vector<std::wstring> path;
    LONG documentType;
    bool visible;
    bool suppressed;
    bool grounded;
    bool flexible;
};

TEST_F(FixtureSessionTest, TheRobotArmInInventorsTerms) {
    const fixture::Fixture f = fixture::loadFixture((examples() / "robot_arm.json").string());
    inventor::Session session;
    inventor::fillSession(session, f);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> root = getObject(app.get(), dispid::ActiveDocument);
    ASSERT_TRUE(root);
    EXPECT_EQ(getText(root.get(), dispid::DisplayName), L"ROBOT_ARM.iam");
    com::ComPtr<IDispatch> units = getObject(root.get(), dispid::UnitsOfMeasure);
    EXPECT_EQ(getInteger(units.get(), dispid::LengthUnits), code::Millimeter);
    EXPECT_EQ(getInteger(units.get(), dispid::MassUnits), code::Kilogram);
    com::ComPtr<IDispatch> definition = getObject(root.get(), dispid::AssemblyComponentDefinition);
    com::ComPtr<IUnknown> typed;
    // Besides answering IDispatch, the definition has to be found under its own interface id, as a
    // caller with typed interfaces would ask for it.
    EXPECT_EQ(definition.queryInterface(inventor::iid::AssemblyComponentDefinition, typed), S_OK);

    // The rows are chosen so that each flag differs from its usual value at least once. Visible
    // and Suppressed are separate: CAMERA:1 is hidden but not suppressed, while TOOL_CHANGER:1 is
    // suppressed and still reports itself visible.
    const std::vector<OccurrenceRow> rows = {
        {{L"BASE:1"}, code::PartDocument, true, false, true, false},
        {{L"SHOULDER_ASM:1"}, code::AssemblyDocument, true, false, false, false},
        {{L"UPPER_ARM_ASM:1"}, code::AssemblyDocument, true, false, false, true},
        {{L"UPPER_ARM_ASM:1", L"WRIST_ASM:1"}, code::AssemblyDocument, true, false, false, false},
        {{L"CAMERA:1"}, code::PartDocument, false, false, false, false},
        {{L"TOOL_CHANGER:1"}, code::PartDocument, true, true, false, false},
        {{L"SHOULDER_ASM:1", L"BOLT_M8:4"}, code::PartDocument, true, false, false, false},
        {{L"BOLT_M8:1"}, code::PartDocument, true, false, false, false},
    };
    for (const OccurrenceRow& row : rows) {
        // Narrowing the name character by character is enough here, because the names in the table
        // are plain ASCII.
        SCOPED_TRACE(std::string(row.path.back().begin(), row.path.back().end()));
        com::ComPtr<IDispatch> o = occurrenceAt(definition.get(), row.path);
        ASSERT_TRUE(o);
        EXPECT_EQ(getInteger(o.get(), dispid::DefinitionDocumentType), row.documentType);
        EXPECT_EQ(getBoolean(o.get(), dispid::Visible), row.visible);
        EXPECT_EQ(getBoolean(o.get(), dispid::Suppressed), row.suppressed);
        EXPECT_EQ(getBoolean(o.get(), dispid::Grounded), row.grounded);
        EXPECT_EQ(getBoolean(o.get(), dispid::Flexible), row.flexible);
        com::ComPtr<IDispatch> path = getObject(o.get(), dispid::OccurrencePath);
        EXPECT_EQ(getInteger(path.get(), dispid::Count), static_cast<LONG>(row.path.size()));
    }

    // A nested occurrence's matrix is the product of its parents' placements, in centimetres.
    com::ComPtr<IDispatch> housing =
        occurrenceAt(definition.get(), {L"UPPER_ARM_ASM:1", L"WRIST_ASM:1", L"WRIST_HOUSING:1"});
    ASSERT_TRUE(housing);
    // The outermost placement stands on the left, so a point in the housing is moved by
    // WRIST_ASM's placement first and by ROBOT_ARM's last. The factor 0.1 takes the fixture's
    // millimetres to centimetres.
    const inventor::Matrix4 expected = inventor::multiply(
        inventor::multiply(placement(f, "ROBOT_ARM", 9, 0.1), placement(f, "UPPER_ARM_ASM", 3, 0.1)),
        placement(f, "WRIST_ASM", 1, 0.1));
    com::ComPtr<IDispatch> matrix = getObject(housing.get(), dispid::Transformation);
    const inventor::Matrix4 read = readMatrix(matrix.get());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(read[r][c], expected[r][c], 1e-12) << r << "," << c;

    // Every read gives a fresh matrix: inverting one leaves the occurrence and the next read alone.
    EXPECT_EQ(call(matrix.get(), dispid::Invert), S_OK);
    com::ComPtr<IDispatch> again = getObject(housing.get(), dispid::Transformation);
    EXPECT_NE(again.get(), matrix.get());
    EXPECT_NEAR(readMatrix(again.get())[0][3], expected[0][3], 1e-12);
    // The inverse times a freshly read matrix must give the identity. This checks the inversion
    // and the multiplication together, without a second set of expected numbers.
    EXPECT_EQ(call(again.get(), dispid::PreMultiplyBy, {object(matrix.get())}), S_OK);
    const inventor::Matrix4 product = readMatrix(again.get());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product[r][c], r == c ? 1.0 : 0.0, 1e-12);
}

TEST_F(FixtureSessionTest, MixedUnitsGiveUnitCodesAndKilogramsAndCentimetres) {
    const fixture::Fixture f = fixture::loadFixture((examples() / "mixed_units.json").string());
    inventor::Session session;
    inventor::fillSession(session, f);
    for (const auto& model : f.models) {
        SCOPED_TRACE(model.name);
        const auto& documents = session.data().documents;
        // A display name is the model's name followed by an extension, so the search asks for a
        // match at position 0. The first match wins, so no model in this example may have a name
        // that begins another model's document name.
        const auto d = std::find_if(documents.begin(), documents.end(), [&](const auto& candidate) {
            return candidate->displayName.find(std::wstring(model.name.begin(), model.name.end())) == 0;
        });
        ASSERT_NE(d, documents.end());
        const double toCm = inventor::centimetresPer((*d)->lengthUnits);
        EXPECT_EQ((*d)->lengthUnits, inventor::lengthUnitCode(model.units.length));
        // The unit code has been checked for every model by now. The checks below need a part
        // whose document carries mass data.
        if (model.isAssembly() || !(*d)->mass)
            continue;
        // The cache works in the fixture's own units, which gives the unconverted values to
        // compare with.
        fixture::GeometryCache cache;
        const fixture::MassProperties own = cache.massProperties(model);
        // A centre of mass is a length and scales like one: 25 mm must come out as 2.5 cm.
        EXPECT_NEAR((*d)->mass->centerOfMass[2], own.centerOfMass[2] * toCm, 1e-9);
        // A mass already in kilograms must pass through unchanged. The tolerance is relative here,
        // so it suits heavy and light parts alike.
        if (model.units.type == fixture::UnitSystemType::MassLengthTime && model.units.mass == "kg") {
            EXPECT_NEAR((*d)->mass->mass, own.mass, 1e-12 * own.mass);
        }
        // One pound is exactly 0.45359237 kg, so a part of 2 lbm must give 0.90718474.
        if (model.units.mass == "lbm") {
            EXPECT_NEAR((*d)->mass->mass, own.mass * 0.45359237, 1e-12);
        }
    }
}

TEST_F(FixtureSessionTest, EveryExampleLoadsAndItsDocumentsOpenByFileName) {
    for (const auto& entry : fs::directory_iterator(examples())) {
        // Other files may lie in the folder beside the fixtures and are passed over.
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().string());
        const fixture::Fixture f = fixture::loadFixture(entry.path().string());
        inventor::Session session;
        const auto root = inventor::fillSession(session, f);
        com::ComPtr<IDispatch> app = session.applicationObject();
        com::ComPtr<IDispatch> documents = getObject(app.get(), dispid::Documents);
        // Closing everything first makes the check below mean something: the document that becomes
        // active can only have come from the Open call.
        EXPECT_EQ(call(documents.get(), dispid::CloseAll, {boolean(false)}), S_OK);
        EXPECT_EQ(getInteger(documents.get(), dispid::Count), 0);
        // The path is put together from a folder and the display name, and is not taken from the
        // document's own full name. The active document must then report the full name that
        // fillSession gave the root, which shows that Open found it and also activated it.
        com::ComPtr<IDispatch> opened =
            callObject(documents.get(), dispid::DocumentsOpen, {text(L"c:\\MODELS\\" + root->displayName)});
        ASSERT_TRUE(opened);
        com::ComPtr<IDispatch> active = getObject(app.get(), dispid::ActiveDocument);
        EXPECT_EQ(getText(active.get(), dispid::FullFileName), root->fullFileName);
    }
}

TEST_F(FixtureSessionTest, OccurrenceCollectionsReindexAfterADelete) {
    inventor::Session session;
    auto assembly = session.addAssembly("ASM");
    auto part = session.addPart("PIN");
    // The three pins stand at x = 0, 1 and 2 and get the names PIN:1 to PIN:3 in the order they
    // are placed.
    for (int i = 0; i < 3; ++i)
        session.place(*assembly, part, inventor::translation({double(i), 0, 0}));
    session.activate(assembly);
    com::ComPtr<IDispatch> app = session.applicationObject();
    // The inner pointer is a temporary that lives until the end of the whole statement, so its raw
    // pointer stays valid during the outer call.
    com::ComPtr<IDispatch> definition =
        getObject(getObject(app.get(), dispid::ActiveDocument).get(), dispid::AssemblyComponentDefinition);
    com::ComPtr<IDispatch> occurrences = getObject(definition.get(), dispid::Occurrences);
    EXPECT_EQ(getInteger(occurrences.get(), dispid::Count), 3);
    com::ComPtr<IDispatch> second = item(occurrences.get(), 2);
    EXPECT_EQ(getText(second.get(), dispid::Name), L"PIN:2");
    EXPECT_EQ(call(second.get(), dispid::OccurrenceDelete), S_OK);
    // The collection was fetched before the delete and still gives the new count, so it reads the
    // assembly's current state and not a snapshot.
    EXPECT_EQ(getInteger(occurrences.get(), dispid::Count), 2);
    // Positions close up but names stay: index 2 now leads to PIN:3, and no occurrence is renamed.
    EXPECT_EQ(getText(item(occurrences.get(), 2).get(), dispid::Name), L"PIN:3");
    com::ComVariant v;
    // Index 3 was valid before the delete and is now one past the end.
    EXPECT_EQ(get(occurrences.get(), dispid::Item, v, {integer(3)}), E_INVALIDARG);
    EXPECT_EQ(get(occurrences.get(), dispid::Item, v, {integer(0)}), E_INVALIDARG);
}

TEST_F(FixtureSessionTest, ConstraintBlocksMakeJointsAndProxies) {
    // Part P is placed twice, the second time 30 mm higher. The first constraint carries a "joint"
    // member and becomes a joint. The second has none and stays a constraint. The text names no
    // units, and the lengths below come out as millimetres turned into centimetres.
    const fixture::Fixture f = fixture::parseFixture(R"({"root": "A", "models": [
        {"name": "A", "kind": "assembly", "components": [{"id": 1, "model": "P"},
            {"id": 2, "model": "P", "placement": {"translation": [0, 0, 30]}}],
         "constraints": [
            {"kind": "concentric", "first": {"component": 1, "datum": "AX"}, "second": {"component": 2, "datum": "AX"},
             "inventor": {"joint": "rotational", "gap": 5, "alignmentOne": {"component": 2, "datum": "TOP"},
                          "originKindTwo": "offsets", "offsetTwoX": 20, "offsetTwoY": {"component": 1, "datum": "TOP"},
                          "facesOne": [{"component": 2, "datum": "TOP"}, {"path": [1], "datum": "TOP"}]}},
            {"kind": "coincident", "orientation": "aligned", "first": {"component": 1, "datum": "TOP"},
             "second": {"component": 2, "datum": "TOP"}, "inventor": {"proxy": true}}]},
        {"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [10, 10, 10]}]},
         "axes": [{"name": "AX", "start": [0, 0, 0], "end": [0, 0, 10]}],
         "planes": [{"name": "TOP", "origin": [0, 0, 10], "zAxis": [0, 0, 1]}]}]})",
                                                     "j.json");
    inventor::Session session;
    inventor::fillSession(session, f);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> definition =
        getObject(getObject(app.get(), dispid::ActiveDocument).get(), dispid::AssemblyComponentDefinition);
    com::ComPtr<IDispatch> joints = getObject(definition.get(), dispid::Joints);
    ASSERT_EQ(getInteger(joints.get(), dispid::Count), 1);
    com::ComPtr<IDispatch> joint = item(joints.get(), 1);
    com::ComPtr<IDispatch> jointDefinition = getObject(joint.get(), dispid::JointDefinition);
    EXPECT_EQ(getInteger(jointDefinition.get(), dispid::JointType), code::RotationalJoint);
    // The gap of 5 mm is read as 0.5 cm.
    EXPECT_EQ(getNumber(getObject(jointDefinition.get(), dispid::Gap).get(), dispid::ParameterValue), 0.5);
    com::ComPtr<IDispatch> origin = getObject(jointDefinition.get(), dispid::OriginOne);
    com::ComPtr<IDispatch> point = getObject(origin.get(), dispid::IntentPoint);
    // Side one of the joint comes from the constraint's "second" component. Its axis starts at z =
    // 0 in the part and the part stands at 30 mm, which gives 3.0 cm. The affected occurrence P:2
    // further down confirms the same swap.
    EXPECT_EQ(getNumber(point.get(), dispid::PointZ), 3.0);
    EXPECT_EQ(getInteger(getObject(origin.get(), dispid::IntentGeometry).get(), dispid::Type),
              code::WorkAxisProxy);
    com::ComVariant v;
    // The block sets no alignment for side two, and reading it is a failed call, not a null
    // object.
    EXPECT_EQ(get(jointDefinition.get(), dispid::AlignmentTwo, v), E_FAIL);
    com::ComPtr<IDispatch> alignment = getObject(jointDefinition.get(), dispid::AlignmentOne);
    EXPECT_EQ(getInteger(alignment.get(), dispid::Type), code::WorkPlaneProxy);
    EXPECT_EQ(getInteger(jointDefinition.get(), dispid::OriginTwoKind), code::OffsetOrigin);
    // The block gives an origin kind for side two only, so side one has the plain default.
    EXPECT_EQ(getInteger(jointDefinition.get(), dispid::OriginOneKind), code::PlainOrigin);
    EXPECT_EQ(getNumber(getObject(jointDefinition.get(), dispid::OriginTwoOffsetXValue).get(),
                        dispid::ParameterValue),
              2.0);
    // An offset is either a number or a datum, and only the matching property answers. X was given
    // as 20 mm, so its value reads 2.0 and its geometry fails. Y names a datum, so the reverse
    // holds.
    EXPECT_EQ(get(jointDefinition.get(), dispid::OriginTwoOffsetYValue, v), E_FAIL);
    EXPECT_EQ(get(jointDefinition.get(), dispid::OriginTwoOffsetXGeometry, v), E_FAIL);
    com::ComPtr<IDispatch> onto = getObject(jointDefinition.get(), dispid::OriginTwoOffsetYGeometry);
    EXPECT_EQ(getInteger(onto.get(), dispid::Type), code::WorkPlaneProxy);
    com::ComPtr<IDispatch> faces = getObject(jointDefinition.get(), dispid::OriginOneFaces);
    ASSERT_EQ(getInteger(faces.get(), dispid::Count), 2);
    com::ComPtr<IDispatch> lower = getObject(item(faces.get(), 2).get(), dispid::WorkPlanePlane);
    // The second face is named by a path, [1], in place of a component id. It is the top of the
    // lower part, at 10 mm or 1.0 cm; the upper part's top would give 4.0.
    EXPECT_EQ(getNumber(getObject(lower.get(), dispid::PlaneRootPoint).get(), dispid::PointZ), 1.0);
    EXPECT_EQ(get(jointDefinition.get(), dispid::OriginTwoFaces, v), E_FAIL);
    EXPECT_EQ(getText(getObject(joint.get(), dispid::JointAffectedOccurrenceOne).get(), dispid::Name),
              L"P:2");

    com::ComPtr<IDispatch> constraint = item(getObject(definition.get(), dispid::Constraints).get(), 1);
    // A coincident constraint whose orientation is "aligned" becomes a flush constraint.
    EXPECT_EQ(getInteger(constraint.get(), dispid::Type), code::FlushConstraint);
    com::ComPtr<IUnknown> typed;
    EXPECT_EQ(constraint.queryInterface(inventor::iid::FlushConstraintProxy, typed), S_OK);
    // With "proxy" set, the object answers only to the proxy interface. Callers have to ask for
    // both ids to recognise either form.
    EXPECT_EQ(constraint.queryInterface(inventor::iid::FlushConstraint, typed), E_NOINTERFACE);
}

// Text to splice into a small valid fixture, with the error it must cause. A non-empty piece
// starts with a comma because it continues an object that already has members.
struct BlockCase {
    const char* component;  // members added to the component
    const char* part;       // members added to the part model
    const char* message;
};

class InventorBlockTest : public FixtureSessionTest, public ::testing::WithParamInterface<BlockCase> {};

// The component text may close its own object and the component list to open a constraint list, as
// long as it leaves one object open for the closing brackets added here.
TEST_P(InventorBlockTest, AMalformedBlockNamesItsPlace) {
    const std::string text = std::string(R"({"root": "A", "models": [{"name": "A", "kind": "assembly",
        "components": [{"model": "P")") +
                             GetParam().component + R"(}]}, {"name": "P", "kind": "part",
        "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]})" +
                             GetParam().part + "}]}";
    // Parsing stands outside the try block, so the text must be acceptable to the parser. The
    // error has to come from fillSession, when it reads the "inventor" members.
    const fixture::Fixture f = fixture::parseFixture(text, "t.json");
    inventor::Session session;
    try {
        inventor::fillSession(session, f);
        FAIL() << "no error";
    } catch (const fixture::FixtureError& error) {
        // The whole message is compared: the file name given to the parser, the path to the faulty
        // member with indexes from 0, and the reason.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// The cases cover a wrong type, an unknown member, a list of the wrong length, a value outside the
// allowed set, a member that only joints take, and a datum that does not exist. The last one is
// under /models/1 because the part is the second model.
INSTANTIATE_TEST_SUITE_P(
    Faults, InventorBlockTest,
    ::testing::Values(
        BlockCase{R"(, "inventor": {"grounded": 1})", "",
                  "t.json: /models/0/components/0/inventor/grounded: must be true or false"},
        BlockCase{R"(, "inventor": {"colour": [1, 0, 0]})", "",
                  "t.json: /models/0/components/0/inventor/colour: unknown member"},
        BlockCase{R"(, "inventor": {"color": [1, 0]})", "",
                  "t.json: /models/0/components/0/inventor/color: must be a list of three numbers"},
        BlockCase{
            R"(, "inventor": {"styleSource": "paint"})", "",
            "t.json: /models/0/components/0/inventor/styleSource: must be one of \"part\", \"material\", "
            "\"override\", \"none\", got \"paint\""},
        BlockCase{R"(, "id": 1}, {"model": "P", "id": 2}], "constraints": [{"kind": "coincident",
                     "first": {"component": 1, "datum": "TOP"}, "second": {"component": 2, "datum": "TOP"},
                     "inventor": {"gap": 2})",
                  R"(, "planes": [{"name": "TOP"}])",
                  "t.json: /models/0/constraints/0/inventor/gap: only a joint (\"joint\") takes this member"},
        BlockCase{
            R"(, "id": 1}, {"model": "P", "id": 2}], "constraints": [{"kind": "coincident",
                     "first": {"component": 1, "datum": "TOP"}, "second": {"component": 2, "datum": "TOP"},
                     "inventor": {"joint": "slide", "alignmentOne": {"component": 2, "datum": "SIDE"}})",
            R"(, "planes": [{"name": "TOP"}])",
            "t.json: /models/0/constraints/0/inventor/alignmentOne/datum: no datum \"SIDE\" in model P"},
        BlockCase{"", R"(, "inventor": {"lengthUnits": "mm"})",
                  "t.json: /models/1/inventor/lengthUnits: must be an integer"}));

}  // namespace
