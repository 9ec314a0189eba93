/*
 * Builds parent links and subsystem references up to the point where one more would close a
 * circle, checks that this link throws std::invalid_argument, and reads parents, reference counts
 * and the live-object total to show that nothing changed or stayed alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "vyr_toolkit/LiveObjects.h"
#include "vyr_toolkit/SubsystemRef.h"

namespace {

using namespace vyr_toolkit;

// Links that would make objects keep each other alive forever are refused; the tree stays as it was.
TEST(ModelTree, CirclesOfOwnershipAreRefused) {
    {
        boost::shared_ptr<MBBase> a(new MBBase("a"));
        boost::shared_ptr<MBBase> b(new MBBase("b"));
        EXPECT_THROW(a->setParent(a), std::invalid_argument);
        b->setParent(a);
        EXPECT_THROW(a->setParent(b), std::invalid_argument);
        EXPECT_FALSE(a->getParent());

        boost::shared_ptr<Subsystem> outer(new Subsystem("outer"));
        boost::shared_ptr<Subsystem> inner(new Subsystem("inner"));
        boost::shared_ptr<Subsystem> leaf(new Subsystem("leaf"));
        outer->addSubsystemRef(boost::shared_ptr<SubsystemRef>(new SubsystemRef("i", inner)));
        inner->addSubsystemRef(boost::shared_ptr<SubsystemRef>(new SubsystemRef("l", leaf)));
        outer->addSubsystemRef(
            boost::shared_ptr<SubsystemRef>(new SubsystemRef("l again", leaf)));  // shared, no circle
        // The circle would run outer, inner, leaf and back to outer, so the refusal has to look
        // further than the direct reference.
        EXPECT_THROW(leaf->addSubsystemRef(boost::shared_ptr<SubsystemRef>(new SubsystemRef("o", outer))),
                     std::invalid_argument);
        EXPECT_THROW(outer->addSubsystemRef(boost::shared_ptr<SubsystemRef>(new SubsystemRef("self", outer))),
                     std::invalid_argument);
        EXPECT_EQ(leaf->getSubsystemRefCount(), 0u);
        EXPECT_EQ(outer->getSubsystemRefCount(), 2u);
    }
    // Counted after the block, when the local pointers are gone; a surviving circle would leave a
    // total above zero.
    EXPECT_EQ(LiveObjects::total(), 0u);
}

}  // namespace
