#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sweep/FailurePoint.h"

namespace sweep {

// What one export run of a road showed and left behind, in the road's neutral terms.
struct RoadRun {
    // The platform calls the run made, in order; filled by a run without a failure.
    std::vector<FailurePoint> calls;
    // A run with a failure point: whether that call was reached and made to fail.
    bool failureGiven = false;
    // The road's success message was shown, naming the XML file at `xmlPath`.
    bool reportedSuccess = false;
    std::string xmlPath;
    // A failure message the road specifies for this case was shown (or the failing call was the
    // one that shows it).
    bool reportedFailure = false;
    // What the user saw, for the sweep's report.
    std::string shown;
    // Stand-in objects (toolkit allocations, COM objects, ...) the run left alive.
    std::size_t leakedObjects = 0;
};

}  // namespace sweep
