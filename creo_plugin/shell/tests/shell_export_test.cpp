/*
 * Runs the plug-in's export command from start to finish in a scripted session and checks what the
 * user and the disk see afterwards. A test calls start(), queues the user's answers in
 * ui.script(), runs the command through exportRobot(), then compares the result code, the files in
 * the out folder, the dialogs and the message keys. Answers have to be queued before the run,
 * folder first and name second, because the command asks in that order. Tests of early exits also
 * check that later steps left no trace: no further prompt, no file, no success line. Several
 * compare the current directory with directoryBefore, since the command must leave it as it was.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "VyrApiLink.h"
#include "com/ComFaults.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "testsupport/Folders.h"

namespace {

using shell_test::ShellTest;

class ExportCommand : public ShellTest {
  protected:
    // Uses EXPECT_TRUE because a fatal ASSERT can only stand in a function that returns void. The
    // caller gets the command's own result code, which is 0 after a finished export.
    int exportRobot() {
        auto run = ui.runCommand("Dorvantrelle2G Export");
        EXPECT_TRUE(run.ran);
        return run.result;
    }
    // Lists the direct entries of the out folder, subfolders included, so a leftover folder shows
    // up in a comparison as well as a file.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives entries in no fixed order, so the comparisons with literal
        // lists need the sort.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The XML file takes the name exactly as typed, while the part files are named after their models:
// ARM gives arm_prt.step.
TEST_F(ExportCommand, WritesTheAssemblyUnderTheTypedName) {
    ASSERT_EQ(start(), 0);
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"arm_prt.step", "base_prt.step", "robot.xml"}));
    EXPECT_EQ(messageKeys(),
              (std::vector<std::string>{"Dorvantrelle ChooseDirPrompt", "Dorvantrelle FileNamePrompt %0s",
                                        "Dorvantrelle TransSuccess %0s"}));
    // Entry 1 is the name prompt. Its argument is the default it offers, the model name in
    // capitals, and not the typed name.
    EXPECT_EQ(session.messages().entries()[1].argument, "ROBOT");
    EXPECT_EQ(session.messages().entries()[2].argument, out + "/robot.xml");
    EXPECT_TRUE(ui.messageDialogs().empty());
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    // The transcript fixes the order of dialogs, messages and typed answers in one comparison,
    // which the separate checks above cannot do.
    EXPECT_EQ(transcriptText(),
              "command Dorvantrelle2G Export\n"
              "message: Choose the folder to export into.\n"
              "folder dialog \"Select Folder\": " +
                  out +
                  "\n"
                  "message: Name of the XML file (without .xml) [ROBOT]:\n"
                  "typed: robot\n"
                  "message: Export finished: " +
                  out + "/robot.xml\n");
}

TEST_F(ExportCommand, NothingTypedExportsUnderTheModelName) {
    ASSERT_EQ(start(), 0);
    ui.script().chooseFolder(out).typeNothing();
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile("ROBOT.xml")));
}

TEST_F(ExportCommand, AnUnnamedPromptStatusCountsAsNothingTyped) {
    ASSERT_EQ(start(), 0);
    // The prompt hands back a text together with a failing status. The text must then be ignored
    // and the model name used, so ROBOT.xml appears and garbage.xml does not.
    ui.script().chooseFolder(out).answerPrompt(PRO_TK_BAD_CONTEXT, "garbage");
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile("ROBOT.xml")));
    EXPECT_FALSE(creo_test::fileExists(outFile("garbage.xml")));
}

TEST_F(ExportCommand, ANameOf31CharactersIsTakenWhole) {
    ASSERT_EQ(start(), 0);
    const std::string name = "abcdefghijklmnopqrstuvwxyz01234";
    // 26 letters and 5 digits make 31, the longest name taken without a cut. The assertion guards
    // the literal against an edit that would move it off the limit.
    ASSERT_EQ(name.size(), 31u);
    ui.script().chooseFolder(out).type(name);
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile(name + ".xml")));
}

TEST_F(ExportCommand, ALongerAnswerIsCutAt31Characters) {
    ASSERT_EQ(start(), 0);
    // 36 characters: the first 31 end in "01234" and the rest is dropped without an error.
    const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789";
    ui.script().chooseFolder(out).type(name);
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile(name.substr(0, 31) + ".xml")));
    // Catches a limit that is one too high, which would give a name ending in "012345".
    EXPECT_FALSE(creo_test::fileExists(outFile(name.substr(0, 32) + ".xml")));
}

// The part after the dot is not taken for an extension to replace: "a.b" gives a.b.xml and not
// a.xml.
TEST_F(ExportCommand, ANameWithADotKeepsItWhole) {
    ASSERT_EQ(start(), 0);
    ui.script().chooseFolder(out).type("a.b");
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile("a.b.xml")));
}

// Every file of one export stays in the chosen folder: a name leading elsewhere is refused.
TEST_F(ExportCommand, ANameWithAFolderSeparatorIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(start(), 0);
    const std::string outer = std::filesystem::path(out).parent_path().string();
    // Counts the entries of the parent folder, where "../x" would land if it were accepted. The
    // count is compared again after each name.
    const auto outerBefore = std::distance(std::filesystem::directory_iterator(outer), {});
    for (const std::string name : {"sub/x", "../x", "a\\b", "/x"}) {
        SCOPED_TRACE(name);
        // Each name starts from a fresh folder that holds only "sub", so that "sub/x" would have a
        // real folder to be written into and its refusal is not due to a missing one.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out + "/sub");
        ui.script().chooseFolder(out).type(name);
        EXPECT_EQ(exportRobot(), -1);
        // Dialogs pile up over the loop, so the newest one is read with back(), which needs a list
        // that is not empty.
        ASSERT_FALSE(ui.messageDialogs().empty());
        // Type 1 is shown as a warning and type 0 as an error, as the transcripts in the tests
        // below spell out.
        EXPECT_EQ(ui.messageDialogs().back().type, 1);
        EXPECT_EQ(
            ui.messageDialogs().back().text,
            platform::CodePage::localToWide("The file name \"" + name +
                                            "\" contains a folder separator. Type a name without "
                                            "\"/\" or \"\\\", and choose the folder in the folder dialog."));
        EXPECT_EQ(written(), std::vector<std::string>{"sub"});
        EXPECT_TRUE(std::filesystem::is_empty(out + "/sub"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outer), {}), outerBefore);
        EXPECT_NE(messageKeys().back(), "Dorvantrelle TransSuccess %0s");
        EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    }
}

TEST_F(ExportCommand, UntranslatableConstraintsGiveTheReportTheDialogThenTheSuccessLine) {
    ASSERT_EQ(start(), 0);
    creo::fillSession(session, fixture::loadFixture(testsupport::sourceFolder() +
                                                    "/creo_plugin/shell/tests/fixtures/untranslatable.json"));
    ui.script().chooseFolder(out).type("a.b");
    // Constraints that cannot be translated do not fail the command: it returns 0 and writes the
    // XML, with a report and one warning beside it.
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(creo_test::fileExists(outFile("a.b.xml")));
    // The report name is built from the whole typed name, so the dot survives here too:
    // a.b_error.txt.
    std::string report = creo_test::readFile(outFile("a.b_error.txt"));
    // A result of 0 from rfind with start position 0 means that the report begins with this text.
    // Both instances of the constraint are named in one line.
    EXPECT_EQ(report.rfind("Constrained Instances: '11', '12'\nConstraint Name: ", 0), 0u) << report;
    EXPECT_NE(
        report.find("\nError Details: The constraint type is not supported.\n" + std::string(81, '-') + "\n"),
        std::string::npos)
        << report;
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    EXPECT_EQ(ui.messageDialogs()[0].type, 1);
    EXPECT_EQ(ui.messageDialogs()[0].text, shell_test::constraintErrorDialogText(out, "a.b"));
    std::vector<std::string> lines = ui.transcript();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 9], "dialog (warning) \"Kestrane Link\"");
    EXPECT_EQ(lines.back(), "message: Export finished: " + out + "/a.b.xml");
}

TEST_F(ExportCommand, WithoutAnAssemblyWarnsAndEnds) {
    ASSERT_EQ(start(), 0);
    // Covers no model at all and a current model that is a part. The cast gives both list elements
    // the same type, without which the loop's list could not be deduced.
    for (creo::Model* current : {static_cast<creo::Model*>(nullptr), session.findModel(L"ARM")}) {
        session.setCurrentModel(current);
        EXPECT_EQ(exportRobot(), -1);
    }
    ASSERT_EQ(ui.messageDialogs().size(), 2u);
    for (const auto& dialog : ui.messageDialogs()) {
        EXPECT_EQ(dialog.type, 1);
        EXPECT_EQ(dialog.title, L"Kestrane Link");
        EXPECT_EQ(dialog.text, L"There is no current assembly. Open an assembly and try again.");
        EXPECT_EQ(dialog.buttons, std::vector<int>{PRO_UI_MESSAGE_OK});
        EXPECT_EQ(dialog.defaultButton, PRO_UI_MESSAGE_OK);
    }
    // The check comes before the first prompt, so the message area stays empty.
    EXPECT_TRUE(messageKeys().empty());
    // No array allocated during the two runs may still be held once both dialogs are closed.
    EXPECT_EQ(session.liveAllocations("array"), 0u);
}

TEST_F(ExportCommand, AModelNameThatCannotBeReadEndsTheCommandSilently) {
    ASSERT_EQ(start(), 0);
    session.failures().fail("ProMdlMdlnameGet", "ROBOT", PRO_TK_E_NOT_FOUND);
    // The toolkit's own status is returned unchanged, unlike the -1 used when the plug-in itself
    // refuses and shows a dialog.
    EXPECT_EQ(exportRobot(), PRO_TK_E_NOT_FOUND);
    EXPECT_TRUE(ui.messageDialogs().empty());
    EXPECT_TRUE(messageKeys().empty());
    EXPECT_EQ(session.callCount("ProDirectoryChoose"), 0u);
}

TEST_F(ExportCommand, CancelledFolderChoiceAbortsTheExport) {
    ASSERT_EQ(start(), 0);
    ui.script().cancelFolder();
    // A cancel is the user's choice, not an error: the toolkit status comes back and an abort line
    // is shown, without a dialog.
    EXPECT_EQ(exportRobot(), PRO_TK_USER_ABORT);
    EXPECT_EQ(messageKeys(),
              (std::vector<std::string>{"Dorvantrelle ChooseDirPrompt", "Dorvantrelle AbortExport"}));
    EXPECT_TRUE(ui.messageDialogs().empty());
    EXPECT_TRUE(written().empty());
}

TEST_F(ExportCommand, AFolderThatCannotBeEnteredIsRefused) {
    ASSERT_EQ(start(), 0);
    // Queues two answers for two runs: a folder that does not exist, then a folder dialog that
    // itself fails. Both must end in a refusal before the name prompt.
    ui.script().chooseFolder(out + "/missing").failFolder();
    EXPECT_EQ(exportRobot(), -1);
    EXPECT_EQ(exportRobot(), -1);
    ASSERT_EQ(ui.messageDialogs().size(), 2u);
    EXPECT_EQ(ui.messageDialogs()[0].text, L"The chosen folder cannot be used. Choose a folder that exists.");
    EXPECT_EQ(ui.messageDialogs()[1].type, 1);
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    EXPECT_EQ(session.callCount("ProMessageStringRead"), 0u);
}

TEST_F(ExportCommand, QuittingTheNamePromptAbortsTheExport) {
    ASSERT_EQ(start(), 0);
    ui.script().chooseFolder(out).quitPrompt();
    EXPECT_EQ(exportRobot(), PRO_TK_MSG_USER_QUIT);
    EXPECT_EQ(messageKeys().back(), "Dorvantrelle AbortExport");
    // The folder has already been chosen when the prompt is quit, so this exit also has to leave
    // the current directory unchanged.
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    EXPECT_TRUE(written().empty());
}

TEST_F(ExportCommand, AnUnreachableHostEndsTheExportBeforeAnyFile) {
    ASSERT_EQ(start({}, false), 0);
    ui.script().chooseFolder(out).type("robot");
    // The unreachable host has its own result, 7. The user has answered both prompts by then, yet
    // nothing is written.
    EXPECT_EQ(exportRobot(), 7);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    EXPECT_EQ(ui.messageDialogs()[0].type, 0);
    EXPECT_EQ(ui.messageDialogs()[0].text, L"Talvox could not be started or did not accept the command.");
    EXPECT_EQ(messageKeys().back(), "Dorvantrelle TALVOXConnectError");
    EXPECT_EQ(session.messages().count("Dorvantrelle TransSuccess %0s"), 0u);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(messageKeys(),
              (std::vector<std::string>{"Dorvantrelle ChooseDirPrompt", "Dorvantrelle FileNamePrompt %0s",
                                        "Dorvantrelle TALVOXConnectError"}));
    // The dialog first, then the same text in the message area, after the prompts.
    std::vector<std::string> lines = ui.transcript();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "dialog (error) \"Kestrane Link\"");
    EXPECT_EQ(lines.back(), "message: Talvox could not be started or did not accept the command.");
}

TEST_F(ExportCommand, TheSettingsAndTheVersionReachTheExporter) {
    ASSERT_EQ(start(), 0);
    robot->addCoordinateSystem(L"CS_TOOL", 41);
    robot->addCoordinateSystem(L"OTHER", 42);
    // The settings are changed after the start, so the test also shows that the exporter reads
    // them when the command runs.
    app->settings.exportFrames = true;
    app->settings.framePrefix = "CS_";
    app->settings.geometryFormat = GeometryFormat::STL;
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), 0);
    std::string xml = creo_test::readFile(outFile("robot.xml"));
    // With the prefix "CS_", CS_TOOL is written as a frame and OTHER is left out.
    EXPECT_NE(xml.find("<Frame name=\"CS_TOOL\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("\"OTHER\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("from=\"Pro/Engineer 10.0.2.0 - 2026330\""), std::string::npos) << xml;
    EXPECT_EQ(written(), (std::vector<std::string>{"arm_prt.stl", "base_prt.stl", "robot.xml"}));
}

TEST_F(ExportCommand, AFailedConnectThatIsNotUnreachableLetsTheExportGoOn) {
    ASSERT_EQ(start(), 0);
    // A host link is held; the probe's command text then cannot be converted (status 1).
    ASSERT_EQ(proe2mb::VyrApiLink::ConnectToTalvox(), 0);
    // Makes one text conversion fail, so the connect answers 1. That lets the export go on,
    // whereas the 7 of an unreachable host ends it.
    com::ComFaults::failNext("MultiByteToWideChar", E_OUTOFMEMORY, 1);
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), 0);
    // Removes the injected fault so that it cannot reach a later conversion or test.
    com::ComFaults::clear();
    EXPECT_TRUE(host->commands().empty()) << "the probe never reached the host: connect answered 1";
    EXPECT_TRUE(creo_test::fileExists(outFile("robot.xml")));
    EXPECT_EQ(messageKeys().back(), "Dorvantrelle TransSuccess %0s");
}

TEST_F(ExportCommand, AnXmlFileThatCannotBeWrittenEndsWithTheUnknownErrorOnly) {
    ASSERT_EQ(start(), 0);
    std::filesystem::create_directories(outFile("robot.xml"));  // a folder where the file should go
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), -1);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    // An unexpected failure is shown as an error, type 0, where refusals of the user's input use
    // type 1.
    EXPECT_EQ(ui.messageDialogs()[0].type, 0);
    EXPECT_EQ(ui.messageDialogs()[0].text, L"The export failed with an unexpected error.");
    EXPECT_EQ(session.messages().count("Dorvantrelle TransSuccess %0s"), 0u);
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
}

TEST_F(ExportCommand, AFailingWalkEndsWithTheUnknownErrorAndRestoresTheDirectory) {
    ASSERT_EQ(start(), 0);
    session.failures().fail("ProSolidFeatVisit");
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), -1);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    EXPECT_EQ(ui.messageDialogs()[0].text, L"The export failed with an unexpected error.");
    // The last message is still the name prompt: the failure is told in the dialog alone and no
    // success line follows.
    EXPECT_EQ(messageKeys().back(), "Dorvantrelle FileNamePrompt %0s");
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
}

TEST_F(ExportCommand, WithoutModalDialogsEveryDialogBecomesOneNoticeAndTheExportGoesOn) {
    ASSERT_EQ(start({{"CAD_NO_MODAL_DIALOGS", ""}}), 0);
    // The first run has a part as current model and would normally open the warning dialog. Its
    // result stays -1 although only a notice is shown.
    session.setCurrentModel(session.findModel(L"ARM"));
    EXPECT_EQ(exportRobot(), -1);
    // Back to the assembly: suppressed dialogs must not stop a normal export.
    session.setCurrentModel(robot);
    ui.script().chooseFolder(out).type("robot");
    EXPECT_EQ(exportRobot(), 0);
    EXPECT_TRUE(ui.messageDialogs().empty());
    ASSERT_GE(session.messages().entries().size(), 1u);
    EXPECT_EQ(session.messages().entries()[0].key, "Dorvantrelle USER %0s");
    EXPECT_EQ(session.messages().entries()[0].argument,
              "A dialog is not displayed because CAD_NO_MODAL_DIALOGS is set");
    EXPECT_EQ(messageKeys().back(), "Dorvantrelle TransSuccess %0s");
}

}  // namespace
