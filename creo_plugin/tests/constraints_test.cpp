/*
 * Checks how assembly constraints are exported, using a small scene built in memory instead of a
 * fixture file. Each test adds constraints to the scene's pin component, runs the export, and
 * compares the XML elements and the error text with exact values. Simulated toolkit failures cover
 * the paths where a reference or a type cannot be read. The tests also require that no toolkit
 * allocation is left alive after the export.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConstraintScene.h"
#include "TestSupport.h"
#include "creo/UserInterface.h"
#include "platform/CodePage.h"

using namespace creo_test;

namespace {

// A fixed base part (id 1) and a placed part (id 2) in an assembly with a datum plane of its own.
struct PinScene {
    // The session must stay the first member: the references below are bound to objects it
    // creates, in declaration order, and it is destroyed after them.
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ASM");
    creo::Model& base = session.addPart(L"BASE");
    creo::Model& pin = session.addPart(L"PIN");
    creo::Component& baseComponent = root.addComponent(&base, L"BASE", 1);
    creo::Component& pinComponent = root.addComponent(&pin, L"PIN", 2);

    PinScene() {
        base.geometry = textGeometry();
        pin.geometry = textGeometry();
        // Held by the toolkit but left free by the weld map, so its constraints are written.
        pinComponent.underconstrained = true;
        // The base is frozen, so constraints placed on it are not written; it serves as the fixed
        // side that the pin refers to.
        baseComponent.frozen = true;
        creo::addGeometryItem(root, planeItem(L"ASM_TOP", {0, 0, 0}, {0, 0, 1}));
        // The height of 10 distinguishes this plane from the others, which pass through the
        // origin; the geometry test expects it as "0 0 10".
        creo::addGeometryItem(base, planeItem(L"TOP", {0, 0, 10}, {0, 0, 1}));
        creo::addGeometryItem(base, axisItem(L"BORE", {5, 0, 0}, {5, 0, 10}));
        creo::addGeometryItem(pin, planeItem(L"FACE", {0, 0, 0}, {0, 0, -1}));
        creo::addGeometryItem(pin, axisItem(L"AXIS", {0, 0, 0}, {0, 0, 20}));
        // A reference to this coordinate system has no supported geometry, which the test of
        // unevaluable references relies on.
        pin.addCoordinateSystem(L"PIN_CS", 40);
    }

    // Each run gets its own temporary folder, so a test can export the same scene twice without
    // meeting files of the first run.
    ExportResult run() {
        TempFolder folder;
        return runExport(root, folder.path());
    }
};

// The nodes found in a pugixml document are handles into it, so a caller must keep the returned
// document alive while it uses them.
pugi::xml_document parse(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
}

// Joins the element name and the name attribute, as in "Distance Distance_2_2", so one comparison
// covers kind, name and order.
std::vector<std::string> elementNames(const std::vector<pugi::xml_node>& nodes) {
    std::vector<std::string> names;
    for (pugi::xml_node node : nodes)
        names.push_back(std::string(node.name()) + " " + node.attribute("name").value());
    return names;
}

// The search resumes one character after each hit, so overlapping matches would count too.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

// Every type code gives its element name, and the index in the name counts every constraint of
// the component's array.
TEST(Constraints, KindAndConstraintNames) {
    struct Case {
        int type;
        const char* element;
    };
    // The codes are listed in order from 0 to 17, so a row's position is both its type and its
    // constraint's index. Seven of the rows expect UnknownConstraint.
    const std::vector<Case> cases = {
        {0, "Coincident"},  {1, "Distance"},           {2, "Coincident"},         {3, "Distance"},
        {4, "Concentric"},  {5, "Parallel"},           {6, "UnknownConstraint"},  {7, "UnknownConstraint"},
        {8, "Coincident"},  {9, "Coincident"},         {10, "UnknownConstraint"}, {11, "UnknownConstraint"},
        {12, "Coincident"}, {13, "UnknownConstraint"}, {14, "UnknownConstraint"}, {15, "Angle"},
        {16, "Angle"},      {17, "UnknownConstraint"},
    };
    PinScene s;
    std::vector<std::string> expected;
    int unknown = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The same two planes are used for each type. Their geometry is supported, so a report
        // entry can come only from the type.
        constrain(s.root, s.pinComponent, cases[i].type, {1}, L"TOP", {2}, L"FACE");
        expected.push_back(std::string(cases[i].element) + " " + cases[i].element + "_2_" +
                           std::to_string(i));
        unknown += std::string(cases[i].element) == "UnknownConstraint";
    }
    ExportResult result = s.run();
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc = parse(result.xml);
    EXPECT_EQ(elementNames(rootConstraints(doc)), expected);
    EXPECT_EQ(countOf(result.errorText, "Constraint Name: UnknownConstraint_2_"),
              static_cast<std::size_t>(unknown));
    // No message file is loaded here, so the details show the message key. The line break in the
    // pattern matters: without it the longer key ERR_UNSUPPORTED_CONSTGEOM would match as well.
    EXPECT_EQ(countOf(result.errorText, "Error Details: Dorvantrelle ERR_UNSUPPORTED_CONST\n"),
              static_cast<std::size_t>(unknown));
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// Constraints left out (unreadable type, ignored by attribute bit 0x20) keep their index; frozen and
// suppressed components write nothing; a datum of the holding assembly has no InstancePath, a nested one a
// Uid per step.
TEST(Constraints, SkippedIndexesFrozenComponentsAndInstancePaths) {
    PinScene s;
    // The nut sits inside a subassembly, so its path from the root has two steps, 3/7.
    creo::Model& sub = s.session.addAssembly(L"SUB");
    creo::Model& nut = s.session.addPart(L"NUT");
    nut.geometry = textGeometry();
    creo::addGeometryItem(nut, planeItem(L"NUT_FACE", {0, 0, 0}, {1, 0, 0}));
    sub.addComponent(&nut, L"NUT", 7).underconstrained = true;
    s.root.addComponent(&sub, L"SUB", 3);

    // The empty path refers to a datum of the assembly itself. This constraint has index 0, the
    // one whose type is made unreadable below.
    constrain(s.root, s.pinComponent, PRO_ASM_MATE, {}, L"ASM_TOP", {2}, L"FACE");
    constrain(s.root, s.pinComponent, PRO_ASM_MATE, {1}, L"TOP", {2}, L"FACE");
    constrain(s.root, s.pinComponent, PRO_ASM_ALIGN_OFF, {3, 7}, L"NUT_FACE", {2}, L"FACE");
    // Index 3 is skipped because of the attribute, yet the next constraint must still be named
    // with 4.
    constrain(s.root, s.pinComponent, PRO_ASM_ALIGN, {1}, L"TOP", {2}, L"FACE", PRO_ASM_CONSTR_ATTR_IGNORE);
    constrain(s.root, s.pinComponent, PRO_ASM_ALIGN, {1}, L"TOP", {2}, L"FACE");
    // The base is frozen and the component below is suppressed, so neither of their constraints
    // may appear in the result.
    constrain(s.root, s.baseComponent, PRO_ASM_MATE, {}, L"ASM_TOP", {1}, L"TOP");
    creo::Component& hidden = s.root.addComponent(&s.pin, L"OFF", 4);
    hidden.status = PRO_FEAT_SUPPRESSED;
    constrain(s.root, hidden, PRO_ASM_MATE, {}, L"ASM_TOP", {4}, L"FACE");
    // The grounding test of the instance tree reads the type first; the constraint writer fails.
    s.session.failures().failAfter("ProAsmcompconstraintTypeGet", 1, 1, "ASM:2:0");

    ExportResult result = s.run();
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc = parse(result.xml);
    std::vector<pugi::xml_node> nodes = rootConstraints(doc);
    ASSERT_EQ(elementNames(nodes),
              (std::vector<std::string>{"Coincident Coincident_2_1", "Distance Distance_2_2",
                                        "Coincident Coincident_2_4"}));
    // Two entries are collected per constraint, assembly side first; "none" would mark a geometry
    // without an InstancePath.
    std::vector<std::string> paths;
    for (pugi::xml_node node : nodes)
        for (pugi::xml_node geometry : node.children("ConstraintGeometry"))
            paths.push_back(geometry.child("InstancePath") ? pathText(geometry.child("InstancePath"))
                                                           : "none");
    EXPECT_EQ(paths, (std::vector<std::string>{"1", "2", "3/7", "2", "1", "2"}));
    // Leaving out a constraint, even one with an unreadable type, is not reported as an error.
    EXPECT_EQ(result.errorText, "");

    // The first constraint, now readable, refers to the assembly's own datum.
    s.session.failures().clear();
    // Assigning to the document discards the old tree, so the nodes collected above must not be
    // used from here on.
    doc = parse(s.run().xml);
    pugi::xml_node first = rootConstraints(doc).front();
    EXPECT_STREQ(first.attribute("name").value(), "Coincident_2_0");
    // The first geometry child is the assembly side, which for the assembly's own datum carries no
    // path.
    EXPECT_FALSE(first.child("ConstraintGeometry").child("InstancePath"));
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

namespace {

// One row of the geometry test. Position and axis are compared as text, and an empty string means
// that the element must not exist at all.
struct GeometryCase {
    const char* label;
    creo::GeometryItem item;
    int end;  // 0 whole, 1 start, 2 end
    const char* geomType;
    const char* position;  // "" when absent
    const char* axis;      // "" when absent
};

// The name must be ITEM, because the test refers to the item by that name.
creo::GeometryItem curveItem(int itemType, int curveType) {
    creo::GeometryItem item;
    item.type = itemType;
    item.curveType = curveType;
    item.name = L"ITEM";
    return item;
}

// Builds one item for each kind of geometry, often by copying an earlier item and changing only
// what differs, so the order of the statements matters. The expected texts show vectors at their
// full length, not normalised.
std::vector<GeometryCase> geometryCases() {
    std::vector<GeometryCase> cases;
    creo::GeometryItem point;
    point.type = PRO_POINT;
    point.name = L"ITEM";
    point.point = {1, 2, 3};
    cases.push_back({"datum point", point, 0, "point", "1 2 3", ""});

    // The axis is the end minus the start: (1,0,5) less (1,0,0) gives "0 0 5", and the start is
    // the position.
    creo::GeometryItem axis = axisItem(L"ITEM", {1, 0, 0}, {1, 0, 5});
    cases.push_back({"axis, not normalised", axis, 0, "line", "1 0 0", "0 0 5"});

    // The line gives "2 0 0", from (3,1,1) less (1,1,1). The two rows that pick an end expect that
    // point alone, with no axis.
    creo::GeometryItem line = curveItem(PRO_EDGE, PRO_ENT_LINE);
    line.end1 = {1, 1, 1};
    line.end2 = {3, 1, 1};
    cases.push_back({"line edge", line, 0, "line", "1 1 1", "2 0 0"});
    cases.push_back({"edge start", line, 1, "point", "1 1 1", ""});
    cases.push_back({"edge end", line, 2, "point", "3 1 1", ""});

    // The same line as a datum curve must give the same end points as the edge.
    creo::GeometryItem curveLine = line;
    curveLine.type = PRO_CURVE;
    cases.push_back({"datum curve start", curveLine, 1, "point", "1 1 1", ""});
    cases.push_back({"datum curve end", curveLine, 2, "point", "3 1 1", ""});

    creo::GeometryItem pointCurve = curveItem(PRO_CURVE, PRO_ENT_POINT);
    pointCurve.point = {4, 5, 6};
    cases.push_back({"point curve", pointCurve, 0, "point", "4 5 6", ""});

    // The axis of an arc is the cross product of its vectors: (2,0,0) x (0,3,0) is (0,0,6). The
    // origin is the position.
    creo::GeometryItem arc = curveItem(PRO_EDGE, PRO_ENT_ARC);
    arc.vector1 = {2, 0, 0};
    arc.vector2 = {0, 3, 0};
    arc.origin = {1, 1, 1};
    arc.radius = 1;
    arc.endAngle = 1;
    cases.push_back({"arc: axis v1 x v2", arc, 0, "circle", "1 1 1", "0 0 6"});

    creo::GeometryItem circle = curveItem(PRO_EDGE, PRO_ENT_CIRCLE);
    circle.vector1 = {0, 1, 0};
    circle.vector2 = {0, 0, 1};
    circle.origin = {0, 0, 7};
    cases.push_back({"circle", circle, 0, "circle", "0 0 7", "1 0 0"});

    // An ellipse is written with the type "circle". The order of the factors shows in the sign:
    // (1,0,0) x (0,0,2) is (0,-2,0).
    creo::GeometryItem ellipse = curveItem(PRO_CURVE, PRO_ENT_ELLIPSE);
    ellipse.vector1 = {1, 0, 0};
    ellipse.vector2 = {0, 0, 2};
    ellipse.origin = {0, 8, 0};
    cases.push_back({"ellipse", ellipse, 0, "circle", "0 8 0", "0 -2 0"});

    // A spline has no single position or direction to export, so both texts stay empty.
    cases.push_back({"spline edge", curveItem(PRO_EDGE, PRO_ENT_SPLINE), 0, "Unknown", "", ""});

    creo::GeometryItem plane = planeItem(L"ITEM", {0, 0, 4}, {0, 0, 2});
    cases.push_back({"plane", plane, 0, "plane", "0 0 4", "0 0 2"});
    // The cylinder takes over the plane's other fields; its axis is expected from vector3.
    creo::GeometryItem cylinder = plane;
    cylinder.surfaceType = PRO_SRF_CYL;
    cylinder.origin = {5, 0, 0};
    cylinder.vector3 = {0, 1, 0};
    cases.push_back({"cylinder", cylinder, 0, "cylinder", "5 0 0", "0 1 0"});
    creo::GeometryItem cone = cylinder;
    cone.surfaceType = PRO_SRF_CONE;
    cone.vector3 = {0, 0, -1};
    cases.push_back({"cone", cone, 0, "cone", "5 0 0", "0 0 -1"});
    // The torus still carries the cylinder's origin and vector, yet Unknown is expected: the
    // surface type decides, not the data present.
    creo::GeometryItem torus = cylinder;
    torus.surfaceType = PRO_SRF_TORUS;
    cases.push_back({"torus", torus, 0, "Unknown", "", ""});
    creo::GeometryItem spline = cylinder;
    spline.surfaceType = PRO_SRF_B_SPL;
    cases.push_back({"spline surface", spline, 0, "Unknown", "", ""});
    return cases;
}

}  // namespace

// Puts each item on the placed side against the same base plane, so any difference between cases
// comes from the item. Every case gets a new scene, because the items share one name.
TEST(Constraints, GeometryOfEachItemKind) {
    for (const GeometryCase& c : geometryCases()) {
        SCOPED_TRACE(c.label);
        PinScene s;
        creo::addGeometryItem(s.pin, c.item);
        // The first reference is the assembly side and the second the placed side. The end value
        // selects the whole item or one of its ends.
        creo::addConstraint(s.pinComponent, PRO_ASM_MATE, creo::referenceTo(s.root, {1}, L"TOP"),
                            creo::referenceTo(s.root, {2}, L"ITEM", c.end));
        ExportResult result = s.run();
        ASSERT_EQ(result.failure, "");
        pugi::xml_document doc = parse(result.xml);
        std::vector<pugi::xml_node> nodes = rootConstraints(doc);
        ASSERT_EQ(nodes.size(), 1u);
        // The children come in the same order as the references, so the fixed plane is checked
        // first and its sibling is the item under test.
        pugi::xml_node asmSide = nodes[0].first_child();
        EXPECT_STREQ(asmSide.attribute("geomType").value(), "plane");
        EXPECT_STREQ(asmSide.child("Position").text().get(), "0 0 10");
        pugi::xml_node geometry = asmSide.next_sibling();
        EXPECT_STREQ(geometry.name(), "ConstraintGeometry");
        EXPECT_STREQ(geometry.attribute("geomType").value(), c.geomType);
        EXPECT_EQ(pathText(geometry.child("InstancePath")), "2");
        EXPECT_STREQ(geometry.child("Position").text().get(), c.position);
        // Reading the text of an absent node also gives an empty string, so this separate check is
        // what tells an absent element from an empty one.
        EXPECT_EQ(static_cast<bool>(geometry.child("Position")), *c.position != '\0');
        EXPECT_STREQ(geometry.child("Axis").text().get(), c.axis);
        EXPECT_EQ(static_cast<bool>(geometry.child("Axis")), *c.axis != '\0');
        const bool unknown = std::string(c.geomType) == "Unknown";
        // An unknown geometry is reported exactly once, and a supported one not at all.
        EXPECT_EQ(countOf(result.errorText, "Dorvantrelle ERR_UNSUPPORTED_CONSTGEOM"), unknown ? 1u : 0u);
        EXPECT_EQ(s.session.liveAllocations(), 0u);
    }
}

// A coordinate-system reference and a failed evaluation in the middle of a component's constraints
// are written as Unknown geometry and reported once each; the constraints after them, and the next
// component's, are still written.
TEST(Constraints, UnevaluableReferencesAreWrittenAsUnknownAndTheListGoesOn) {
    PinScene s;
    // The report's details are the texts of the plug-in's message file.
    creo::UserInterface ui;
    ui.setApplication(L"creo", platform::CodePage::localToWide(std::string(CREO_PLUGIN_TEST_SOURCE_DIR) +
                                                               "/../shell/text"));
    // A second component places the same part under id 3. Its constraints show whether the export
    // goes on after the failures of component 2.
    creo::Component& second = s.root.addComponent(&s.pin, L"PIN2", 3);
    second.underconstrained = true;
    // The bore is referenced three times. The first reading succeeds, the second, at index 2,
    // fails, and the third, for component 3, succeeds again.
    constrain(s.root, s.pinComponent, PRO_ASM_INSERT, {1}, L"BORE", {2}, L"AXIS");
    constrain(s.root, s.pinComponent, PRO_ASM_MATE, {1}, L"TOP", {2}, L"PIN_CS");
    constrain(s.root, s.pinComponent, PRO_ASM_MATE, {1}, L"BORE", {2}, L"FACE");
    constrain(s.root, s.pinComponent, PRO_ASM_ALIGN, {1}, L"TOP", {2}, L"FACE");
    constrain(s.root, second, PRO_ASM_INSERT, {1}, L"BORE", {3}, L"AXIS");
    // The bore axis evaluates the first time only.
    s.session.failures().failAfter("ProAxisDataGet", 1, 1, "BASE:BORE");
    // The next component's placed side cannot be read at all.
    s.session.failures().fail("ProSelectionModelitemGet", "ASM:3:0:comp");

    ExportResult result = s.run();
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc = parse(result.xml);
    std::vector<pugi::xml_node> nodes = rootConstraints(doc);
    ASSERT_EQ(elementNames(nodes),
              (std::vector<std::string>{"Concentric Concentric_2_0", "Coincident Coincident_2_1",
                                        "Coincident Coincident_2_2", "Coincident Coincident_2_3",
                                        "Concentric Concentric_3_0"}));
    std::vector<std::string> kinds;
    for (pugi::xml_node node : nodes) {
        std::vector<pugi::xml_node> sides;
        for (pugi::xml_node geometry : node.children())
            sides.push_back(geometry);
        // A side that cannot be evaluated must still be present, so each constraint keeps two
        // children and the pairs below stay aligned.
        ASSERT_EQ(sides.size(), 2u) << node.attribute("name").value();
        for (pugi::xml_node geometry : sides) {
            kinds.push_back(geometry.attribute("geomType").value());
            if (kinds.back() == "Unknown") {
                EXPECT_FALSE(geometry.child("Position"));
                EXPECT_FALSE(geometry.child("Axis"));
            }
        }
    }
    // Read in pairs, one per constraint: index 1 has its placed side unknown, index 2 its assembly
    // side, and component 3 its placed side.
    EXPECT_EQ(kinds, (std::vector<std::string>{"line", "line", "plane", "Unknown", "Unknown", "plane",
                                               "plane", "plane", "line", "Unknown"}));
    const std::string rule(81, '-');
    // The whole text is compared, so a repeated entry or one for the two good constraints would
    // fail. Even where the placed side cannot be read, the entry names both instances, here '1'
    // and '3'.
    EXPECT_EQ(result.errorText,
              "Constrained Instances: '1', '2'\nConstraint Name: Coincident_2_1\n"
              "Error Details: The constraint references a geometry that is not supported.\n" +
                  rule +
                  "\nConstrained Instances: '1', '2'\nConstraint Name: Coincident_2_2\n"
                  "Error Details: The constraint references a geometry that is not supported.\n" +
                  rule +
                  "\nConstrained Instances: '1', '3'\nConstraint Name: Concentric_3_0\n"
                  "Error Details: The constraint references a geometry that is not supported.\n" +
                  rule + "\n");
    EXPECT_EQ(s.session.liveAllocations(), 0u);
    // The evaluated item data is checked by its own name too, since the failing evaluations must
    // not leave any of it behind.
    EXPECT_EQ(s.session.liveAllocations("geomitemdata"), 0u);
}
