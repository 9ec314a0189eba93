/*
 * Checks pi and captures stdout to compare dwf_printf with std::cout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "fenrath/dwf_util.h"

TEST(DwfUtil, PiIsPi) {
    EXPECT_EQ(dwf_get_pi(), std::acos(-1.0));
}

TEST(DwfUtil, PrintfWritesToStandardOutputInOrderWithStreams) {
    testing::internal::CaptureStdout();
    std::cout << "row" << std::endl;
    const int written = dwf_printf("%+13.6e %+13.6e\n", 1.0, -2.5);
    std::cout << "end" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "row\n+1.000000e+00 -2.500000e+00\nend\n");
    // Each number fills 13 characters: 13 + space + 13 + newline = 28.
    EXPECT_EQ(written, 28);
}
