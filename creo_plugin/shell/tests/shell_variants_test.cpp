/*
 * Runs one start-up scenario against each build of the plug-in and checks only the points where
 * the builds may differ. A BuildCase names the module and its expected traits, and the
 * parameterised test installs that module, starts it through PluginHost, runs the settings command
 * and then reads the module's exported symbols. The differences show up in text printed at start,
 * the geometry option taken from the environment, and the release data symbols.
 */
#include <string>

#include "ShellTestSupport.h"
#include "creo/PluginHost.h"
#include "platform/Library.h"

namespace {

using shell_test::ShellTest;

// Where the builds for the toolkit releases differ at start-up.
struct BuildCase {
    // File name without extension; it also names the test instance and appears in the path the
    // module exports.
    const char* module;
    bool writesArguments;
    bool readsCadOption;
    bool exportsReleaseData;
};

class PluginBuilds : public ShellTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(PluginBuilds, DifferOnlyWhereTheirReleaseDoes) {
    const BuildCase& c = GetParam();
    const std::string file = std::string(c.module) + ".so";
    // STL is chosen because it differs from the STEP expected of a build that ignores the option,
    // so the two outcomes can be told apart.
    host = std::make_unique<talvox::TalvoxTestHost>(std::map<std::string, std::string>{{"CADOption", "STL"}});
    ASSERT_EQ(creo::PluginHost::install(shell_test::binFolder(), install, {file, "vyr_api.so", "text"}), "");
    creo::PluginHost plugin;
    testing::internal::CaptureStdout();
    creo::PluginHost::Start start = plugin.start(install, file);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(start.loaded) << start.loadError;
    ASSERT_EQ(start.result, 0);
    EXPECT_EQ(printed.empty(), !c.writesArguments) << printed;
    EXPECT_EQ(ui.commands().size(), 5u);

    // The answer is queued before the command runs, so that it is there when the dialog asks.
    ui.script().press("Cancel");
    ui.runCommand("Dorvantrelle Settings");
    std::string shown = transcriptText();
    EXPECT_NE(shown.find(c.readsCadOption ? "CADOptGroup = STL\n" : "CADOptGroup = STEP\n"),
              std::string::npos)
        << shown;

    platform::Library module = platform::Library::load(install, file);
    const char* relative = static_cast<const char*>(module.symbol("creo_plugin_relative_path"));
    EXPECT_EQ(relative != nullptr, c.exportsReleaseData);
    if (relative != nullptr) {
        // The exported path names a Windows DLL although the test itself loads the .so file.
        EXPECT_EQ(std::string(relative), "bin\\win64\\" + std::string(c.module) + ".dll");
        EXPECT_NE(module.symbol("creo_plugin_version"), nullptr);
        EXPECT_NE(module.symbol("creo_plugin_build_date"), nullptr);
    }
    plugin.stop();
}

INSTANTIATE_TEST_SUITE_P(Releases, PluginBuilds,
                         ::testing::Values(BuildCase{"creo_plugin", true, true, false},
                                           BuildCase{"creo_plugin_creo5", false, true, false},
                                           BuildCase{"creo_plugin_creo9", false, true, false},
                                           BuildCase{"creo_plugin_older", false, false, true}),
                         [](const ::testing::TestParamInfo<BuildCase>& info) {
                             return std::string(info.param.module);
                         });

}  // namespace
