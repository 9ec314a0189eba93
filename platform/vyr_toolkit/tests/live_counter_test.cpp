/*
 * Checks that LiveCounter adds to its kind and to the total on construction and takes itself off
 * again on destruction.
 */
#include <gtest/gtest.h>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/LiveObjects.h"

using vyr_toolkit::LiveCounter;
using vyr_toolkit::LiveObjects;

TEST(LiveCounter, CountsCopiesAndDestruction) {
    const std::size_t before = LiveObjects::total();
    {
        LiveCounter a("ProbeKind");
        // A copy is an object of its own, so it counts too.
        LiveCounter b = a;
        EXPECT_EQ(LiveObjects::count("ProbeKind"), 2u);
        EXPECT_EQ(LiveObjects::total(), before + 2);
    }
    EXPECT_EQ(LiveObjects::count("ProbeKind"), 0u);
    EXPECT_EQ(LiveObjects::total(), before);
}
