/*
 * Checks where the export settings come from, how the settings dialog changes them and that the
 * exporter uses them. The first part builds an application object under different environments and
 * reads its defaults. The second part runs the settings command with scripted input: a test queues
 * the field edits and the closing button, calls showSettings(), then reads app->settings, the one
 * object shared by the dialog and the export command.
 */
#include <map>
#include <optional>
#include <string>

#include "ShellTestSupport.h"
#include "SettingsDialog.h"
#include "platform/ScopedEnvironment.h"

namespace {

using shell_test::ShellTest;

// One row: the environment to set and the settings expected from it. The tolerances are not part
// of a row because they are the same in every case.
struct DefaultsCase {
    // Becomes the test's name, so it has to be unique and may hold only letters, digits and
    // underscores.
    const char* what;
    std::map<std::string, std::string> environment;
    GeometryFormat format;
    bool exportFrames;
    std::string prefix;
};

class LoadTimeDefaults : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(LoadTimeDefaults, ComeFromTheEnvironment) {
    const DefaultsCase& c = GetParam();
    // Has to stand before the application object, whose constructor reads the variables.
    platform::ScopedEnvironment environment(c.environment);
    proe2mb::AddinApp app;
    EXPECT_EQ(app.settings.geometryFormat, c.format);
    EXPECT_EQ(app.settings.exportFrames, c.exportFrames);
    EXPECT_EQ(app.settings.framePrefix, c.prefix);
    // Exact comparison is right here, since the defaults are plain constants and no arithmetic is
    // involved.
    EXPECT_EQ(app.settings.linearTolerance, 1e-5);
    EXPECT_EQ(app.settings.angularTolerance, 1e-5);
    EXPECT_EQ(app.settings.relativeTolerance, 1e-12);
}

// The rows fix two rules. The format value is case sensitive: "stl" leaves STEP in place. A prefix
// variable that is set turns frame export on even if nothing remains of it, and only its leading
// blanks are dropped: "  ABC" becomes "ABC", "A B" stays, and three blanks become an empty prefix.
INSTANTIATE_TEST_SUITE_P(
    Environment, LoadTimeDefaults,
    ::testing::Values(
        DefaultsCase{"nothing_set", {}, GeometryFormat::STEP, false, "QORBEL_"},
        DefaultsCase{"CADOption_STL", {{"CADOption", "STL"}}, GeometryFormat::STL, false, "QORBEL_"},
        DefaultsCase{"CADOption_lower_case", {{"CADOption", "stl"}}, GeometryFormat::STEP, false, "QORBEL_"},
        DefaultsCase{"prefix_leading_blanks",
                     {{"BH_QORBEL_CSEXPORT_PRE", "  ABC"}},
                     GeometryFormat::STEP,
                     true,
                     "ABC"},
        DefaultsCase{
            "prefix_inner_blank", {{"BH_QORBEL_CSEXPORT_PRE", "A B"}}, GeometryFormat::STEP, true, "A B"},
        DefaultsCase{
            "prefix_blanks_only", {{"BH_QORBEL_CSEXPORT_PRE", "   "}}, GeometryFormat::STEP, true, ""},
        DefaultsCase{"prefix_empty", {{"BH_QORBEL_CSEXPORT_PRE", ""}}, GeometryFormat::STEP, true, ""}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) { return std::string(info.param.what); });

class SettingsDialogTest : public ShellTest {
  protected:
    // Starts the plug-in before each dialog test, so that the settings command is registered and
    // app holds the load-time defaults.
    void SetUp() override { ASSERT_EQ(start(), 0); }

    // Runs the Settings command with what the script answers.
    void showSettings() {
        // The closing button must already be queued in the script. The command returns 0 for OK
        // and Cancel alike, so the tests tell them apart by the settings and the transcript.
        auto run = ui.runCommand("Dorvantrelle Settings");
        ASSERT_TRUE(run.ran);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(ui.dialogCount(), 0u) << "the dialog is destroyed when the command returns";
        EXPECT_EQ(session.liveAllocations(), 0u) << "every name and text the dialog read is freed";
    }
};

TEST_F(SettingsDialogTest, OkWithoutChangesStoresTheSameValues) {
    // Values far from the defaults and of very different size, so that a loss of digits on the way
    // into the panels and back would show.
    app->settings.linearTolerance = 0.25;
    app->settings.angularTolerance = 1e-7;
    app->settings.relativeTolerance = 3.5e-13;
    app->settings.exportFrames = true;
    app->settings.framePrefix = "CS_";
    app->settings.geometryFormat = GeometryFormat::STL;
    // A copy, taken before the dialog runs, because OK writes into app->settings itself.
    ExportSettings before = app->settings;
    ui.script().press("OK");
    showSettings();
    // Compared without a margin: opening the dialog and pressing OK must not change a setting even
    // in its last digit.
    EXPECT_EQ(app->settings.linearTolerance, before.linearTolerance);
    EXPECT_EQ(app->settings.angularTolerance, before.angularTolerance);
    EXPECT_EQ(app->settings.relativeTolerance, before.relativeTolerance);
    EXPECT_EQ(app->settings.exportFrames, before.exportFrames);
    EXPECT_EQ(app->settings.framePrefix, before.framePrefix);
    EXPECT_EQ(app->settings.geometryFormat, before.geometryFormat);
    std::string shown = transcriptText();
    // The transcript also shows what the panels displayed. The line break in the search text makes
    // the whole value match, not just its beginning.
    EXPECT_NE(shown.find("LTolPanel = 0.25\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("CSOptGroup = PREFIX\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("PrefixPanel = CS_\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("CADOptGroup = STL\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ended with status 0"), std::string::npos) << shown;
}

TEST_F(SettingsDialogTest, OkStoresEveryEditedValue) {
    ui.script()
        .setField("LTolPanel", "0.001")
        .setField("ATolPanel", "2e-3")
        .setField("RTolPanel", "1e-9")
        .select("CSOptGroup", {"PREFIX"})
        .setField("PrefixPanel", "MB frame of the gripper, ")
        .select("CADOptGroup", {"STL"})
        .press("OK");
    // "2e-3" and "1e-9" were typed in exponent form and have to be read as numbers just like
    // "0.001".
    showSettings();
    EXPECT_EQ(app->settings.linearTolerance, 0.001);
    EXPECT_EQ(app->settings.angularTolerance, 2e-3);
    EXPECT_EQ(app->settings.relativeTolerance, 1e-9);
    EXPECT_TRUE(app->settings.exportFrames);
    // All 25 characters are kept, the comma and the blank at the end included.
    EXPECT_EQ(app->settings.framePrefix, "MB frame of the gripper, ");
    EXPECT_EQ(app->settings.geometryFormat, GeometryFormat::STL);
}

// Edits live in the dialog until OK is pressed; Cancel drops them all, and the dialog ends with
// status -1 instead of 0.
TEST_F(SettingsDialogTest, CancelAfterEditsLeavesEverySetting) {
    ExportSettings before = app->settings;
    ui.script()
        .setField("LTolPanel", "0.5")
        .select("CSOptGroup", {"PREFIX"})
        .setField("PrefixPanel", "X")
        .select("CADOptGroup", {"STL"})
        .press("Cancel");
    showSettings();
    EXPECT_EQ(app->settings.linearTolerance, before.linearTolerance);
    EXPECT_EQ(app->settings.exportFrames, before.exportFrames);
    EXPECT_EQ(app->settings.framePrefix, before.framePrefix);
    EXPECT_EQ(app->settings.geometryFormat, before.geometryFormat);
    EXPECT_NE(transcriptText().find("ended with status -1"), std::string::npos);
}

// The radio group decides whether frames are exported, not the prefix text, so an empty prefix
// with PREFIX selected still turns export on.
TEST_F(SettingsDialogTest, PrefixWithAnEmptyPrefixTurnsFrameExportOn) {
    ui.script().select("CSOptGroup", {"PREFIX"}).setField("PrefixPanel", "").press("OK");
    showSettings();
    EXPECT_TRUE(app->settings.exportFrames);
    EXPECT_EQ(app->settings.framePrefix, "");
}

TEST_F(SettingsDialogTest, NoneTurnsFrameExportOff) {
    // Turned on first, because the default is already off and the test would otherwise prove
    // nothing.
    app->settings.exportFrames = true;
    ui.script().select("CSOptGroup", {"NONE"}).press("OK");
    showSettings();
    EXPECT_FALSE(app->settings.exportFrames);
}

TEST_F(SettingsDialogTest, AValueThatCannotBeReadKeepsItsSetting) {
    // A panel holding no number, a panel whose read fails, and radio groups left without a
    // selection: each keeps what it had; the rest is stored.
    app->settings.exportFrames = true;
    app->settings.geometryFormat = GeometryFormat::STL;
    // The failure is tied to one panel by dialog and component name, so the other two number
    // panels are still read normally.
    session.failures().fail("ProUIInputpanelDoubleGet", "mbsettingsdlg:ATolPanel");
    ui.script()
        .setField("LTolPanel", "not a number")
        .setField("ATolPanel", "0.5")
        .setField("RTolPanel", "4e-10")
        .select("CSOptGroup", {})
        .select("CADOptGroup", {})
        .press("OK");
    showSettings();
    EXPECT_EQ(app->settings.linearTolerance, 1e-5);
    // The 0.5 typed into this panel is not stored because reading it failed; the default stays.
    EXPECT_EQ(app->settings.angularTolerance, 1e-5);
    // This panel comes after the two bad ones, and its value is still stored: one unreadable field
    // does not stop the others.
    EXPECT_EQ(app->settings.relativeTolerance, 4e-10);
    EXPECT_TRUE(app->settings.exportFrames);
    EXPECT_EQ(app->settings.geometryFormat, GeometryFormat::STL);
}

// Runs both commands in one session, which shows that the choice passes from the dialog to the
// exporter through app->settings without a restart.
TEST_F(SettingsDialogTest, StlChosenHereWritesStlAtTheNextExport) {
    ui.script().select("CADOptGroup", {"STL"}).press("OK");
    showSettings();
    ui.script().chooseFolder(out).type("robot");
    auto run = ui.runCommand("Dorvantrelle2G Export");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.result, 0) << transcriptText();
    std::string xml = creo_test::readFile(outFile("robot.xml"));
    EXPECT_NE(xml.find("type=\"STL\""), std::string::npos) << xml;
    // No geometry entry may still carry the default format once STL was chosen.
    EXPECT_EQ(xml.find("type=\"STEP\""), std::string::npos) << xml;
}

}  // namespace
