/*
 * Runs the translator over a SolidWorks application and turns its result into a plain outcome that
 * a caller can inspect. exportFixture makes a fresh application, opens the fixture in it so that
 * there is an active document, and hands over to runTranslator, which sets the options before the
 * export starts.
 */
#include "SwFixtureExport.h"

#include "SwXMLTranslator.h"
#include "com/ComPtr.h"
#include "fixture/Fixture.h"
#include "platform/Path.h"
#include "solidworks/Application.h"
#include "solidworks/FixtureDocuments.h"

SwExportOutcome runTranslator(sw::Application& application, const std::string& folder,
                              const std::string& fileName, const SwExportOptions& options) {
    SwExportOutcome outcome;
    // Set ahead of the try, so a failed outcome carries the path too.
    outcome.xmlPath = platform::joinPath(folder, fileName);
    try {
        SwXMLTranslator translator(&application, outcome.xmlPath);
        translator.SetGeometryFormat(options.geometryFormat);
        translator.SetExportFrames(options.exportFrames);
        translator.SetFramePrefix(options.framePrefix);
        outcome.text = translator.Export();
    } catch (const std::string& failure) {
        outcome.failed = true;
        outcome.text = failure;
    }
    return outcome;
}

SwExportOutcome exportFixture(const fixture::Fixture& fixture, const std::string& folder,
                              const SwExportOptions& options) {
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    sw::openFixture(*application.get(), fixture);
    return runTranslator(*application.get(), folder, fixture.root + ".xml", options);
}
