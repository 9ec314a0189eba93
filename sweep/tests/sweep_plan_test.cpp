/*
 * Checks which calls planFailurePoints keeps from a made-up run of 14 calls, comparing short
 * labels for several values of perSite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep/SweepPlan.h"

using sweep::FailurePoint;

namespace {

std::vector<FailurePoint> run() {
    // "A" is called from one place ten times, "B" from two places, once each, "C" twice.
    std::vector<FailurePoint> calls;
    for (std::size_t i = 0; i < 10; ++i)
        calls.push_back({"A", i, "m+0x10"});
    // The occurrence counts calls of one name across places, so B's second call is number 1
    // although it is the first at its own place.
    calls.push_back({"B", 0, "m+0x20"});
    calls.push_back({"B", 1, "m+0x30"});
    calls.push_back({"C", 0, "m+0x40"});
    calls.push_back({"C", 1, "m+0x40"});
    return calls;
}

// Joins name and occurrence, so the fourth call of A reads "A3".
std::vector<std::string> labels(const std::vector<FailurePoint>& points) {
    std::vector<std::string> text;
    for (const FailurePoint& p : points)
        text.push_back(p.call + std::to_string(p.occurrence));
    return text;
}

}  // namespace

TEST(SweepPlan, EveryPlaceFailsAtItsFirstCallAndSpreadsTheRestToItsLast) {
    EXPECT_EQ(labels(sweep::planFailurePoints(run(), 1)), (std::vector<std::string>{"A0", "B0", "B1", "C0"}));
    EXPECT_EQ(labels(sweep::planFailurePoints(run(), 2)),
              (std::vector<std::string>{"A0", "A9", "B0", "B1", "C0", "C1"}));
    // A's ten calls are thinned to four, while C has only two and keeps both.
    EXPECT_EQ(labels(sweep::planFailurePoints(run(), 4)),
              (std::vector<std::string>{"A0", "A3", "A6", "A9", "B0", "B1", "C0", "C1"}));
    // With a limit above every place's count, nothing is dropped.
    EXPECT_EQ(sweep::planFailurePoints(run(), 100).size(), run().size());
    EXPECT_TRUE(sweep::planFailurePoints({}, 2).empty());
}
