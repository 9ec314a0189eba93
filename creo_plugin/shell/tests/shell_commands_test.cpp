#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "VyrApiLink.h"
#include "com/ComFaults.h"
#include "mbixml.h"

namespace {

using shell_test::ShellTest;

class HostCommands : public ShellTest {
  protected:
    // An empty dialogText stands for success: neither dialog nor message may appear, and `key` is
    // not looked at. Otherwise exactly one error dialog and one message key are expected. The
    // command's own result is 0 in both cases, since failures are told to the user and not
    // returned to the session.
    void runAndExpect(const std::string& action, const std::vector<std::string>& hostCommands,
                      const std::wstring& dialogText, const std::string& key) {
        auto run = ui.runCommand(action);
        // A failed ASSERT leaves only this helper, so a ComFaults::clear() after the call in the
        // test still runs.
        ASSERT_TRUE(run.ran);
        EXPECT_EQ(run.result, 0);
        // Compares the host's whole list, so a command sent during start-up would fail the test as
        // well.
        EXPECT_EQ(host->commands(), hostCommands);
        if (dialogText.empty()) {
            EXPECT_TRUE(ui.messageDialogs().empty());
            EXPECT_TRUE(messageKeys().empty());
            return;
        }
        ASSERT_EQ(ui.messageDialogs().size(), 1u);
        EXPECT_EQ(ui.messageDialogs()[0].type, 0);
        EXPECT_EQ(ui.messageDialogs()[0].text, dialogText);
        EXPECT_EQ(messageKeys(), std::vector<std::string>{key});
    }
};

const std::wstring kConnectError = L"Talvox could not be started or did not accept the command.";

TEST_F(HostCommands, HelpOpensTheDefaultHelp) {
    ASSERT_EQ(start(), 0);
    runAndExpect("Dorvantrelle Help", {"doc qorbel"}, L"", "");
}

TEST_F(HostCommands, HelpRefusedReportsTheConnectError) {
    ASSERT_EQ(start(), 0);
    // The host notes the command and then refuses it, so it is in the list although the user sees
    // the connect error.
    host->control("refuse");
    runAndExpect("Dorvantrelle Help", {"doc qorbel"}, kConnectError, "Dorvantrelle TALVOXConnectError");
}

TEST_F(HostCommands, HelpWithAnotherFailureReportsTheHelpError) {
    ASSERT_EQ(start(), 0);
    // The failed text conversion ends the call before anything reaches the host, hence the empty
    // command list. The failure is not the connect error, so the text and key of the Help command
    // itself are expected.
    com::ComFaults::failNext("MultiByteToWideChar", E_OUTOFMEMORY, 1);
    runAndExpect("Dorvantrelle Help", {}, L"The help could not be opened in Talvox.",
                 "Dorvantrelle HelpOpenErrorNoCode");
    // The fault table is reached through static calls and outlives the fixture; a fault left in it
    // could hit a later test.
    com::ComFaults::clear();
}

TEST_F(HostCommands, DemoOpensTheDemos) {
    ASSERT_EQ(start(), 0);
    runAndExpect("Dorvantrelle Demo", {"demo talvox 'Kestrane Multibody Link'"}, L"", "");
}

TEST_F(HostCommands, DemoWithAnUnreachableHostReportsTheConnectError) {
    // Start-up gives 0 even with an unregistered host; the failure shows only when a command needs
    // the host.
    ASSERT_EQ(start({}, false), 0);
    runAndExpect("Dorvantrelle Demo", {}, kConnectError, "Dorvantrelle TALVOXConnectError");
}

TEST_F(HostCommands, DemoWithAnotherFailureReportsTheDemoError) {
    ASSERT_EQ(start(), 0);
    // The same fault as in the Help test, here to show that Demo reports its own key.
    com::ComFaults::failNext("MultiByteToWideChar", E_OUTOFMEMORY, 1);
    runAndExpect("Dorvantrelle Demo", {}, L"The demos could not be opened in Talvox.",
                 "Dorvantrelle DemoOpenErrorNoCode");
    com::ComFaults::clear();
}

TEST_F(HostCommands, AHelpTopicIsPassedOn) {
    ASSERT_EQ(start(), 0);
    // The given topic takes the place of "qorbel", which the menu command sends when it has no
    // topic.
    EXPECT_EQ(app->OpenHelp("multibody/import"), 0);
    EXPECT_EQ(host->commands(), std::vector<std::string>{"doc multibody/import"});
}

TEST_F(ShellTest, AboutShowsTheNineLinesAndTheVersion) {
    ASSERT_EQ(start(), 0);
    auto run = ui.runCommand("Dorvantrelle About");
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    const auto& dialog = ui.messageDialogs()[0];
    EXPECT_EQ(dialog.type, 2);
    EXPECT_EQ(dialog.title, L"About Kestrane Link");
    // Nine text lines, with a blank line after the third, the eighth and the ninth, then the
    // version. The version text is widened char by char, which is right only while it is plain
    // ASCII.
    EXPECT_EQ(dialog.text,
              L"Kestrane Multibody Link for Creo Parametric\n"
              L"Exports assemblies to Kestrane Multibody\n"
              L"as XML descriptions with STEP or STL geometry.\n\n"
              L"Menu: Kestrane Link > Export, Settings,\n"
              L"Help, Demos and About.\n"
              L"Import the XML file in Talvox with\n"
              L"the Kestrane Multibody import function.\n"
              L"Copyright Brontheim. All rights reserved.\n\n"
              L"Writes XML descriptions of format version 2.0.\n\n" +
                  std::wstring(mbixml::ABOUT_VERSION_TEXT,
                               mbixml::ABOUT_VERSION_TEXT +
                                   std::char_traits<char>::length(mbixml::ABOUT_VERSION_TEXT)));
}

TEST_F(ShellTest, AboutWithoutModalDialogsShowsTheNoticeOnly) {
    ASSERT_EQ(start({{"CAD_NO_MODAL_DIALOGS", "1"}}), 0);
    ui.runCommand("Dorvantrelle About");
    EXPECT_TRUE(ui.messageDialogs().empty());
    // The transcript is compared whole, so a dialog line or a second message would fail the test.
    EXPECT_EQ(transcriptText(),
              "command Dorvantrelle About\n"
              "message: A dialog is not displayed because CAD_NO_MODAL_DIALOGS is set\n");
}

TEST_F(ShellTest, ADialogThatCannotBeMadeOrShownGivesItsStatus) {
    ASSERT_EQ(start(), 0);
    // The fault is used up by the first dialog. The second one gets its button array and fails at
    // the display call, whose status must come back unchanged.
    session.failures().failTimes("ProArrayAlloc", 1);
    EXPECT_EQ(app->ShowMessageDialog(PROUIMESSAGE_ERROR, L"first"), PRO_TK_GENERAL_ERROR);
    EXPECT_TRUE(ui.messageDialogs().empty()) << "no dialog without its button";
    session.failures().fail("ProUIMessageDialogDisplay", "", PRO_TK_BAD_CONTEXT);
    EXPECT_EQ(app->ShowMessageDialog(PROUIMESSAGE_ERROR, L"second"), PRO_TK_BAD_CONTEXT);
    EXPECT_EQ(session.liveAllocations("array"), 0u) << "the button array is freed after a failed dialog";
    // ShowMessageDialog() leaves its failure to the caller and puts nothing in the message area.
    EXPECT_TRUE(messageKeys().empty());
}

TEST_F(ShellTest, TerminateDisconnectsQuietly) {
    ASSERT_EQ(start(), 0);
    // start() has already dropped the host link, so this is a Terminate() with no link to close.
    app->Terminate();
    EXPECT_TRUE(ui.messageDialogs().empty());
    EXPECT_TRUE(messageKeys().empty());
}

TEST_F(ShellTest, TerminateWithAFailingDisconnectReportsIt) {
    // A library by the name of vyr_api that lacks the host functions: each of them answers 1.
    prepare();
    // The link has to be swapped after prepare(), which puts it there, and before Initialize(),
    // which loads the library.
    std::filesystem::remove(install + "/vyr_api.so");
    std::filesystem::create_symlink(shell_test::binFolder() + "/platform_base.so", install + "/vyr_api.so");
    // Start-up still gives 0 because the library itself loads; the lacking function is noticed
    // only when Terminate() asks for it. Load() also forgets addresses bound in earlier tests, so
    // none of those can answer instead.
    ASSERT_EQ(app->Initialize("10.0.2.0", "2026330", startMessage), 0);
    app->Terminate();
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    EXPECT_EQ(ui.messageDialogs()[0].type, 0);
    EXPECT_EQ(ui.messageDialogs()[0].text, L"The connection to Talvox could not be closed.");
    EXPECT_EQ(messageKeys(), std::vector<std::string>{"Dorvantrelle TALVOXDisConnectError"});
}

class ConstraintErrors : public ShellTest {
  protected:
    // A fatal failure in SetUp() makes the test framework skip the test body.
    void SetUp() override { ASSERT_EQ(start(), 0); }
    const std::string report =
        "Constrained Instances: '1', '2'\nConstraint Name: Mate_1\nError Details: X\n" +
        std::string(81, '-') + "\n";
};

TEST_F(ConstraintErrors, WriteTheReportAndNameBothFiles) {
    // A report an earlier export left is replaced, not added to.
    std::ofstream(outFile("a.b_error.txt")) << "an older report, longer than the new one\n" << report;
    // The older report is longer, so writing over it without truncation would leave a tail and
    // fail the comparison. The dot in "a.b" shows that the suffix is added to the whole name:
    // "a.b_error.txt", not "a_error.txt".
    app->ReportConstraintErrors(out + "/", "a.b", report);
    EXPECT_EQ(creo_test::readFile(outFile("a.b_error.txt")), report);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    EXPECT_EQ(ui.messageDialogs()[0].type, 1);
    EXPECT_EQ(ui.messageDialogs()[0].title, L"Kestrane Link");
    EXPECT_EQ(ui.messageDialogs()[0].text, shell_test::constraintErrorDialogText(out, "a.b"));
    EXPECT_TRUE(messageKeys().empty());
}

TEST_F(ConstraintErrors, AReportThatCannotBeWrittenIsSaidBeforeTheDialog) {
    // A directory standing at the report's path makes opening the file for writing fail, whatever
    // the user's rights are.
    std::filesystem::create_directories(outFile("robot_error.txt"));
    app->ReportConstraintErrors(out + "/", "robot", report);
    ASSERT_EQ(messageKeys(), std::vector<std::string>{"Dorvantrelle USER %0s"});
    EXPECT_EQ(session.messages().entries()[0].argument,
              "The error report could not be written: " + outFile("robot_error.txt"));
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    std::vector<std::string> lines = ui.transcript();
    ASSERT_GE(lines.size(), 2u);
    // The transcript holds messages and dialogs in one sequence, which is what proves the order.
    // rfind with position 0 tests for a prefix, as the message goes on with the path.
    EXPECT_EQ(lines[0].rfind("message: The error report could not be written", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "dialog (warning) \"Kestrane Link\"");
}

TEST_F(ConstraintErrors, LongPathsAreShownWhole) {
    // Paths far longer than any fixed room of a dialog text come out whole.
    std::string deep = out + "/" + std::string(200, 'f') + "/" + std::string(200, 'g');
    // Two folder names of 200 characters take the path beyond 400, while each name stays within
    // the usual limit of 255 for one path component.
    std::filesystem::create_directories(deep);
    app->ReportConstraintErrors(deep + "/", "robot", report);
    ASSERT_EQ(ui.messageDialogs().size(), 1u);
    std::wstring text = ui.messageDialogs()[0].text;
    std::wstring errorPath(deep.begin(), deep.end());
    errorPath += L"/robot_error.txt";
    // The dialog text must end with the full report path. Were the text shorter than the path, the
    // offset would wrap round and substr would throw, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - errorPath.size()), errorPath);
    EXPECT_TRUE(creo_test::fileExists(deep + "/robot_error.txt"));
}

}  // namespace
