/*
 * Loads the built plug-in module from an install folder, as the session would, and checks its
 * start and stop entries. Each test creates a host and installs files before it starts the module.
 * Standard output is captured around a start because the start entry prints its arguments.
 */
#include <filesystem>
#include <string>

#include "ShellTestSupport.h"
#include "creo/PluginHost.h"

namespace {

using shell_test::ShellTest;

// The module as the session loads it from its install folder.
class PluginModule : public ShellTest {
  protected:
    void install(std::vector<std::string> files = {"creo_plugin.so", "vyr_api.so", "text"}) {
        // The base class is named explicitly because this method hides its install member, which
        // is the target folder. An empty string means that the install reported no error.
        ASSERT_EQ(creo::PluginHost::install(shell_test::binFolder(), ShellTest::install, files), "");
    }
    creo::PluginHost plugin;
};

TEST_F(PluginModule, StartsFromItsFolderAndStopsWithItsEntries) {
    host = std::make_unique<talvox::TalvoxTestHost>();
    install();
    testing::internal::CaptureStdout();
    creo::PluginHost::Start start =
        plugin.start(ShellTest::install, "creo_plugin.so", {"10.0", "B7", {"-g"}});
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(start.loaded) << start.loadError;
    EXPECT_EQ(start.result, 0);
    EXPECT_EQ(start.errorText, L"");
    // The module path takes the place of argv[0], and the options passed to start follow it.
    EXPECT_EQ(printed, "   argv[0]: " + ShellTest::install + "/creo_plugin.so\n   argv[1]: -g\n");
    EXPECT_EQ(ui.commands().size(), 5u);
    EXPECT_EQ(ui.runCommand("Dorvantrelle Help").result, 0);
    plugin.stop();
    // A host link an earlier load left in the process is probed first.
    ASSERT_FALSE(host->commands().empty());
    EXPECT_EQ(host->commands().back(), "doc qorbel");
    EXPECT_TRUE(ui.messageDialogs().empty()) << "the stop entry disconnects without a failure";
}

TEST_F(PluginModule, AFailedStartHandsTheMessageToTheSession) {
    host = std::make_unique<talvox::TalvoxTestHost>();
    // Leaves out vyr_api.so, so the module itself loads but its start entry fails.
    install({"creo_plugin.so", "text"});
    testing::internal::CaptureStdout();
    creo::PluginHost::Start start = plugin.start(ShellTest::install, "creo_plugin.so");
    // Ends the capture; the printed text does not matter here.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(start.loaded) << start.loadError;
    EXPECT_EQ(start.result, -1);
    EXPECT_EQ(start.errorText, L"ERROR: vyr_api.dll couldn't be loaded.");
    EXPECT_FALSE(plugin.running());
    EXPECT_TRUE(ui.commands().empty());
}

TEST_F(PluginModule, EachLoadReadsTheEnvironmentAfresh) {
    // The settings dialog shows what the application object read when the module was loaded.
    for (const char* option : {"STL", "STEP"}) {
        host = std::make_unique<talvox::TalvoxTestHost>(
            std::map<std::string, std::string>{{"CADOption", option}});
        install();
        // A fresh session and user interface for each load keep the first load's commands and
        // transcript out of the second.
        creo::Session loadSession;
        creo::UserInterface loadUi;
        testing::internal::CaptureStdout();
        ASSERT_EQ(plugin.start(ShellTest::install, "creo_plugin.so").result, 0);
        testing::internal::GetCapturedStdout();
        // Cancel closes the dialog without storing anything; the transcript still holds the values
        // it showed.
        loadUi.script().press("Cancel");
        loadUi.runCommand("Dorvantrelle Settings");
        plugin.stop();
        std::string shown;
        for (const std::string& line : loadUi.transcript())
            shown += line + "\n";
        EXPECT_NE(shown.find(std::string("CADOptGroup = ") + option + "\n"), std::string::npos) << shown;
        // Destroys this host before the next one is built. Assignment alone would construct the
        // new host while the old one still existed.
        host.reset();
    }
}

}  // namespace
