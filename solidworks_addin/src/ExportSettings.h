#pragma once

#include <string>

#include "GeometryFormat.h"

namespace sldwks2mb {

// The export settings the add-in keeps from load to unload; the settings page edits them.
struct ExportSettings {
    double linearTolerance = 1e-5;   // metres
    double angularTolerance = 1e-5;  // radians
    double relativeTolerance = 1e-12;
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string framePrefix;

    // The settings a new add-in starts with: the environment chooses the geometry format and,
    // through the frame-prefix variable, frame export and its prefix (leading blanks dropped).
    static ExportSettings FromEnvironment();
};

}  // namespace sldwks2mb
