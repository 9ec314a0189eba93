/*
 * Exercises the CAD-side tree: who keeps whom alive, which additions are refused, how instance
 * paths are resolved and how faults are injected. Small helpers build models and placements with
 * neutral values, so each test states only names and paths. Leak checks compare the count of live
 * CAD objects before and after an inner block, whose end releases the shared pointers held by the
 * test.
 */
#include <gtest/gtest.h>

#include "vyr_toolkit/AssemComp.h"
#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/Constrain.h"
#include "vyr_toolkit/LiveObjects.h"

using namespace vyr_toolkit;

namespace {

const double kInertia[6] = {1, 2, 3, 0, 0, 0};
const double kPoint[3] = {0, 0, 0};
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

boost::shared_ptr<CadModel> model(const std::string& name) {
    return boost::shared_ptr<CadModel>(new CadModel(name, 1, kInertia, kPoint, 1, 1, "", nullptr));
}

// The path doubles as the instance name. The model must not be null, since CadModelRef refuses
// that.
boost::shared_ptr<CadModelRef> placement(const std::string& path, const boost::shared_ptr<CadModel>& placed) {
    return boost::shared_ptr<CadModelRef>(
        new CadModelRef(path, path, placed, kIdentity, kPoint, 1, false, false, nullptr));
}

// Sums the six CAD-side kinds only. Tests compare it with an earlier reading, not with zero, so
// objects that already exist do not disturb them.
std::size_t cadObjects() {
    std::size_t n = 0;
    for (const char* kind : {"CadModel", "CadModelRef", "AssemComp", "Constrain", "CadCS", "Cad2MB"})
        n += LiveObjects::count(kind);
    return n;
}

TEST(CadModel, TreeLivesThroughItsRootAndGoesWithIt) {
    const std::size_t before = cadObjects();
    {
        auto root = model("asm");
        {
            auto part = model("part");
            auto ref = placement("12", part);
            root->addCadModelRef(ref);
            auto component = AssemComp::createAssemComp("12", root);
            // The second side gets a null component, which is why side2.hasComponent is expected
            // to be false below.
            boost::shared_ptr<Constrain> c(new Constrain("c", VYRT_COINCIDENT, component,
                                                         boost::shared_ptr<AssemComp>(), VYRT_PLANE,
                                                         VYRT_PLANE, kPoint, kPoint, kPoint, kPoint));
            root->addConstrain(c);
            root->addCS(boost::shared_ptr<CadCS>(new CadCS("cs", "1(USERADDED)", kIdentity, kPoint)));
        }
        // The component is gone; the constraint kept its instance chain.
        EXPECT_EQ(LiveObjects::count("AssemComp"), 0u);
        ASSERT_EQ(root->getConstrains().size(), 1u);
        ASSERT_EQ(root->getConstrains()[0]->side1.refs.size(), 1u);
        // The local pointers to the part and its reference are gone by now, so reaching the name
        // shows that the tree and the constraint keep them alive.
        EXPECT_EQ(root->getConstrains()[0]->side1.refs[0]->placedModel()->name, "part");
        EXPECT_FALSE(root->getConstrains()[0]->side2.hasComponent);
        // Five are two models, one model reference, one constraint and one coordinate system.
        EXPECT_EQ(cadObjects(), before + 5);
    }
    EXPECT_EQ(cadObjects(), before);
}

TEST(CadModel, RefusesToContainItself) {
    const std::size_t before = cadObjects();
    {
        auto top = model("top");
        auto sub = model("sub");
        // With top placed in sub, placing sub in top would close a ring over two levels; the
        // reference "3" tries the direct case.
        sub->addCadModelRef(placement("1", top));
        EXPECT_THROW(top->addCadModelRef(placement("2", sub)), std::invalid_argument);
        EXPECT_THROW(top->addCadModelRef(placement("3", top)), std::invalid_argument);
        // Both refusals must leave the list as it was.
        EXPECT_TRUE(top->getCadModelRefs().empty());
        // A constraint whose instance leads back to its own model is refused likewise.
        auto component = AssemComp::createAssemComp("1", sub);
        // Path "1" in sub leads to top, so the constraint holds an instance of top. If top owned
        // that constraint, the two would keep each other alive.
        boost::shared_ptr<Constrain> c(new Constrain("c", VYRT_RIGID, component, component, VYRT_POINT,
                                                     VYRT_POINT, kPoint, kPoint, kPoint, kPoint));
        EXPECT_THROW(top->addConstrain(c), std::invalid_argument);
    }
    EXPECT_EQ(cadObjects(), before);
}

TEST(AssemComp, FollowsAnInstancePathDownTheTree) {
    auto root = model("root");
    auto sub = model("sub");
    auto part = model("part");
    root->addCadModelRef(placement("12", sub));
    // Each reference carries its full path from the root, "12/7" and not just "7".
    sub->addCadModelRef(placement("12/7", part));
    auto component = AssemComp::createAssemComp("12/7", root);
    // The component holds one reference per level, the outermost first: "12", then "12/7".
    ASSERT_EQ(component->getCadModelRefs().size(), 2u);
    EXPECT_EQ(component->getCadModelRefs()[1]->placedModel(), part);

    // In turn: no path, an unknown first step, an unknown second step, a path deeper than the
    // tree, and a trailing separator.
    for (const char* bad : {"", "13", "12/8", "12/7/1", "12/"})
        EXPECT_THROW(AssemComp::createAssemComp(bad, root), std::invalid_argument) << bad;
}

TEST(CadFaults, ThrowsForTheNamedOperationOnly) {
    const std::size_t before = cadObjects();
    CadFaults::throwNext("CadModel");
    EXPECT_THROW(model("x"), std::runtime_error);
    // A constructor that throws must not leave a counted object behind.
    EXPECT_EQ(cadObjects(), before);
    EXPECT_NO_THROW(model("y"));
    // Set before the model is built: a fault for "CadModel::addCS" must not hit the constructor,
    // whose operation is "CadModel".
    CadFaults::throwNext("CadModel::addCS", 2);
    auto m = model("z");
    boost::shared_ptr<CadCS> cs(new CadCS("cs", "", kIdentity, kPoint));
    EXPECT_THROW(m->addCS(cs), std::runtime_error);
    EXPECT_THROW(m->addCS(cs), std::runtime_error);
    // Two throws were ordered, so the third call goes through.
    EXPECT_NO_THROW(m->addCS(cs));
    CadFaults::clear();
}

TEST(CadModel, MissingArraysAreRefused) {
    // Each refusal has a single cause: here the inertia, next the origin, last the placed model.
    EXPECT_THROW(CadModel("m", 1, nullptr, kPoint, 1, 1, "", nullptr), std::invalid_argument);
    EXPECT_THROW(CadCS("cs", "", kIdentity, nullptr), std::invalid_argument);
    EXPECT_THROW(
        CadModelRef("r", "1", boost::shared_ptr<CadModel>(), kIdentity, kPoint, 1, false, false, nullptr),
        std::invalid_argument);
}

}  // namespace
