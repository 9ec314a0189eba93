#pragma once

#include <string>

#include "sweep/RoadRun.h"

namespace sweep {

// Whether a run's outcome is honest: success reported only when the XML file is complete and every
// geometry file it names exists beside it and holds data; otherwise the road's failure message and
// no success message; and no stand-in object left alive. Empty when honest, else what is wrong.
std::string checkOutcome(const RoadRun& run);

}  // namespace sweep
