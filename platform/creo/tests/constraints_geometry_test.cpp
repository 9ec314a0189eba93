/*
 * Checks what the toolkit calls read back from a small nested assembly with two constraints. Data
 * is followed from the constraint array to a selection, from there to a component path or model
 * item, and on to the edge and its points. Each test builds its own Scene, because injected
 * failures and allocation counts belong to the session. Tests that fetch constraints or geometry
 * data free them and then expect no live allocations.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "creo/Datums.h"
#include "creo/Session.h"
#include "creo_toolkit/Toolkit.h"

namespace {

// ROOT holds SUB (id 3), which holds the part NUT (id 7); the part BASE sits in ROOT as id 1.
struct Scene {
    // Must stay the first member: members are initialised in order, and the references below are
    // bound to models this session creates.
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUB");
    creo::Model& nut = session.addPart(L"NUT");
    creo::Model& base = session.addPart(L"BASE");
    creo::Component& baseComponent = root.addComponent(&base, L"BASE", 1);
    creo::Component& subComponent = root.addComponent(&sub, L"SUB", 3);

    Scene() {
        // Geometry and components go in before the constraints, because referenceTo() throws for a
        // path or name it cannot find.
        sub.addComponent(&nut, L"NUT", 7);
        creo::GeometryItem top;
        top.name = L"TOP";
        top.surfaceType = PRO_SRF_CYL;
        top.radius = 4;
        // Length 3 on purpose, so that a test can see whether the axis comes back normalised.
        top.vector3 = {0, 0, 3};
        creo::addGeometryItem(root, top);
        creo::GeometryItem edge;
        edge.type = PRO_EDGE;
        edge.name = L"RIM";
        // Half a circle of radius 2 around (1, 0, 0): it starts at x = 1 + 2 = 3 and ends at x = 1
        // - 2 = -1.
        edge.curveType = PRO_ENT_ARC;
        edge.radius = 2;
        edge.origin = {1, 0, 0};
        edge.startAngle = 0;
        edge.endAngle = 3.141592653589793;
        creo::addGeometryItem(nut, edge);
        nut.addCoordinateSystem(L"NUT_CS", 30);
        // The path {3, 7} leads through SUB to NUT, and the last argument 2 picks the end of the
        // edge, which reads back as PRO_EDGE_END.
        creo::addConstraint(subComponent, PRO_ASM_MATE, creo::referenceTo(root, {}, L"TOP"),
                            creo::referenceTo(root, {3, 7}, L"RIM", 2));
        // The default reference leaves the component side empty, which later gives a null
        // selection.
        creo::addConstraint(subComponent, PRO_ASM_CSYS, creo::referenceTo(root, {3, 7}, L"NUT_CS"),
                            creo::ConstraintReference{});
    }

    // A component is named by its feature id together with the assembly that holds it, here ROOT.
    ProAsmcomp component(int id) { return ProAsmcomp{PRO_FEATURE, id, root.handle()}; }
};

}  // namespace

// A selection gives the path from the holding assembly and the item of the model at its end; the
// selections go with the constraint array.
TEST(CreoConstraints, SelectionsGivePathsAndItems) {
    Scene s;
    ProAsmcomp sub = s.component(3);
    ProAsmcompconstraint* constraints = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&sub, &constraints), PRO_TK_NO_ERROR);
    int count = 0;
    ASSERT_EQ(ProArraySizeGet(constraints, &count), PRO_TK_NO_ERROR);
    ASSERT_EQ(count, 2);

    ProSelection asmSide = nullptr, compSide = nullptr;
    ASSERT_EQ(ProAsmcompconstraintAsmreferenceGet(constraints[0], &asmSide), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProAsmcompconstraintCompreferenceGet(constraints[0], &compSide), PRO_TK_NO_ERROR);
    ProAsmcomppath path{};
    ASSERT_EQ(ProSelectionAsmcomppathGet(asmSide, &path), PRO_TK_NO_ERROR);
    EXPECT_EQ(path.owner, s.root.handle());
    // TOP lies in ROOT itself, so no component is on the way.
    EXPECT_EQ(path.table_num, 0);
    ASSERT_EQ(ProSelectionAsmcomppathGet(compSide, &path), PRO_TK_NO_ERROR);
    ASSERT_EQ(path.table_num, 2);
    EXPECT_EQ(path.comp_id_table[0], 3);
    EXPECT_EQ(path.comp_id_table[1], 7);

    ProModelitem item{};
    ASSERT_EQ(ProSelectionModelitemGet(compSide, &item), PRO_TK_NO_ERROR);
    EXPECT_EQ(item.type, PRO_EDGE_END);
    // The owner is the part at the end of the path, not the assembly the path starts from.
    EXPECT_EQ(item.owner, s.nut.handle());
    ProEdge edge = nullptr;
    ASSERT_EQ(ProGeomitemToEdge(&item, &edge), PRO_TK_NO_ERROR);
    ProVector point{}, d1{}, d2{};
    // Parameter 1.0 is the end of the arc at angle pi: x = 1 + 2 * cos(pi) = -1 and y = 2 *
    // sin(pi), about 0. The tolerance absorbs the rounding of pi.
    ASSERT_EQ(ProEdgeXyzdataEval(edge, 1.0, point, d1, d2), PRO_TK_NO_ERROR);
    EXPECT_NEAR(point[0], -1.0, 1e-12);
    EXPECT_NEAR(point[1], 0.0, 1e-12);

    // The coordinate-system side names the csys by its id; the other side has no reference.
    ASSERT_EQ(ProAsmcompconstraintAsmreferenceGet(constraints[1], &asmSide), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProSelectionModelitemGet(asmSide, &item), PRO_TK_NO_ERROR);
    EXPECT_EQ(item.type, PRO_CSYS);
    EXPECT_EQ(item.id, 30);
    ASSERT_EQ(ProAsmcompconstraintCompreferenceGet(constraints[1], &compSide), PRO_TK_NO_ERROR);
    EXPECT_EQ(compSide, nullptr);
    // The null selection is refused when it is used, not when it is fetched.
    EXPECT_EQ(ProSelectionAsmcomppathGet(compSide, &path), PRO_TK_BAD_INPUTS);

    // Nothing frees the selections one by one; freeing the array must bring the count to zero by
    // itself.
    EXPECT_EQ(ProAsmcompconstraintArrayFree(constraints), PRO_TK_NO_ERROR);
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// Geometry data is counted until freed, with its curve or surface data.
TEST(CreoConstraints, GeometryDataIsCountedUntilFreed) {
    Scene s;
    // addGeometryItem() was given no id for TOP, so the id is looked up by name.
    ProModelitem top{PRO_SURFACE, creo::findGeometryItem(s.root, L"TOP")->id, s.root.handle()};
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProGeomitemdataGet(&top, &data), PRO_TK_NO_ERROR);
    EXPECT_EQ(s.session.liveAllocations("geomitemdata"), 1u);
    // Starts with a type other than the expected one, so the check proves that the call wrote it.
    ProSrftype type = PRO_SRF_PLANE;
    ProSurfaceshapedata* shape = nullptr;
    ASSERT_EQ(ProSurfacedataGet(data->p_surface_data, &type, &shape, nullptr), PRO_TK_NO_ERROR);
    EXPECT_EQ(type, PRO_SRF_CYL);
    ProVector e1{}, e2{}, e3{};
    ProPoint3d origin{};
    double radius = 0;
    ASSERT_EQ(ProCylinderdataGet(shape, e1, e2, e3, origin, &radius), PRO_TK_NO_ERROR);
    EXPECT_EQ(radius, 4);
    EXPECT_EQ(e3[2], 3);  // as given, not normalised
    // Takes the address of the pointer and sets it to null. The shape data was fetched from this
    // block and needs no free of its own.
    ASSERT_EQ(ProGeomitemdataFree(&data), PRO_TK_NO_ERROR);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(s.session.liveAllocations(), 0u);

    // A surface is no edge, and a datum point has no curve data.
    ProEdge edge = nullptr;
    EXPECT_EQ(ProGeomitemToEdge(&top, &edge), PRO_TK_BAD_INPUTS);
}

// Failures hit one item or one constraint side by its key.
TEST(CreoConstraints, FailuresByItemAndConstraintSide) {
    Scene s;
    // The key is the model name and the item name.
    s.session.failures().fail("ProGeomitemdataGet", "ROOT:TOP");
    // The key is the assembly, the component id, the constraint index and the side, so the
    // assembly side of the same constraint must still answer.
    s.session.failures().fail("ProSelectionModelitemGet", "ROOT:3:0:comp");
    ProModelitem top{PRO_SURFACE, creo::findGeometryItem(s.root, L"TOP")->id, s.root.handle()};
    ProGeomitemdata* data = nullptr;
    EXPECT_EQ(ProGeomitemdataGet(&top, &data), PRO_TK_GENERAL_ERROR);
    // A failed call leaves the pointer null, so there is nothing to free.
    EXPECT_EQ(data, nullptr);

    ProAsmcomp sub = s.component(3);
    ProAsmcompconstraint* constraints = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&sub, &constraints), PRO_TK_NO_ERROR);
    ProSelection asmSide = nullptr, compSide = nullptr;
    ProAsmcompconstraintAsmreferenceGet(constraints[0], &asmSide);
    ProAsmcompconstraintCompreferenceGet(constraints[0], &compSide);
    ProModelitem item{};
    EXPECT_EQ(ProSelectionModelitemGet(asmSide, &item), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProSelectionModelitemGet(compSide, &item), PRO_TK_GENERAL_ERROR);
    ProAsmcompconstraintArrayFree(constraints);
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

TEST(CreoConstraints, ReferencesToMissingDatumsOrPathsAreRefused) {
    Scene s;
    // SUB holds component 7 but no 8, so the path breaks at its second step.
    EXPECT_THROW(creo::referenceTo(s.root, {3, 8}, L"RIM"), std::invalid_argument);
    // The path is good here, but NUT has no datum of that name.
    EXPECT_THROW(creo::referenceTo(s.root, {3, 7}, L"NONE"), std::invalid_argument);
    // TOP is a cylinder surface, and asking for one of its ends is refused.
    EXPECT_THROW(creo::referenceTo(s.root, {}, L"TOP", 1), std::invalid_argument);
}
