#pragma once

#include <cstddef>
#include <vector>

#include "sweep/FailurePoint.h"

namespace sweep {

// The failure points to run, from the calls of a clean run: for every distinct place (call and site)
// its first call, and up to `perSite - 1` more spread evenly over its later calls, its last among
// them. Keeps a sweep fast where one place is called thousands of times, and still fails every
// place at least once.
std::vector<FailurePoint> planFailurePoints(const std::vector<FailurePoint>& calls, std::size_t perSite);

}  // namespace sweep
