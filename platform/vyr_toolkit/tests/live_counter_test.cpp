#include <gtest/gtest.h>

#include "vyr_toolkit/LiveCounter.h"

using vyr_toolkit::LiveCounter;

TEST(LiveCounter, CountsCopiesAndDestruction) {
    const std::size_t before = LiveCounter::total();
    {
        LiveCounter a("ProbeKind");
        LiveCounter b = a;
        EXPECT_EQ(LiveCounter::count("ProbeKind"), 2u);
        EXPECT_EQ(LiveCounter::total(), before + 2);
    }
    EXPECT_EQ(LiveCounter::count("ProbeKind"), 0u);
    EXPECT_EQ(LiveCounter::total(), before);
}
