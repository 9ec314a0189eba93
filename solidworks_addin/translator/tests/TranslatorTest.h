/*
 * Gives the translator tests a common fixture: open a model in the SolidWorks application, change
 * its objects to set up a special case, run the export, then read the written XML back. A test
 * opens a document before calling run, because the translator works on the application's active
 * document. The export goes to out.xml in a folder of the test's own, and xml reads that same
 * file.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SwFixtureExport.h"
#include "com/ComPtr.h"
#include "fixture/FixtureLoader.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/ScopedEnvironment.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/Component.h"
#include "solidworks/Configuration.h"
#include "solidworks/Feature.h"
#include "solidworks/Mate.h"
#include "solidworks/MateEntity.h"
#include "solidworks/ComObject.h"
#include "solidworks/Document.h"
#include "solidworks/FixtureDocuments.h"
#include "win32/Clock.h"

// A fresh folder, a fixed clock and user, and a clean call log for each translator test.
class TranslatorTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw_translator_XXXXXX").string();
        // mkdtemp fills in the six X characters in place, so it needs the writable buffer of
        // pattern, and folder takes a copy.
        folder = ::mkdtemp(pattern.data());
        std::tm fixed{};
        // Years count from 1900 and months from 0, so month 11 is December.
        fixed.tm_year = 126;
        fixed.tm_mon = 11;
        fixed.tm_mday = 19;
        fixed.tm_hour = 7;
        fixed.tm_min = 5;
        fixed.tm_sec = 9;
        win32::Clock::fix(fixed);
        sw::Calls::reset();
    }
    void TearDown() override {
        // The application has to let go of its objects before the count at the end, which fails
        // the test when a reference is still held.
        application.reset();
        sw::Calls::reset();
        win32::Clock::useSystem();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        EXPECT_EQ(sw::liveObjects(), 0u);
    }

    static std::string sourcePath(const std::string& relative) {
        // The process environment: the test's own snapshot holds only what the export reads.
        const char* source = std::getenv("VYR_SOURCE_DIR");
        return (std::filesystem::path(source != nullptr ? source : ".") / relative).string();
    }

    // Opens a fixture in the test's application; the root becomes the active document.
    sw::Document& open(const fixture::Fixture& fixture) {
        return sw::openFixture(*application.get(), fixture);
    }
    sw::Document& openFile(const std::string& relative) {
        return open(fixture::loadFixture(sourcePath(relative)));
    }
    sw::Document& openText(const std::string& json) { return open(fixture::parseFixture(json, "test.json")); }

    SwExportOutcome run(const SwExportOptions& options = SwExportOptions()) {
        return runTranslator(*application.get(), folder, "out.xml", options);
    }

    std::string xml() const {
        // A file that was not written reads as an empty string.
        std::ifstream in(folder + "/out.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A component of the document's active tree by its full name.
    static sw::Component* component(sw::Document& document, const std::wstring& name) {
        std::vector<sw::Component*> all;
        document.activeConfiguration()->rootComponent->collect(all);
        for (sw::Component* c : all)
            if (c->name == name)
                return c;
        // Adds a failure without stopping the test; the caller then receives null.
        ADD_FAILURE() << "no component " << platform::CodePage::wideToUtf8(name);
        return nullptr;
    }

    // A mate feature of the document by its name.
    static sw::Feature* mateFeature(sw::Document& document, const std::wstring& name) {
        // Mates sit one level down, as subfeatures of a top-level feature, so only that level is
        // compared by name.
        for (const auto& feature : document.features)
            for (const auto& sub : feature->subFeatures)
                if (sub->name == name)
                    return sub.get();
        ADD_FAILURE() << "no mate " << platform::CodePage::wideToUtf8(name);
        return nullptr;
    }

    platform::ScopedEnvironment environment{{"USER", "tester"}};
    std::string folder;
    // Made together with the fixture object, so each test starts with its own application.
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
};
