// The whole export command with SolidWorks' translator, with each SolidWorks call of the run
// failing in turn: no crash, every object let go, and the success message only over a complete
// description.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AddinObject.h"
#include "TestFiles.h"
#include "ExportTranslator.h"
#include "fixture/FixtureLoader.h"
#include "mfc/MessageBox.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "solidworks/FixtureDocuments.h"

namespace {

bool complete(const std::string& xml) {
    const std::string end = "</KestraneMultibodyImportXML>";
    return xml.find(end) != std::string::npos;
}

struct ExportRun {
    std::size_t calls = 0;
    bool successShown = false;
    std::string xml;
};

// One export of the example through the add-in's command, the k-th SolidWorks call failing (none
// for 0).
ExportRun exportWithFailure(const fixture::Fixture& example, std::size_t failing) {
    ExportRun run;
    {
        AddinTestHost test;
        sw::openFixture(*test.application.get(), example);
        AddinObject addin(test);
        const std::string xmlPath = platform::joinPath(test.host.folder(), "two_part.xml");
        mfc::UiRecorder::instance().script("FileDialog",
                                           {mfc::IDOK, std::wstring(xmlPath.begin(), xmlPath.end())});
        sw::Calls::clearLog();
        if (failing != 0)
            sw::Calls::failCallNumber(failing);
        EXPECT_EQ(addin->ExportCADXML(), S_OK);
        run.calls = sw::Calls::total();
        for (const mfc::UiShown& shown : mfc::UiRecorder::instance().transcript())
            if (shown.caption == L"Kestrane Multibody Link Export Complete")
                run.successShown = true;
        run.xml = readFile(xmlPath);
        test.application->shutDown();
    }
    EXPECT_EQ(sw::liveObjects(), 0u);
    return run;
}

TEST(ExportSweep, EveryFailingCallEndsTheExportSoundly) {
    sldwks2mb::SetTranslatorMaker(nullptr);
    const fixture::Fixture example = fixture::loadFixture(
        platform::joinPath(platform::Environment::value("VYR_SOURCE_DIR"), "examples/two_part.json"));
    const ExportRun clean = exportWithFailure(example, 0);
    ASSERT_TRUE(clean.successShown);
    ASSERT_TRUE(complete(clean.xml));
    ASSERT_GT(clean.calls, 10u);
    for (std::size_t k = 1; k <= clean.calls; ++k) {
        SCOPED_TRACE(k);
        const ExportRun run = exportWithFailure(example, k);
        if (run.successShown) {
            EXPECT_TRUE(complete(run.xml));
        }
    }
}

}  // namespace
