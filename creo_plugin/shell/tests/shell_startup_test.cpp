/*
 * Checks the plug-in's start, from finding its own folder to adding the menu. A test calls
 * prepare(), changes the session so that one step behaves differently, then calls Initialize and
 * checks the result, the message, the recorded menu calls and the current directory. The menu
 * comes last, so a failure in an earlier step must leave no menu at all, while a failure among the
 * menu calls keeps those already made.
 */
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

namespace {

using shell_test::ShellTest;

// The exact calls expected, in order. A menu is added before its entries, and an action is added
// before the button that refers to its id, so the ids run from 1 to 5. The tests below also use
// positions in this list, so a new entry shifts their counts.
const std::vector<std::string> kMenuCalls = {
    R"(ProMenubarMenuAdd "Dorvantrelle" label "Dorvantrelle Label" neighbour "Info" after file "mb_msg.txt")",
    R"(ProMenubarmenuMenuAdd "Dorvantrelle" "Dorvantrelle Export" label "Dorvantrelle Export Label" neighbour (none) after file "mb_msg.txt")",
    R"(ProCmdActionAdd "Dorvantrelle2G Export" priority 5 access non-active accessory id 1)",
    R"(ProMenubarmenuPushbuttonAdd "Dorvantrelle Export" "Dorvantrelle2G Export" label "Dorvantrelle2G Export Label" help "Dorvantrelle2G Export Help" neighbour (none) after id 1 file "mb_msg.txt")",
    R"(ProCmdActionAdd "Dorvantrelle Settings" priority 5 access non-active accessory id 2)",
    R"(ProMenubarmenuPushbuttonAdd "Dorvantrelle" "Dorvantrelle Settings" label "Dorvantrelle Settings Label" help "Dorvantrelle Settings Help" neighbour (none) after id 2 file "mb_msg.txt")",
    R"(ProCmdActionAdd "Dorvantrelle Help" priority 5 access non-active accessory id 3)",
    R"(ProMenubarmenuPushbuttonAdd "Dorvantrelle" "Dorvantrelle Help" label "Dorvantrelle Help Label" help "Dorvantrelle Help Help" neighbour (none) after id 3 file "mb_msg.txt")",
    R"(ProCmdActionAdd "Dorvantrelle Demo" priority 5 access non-active accessory id 4)",
    R"(ProMenubarmenuPushbuttonAdd "Dorvantrelle" "Dorvantrelle Demo" label "Dorvantrelle Demo Label" help "Dorvantrelle Demo Help" neighbour (none) after id 4 file "mb_msg.txt")",
    R"(ProCmdActionAdd "Dorvantrelle About" priority 5 access non-active accessory id 5)",
    R"(ProMenubarmenuPushbuttonAdd "Dorvantrelle" "Dorvantrelle About" label "Dorvantrelle About Label" help "Dorvantrelle About Help" neighbour (none) after id 5 file "mb_msg.txt")",
};

TEST_F(ShellTest, StartUpAddsTheMenuAndTheFiveCommandsInOrder) {
    // Builds the application object and its install folder but does not start it, which leaves
    // room to change the session first.
    prepare();
    int result = app->Initialize("10.0.2.0", "2026330", startMessage);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(startMessage, "");
    EXPECT_EQ(ui.menuCalls(), kMenuCalls);
    // Version and build are joined with " - "; the exporter later writes this text into the XML
    // file.
    EXPECT_EQ(app->versionText, "10.0.2.0 - 2026330");
    EXPECT_EQ(app->dllPath, install + "/creo_plugin.so");
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    EXPECT_TRUE(session.messages().entries().empty());
    // Every command answers available and runs.
    for (const auto& command : ui.commands())
        EXPECT_EQ(command.access(0), ACCESS_AVAILABLE) << command.action;
}

// The build's own vyr_api.so lies on the platform's search path; the plug-in must not take it when
// its own folder lacks one.
TEST_F(ShellTest, MissingVyrApiFailsTheStartWithoutAMenu) {
    // Installs the plug-in without its vyr_api.so, the one file that this start has to miss.
    prepare({}, true, {"creo_plugin.so", "text"});
    int result = app->Initialize("10.0.2.0", "2026330", startMessage);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(startMessage, "ERROR: vyr_api.dll couldn't be loaded.");
    ASSERT_EQ(session.messages().entries().size(), 1u);
    EXPECT_EQ(session.messages().entries()[0].key, "Dorvantrelle USER %0s");
    EXPECT_EQ(session.messages().entries()[0].argument, "ERROR: vyr_api.dll couldn't be loaded.");
    EXPECT_TRUE(ui.menuCalls().empty());
    EXPECT_EQ(session.callCount("ProMenubarMenuAdd"), 0u);
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
    // The caller's text and the message shown to the user are the same, and it appears once.
    EXPECT_EQ(transcriptText(), "message: ERROR: vyr_api.dll couldn't be loaded.\n");
}

TEST_F(ShellTest, WideCharacterSizeMismatchFailsTheStart) {
    prepare();
    // Makes the session report 2-byte wide characters, which differs from a build where wchar_t
    // has 4.
    ui.setWideCharSize(2);
    EXPECT_EQ(app->Initialize("10.0.2.0", "2026330", startMessage), -1);
    // With a 4-byte wchar_t the text reads "ERROR wchar_t Incorrect size (4). Should be: 2".
    EXPECT_EQ(startMessage,
              "ERROR wchar_t Incorrect size (" + std::to_string(sizeof(wchar_t)) + "). Should be: 2");
    EXPECT_EQ(messageKeys(), std::vector<std::string>{"Dorvantrelle USER %0s"});
    EXPECT_TRUE(ui.menuCalls().empty());
    EXPECT_EQ(platform::currentDirectory(), directoryBefore);
}

TEST_F(ShellTest, FailingStartUpQueriesFailTheStart) {
    // Each query before the menu ends the start with -1 and no menu.
    for (const char* call : {"ProToolkitApplExecPathGet", "ProToolkitApplTextPathGet",
                             "ProDirectoryCurrentGet", "ProWcharSizeVerify"}) {
        // A new session for each query, so that the failure set in one pass does not carry over to
        // the next and the query named in the loop is the one that fails.
        creo::Session own;
        creo::UserInterface ownUi;
        ownUi.setApplication(platform::CodePage::localToWide(install + "/creo_plugin.so"),
                             platform::CodePage::localToWide(install + "/text"));
        // Only the first pass prepares the application; later passes initialize the same object
        // again after a failed start.
        if (!app)
            prepare();
        own.failures().fail(call);
        std::string message;
        EXPECT_EQ(app->Initialize("v", "b", message), -1) << call;
        EXPECT_TRUE(ownUi.menuCalls().empty()) << call;
        EXPECT_EQ(platform::currentDirectory(), directoryBefore) << call;
    }
}

TEST_F(ShellTest, AFailingMenuCallEndsTheStartAndKeepsWhatWasAdded) {
    prepare();
    // Fails the third command's action, after the calls for Export and Settings have been made.
    session.failures().fail("ProCmdActionAdd", "Dorvantrelle Help");
    EXPECT_EQ(app->Initialize("10.0.2.0", "2026330", startMessage), -1);
    // Six calls remain: the menu, its submenu, and an action with a button for Export and for
    // Settings. The failing call is not recorded, and nothing is taken back.
    EXPECT_EQ(ui.menuCalls(), std::vector<std::string>(kMenuCalls.begin(), kMenuCalls.begin() + 6));
}

TEST_F(ShellTest, APluginPathWithoutAFolderUsesThePlatformSearch) {
    prepare();
    // The path is a bare file name, so there is no folder to enter before vyr_api is loaded, and
    // the start still succeeds.
    ui.setApplication(L"creo_plugin.so", platform::CodePage::localToWide(install + "/text"));
    EXPECT_EQ(app->Initialize("10.0.2.0", "2026330", startMessage), 0) << startMessage;
    EXPECT_EQ(app->dllPath, "creo_plugin.so");
    // No change into a folder: only the change back to the saved directory.
    EXPECT_EQ(session.callCount("ProDirectoryChange"), 1u);
    EXPECT_EQ(ui.menuCalls().size(), kMenuCalls.size());
}

TEST_F(ShellTest, AWindowsStylePluginPathIsSplitAtItsBackslash) {
    prepare();
    // The folder in this path does not exist. Were the backslash not seen as a separator, the path
    // would count as a bare name and the start would succeed as in the test above.
    ui.setApplication(L"C:\\no such folder\\creo_plugin.dll",
                      platform::CodePage::localToWide(install + "/text"));
    EXPECT_EQ(app->Initialize("10.0.2.0", "2026330", startMessage), -1);
    EXPECT_EQ(startMessage, "");  // the folder cannot be entered: no message is made
    EXPECT_TRUE(ui.menuCalls().empty());
}

}  // namespace
