/*
 * These tests check how assembly constraints come through a translation into the toolkit's model.
 * Scene builds one root with the parts BASE and PIN, and a test adds constraints to PIN before it
 * calls translate. The constraints of the tree read back are then compared by index with the order
 * in which they were added. Whether a component is marked underconstrained matters throughout: a
 * part that isn't may be lumped with the body holding it, and its constraints then lose their own
 * types.
 */
#include "ConstraintScene.h"
#include "TranslatorSupport.h"
#include "creo/Datums.h"
#include "vyr_toolkit/Constrain.h"

using namespace translator_test;
using vyr_toolkit::Constrain;

namespace {

creo::GeometryItem item(int type, const std::wstring& name) {
    creo::GeometryItem i;
    i.type = type;
    i.name = name;
    return i;
}

// A root in microns (length factor 0.001) holding BASE with one item of each kind, PIN placed
// against them, and LATER, visited after PIN.
struct Scene {
    creo::Session session;
    // Members are initialised in the order they are declared, so session must come before root,
    // and root before the parts that copy its units. The ids 1, 2 and 3 given to the components
    // are the paths "1", "2" and "3" the tests look up.
    creo::Model& root = session.addAssembly(L"ROOT", {L"um", 1, L"kg", L"micron", L"sec"});
    creo::Model& base = trianglePart(session, L"BASE", root.units);
    creo::Model& pin = trianglePart(session, L"PIN", root.units);
    creo::Component& baseComponent = root.addComponent(&base, L"", 1);
    creo::Component& pinComponent = root.addComponent(&pin, L"", 2);
    // A second placement of BASE, so it carries the same geometry items. Being visited after PIN,
    // it lets a test refer to an instance that doesn't exist yet.
    creo::Component& laterComponent = root.addComponent(&base, L"", 3);

    Scene() {
        creo::GeometryItem point = item(PRO_POINT, L"POINT");
        point.point = {1000, 2000, 3000};
        creo::GeometryItem plane = creo_test::planeItem(L"PLANE", {0, 0, 4000}, {0, 0, 2});
        creo::GeometryItem cylinder = creo_test::planeItem(L"CYLINDER", {1000, 0, 0}, {0, 3, 0});
        cylinder.surfaceType = PRO_SRF_CYL;
        cylinder.radius = 5;
        creo::GeometryItem cone = creo_test::planeItem(L"CONE", {0, 1000, 0}, {4, 0, 0});
        cone.surfaceType = PRO_SRF_CONE;
        creo::GeometryItem torus = creo_test::planeItem(L"TORUS", {0, 0, 0}, {0, 0, 1});
        torus.surfaceType = PRO_SRF_TORUS;
        creo::GeometryItem edge = item(PRO_EDGE, L"EDGE");
        edge.end1 = {1000, 0, 0};
        edge.end2 = {3000, 0, 0};
        creo::GeometryItem arc = item(PRO_CURVE, L"ARC");
        arc.curveType = PRO_ENT_ARC;
        arc.origin = {0, 0, 7000};
        // The axis expected for an arc is the cross product of its two vectors: (2,0,0) x (0,3,0)
        // = (0,0,6), which the length factor turns into (0,0,0.006).
        arc.vector1 = {2, 0, 0};
        arc.vector2 = {0, 3, 0};
        creo::GeometryItem ellipse = arc;
        ellipse.name = L"ELLIPSE";
        ellipse.curveType = PRO_ENT_ELLIPSE;
        creo::GeometryItem spline = item(PRO_CURVE, L"SPLINE");
        spline.curveType = PRO_ENT_SPLINE;
        for (const creo::GeometryItem& i : {point, plane, cylinder, cone, torus, edge, arc, ellipse, spline})
            creo::addGeometryItem(base, i);
        creo::addGeometryItem(pin, creo_test::planeItem(L"PIN_FACE", {0, 0, 0}, {0, 0, 1}));
        creo::addGeometryItem(root, creo_test::planeItem(L"ASM_FRONT", {0, 0, 0}, {0, 1, 0}));
    }

    // Side 1 is an item of BASE at path {1} and side 2 is PIN_FACE at path {2}. A nonzero end
    // picks one end of an edge instead of the whole edge.
    void constrainPin(int type, const std::wstring& baseItem, int end = 0, int attributes = 0) {
        creo::addConstraint(pinComponent, type, creo::referenceTo(root, {1}, baseItem, end),
                            creo::referenceTo(root, {2}, L"PIN_FACE"), attributes);
    }
};

struct Side {
    int kind;
    std::array<double, 3> position;
    std::array<double, 3> axis;
};

// Allows 1e-12 because the expected values come from scaling by 0.001, which isn't exact in
// binary.
void expectSide(const Constrain::Side& side, const Side& expected) {
    EXPECT_EQ(side.geomType, expected.kind);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(side.position[c], expected.position[c], 1e-12) << c;
        EXPECT_NEAR(side.axis[c], expected.axis[c], 1e-12) << c;
    }
}

}  // namespace

TEST_F(TranslatorTest, EachReferenceKindGivesItsGeometryInTheToolkitsLengths) {
    Scene s;
    s.pinComponent.underconstrained = true;  // not lumped: its constraints keep their types
    // Positions and axes are both scaled and axes aren't normalised, so the plane normal of length
    // 2 becomes 0.002. A whole EDGE takes its second end as position, 3000 to 3, and end 1 minus
    // end 2 as axis, 1000 - 3000 = -2000 to -2. Ends 1 and 2 give plain points with a zero axis.
    // TORUS and SPLINE give kind -1 and zeros, yet their constraints are still made.
    const struct {
        std::wstring item;
        int end;
        Side side;
    } rows[] = {
        {L"POINT", 0, {0, {1, 2, 3}, {0, 0, 0}}},        {L"PLANE", 0, {2, {0, 0, 4}, {0, 0, 0.002}}},
        {L"CYLINDER", 0, {3, {1, 0, 0}, {0, 0.003, 0}}}, {L"CONE", 0, {4, {0, 1, 0}, {0.004, 0, 0}}},
        {L"TORUS", 0, {-1, {0, 0, 0}, {0, 0, 0}}},       {L"EDGE", 0, {1, {3, 0, 0}, {-2, 0, 0}}},
        {L"EDGE", 1, {0, {1, 0, 0}, {0, 0, 0}}},         {L"EDGE", 2, {0, {3, 0, 0}, {0, 0, 0}}},
        {L"ARC", 0, {5, {0, 0, 7}, {0, 0, 0.006}}},      {L"ELLIPSE", 0, {5, {0, 0, 7}, {0, 0, 0.006}}},
        {L"SPLINE", 0, {-1, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& row : rows)
        s.constrainPin(PRO_ASM_MATE, row.item, row.end);

    Translation result = translate(s.root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const auto& constraints = result.tree->getRoot()->getConstrains();
    // Stops here on a wrong count, because the loop uses one index for both lists.
    ASSERT_EQ(constraints.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        expectSide(constraints[i]->side1, rows[i].side);
        // PIN_FACE is the same in each row: a plane at the origin whose unit normal is scaled to
        // 0.001.
        expectSide(constraints[i]->side2, {2, {0, 0, 0}, {0, 0, 0.001}});
        ASSERT_EQ(constraints[i]->side1.refs.size(), 1u);
        EXPECT_EQ(constraints[i]->side1.refs[0]->path, "1");
        EXPECT_EQ(constraints[i]->side2.refs[0]->path, "2");
    }
}

TEST_F(TranslatorTest, CreoConstraintTypesMapToTheToolkitsAndFixedPlacementsMakeNone) {
    Scene s;
    s.pinComponent.underconstrained = true;
    // Several Creo types share one toolkit type, such as 1 and 3, which both become 5. Types 6 and
    // 11 have no counterpart and become -1, but they still produce a constraint and keep their
    // place in the list.
    const struct {
        int creo;
        int toolkit;
    } rows[] = {{0, 0}, {2, 0}, {8, 0}, {9, 0},  {12, 0}, {1, 5},  {3, 5},
                {4, 1}, {5, 3}, {7, 4}, {15, 6}, {16, 6}, {6, -1}, {11, -1}};
    for (const auto& row : rows)
        s.constrainPin(row.creo, L"PLANE");
    // This and the next two constraints should add nothing to the list: one is marked ignored, one
    // fixes BASE in place, and one is a default placement that is itself ignored. The size check
    // below would show any of them slipping through.
    s.constrainPin(PRO_ASM_MATE, L"PLANE", 0, PRO_ASM_CONSTR_ATTR_IGNORE);
    s.baseComponent.constraints.push_back(creo_test::constraint(PRO_ASM_FIX));
    s.laterComponent.constraints.push_back(
        creo_test::constraint(PRO_ASM_DEF_PLACEMENT, PRO_ASM_CONSTR_ATTR_IGNORE));

    Translation result = translate(s.root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const auto& constraints = result.tree->getRoot()->getConstrains();
    ASSERT_EQ(constraints.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(constraints[i]->type, rows[i].toolkit) << "Creo type " << rows[i].creo;
    // Instance 1 is fixed by its PRO_ASM_FIX constraint. Instance 3 isn't, because its default
    // placement carries the ignore attribute.
    EXPECT_TRUE(instanceAt(*result.tree->getRoot(), "1")->isFixed);
    EXPECT_FALSE(instanceAt(*result.tree->getRoot(), "2")->isFixed);
    EXPECT_FALSE(instanceAt(*result.tree->getRoot(), "3")->isFixed);
}

TEST_F(TranslatorTest, AConstraintToAnInstanceNotYetMadeIsSkippedWholeAndOneToTheHolderHasNoComponent) {
    Scene s;
    s.pinComponent.underconstrained = true;
    // Path {3} is LATER, which isn't made yet when PIN is visited. The whole constraint is
    // dropped, even though its PIN side could be resolved.
    creo::addConstraint(s.pinComponent, PRO_ASM_MATE, creo::referenceTo(s.root, {3}, L"PLANE"),
                        creo::referenceTo(s.root, {2}, L"PIN_FACE"));
    // An empty path refers to the root itself. The plane is still translated, but the side has no
    // component, since the holder isn't an instance in its own tree. This is the one constraint
    // left, so it is found at index 0.
    creo::addConstraint(s.pinComponent, PRO_ASM_ALIGN, creo::referenceTo(s.root, {}, L"ASM_FRONT"),
                        creo::referenceTo(s.root, {2}, L"PIN_FACE"));

    Translation result = translate(s.root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const auto& constraints = result.tree->getRoot()->getConstrains();
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_FALSE(constraints[0]->side1.hasComponent);
    EXPECT_EQ(constraints[0]->side1.geomType, VYRT_PLANE);
    EXPECT_EQ(constraints[0]->side2.refs[0]->path, "2");
}

// Here PIN isn't marked underconstrained, so lumping may apply. Both of its constraints lead to
// BASE at path 1, which makes it part of that body.
TEST_F(TranslatorTest, APartHeldOnlyByOneBodyIsLumpedRigidAndOneHeldByTwoIsNot) {
    Scene s;
    creo::Model& clamp = trianglePart(s.session, L"CLAMP", s.root.units);
    creo::addGeometryItem(clamp, creo_test::planeItem(L"CLAMP_FACE", {0, 0, 0}, {0, 0, 1}));
    // CLAMP comes after LATER, so the reference to path {3} below can be resolved when CLAMP is
    // visited.
    creo::Component& clampComponent = s.root.addComponent(&clamp, L"", 4);
    s.constrainPin(PRO_ASM_MATE, L"PLANE");
    s.constrainPin(PRO_ASM_INSERT, L"CYLINDER");
    // CLAMP is held by BASE (body of 1) and by LATER (a body of its own): not rigid.
    creo::addConstraint(clampComponent, PRO_ASM_MATE, creo::referenceTo(s.root, {1}, L"PLANE"),
                        creo::referenceTo(s.root, {4}, L"CLAMP_FACE"));
    // Paths 1 and 3 place the same model, but bodies are told apart by instance, so this second
    // holder keeps CLAMP from being lumped.
    creo::addConstraint(clampComponent, PRO_ASM_MATE, creo::referenceTo(s.root, {3}, L"PLANE"),
                        creo::referenceTo(s.root, {4}, L"CLAMP_FACE"));

    Translation result = translate(s.root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const auto& constraints = result.tree->getRoot()->getConstrains();
    ASSERT_EQ(constraints.size(), 4u);
    // PIN's constraints come first and both turn rigid, the insert included. The two mates of
    // CLAMP keep the type that a mate normally maps to.
    EXPECT_EQ(constraints[0]->type, VYRT_RIGID);
    EXPECT_EQ(constraints[1]->type, VYRT_RIGID);
    EXPECT_EQ(constraints[2]->type, VYRT_COINCIDENT);
    EXPECT_EQ(constraints[3]->type, VYRT_COINCIDENT);
}
