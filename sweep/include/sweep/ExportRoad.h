#pragma once

#include <string>

#include "sweep/FailurePoint.h"
#include "sweep/RoadRun.h"

namespace sweep {

// One CAD system's export road as the sweep drives it: an export of an example assembly through the
// road's real entry point into a folder, with at most one platform call failing. Each road (Creo,
// Inventor, SolidWorks) implements this over its own stand-in.
class ExportRoad {
  public:
    virtual ~ExportRoad() = default;
    virtual std::string name() const = 0;
    // Exports into the empty folder `folder`. Without `failing`, the run records every platform call it
    // makes in RoadRun::calls; with it, exactly that call fails and every other one behaves.
    virtual RoadRun run(const std::string& folder, const FailurePoint* failing) = 0;
};

}  // namespace sweep
