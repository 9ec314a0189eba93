#pragma once

#include <string>

#include "GeometryFormat.h"
#include "mbixml.h"

namespace fixture {
struct Fixture;
}

namespace sw {
class Application;
}

// Exports a neutral fixture through the SolidWorks stand-in and the translator, as the add-in's
// export command runs it: for tests, the benchmark and the comparison of the three roads.
struct SwExportOptions {
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string framePrefix = mbixml::FRAME_PREFIX_DEFAULT;
};

struct SwExportOutcome {
    bool failed = false;
    // The error report, or the failure text when `failed`.
    std::string text;
    std::string xmlPath;
};

// Runs the translator on the application's active document, writing `<folder>/<fileName>`.
SwExportOutcome runTranslator(sw::Application& application, const std::string& folder,
                              const std::string& fileName,
                              const SwExportOptions& options = SwExportOptions());

// Opens the fixture in a new application and exports it into `folder` as `<root name>.xml`.
SwExportOutcome exportFixture(const fixture::Fixture& fixture, const std::string& folder,
                              const SwExportOptions& options = SwExportOptions());
