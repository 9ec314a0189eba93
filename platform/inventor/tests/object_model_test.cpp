/*
 * These tests build a small assembly directly in a Session and check the object model through
 * late-bound calls: constraint proxies, transient geometry, mass and styles, translators, the user
 * interface, new parts, transactions and injected faults. Most start with build, which fills the
 * session and activates the root, then walk from the application object to the object under test.
 * Results are read through COM or from session.data(), which records what the calls did. Each test
 * has its own temporary folder mapped as drive D, and its tear-down checks that no COM object,
 * string or array is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LateBound.h"
#include "com/ComSafeArray.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "win32/FileSystem.h"

namespace {

using namespace latebound;
using inventor::FailureKind;
namespace dispid = inventor::dispid;
namespace code = inventor::code;
namespace fs = std::filesystem;

class ObjectModelTest : public ::testing::Test {
  protected:
    // Paths on drive D lead into this folder, so a test can use Windows paths and still find the
    // files on the real disk.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a buffer that can be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "vyr_inventor_XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        win32::FileSystem::mapDrive('D', folder_);
    }
    // The mapping goes before the folder it points to. The error_code form of remove_all does not
    // throw on a failed deletion, so the leak checks below still run.
    void TearDown() override {
        win32::FileSystem::unmapDrives();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        EXPECT_EQ(inventor::DispatchObject::liveCount(), 0u);
        EXPECT_EQ(com::liveBstrCount(), 0u);
        EXPECT_EQ(com::liveSafeArrayCount(), 0u);
    }

    // An assembly with a part placed twice, the second turned and moved, and a sub-assembly
    // holding the part once more.
    std::shared_ptr<inventor::DocumentData> build(inventor::Session& session) {
        // The order of these calls matters to the tests: PIN is documents[2] in the session's data
        // and Item 3 in the Documents collection.
        auto root = session.addAssembly("ROOT");
        auto sub = session.addAssembly("SUB");
        auto part = session.addPart("PIN");
        // The model is copied into its own shared object, because the parsed fixture is a
        // temporary that ends with this statement.
        part->shape = std::make_shared<fixture::Model>(fixture::parseFixture(R"({"root": "PIN", "models": [
            {"name": "PIN", "kind": "part", "shape": {"primitives": [{"kind": "cylinder", "radius": 1, "height": 4}]}}]})",
                                                                             "pin.json")
                                                           .models[0]);
        // The six values from 1 to 6 are all different, so a test notices moments that come back
        // in the wrong order.
        part->mass = inventor::MassData{2.0, {0, 0, 2}, 1, 2, 3, 4, 5, 6, 12.5};
        // Entities are given in the part's own coordinates and fit the cylinder of radius 1 and
        // height 4: the axis runs from z = 0 to 4, and the top face and its rim lie at z = 4.
        part->entities.push_back({L"AXIS",
                                  inventor::EntityKind::WorkAxis,
                                  code::LineCurve,
                                  {0, 0, 0},
                                  {0, 0, 1},
                                  {0, 0, 4},
                                  0,
                                  0,
                                  0});
        part->entities.push_back(
            {L"SIDE", inventor::EntityKind::Face, code::CylinderSurface, {0, 0, 0}, {0, 0, 1}, {}, 1, 0, 0});
        part->entities.push_back(
            {L"TOP", inventor::EntityKind::Face, code::PlaneSurface, {0, 0, 4}, {0, 0, 1}, {}, 0, 0, 0});
        part->entities.push_back(
            {L"RIM", inventor::EntityKind::Edge, code::CircleCurve, {0, 0, 4}, {0, 0, 1}, {}, 1, 0, 0});
        session.place(*root, part);
        // A quarter turn about z, then a move to x = 10. The part's point (1, 0, 0) thus lands at
        // (10, 1, 0), which the coordinate test undoes.
        session.place(*root, part, inventor::rotation({0, 0, 1}, 90, {10, 0, 0}));
        session.place(*sub, part, inventor::translation({0, 5, 0}));
        session.place(*root, sub, inventor::translation({0, 0, 100}));
        inventor::ConstraintData mate;
        mate.name = L"Mate:1";
        mate.type = code::MateConstraint;
        // Each side of the mate is a path of occurrences and the name of an entity in the last
        // one. The paths use the occurrences just placed, so this must follow the place calls.
        mate.one = {{root->occurrences[0]}, L"TOP"};
        // The path goes from the outside in: SUB's occurrence in ROOT, then the pin inside SUB.
        // This makes side two a nested entity, where side one is a direct one.
        mate.two = {{root->occurrences[2], sub->occurrences[0]}, L"TOP"};
        mate.offset = 2.5;
        root->constraints.push_back(mate);
        // The tests reach the assembly through ActiveDocument, so the root must be active before
        // they start.
        session.activate(root);
        return root;
    }

    std::string folder_;
};

com::ComPtr<IDispatch> item(IDispatch* collection, LONG index) {
    return getObject(collection, dispid::Item, {integer(index)});
}

// Works only while an assembly is the active document, which build sees to.
com::ComPtr<IDispatch> rootDefinition(IDispatch* app) {
    return getObject(getObject(app, dispid::ActiveDocument).get(), dispid::AssemblyComponentDefinition);
}

// Relies on the ids of X, Y and Z following one another, so that the id of X is enough. It serves
// points and vectors alike, given PointX or VectorX.
std::array<double, 3> xyz(IDispatch* p, DISPID x) {
    return {getNumber(p, x), getNumber(p, x + 1), getNumber(p, x + 2)};
}

TEST_F(ObjectModelTest, ConstraintEntitiesAreProxiesInTheTopAssemblysCoordinates) {
    inventor::Session session;
    build(session);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> constraints = getObject(rootDefinition(app.get()).get(), dispid::Constraints);
    ASSERT_EQ(getInteger(constraints.get(), dispid::Count), 1);
    com::ComPtr<IDispatch> mate = item(constraints.get(), 1);
    EXPECT_EQ(getInteger(mate.get(), dispid::Type), code::MateConstraint);
    EXPECT_EQ(getText(mate.get(), dispid::ConstraintName), L"Mate:1");
    com::ComPtr<IUnknown> typed;
    // The object has to be found under its own constraint interface as well as through its Type
    // value.
    EXPECT_EQ(mate.queryInterface(inventor::iid::MateConstraint, typed), S_OK);
    com::ComPtr<IDispatch> offset = getObject(mate.get(), dispid::MateOffset);
    com::ComPtr<IUnknown> parameter;
    EXPECT_EQ(offset.queryInterface(inventor::iid::Parameter, parameter), S_OK);
    EXPECT_EQ(getNumber(offset.get(), dispid::ParameterValue), 2.5);

    com::ComPtr<IDispatch> two = getObject(mate.get(), dispid::EntityTwo);
    EXPECT_EQ(getInteger(two.get(), dispid::Type), code::FaceProxy);
    EXPECT_EQ(getInteger(two.get(), dispid::FaceSurfaceType), code::PlaneSurface);
    com::ComPtr<IDispatch> plane = getObject(two.get(), dispid::FaceGeometry);
    const auto root = xyz(getObject(plane.get(), dispid::PlaneRootPoint).get(), dispid::PointX);
    // The top face is at z = 4 in the pin. SUB moves the pin by y = 5 and ROOT moves SUB by z =
    // 100, which gives (0, 5, 104). Only whole numbers are added, so an exact comparison works.
    EXPECT_EQ(root, (std::array<double, 3>{0, 5, 104}));
    com::ComPtr<IDispatch> occurrence = getObject(mate.get(), dispid::AffectedOccurrenceTwo);
    com::ComPtr<IDispatch> path = getObject(occurrence.get(), dispid::OccurrencePath);
    // The affected occurrence is the nested pin itself, and its path lists both levels, starting
    // with SUB:1.
    ASSERT_EQ(getInteger(path.get(), dispid::Count), 2);
    EXPECT_EQ(getText(item(path.get(), 1).get(), dispid::Name), L"SUB:1");
    EXPECT_EQ(getText(item(path.get(), 2).get(), dispid::Name), L"PIN:1");

    // "Type" found by name leads to a member that answers the same.
    std::wstring name = L"Type";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(two->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // The id found by name is not the fixed one used elsewhere, so code that looks names up at run
    // time takes another route to the same value.
    EXPECT_NE(id, dispid::Type);
    EXPECT_EQ(getInteger(two.get(), id), code::FaceProxy);
}

TEST_F(ObjectModelTest, PointsAndVectorsGoIntoAnOccurrencesOwnCoordinates) {
    inventor::Session session;
    build(session);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> turned =
        item(getObject(rootDefinition(app.get()).get(), dispid::Occurrences).get(), 2);
    com::ComPtr<IDispatch> matrix = getObject(turned.get(), dispid::Transformation);
    // An occurrence's matrix leads from its own coordinates to the assembly's. Inverted, it leads
    // the other way, which is the direction needed here.
    ASSERT_EQ(call(matrix.get(), dispid::Invert), S_OK);
    com::ComPtr<IDispatch> geometry = getObject(app.get(), dispid::TransientGeometry);
    com::ComPtr<IDispatch> p =
        callObject(geometry.get(), dispid::CreatePoint, {number(10), number(1), number(3)});
    com::ComPtr<IDispatch> v =
        callObject(geometry.get(), dispid::CreateVector, {number(0), number(1), number(0)});
    // The point loses the move first, from (10, 1, 3) to (0, 1, 3), and is then turned back to (1,
    // 0, 3). The vector (0, 1, 0) is only turned, to (1, 0, 0), since a move has no effect on a
    // direction. Both objects are changed in place.
    ASSERT_EQ(call(p.get(), dispid::PointTransformBy, {object(matrix.get())}), S_OK);
    ASSERT_EQ(call(v.get(), dispid::VectorTransformBy, {object(matrix.get())}), S_OK);
    const auto local = xyz(p.get(), dispid::PointX);
    EXPECT_NEAR(local[0], 1, 1e-12);
    EXPECT_NEAR(local[1], 0, 1e-12);
    EXPECT_NEAR(local[2], 3, 1e-12);
    const auto direction = xyz(v.get(), dispid::VectorX);
    EXPECT_NEAR(direction[0], 1, 1e-12);
    EXPECT_NEAR(direction[1], 0, 1e-12);

    // Vector maths as the joint frames use it.
    com::ComPtr<IDispatch> z =
        callObject(geometry.get(), dispid::CreateVector, {number(0), number(0), number(2)});
    com::ComPtr<IDispatch> minusX =
        callObject(geometry.get(), dispid::CreateVector, {number(-1), number(0), number(0)});
    // (0, 0, 2) cross (-1, 0, 0) is (0, -2, 0). The length 2 shows that the factors are not
    // normalised first, and the sign shows the order of the factors.
    com::ComPtr<IDispatch> x = callObject(z.get(), dispid::CrossProduct, {object(minusX.get())});
    EXPECT_EQ(xyz(x.get(), dispid::VectorX), (std::array<double, 3>{0, -2, 0}));
    com::ComVariant dot;
    EXPECT_EQ(call(z.get(), dispid::DotProduct, {object(x.get())}, dot), S_OK);
    EXPECT_EQ(dot->dblVal, 0.0);
    // Normalize also works in place, so z has length 1 from here on and serves as the plane's
    // normal below.
    EXPECT_EQ(call(z.get(), dispid::Normalize), S_OK);
    EXPECT_EQ(getNumber(z.get(), dispid::VectorZ), 1.0);
    com::ComPtr<IDispatch> zero = callObject(geometry.get(), dispid::CreateVector);
    // A zero vector has no direction to keep, so normalising it is a failed call.
    EXPECT_EQ(call(zero.get(), dispid::Normalize), E_FAIL);
    com::ComVariant parallel;
    // For the same zero vector the parallel test does not fail: the call succeeds and answers
    // false.
    EXPECT_EQ(call(z.get(), dispid::IsParallelTo, {object(zero.get()), number(1e-6)}, parallel), S_OK);
    EXPECT_EQ(parallel->boolVal, VARIANT_FALSE);

    // A line meets a plane in one point; a parallel line in none.
    com::ComPtr<IDispatch> origin = callObject(geometry.get(), dispid::CreatePoint);
    // This is the plane z = 0, through the origin with z as its normal.
    com::ComPtr<IDispatch> plane =
        callObject(geometry.get(), dispid::CreatePlane, {object(origin.get()), object(z.get())});
    com::ComPtr<IDispatch> start =
        callObject(geometry.get(), dispid::CreatePoint, {number(1), number(2), number(7)});
    com::ComPtr<IDispatch> down =
        callObject(geometry.get(), dispid::CreateVector, {number(0), number(0), number(-3)});
    com::ComPtr<IDispatch> line =
        callObject(geometry.get(), dispid::CreateLine, {object(start.get()), object(down.get())});
    // The line starts at z = 7 and drops 3 for each unit of its parameter, so it crosses the plane
    // at 7/3, at the point (1, 2, 0).
    com::ComPtr<IDispatch> hits =
        callObject(plane.get(), dispid::PlaneIntersectWithCurve, {object(line.get()), number(1e-8)});
    ASSERT_EQ(getInteger(hits.get(), dispid::Count), 1);
    EXPECT_EQ(xyz(item(hits.get(), 1).get(), dispid::PointX), (std::array<double, 3>{1, 2, 0}));
    // By now v is (1, 0, 0), so this line stays at z = 7 and never reaches the plane. The answer
    // is an empty collection, not a null object.
    com::ComPtr<IDispatch> flat =
        callObject(geometry.get(), dispid::CreateLine, {object(start.get()), object(v.get())});
    hits = callObject(plane.get(), dispid::PlaneIntersectWithCurve, {object(flat.get()), number(1e-8)});
    EXPECT_EQ(getInteger(hits.get(), dispid::Count), 0);
}

TEST_F(ObjectModelTest, MassPropertiesAndStylesAsTheCallsGiveThem) {
    inventor::Session session;
    build(session);
    // Index 2 is PIN. The style must be set before it is read through the occurrence below. Its
    // four colours differ, so the diffuse one cannot be mistaken for another.
    session.data().documents[2]->style =
        inventor::StyleData{L"Red", {1, 2, 3}, {255, 128, 0}, {4, 5, 6}, {7, 8, 9}, 0.5, 40};
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> pin =
        item(getObject(rootDefinition(app.get()).get(), dispid::Occurrences).get(), 1);
    com::ComPtr<IDispatch> definition = getObject(pin.get(), dispid::Definition);
    com::ComPtr<IDispatch> mass = getObject(definition.get(), dispid::MassProperties);
    EXPECT_EQ(getNumber(mass.get(), dispid::Mass), 2.0);
    double moments[6] = {};
    std::vector<com::ComVariant> out;
    // Each argument refers to its own element of the array, so the callee writes straight into
    // moments. The array has to outlive the call, and the variants own nothing.
    for (double& m : moments) {
        com::ComVariant ref;
        ref->vt = VT_BYREF | VT_R8;
        ref->pdblVal = &m;
        out.push_back(ref);
    }
    EXPECT_EQ(call(mass.get(), dispid::XYZMomentsOfInertia, out), S_OK);
    EXPECT_EQ(std::vector<double>(moments, moments + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Out-arguments may also be references to variants, which take the value's type.
    VARIANT targets[6];
    std::vector<com::ComVariant> variants;
    for (VARIANT& target : targets) {
        // A VARIANT on the stack starts with arbitrary contents and must be made empty before a
        // callee may write through a reference to it. Doubles come back in these, so nothing has
        // to be cleared afterwards.
        VariantInit(&target);
        com::ComVariant ref;
        ref->vt = VT_BYREF | VT_VARIANT;
        ref->pvarVal = &target;
        variants.push_back(ref);
    }
    EXPECT_EQ(call(mass.get(), dispid::XYZMomentsOfInertia, variants), S_OK);
    // The empty variant has taken the type of the value written into it.
    EXPECT_EQ(targets[5].vt, VT_R8);
    EXPECT_EQ(targets[5].dblVal, 6.0);

    LONG source = 0;
    com::ComVariant sourceRef;
    sourceRef->vt = VT_BYREF | VT_I4;
    sourceRef->plVal = &source;
    // The call gives the style as its result and writes where that style came from into source.
    // Only the part has a style here, so the part must be named.
    com::ComPtr<IDispatch> style = callObject(pin.get(), dispid::GetRenderStyle, {sourceRef});
    EXPECT_EQ(source, code::PartStyleSource);
    BYTE rgb[3] = {};
    std::vector<com::ComVariant> bytes;
    for (BYTE& b : rgb) {
        com::ComVariant ref;
        ref->vt = VT_BYREF | VT_UI1;
        // The untyped byref member carries the address; the VT_UI1 tag is what tells the callee to
        // write a single byte.
        ref->byref = &b;
        bytes.push_back(ref);
    }
    EXPECT_EQ(call(style.get(), dispid::GetDiffuseColor, bytes), S_OK);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 128);
    EXPECT_EQ(getNumber(style.get(), dispid::Opacity), 0.5);
}

TEST_F(ObjectModelTest, TranslatorsWriteRealFilesAndRecordTheirOptions) {
    inventor::Session session;
    // This test writes real geometry, so it gives the session a geometry cache. The other tests in
    // this suite run without one.
    session.data().geometry = std::make_shared<fixture::GeometryCache>();
    build(session);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> addIns = getObject(app.get(), dispid::ApplicationAddIns);
    com::ComPtr<IDispatch> transient = getObject(app.get(), dispid::TransientObjects);
    com::ComPtr<IDispatch> pin =
        callObject(getObject(app.get(), dispid::Documents).get(), dispid::Item, {integer(3)});
    // Both formats go through the same steps; only the add-in id and the file extension differ.
    for (const bool step : {true, false}) {
        SCOPED_TRACE(step ? "STEP" : "STL");
        const std::wstring id =
            step ? L"{90AF7F40-0C01-11D5-8E83-0010B541CD80}" : L"{533E9A98-FC3B-11D4-8E7E-0010B541CD80}";
        com::ComPtr<IDispatch> translator = callObject(addIns.get(), dispid::ItemById, {text(id)});
        com::ComPtr<IUnknown> typed;
        // The add-in found by its id must also answer to the translator interface, not just to
        // IDispatch.
        ASSERT_EQ(translator.queryInterface(inventor::iid::TranslatorAddIn, typed), S_OK);
        com::ComPtr<IDispatch> context = callObject(transient.get(), dispid::CreateTranslationContext);
        com::ComPtr<IDispatch> options = callObject(transient.get(), dispid::CreateNameValueMap);
        com::ComPtr<IDispatch> medium = callObject(transient.get(), dispid::CreateDataMedium);
        com::ComVariant has;
        EXPECT_EQ(call(translator.get(), dispid::HasSaveCopyAsOptions,
                       {object(pin.get()), object(context.get()), object(options.get())}, has),
                  S_OK);
        EXPECT_EQ(has->boolVal, VARIANT_TRUE);
        com::ComVariant units = integer(5);
        // VT_INT and VT_I4 share the same 32 bits in a variant, so changing the tag keeps the
        // value 5. It checks that the map takes this integer type too.
        units->vt = VT_INT;
        // The option's name goes in as the property's index and the number as its new value.
        EXPECT_EQ(put(options.get(), dispid::NameValueMapValue, units, {text(L"ExportUnits")}), S_OK);
        EXPECT_EQ(put(context.get(), dispid::ContextType, integer(13059)), S_OK);
        const std::wstring file = step ? L"D:\\pin.STEP" : L"D:\\pin.STL";
        EXPECT_EQ(put(medium.get(), dispid::DataMediumFileName, text(file)), S_OK);
        EXPECT_EQ(
            call(translator.get(), dispid::SaveCopyAs,
                 {object(pin.get()), object(context.get()), object(options.get()), object(medium.get())}),
            S_OK);
        // This refers to an entry inside the session's list. It is read in full before the next
        // SaveCopyAs, which adds an entry and may move the others.
        const inventor::TranslationRecord& record = session.data().translations.back();
        EXPECT_TRUE(record.written) << record.failure;
        EXPECT_EQ(record.contextType, 13059);
        ASSERT_EQ(record.options.size(), 1u);
        EXPECT_EQ(record.options[0].second, 5);
        // A binary STL file starts with an 80-byte header and a 4-byte triangle count, so a file
        // longer than 84 bytes holds more than an empty mesh.
        EXPECT_GT(fs::file_size(folder_ + (step ? "/pin.STEP" : "/pin.STL")), 84u);

        // A folder this machine lacks gets no file and a failure.
        EXPECT_EQ(put(medium.get(), dispid::DataMediumFileName, text(L"Q:\\nowhere\\pin.STEP")), S_OK);
        EXPECT_EQ(
            call(translator.get(), dispid::SaveCopyAs,
                 {object(pin.get()), object(context.get()), object(options.get()), object(medium.get())}),
            E_FAIL);
        // The failed call leaves a record as well, so the last entry is fetched anew here.
        EXPECT_FALSE(session.data().translations.back().written);
    }
    com::ComVariant none;
    // An id that belongs to no add-in is an invalid argument, not a null result.
    EXPECT_EQ(call(addIns.get(), dispid::ItemById, {text(L"{00000000-0000-0000-0000-000000000001}")}, none),
              E_INVALIDARG);
}

TEST_F(ObjectModelTest, ButtonsCategoriesBarsAndMenusStayAndButtonsFireTheirSinks) {
    inventor::Session session;
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> definitions =
        getObject(getObject(app.get(), dispid::CommandManager).get(), dispid::ControlDefinitions);
    // An object argument that is present but null: it keeps its place in the argument list, and
    // its type still says that an object belongs there.
    com::ComVariant none;
    none->vt = VT_DISPATCH;
    none->pdispVal = nullptr;
    const std::vector<com::ComVariant> arguments = {
        text(L"Export"), text(L"Co:Export"), integer(2), text(L"{C}"),
        text(L"desc"),   text(L"tip"),       none,       none,
        integer(43010)};
    com::ComPtr<IDispatch> button = callObject(definitions.get(), dispid::AddButtonDefinition, arguments);
    ASSERT_TRUE(button);
    EXPECT_EQ(put(button.get(), dispid::ButtonEnabled, boolean(true)), S_OK);
    EXPECT_TRUE(session.data().ui.buttons[0]->enabled);
    // The last argument, 43010, must end up here, which shows that the nine arguments kept their
    // order.
    EXPECT_EQ(session.data().ui.buttons[0]->buttonDisplay, 43010);

    int executed = 0;
    // The sink stands in for the add-in's event handler: it answers to the button's event
    // interface and counts the calls to OnExecute.
    auto* sink = inventor::DispatchObject::create(session.data().monitor, "Sink", "button");
    sink->answer(inventor::iid::ButtonDefinitionSink);
    sink->method(dispid::OnExecute, "OnExecute", [&executed](inventor::Invocation&) {
        ++executed;
        return S_OK;
    });
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(button.queryInterface(IID_IConnectionPointContainer, container), S_OK);
    com::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(inventor::iid::ButtonDefinitionSink, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink), &cookie), S_OK);
    // Advise has taken a reference of its own, so the one from create can go. Without this release
    // the sink would outlive the session and fail the object count in TearDown.
    sink->Release();
    // The click is addressed by the button's internal name and reaches the sink through the
    // connection made above.
    EXPECT_EQ(session.clickButton(L"Co:Export"), S_OK);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(session.clickButton(L"Co:None"), E_INVALIDARG);
    // A second load gets the definition Inventor kept.
    com::ComPtr<IDispatch> again = callObject(definitions.get(), dispid::AddButtonDefinition, arguments);
    // The same internal name gives no second button, and the sink connected earlier stays in
    // place, so one click still means one call.
    EXPECT_EQ(session.data().ui.buttons.size(), 1u);
    EXPECT_EQ(session.buttonSinkCount(L"Co:Export"), 1u);

    com::ComPtr<IDispatch> manager = getObject(app.get(), dispid::UserInterfaceManager);
    com::ComPtr<IDispatch> bars = getObject(manager.get(), dispid::CommandBars);
    com::ComPtr<IDispatch> bar = callObject(bars.get(), dispid::CommandBarsAdd,
                                            {text(L"Bar"), text(L"Co:Bar"), integer(43266), text(L"{C}")});
    ASSERT_TRUE(bar);
    com::ComPtr<IDispatch> barControls = getObject(bar.get(), dispid::CommandBarControls);
    EXPECT_EQ(call(barControls.get(), dispid::ControlsAddButton, {object(button.get()), integer(0)}), S_OK);
    com::ComPtr<IDispatch> environment = getObject(getObject(manager.get(), dispid::Environments).get(),
                                                   dispid::Item, {text(L"AMxAssemblyEnvironment")});
    ASSERT_TRUE(environment);
    com::ComPtr<IDispatch> menu =
        getObject(getObject(environment.get(), dispid::DefaultMenuBar).get(), dispid::CommandBarControls);
    EXPECT_EQ(call(menu.get(), dispid::ControlsAddPopup, {object(bar.get()), integer(4)}), S_OK);
    // The same bar is added again on purpose: a menu does not merge equal entries, so repeated
    // loads would pile them up unless the old ones are deleted.
    EXPECT_EQ(call(menu.get(), dispid::ControlsAddPopup, {object(bar.get()), integer(4)}), S_OK);
    ASSERT_EQ(getInteger(menu.get(), dispid::Count), 2);
    EXPECT_EQ(getText(item(menu.get(), 1).get(), dispid::ControlInternalName), L"Co:Bar");
    // Deleting a menu entry removes only that entry. The other popup stays, and the bar is still
    // found by its name in CommandBars below.
    EXPECT_EQ(call(item(menu.get(), 2).get(), dispid::ControlDelete), S_OK);
    EXPECT_EQ(getInteger(menu.get(), dispid::Count), 1);
    EXPECT_EQ(
        getText(getObject(bars.get(), dispid::Item, {text(L"Co:Bar")}).get(), dispid::CommandBarInternalName),
        L"Co:Bar");
}

TEST_F(ObjectModelTest, ABodyAddedToANewPartGivesItTheSolidAndTheMass) {
    inventor::Session session;
    build(session);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> documents = getObject(app.get(), dispid::Documents);
    // The false in the last place keeps the new part in the background: ROOT is still the active
    // document right after the call.
    com::ComPtr<IDispatch> added = callObject(documents.get(), dispid::DocumentsAdd,
                                              {integer(code::PartDocument), text(L""), boolean(false)});
    ASSERT_TRUE(added);
    EXPECT_EQ(getText(getObject(app.get(), dispid::ActiveDocument).get(), dispid::DisplayName), L"ROOT.iam");
    com::ComPtr<IDispatch> definition = getObject(added.get(), dispid::PartComponentDefinition);
    com::ComVariant v;
    // A part without a body has no mass properties, and asking for them is a failed call. The same
    // read succeeds once the body has been added.
    EXPECT_EQ(get(definition.get(), dispid::MassProperties, v), E_FAIL);

    com::ComPtr<IDispatch> turned =
        item(getObject(rootDefinition(app.get()).get(), dispid::Occurrences).get(), 2);
    // The body is taken from the turned pin, so it comes placed in the assembly. The inverse of
    // that pin's matrix brings it back to the part's own coordinates.
    com::ComPtr<IDispatch> inverse = getObject(turned.get(), dispid::Transformation);
    ASSERT_EQ(call(inverse.get(), dispid::Invert), S_OK);
    com::ComPtr<IDispatch> bodies = getObject(turned.get(), dispid::SurfaceBodies);
    ASSERT_EQ(getInteger(bodies.get(), dispid::Count), 1);
    com::ComPtr<IDispatch> features =
        getObject(getObject(definition.get(), dispid::Features).get(), dispid::NonParametricBaseFeatures);
    EXPECT_TRUE(callObject(features.get(), dispid::NonParametricBaseFeaturesAdd,
                           {object(item(bodies.get(), 1).get()), object(inverse.get())}));
    // The new part is the last document in the session. The reference is read again after Close,
    // so it depends on the session keeping a closed document's data.
    const inventor::DocumentData& made = *session.data().documents.back();
    ASSERT_EQ(made.baseFeatures.size(), 1u);
    // The placement of the pin and its inverse cancel out, so the feature's transform is the
    // identity up to rounding.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(made.baseFeatures[0].transform[r][c], r == c ? 1.0 : 0.0, 1e-12);
    // The new part now reports the mass of PIN, 2.0, which build gave it.
    EXPECT_EQ(getNumber(getObject(definition.get(), dispid::MassProperties).get(), dispid::Mass), 2.0);
    EXPECT_EQ(put(added.get(), dispid::DisplayName, text(L"PIN_2")), S_OK);
    EXPECT_EQ(call(added.get(), dispid::Close, {boolean(true)}), S_OK);
    EXPECT_EQ(made.closeCalls, 1);
}

TEST_F(ObjectModelTest, TransactionsEndOrAbortOnce) {
    inventor::Session session;
    build(session);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> manager = getObject(app.get(), dispid::TransactionManager);
    com::ComPtr<IDispatch> document = getObject(app.get(), dispid::ActiveDocument);
    com::ComPtr<IDispatch> first =
        callObject(manager.get(), dispid::StartTransaction, {object(document.get()), text(L"Move")});
    // The second transaction starts while the first is still open, and each is then closed by
    // itself.
    com::ComPtr<IDispatch> second =
        callObject(manager.get(), dispid::StartTransaction, {object(document.get()), text(L"Turn")});
    EXPECT_EQ(call(first.get(), dispid::TransactionEnd), S_OK);
    // A closed transaction takes no second outcome. The failed abort also leaves its state as
    // Ended, which is checked below.
    EXPECT_EQ(call(first.get(), dispid::TransactionAbort), E_FAIL);
    EXPECT_EQ(call(second.get(), dispid::TransactionAbort), S_OK);
    ASSERT_EQ(session.data().transactions.size(), 2u);
    EXPECT_EQ(session.data().transactions[0].state, inventor::TransactionState::Ended);
    EXPECT_EQ(session.data().transactions[1].state, inventor::TransactionState::Aborted);
    EXPECT_EQ(session.data().transactions[1].document, L"ROOT.iam");
}

// Members the export walk reads, each made to fail in turn on the object it is asked of.
struct MemberCase {
    // The type's name and the member's name with a dot between, spelled exactly as in the table of
    // reads in the test.
    const char* rule;
    FailureKind kind;
};

class EachMemberFailsTest : public ObjectModelTest, public ::testing::WithParamInterface<MemberCase> {};

// Reads everything the case names through the real path and tells whether exactly that read failed.
TEST_P(EachMemberFailsTest, OnlyTheNamedMemberFails) {
    inventor::Session session;
    build(session);
    // The fault is set before any object is fetched. The steps that lead to the objects below use
    // none of the members in the table, so they work in every case; item, for one, never asks for
    // Count.
    session.faults().fail(GetParam().rule, GetParam().kind);
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> document = getObject(app.get(), dispid::ActiveDocument);
    com::ComPtr<IDispatch> definition = getObject(document.get(), dispid::AssemblyComponentDefinition);
    com::ComPtr<IDispatch> occurrences = getObject(definition.get(), dispid::Occurrences);
    com::ComPtr<IDispatch> pin = item(occurrences.get(), 1);
    // The target is borrowed from the smart pointers above, which live longer than the table.
    struct Read {
        const char* member;
        IDispatch* target;
        DISPID id;
    };
    const std::vector<Read> reads = {
        {"AssemblyDocument.DisplayName", document.get(), dispid::DisplayName},
        {"AssemblyDocument.UnitsOfMeasure", document.get(), dispid::UnitsOfMeasure},
        {"ComponentOccurrences.Count", occurrences.get(), dispid::Count},
        {"ComponentOccurrence.Transformation", pin.get(), dispid::Transformation},
        {"ComponentOccurrence.Definition", pin.get(), dispid::Definition},
        {"ComponentOccurrence.Name", pin.get(), dispid::Name},
        {"ComponentOccurrence.Visible", pin.get(), dispid::Visible},
        {"AssemblyComponentDefinition.Constraints", definition.get(), dispid::Constraints},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.member);
        com::ComVariant v;
        EXCEPINFO info{};
        const HRESULT hr = invoke(read.target, read.id, DISPATCH_PROPERTYGET, {}, v.put(), &info);
        // A failed Invoke may leave strings in the EXCEPINFO that belong to the caller. They are
        // freed here, or the string count in TearDown would not return to zero.
        com::clearExcepInfo(info);
        const bool named = std::string(read.member) == GetParam().rule;
        // A fault need not show in the HRESULT: a call can succeed and give an empty variant or a
        // null object. All of these count as a failed read.
        const bool failed =
            FAILED(hr) || v->vt == VT_EMPTY || (v->vt == VT_DISPATCH && v->pdispVal == nullptr);
        // This checks both directions: the named member must fail, and the seven others must still
        // answer.
        EXPECT_EQ(failed, named);
    }
}

// Each rule needs a row of the same name in the test's table. Without one, no read would count as
// named, and the case could not show that its fault took effect.
INSTANTIATE_TEST_SUITE_P(
    Members, EachMemberFailsTest,
    ::testing::Values(MemberCase{"AssemblyDocument.DisplayName", FailureKind::ComError},
                      MemberCase{"AssemblyDocument.UnitsOfMeasure", FailureKind::NullObject},
                      MemberCase{"ComponentOccurrences.Count", FailureKind::Hresult},
                      MemberCase{"ComponentOccurrence.Transformation", FailureKind::UnknownDispid},
                      MemberCase{"ComponentOccurrence.Definition", FailureKind::NullObject},
                      MemberCase{"ComponentOccurrence.Name", FailureKind::EmptyVariant},
                      MemberCase{"ComponentOccurrence.Visible", FailureKind::Hresult},
                      MemberCase{"AssemblyComponentDefinition.Constraints", FailureKind::ComError}));

TEST_F(ObjectModelTest, OneOccurrenceFailsAloneByItsPathKey) {
    inventor::Session session;
    build(session);
    // The third argument limits the fault to one occurrence, given by the names along its path
    // with slashes between them.
    session.faults().fail("ComponentOccurrence.Transformation", FailureKind::Hresult, "SUB:1/PIN:1");
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> occurrences = getObject(rootDefinition(app.get()).get(), dispid::Occurrences);
    com::ComVariant v;
    // This pin is also called PIN:1, but it sits directly in the root and so has another path. It
    // must still answer.
    EXPECT_EQ(get(item(occurrences.get(), 1).get(), dispid::Transformation, v), S_OK);
    com::ComPtr<IDispatch> sub = item(occurrences.get(), 3);
    EXPECT_EQ(get(sub.get(), dispid::Transformation, v), S_OK);
    com::ComPtr<IDispatch> nested = item(getObject(sub.get(), dispid::SubOccurrences).get(), 1);
    // The nested pin is the only one that fails; the sub-assembly that holds it was read without
    // error just before.
    EXPECT_EQ(get(nested.get(), dispid::Transformation, v), E_FAIL);
}

}  // namespace
