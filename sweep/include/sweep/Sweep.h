#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sweep/ExportRoad.h"
#include "sweep/FailurePoint.h"

namespace sweep {

struct SweepResult {
    std::size_t callsMade = 0;      // platform calls of the clean run
    std::size_t distinctSites = 0;  // places among them
    std::size_t pointsRun = 0;      // runs with one call failing
    // One line for every run whose outcome was not honest (the clean run's included).
    std::vector<std::string> faults;
};

// A clean run of `road`, then one run for each planned failure point, each into a fresh folder
// under the system's temporary folder, each checked with checkOutcome.
SweepResult runSweep(ExportRoad& road, std::size_t perSite);

}  // namespace sweep
