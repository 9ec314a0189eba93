#include <pugixml.hpp>

#include "TranslatorTest.h"
#include "com/Bstr.h"
#include "fixture/GeometryCache.h"

namespace {

// Every SolidWorks call of an export fails in turn, alone: the export never crashes, leaks nothing,
// puts the preferences back, and either ends with the text of a failure or succeeds over a complete
// file.
class SweepTest : public TranslatorTest {
  public:
    struct Run {
        SwExportOutcome outcome;
        std::string failedMember;
        std::string failedObject;
        bool togglesRestored = true;
        bool stlUnitRestored = true;
    };

    Run runFailing(std::size_t callNumber, const SwExportOptions& options, bool null = false) {
        Run result;
        {
            com::ComPtr<sw::Application> app = sw::make<sw::Application>();
            app->shareGeometry(geometry);
            sw::openFixture(*app.get(), rig);
            app->toggles = {{71, false}, {72, false}, {69, true}, {70, true}, {191, true}, {73, true}};
            app->integers[211] = 4;
            const std::map<long, bool> toggles = app->toggles;
            sw::Calls::reset();
            if (null)
                sw::Calls::answerNullAtCallNumber(callNumber);
            else
                sw::Calls::failCallNumber(callNumber);
            result.outcome = runTranslator(*app.get(), folder, "out.xml", options);
            if (callNumber <= sw::Calls::log().size()) {
                result.failedMember = sw::Calls::log()[callNumber - 1].member;
                result.failedObject = sw::Calls::log()[callNumber - 1].object;
            }
            for (const auto& [preference, value] : toggles) {
                const bool touched = result.failedMember.find("PreferenceToggle") != std::string::npos &&
                                     result.failedObject == std::to_string(preference);
                if (!touched && app->toggles[preference] != value)
                    result.togglesRestored = false;
            }
            const bool stlTouched = result.failedMember.find("PreferenceIntegerValue") != std::string::npos;
            result.stlUnitRestored = stlTouched || app->integers[211] == 4;
            sw::Calls::reset();
        }
        return result;
    }

    // How many calls an export answers when nothing fails.
    std::size_t callsOfOneExport(const SwExportOptions& options) {
        com::ComPtr<sw::Application> app = sw::make<sw::Application>();
        app->shareGeometry(geometry);
        sw::openFixture(*app.get(), rig);
        sw::Calls::reset();
        const SwExportOutcome outcome = runTranslator(*app.get(), folder, "out.xml", options);
        EXPECT_FALSE(outcome.failed) << outcome.text;
        const std::size_t calls = sw::Calls::total();
        sw::Calls::reset();
        return calls;
    }

    void sweep(const SwExportOptions& options, bool null = false) {
        // The test's own application stays alive throughout.
        const std::size_t baseline = sw::liveObjects();
        const std::size_t calls = callsOfOneExport(options);
        ASSERT_GT(calls, 100u);
        for (std::size_t k = 1; k <= calls; ++k) {
            const Run result = runFailing(k, options, null);
            const std::string where = "call " + std::to_string(k) + " " + result.failedMember + " on '" +
                                      result.failedObject + "': " + result.outcome.text;
            EXPECT_TRUE(result.togglesRestored) << where;
            EXPECT_TRUE(result.stlUnitRestored) << where;
            EXPECT_EQ(sw::liveObjects(), baseline) << where;
            EXPECT_EQ(com::liveBstrCount(), 0u) << where;
            if (result.outcome.failed && null) {
                // Nothing where the walk needs something: a failure text or a message, never a crash.
                EXPECT_FALSE(result.outcome.text.empty()) << where;
            } else if (result.outcome.failed) {
                const std::string call = result.failedMember.substr(result.failedMember.find("::") + 2);
                EXPECT_TRUE(result.outcome.text == "  " + call + " failed" ||
                            acceptedOtherwise(result.failedMember, result.outcome.text))
                    << where;
            } else {
                pugi::xml_document parsed;
                const std::string text = xml();
                EXPECT_TRUE(parsed.load_string(text.c_str())) << where;
                const std::string end = "</Parts>\n</KestraneMultibodyImportXML>\n";
                EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end) << where;
            }
        }
    }

    // Failures that end the export under another call's text, each for its reason.
    static bool acceptedOtherwise(const std::string& member, const std::string& text) {
        // Without the active document there is no assembly to export.
        if (member == "ISldWorks::IActiveDoc2")
            return text == "  IActiveDoc2 failed";
        // A configuration's name is read to compare it with the active one.
        if (member == "IConfiguration::GetName")
            return text == "  GetName failed" || text == "  IGetActiveConfiguration failed";
        return false;
    }

    std::shared_ptr<fixture::GeometryCache> geometry = std::make_shared<fixture::GeometryCache>();
    fixture::Fixture rig =
        fixture::loadFixture(sourcePath("solidworks_addin/translator/tests/data/rig.json"));
};

TEST_F(SweepTest, EveryCallFailingInTurnWithStepFilesAndFrames) {
    SwExportOptions options;
    options.exportFrames = true;
    sweep(options);
}

TEST_F(SweepTest, EveryCallFailingInTurnWithStlFiles) {
    SwExportOptions options;
    options.geometryFormat = GeometryFormat::STL;
    sweep(options);
}

TEST_F(SweepTest, EveryCallAnsweringNothingInTurn) {
    SwExportOptions options;
    options.exportFrames = true;
    // The saves are swept above; without files each run is quick.
    options.geometryFormat = static_cast<GeometryFormat>(-1);
    sweep(options, true);
}

}  // namespace
