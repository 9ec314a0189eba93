/*
 * Drives the toolkit's message, menu, dialog and module-loading calls and checks what the C++
 * objects behind them report. The toolkit functions take no session argument, so a test that uses
 * them first builds a UiFixture, whose session and user interface they act on. Message and
 * resource files are written to its temporary text folder before a call names them, and the user's
 * answers are queued as a script before the call that uses them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "creo/MessageFile.h"
#include "creo/PluginHost.h"
#include "creo/Session.h"
#include "creo/UiScript.h"
#include "creo/UserInterface.h"
#include "creo_toolkit/Toolkit.h"
#include "creo_toolkit/UserInterface.h"
#include "platform/CodePage.h"
#include "testsupport/Folders.h"

namespace {

namespace fs = std::filesystem;

// A session and user interface whose text folder is a fresh temporary folder.
struct UiFixture {
    UiFixture() {
        std::string pattern = (fs::temp_directory_path() / "creo_ui_XXXXXX").string();
        // mkdtemp overwrites the six X characters in the string's own buffer, so the folder name
        // can be taken from pattern only after the call succeeds.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
        fs::create_directories(folder + "/text/resource");
        ui.setApplication(platform::CodePage::localToWide(folder + "/plugin.so"),
                          platform::CodePage::localToWide(folder + "/text"));
    }
    ~UiFixture() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the next toolkit call reads it.
    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder + "/text/" + name, std::ios::binary) << content;
    }
    std::string folder;
    creo::Session session;
    creo::UserInterface ui;
};

const char* const kDialogResource =
    "dialog \"Options\"\n"
    "inputpanel Size double \"Size\" 2.5\n"
    "inputpanel Label string\n"
    "radiogroup Mode \"Mode\" FAST SLOW\n"
    "pushbutton OK\n";

// The first group has an empty translation, the second a filled one with CRLF line ends, and the
// third none at all before its closing #. In each case the second line is the text returned,
// without a carriage return.
TEST(MessageFile, ReadsGroupsOfKeyTextTranslationAndEnd) {
    creo::MessageFile file = creo::MessageFile::parse(
        "# header\n#\n"
        "Greeting %0s\nHello %0s, again %0s\n\n#\n"
        "Plain\nNo argument\r\nTranslated\r\n#\r\n"
        "Wide %0w\nPart %0w\n#\n");
    EXPECT_EQ(file.size(), 3u);
    ASSERT_NE(file.text("Greeting %0s"), nullptr);
    EXPECT_EQ(creo::MessageFile::fill(*file.text("Greeting %0s"), L"Ann"), L"Hello Ann, again Ann");
    EXPECT_EQ(*file.text("Plain"), L"No argument");
    EXPECT_EQ(creo::MessageFile::fill(*file.text("Wide %0w"), L"BOLT"), L"Part BOLT");
    EXPECT_EQ(file.text("Missing"), nullptr);
}

TEST(UserInterfaceMessages, ToBufferFillsTheKeysTextAndCutsItToALine) {
    UiFixture f;
    f.write("msg.txt", "Name %0s\nName: %0s\n\n#\nPart %0w\nPart %0w done\n\n#\nLong %0s\n%0s!\n\n#\n");
    ProLine buffer;
    ASSERT_EQ(ProMessageToBuffer(buffer, L"msg.txt", "Name %0s", "caf\xe9"), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(buffer), L"Name: caf\u00e9");  // the narrow argument is in the local code page
    ASSERT_EQ(ProMessageToBuffer(buffer, L"msg.txt", "Part %0w", L"BOLT"), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(buffer), L"Part BOLT done");
    std::string longText(100, 'x');
    ASSERT_EQ(ProMessageToBuffer(buffer, L"msg.txt", "Long %0s", longText.c_str()), PRO_TK_NO_ERROR);
    // Filling gives 101 characters, 100 x and the exclamation mark; only the first 80 fit a
    // ProLine beside its terminator.
    EXPECT_EQ(std::wstring(buffer), std::wstring(80, L'x'));
    EXPECT_EQ(ProMessageToBuffer(buffer, L"msg.txt", "Unknown"), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(std::wstring(buffer), L"");
    EXPECT_EQ(ProMessageToBuffer(buffer, L"other.txt", "Name %0s", "a"), PRO_TK_E_NOT_FOUND);
}

TEST(UserInterfaceMessages, TranscriptInterleavesMessageAreaAndDialogs) {
    UiFixture f;
    f.write("msg.txt", "Before\nFirst line\n#\nAfter %0s\nDone: %0s\n#\n");
    ProMessageDisplay(L"msg.txt", "Before");
    ProArray buttons = nullptr;
    ASSERT_EQ(ProArrayAlloc(2, sizeof(int), 1, &buttons), PRO_TK_NO_ERROR);
    static_cast<int*>(buttons)[0] = PRO_UI_MESSAGE_YES;
    static_cast<int*>(buttons)[1] = PRO_UI_MESSAGE_NO;
    int pressed = -1;
    // No answer is scripted, so the dialog reports its default button, NO. The start value of -1
    // shows that pressed was really written.
    ASSERT_EQ(ProUIMessageDialogDisplay(PROUIMESSAGE_QUESTION, L"Title", L"One\n\nTwo\n", buttons,
                                        PRO_UI_MESSAGE_NO, &pressed),
              PRO_TK_NO_ERROR);
    ProArrayFree(&buttons);
    EXPECT_EQ(pressed, PRO_UI_MESSAGE_NO);
    ProMessageDisplay(L"msg.txt", "After %0s", "it");
    ProMessageDisplay(L"msg.txt", "Nowhere");
    // An empty line inside the dialog text becomes a bare bar, while the final newline adds no
    // further line. A key with no text still leaves an entry naming the key and its file.
    EXPECT_EQ(f.ui.transcript(),
              (std::vector<std::string>{"message: First line", "dialog (question) \"Title\"", "  | One",
                                        "  |", "  | Two", "message: Done: it",
                                        "message: [no text for \"Nowhere\" in msg.txt]"}));
}

struct ScriptLineCase {
    std::string text;
    bool valid;
};

class UiScriptLines : public ::testing::TestWithParam<ScriptLineCase> {};

TEST_P(UiScriptLines, AreReadOrRefusedWithTheirNumber) {
    const ScriptLineCase& c = GetParam();
    if (c.valid) {
        EXPECT_NO_THROW(creo::UiScript::parse(c.text));
        return;
    }
    try {
        // The comment line in front moves the bad line to number 2, so the expected message also
        // proves that comments are counted.
        creo::UiScript::parse("# first\n" + c.text);
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("script line 2"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UiScriptLines,
    ::testing::Values(ScriptLineCase{"folder /tmp/a b", true}, ScriptLineCase{"folder", false},
                      ScriptLineCase{"name-status -9 typed", true}, ScriptLineCase{"name-status x", false},
                      ScriptLineCase{"select Group", true}, ScriptLineCase{"press", false},
                      ScriptLineCase{"shout hello", false}));

TEST(UiScript, AnswersComeInOrderPerKindAndDefaultToTheUsersLeaving) {
    UiFixture f;
    // Folder and name answers are interleaved, yet each call takes the next answer of its own
    // kind. Asking for the folders first therefore leaves both name answers in place.
    f.ui.script() = creo::UiScript::parse("folder /tmp/a b\nname my name\nfolder-cancel\nname-quit\n");
    ProPath path;
    EXPECT_EQ(ProDirectoryChoose(L"Pick", nullptr, nullptr, nullptr, path), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(path), L"/tmp/a b");
    EXPECT_EQ(ProDirectoryChoose(L"Pick", nullptr, nullptr, nullptr, path), PRO_TK_USER_ABORT);
    EXPECT_EQ(ProDirectoryChoose(L"Pick", nullptr, nullptr, nullptr, path), PRO_TK_USER_ABORT);  // none left
    ProName typed;
    EXPECT_EQ(ProMessageStringRead(4, typed), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(typed), L"my n");  // cut to the length asked for
    // A scripted quit and a lack of answers have different codes here, unlike for folders, where
    // both give PRO_TK_USER_ABORT.
    EXPECT_EQ(ProMessageStringRead(31, typed), PRO_TK_MSG_USER_QUIT);
    EXPECT_EQ(ProMessageStringRead(31, typed), PRO_TK_GENERAL_ERROR);  // nothing typed
}

// Kept at namespace scope because ProCmdActionAdd is given only function pointers, with no
// argument for a test's own data.
int ranCommands = 0;
int countRun(uiCmdCmdId, uiCmdValue*, void*) {
    return ++ranCommands;
}
uiCmdAccessState unavailable(uiCmdAccessMode) {
    return ACCESS_UNAVAILABLE;
}

TEST(UserInterfaceMenus, CommandsRunOnlyWhenTheirAccessAllows) {
    UiFixture f;
    ranCommands = 0;
    uiCmdCmdId shown = 0, greyed = 0;
    ASSERT_EQ(ProMenubarMenuAdd("Top", "Top Label", "Info", PRO_B_TRUE, L"msg.txt"), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProCmdActionAdd("Run", countRun, 5, nullptr, PRO_B_TRUE, PRO_B_TRUE, &shown), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProCmdActionAdd("Grey", countRun, 5, unavailable, PRO_B_TRUE, PRO_B_TRUE, &greyed),
              PRO_TK_NO_ERROR);
    EXPECT_EQ(ProCmdActionAdd("Run", countRun, 5, nullptr, PRO_B_TRUE, PRO_B_TRUE, &shown), PRO_TK_E_FOUND);
    EXPECT_EQ(ProMenubarmenuPushbuttonAdd("Nowhere", "Run", "L", "H", nullptr, PRO_B_TRUE, shown, L"msg.txt"),
              PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProMenubarmenuPushbuttonAdd("Top", "Run", "L", "H", nullptr, PRO_B_TRUE, 99, L"msg.txt"),
              PRO_TK_E_NOT_FOUND);

    auto run = f.ui.runCommand("Run");
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.result, 1);
    // Grey has an access function that answers ACCESS_UNAVAILABLE, so the command is found but
    // countRun is not called. Run has none and is allowed.
    auto grey = f.ui.runCommand("Grey");
    EXPECT_TRUE(grey.found);
    EXPECT_FALSE(grey.ran);
    EXPECT_EQ(grey.access, ACCESS_UNAVAILABLE);
    EXPECT_FALSE(f.ui.runCommand("Missing").found);
    EXPECT_EQ(ranCommands, 1);

    // The failure is tied to both the function and the item name, so adding Sub fails while adding
    // Other to the same menu succeeds.
    f.session.failures().fail("ProMenubarmenuMenuAdd", "Sub");
    EXPECT_EQ(ProMenubarmenuMenuAdd("Top", "Sub", "Sub Label", nullptr, PRO_B_TRUE, L"msg.txt"),
              PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(ProMenubarmenuMenuAdd("Top", "Other", "Other Label", nullptr, PRO_B_TRUE, L"msg.txt"),
              PRO_TK_NO_ERROR);
    // The four are the menu Top, the commands Run and Grey, and the submenu Other.
    EXPECT_EQ(f.ui.menuCalls().size(), 4u);  // failed calls are not kept
}

struct DialogRun {
    int okPressed = 0;
};

// The toolkit hands back the pointer given at registration, so the DialogRun must outlive the
// activation. ProUIDialogExit ends the dialog, and its 7 reaches the test through the status
// argument of ProUIDialogActivate.
void pressOk(char* dialog, char*, ProAppData data) {
    ++static_cast<DialogRun*>(data)->okPressed;
    ProUIDialogExit(dialog, 7);
}

TEST(UserInterfaceDialogs, ScriptedStepsEditTheComponentsAndPressTheButtons) {
    UiFixture f;
    f.write("resource/options.res", kDialogResource);
    ASSERT_EQ(ProUIDialogCreate("opts", "options"), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProUIDialogCreate("opts", "options"), PRO_TK_E_FOUND);
    DialogRun state;
    ASSERT_EQ(ProUIPushbuttonActivateActionSet("opts", "OK", pressOk, &state), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProUIPushbuttonActivateActionSet("opts", "Size", pressOk, &state), PRO_TK_E_NOT_FOUND);
    char unknown[] = "MEDIUM";
    char* names[] = {unknown};
    EXPECT_EQ(ProUIRadiogroupSelectednamesSet("opts", "Mode", 1, names), PRO_TK_BAD_INPUTS);
    // These steps are only queued here and run in order inside ProUIDialogActivate. The press
    // comes last because pressOk closes the dialog, and the edits must be made by then.
    f.ui.script()
        .setField("Size", "oops")
        .select("Mode", {"SLOW"})
        .setField("Label", "caf\xc3\xa9")
        .press("OK");
    int status = 0;
    ASSERT_EQ(ProUIDialogActivate("opts", &status), PRO_TK_NO_ERROR);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(state.okPressed, 1);

    double size = 0;
    EXPECT_EQ(ProUIInputpanelDoubleGet("opts", "Size", &size), PRO_TK_GENERAL_ERROR);  // not a number
    char* label = nullptr;
    ASSERT_EQ(ProUIInputpanelStringGet("opts", "Label", &label), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::string(label), "caf\xe9");  // the local code page
    EXPECT_EQ(ProStringFree(label), PRO_TK_NO_ERROR);
    int count = 0;
    char** selected = nullptr;
    ASSERT_EQ(ProUIRadiogroupSelectednamesGet("opts", "Mode", &count, &selected), PRO_TK_NO_ERROR);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(selected[0]), "SLOW");
    EXPECT_EQ(ProStringarrayFree(selected, count), PRO_TK_NO_ERROR);
    // Zero is reached only after both the label and the selected names are freed, as the caller
    // owns them. The dialog still exists at this point, so it is not counted among these
    // allocations.
    EXPECT_EQ(f.session.liveAllocations(), 0u);
    ASSERT_EQ(ProUIDialogDestroy("opts"), PRO_TK_NO_ERROR);
    EXPECT_EQ(f.ui.dialogCount(), 0u);
}

TEST(UserInterfaceDialogs, ADialogWithoutAnswersIsClosedByItsWindow) {
    UiFixture f;
    f.write("resource/options.res", kDialogResource);
    ASSERT_EQ(ProUIDialogCreate("opts", "options"), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIInputpanelDoubleSet("opts", "Size", 0.1), PRO_TK_NO_ERROR);
    int status = 0;
    ASSERT_EQ(ProUIDialogActivate("opts", &status), PRO_TK_NO_ERROR);
    // With no script the dialog ends as if its window were closed, which gives -1 rather than a
    // status chosen by a callback.
    EXPECT_EQ(status, -1);
    double size = 0;
    ASSERT_EQ(ProUIInputpanelDoubleGet("opts", "Size", &size), PRO_TK_NO_ERROR);
    EXPECT_EQ(size, 0.1);
    std::vector<std::string> shown = f.ui.transcript();
    EXPECT_EQ(shown.front(), "dialog opts \"Options\"");
    EXPECT_EQ(shown[1], "  Size = 0.1");
    ProUIDialogDestroy("opts");
}

TEST(UserInterfaceDialogs, AMissingOrBrokenResourceIsRefused) {
    UiFixture f;
    EXPECT_EQ(ProUIDialogCreate("opts", "absent"), PRO_TK_E_NOT_FOUND);
    f.write("resource/broken.res", "radiogroup Empty\n");
    // A file that exists but cannot be read as a dialog has its own code. Getting it rather than
    // PRO_TK_E_FOUND shows that the first failed attempt did not take the name opts.
    EXPECT_EQ(ProUIDialogCreate("opts", "broken"), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(f.ui.dialogCount(), 0u);
}

TEST(PluginHost, RefusesAModuleWithoutItsEntries) {
    UiFixture f;
    creo::PluginHost host;
    creo::PluginHost::Start missing = host.start(f.folder, "no_such_plugin.so");
    EXPECT_FALSE(missing.loaded);
    EXPECT_FALSE(missing.loadError.empty());
    creo::PluginHost::Start entries = host.start(testsupport::binFolder(), "platform_base.so");
    EXPECT_FALSE(entries.loaded);
    // The error must name the absent entry, which tells this refusal apart from a library that
    // could not be opened at all.
    EXPECT_NE(entries.loadError.find("user_initialize_plus"), std::string::npos) << entries.loadError;
    EXPECT_FALSE(host.running());
}

}  // namespace
