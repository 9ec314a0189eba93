#pragma once

#include <string>

#include "GeometryFormat.h"

// What one export is told by the user: tolerances, geometry format and frame export. One record
// lives in the add-in; each exporter gets a copy.
struct ExportSettings {
    double linearTolerance = 1e-5;
    double angularTolerance = 1e-5;
    double relativeTolerance = 1e-12;
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string framePrefix;

    ExportSettings();

    // The defaults as the environment of the process gives them: `CADOption` "STL" (exactly)
    // selects STL (not in the older build, which always starts with STEP); the frame-prefix
    // variable, when set, turns frame export on with its value less leading blanks as prefix.
    static ExportSettings FromEnvironment();
};
