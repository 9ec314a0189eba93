/*
 * Checks how the add-in looks up its texts, shows them in message boxes and writes its debug log.
 * The fixture points the shared resource handle at the add-in's string table and the main window
 * handle at a number it can recognise; texts are loaded through the first, and boxes take the
 * second as owner. The boxes end up in the recorder, where the tests read back caption, text and
 * flags. The log opens on first use at the path in INVENTOR_DEBUG_FILE and keeps that outcome
 * until CloseDebugLog, so each test closes it before its folder is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Inventor2MbDefines.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"
#include "platform/ScopedEnvironment.h"
#include "win32/ResourceModule.h"

// Declared outside the unnamed namespace on purpose: inside, it would name another function, local
// to this unit.
const win32::ResourceModule& addinResources();

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class MessagesTest : public ::testing::Test {
  protected:
    // Both handles are shared by the whole process and set through the references these functions
    // return, so TearDown has to put them back to null.
    void SetUp() override {
        ASSERT_EQ(addinResources().error(), "");
        resourceHandle() = addinResources().handle();
        mainWindowHandle() = win32::windowFromNumber(0xA0B0C);
    }
    void TearDown() override {
        CloseDebugLog();
        mfc::UiRecorder::instance().clear();
        resourceHandle() = nullptr;
        mainWindowHandle() = nullptr;
        std::filesystem::remove_all(folder);
    }
    // Needs at least one window in the transcript.
    const mfc::UiShown& lastBox() const { return mfc::UiRecorder::instance().transcript().back(); }

    // Must be declared before `logPath`, whose initialiser reads it.
    std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "inventor_addin_XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    std::string logPath = folder + "/debug.txt";
};

TEST_F(MessagesTest, TheStringTableHoldsTheTextsByTheirIds) {
    // The texts are compared as stored: %1 stays in place, as filling it in is left to the caller.
    const std::pair<UINT, std::wstring> texts[] = {
        {100, L"inventor_addin"},
        {1012, L"Kestrane Multibody Link Error"},
        {1018, L"Kestrane Multibody Link"},
        {1023, L"Directory %1 does not exist.\n Specify an existing directory that has write permission."},
        {1034, L"Kestrane Multibody Link (*.xml) |*.xml||"},
        {1045,
         L"One origin of this joint uses \"Between Two Faces\". The two faces are not parallel which is the "
         L"case "
         L"Kestrane Multibody Link cannot process at this time. The two reference faces are ignored and the "
         L"result "
         L"could be wrong."},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(LoadResourceText(id).str(), text) << id;
    const std::wstring about = LoadResourceText(1014).str();
    EXPECT_EQ(about.substr(0, 4), L"%1\n\n");
    EXPECT_NE(about.find(L"within Wendlock\u00ae\n"), std::wstring::npos);
    EXPECT_NE(about.find(L"\nandKestrane Multibody. "), std::wstring::npos);
    const std::wstring end = L"\n as a Kestrane Multibody model.\n";
    EXPECT_EQ(about.substr(about.size() - end.size()), end);
}

TEST_F(MessagesTest, AnUnknownIdGivesItsOwnTextAndALogLine) {
    platform::ScopedEnvironment environment({{"INVENTOR_DEBUG_FILE", logPath}});
    EXPECT_EQ(LoadResourceText(4711).str(), L"Unknown Resource Identifier 4711");
    // 1012 is in the string table, but without a module nothing can be found, so it ends like an
    // unknown identifier.
    EXPECT_EQ(LoadResourceString(nullptr, 1012).str(), L"Unknown Resource Identifier 1012");
    EXPECT_EQ(contents(logPath),
              "Inventor2MbDefines:130: Unknown Resource Identifier 4711\n"
              "Inventor2MbDefines:130: Unknown Resource Identifier 1012\n");
}

// An error box takes text 1012 as its caption. Elsewhere an empty caption, or -1 for its
// identifier, falls back to text 1018, and a caption that is given is used as it is.
TEST_F(MessagesTest, MessageBoxesTakeTheirCaptionsByTheRules) {
    ShowErrorMessage(LoadResourceText(1017));
    EXPECT_EQ(lastBox().caption, L"Kestrane Multibody Link Error");
    EXPECT_EQ(lastBox().text, L"Current model must be an assembly to run this command.");
    EXPECT_EQ(lastBox().owner, win32::windowFromNumber(0xA0B0C));
    EXPECT_EQ(lastBox().flags, mfc::MB_OK);

    mfc::CString saved = LoadResourceText(1035);
    saved.Replace(L"%1", L"C:\\out\\arm.xml");
    ShowMessage(saved, mfc::CString());
    EXPECT_EQ(lastBox().caption, L"Kestrane Multibody Link");
    EXPECT_EQ(
        lastBox().text,
        L"The Kestrane Multibody Import XML file for the assembly has been saved as: C:\\out\\arm.xml.");
    ShowMessage(L"text", L"About Kestrane(TM) Multibody(TM) Link");
    EXPECT_EQ(lastBox().caption, L"About Kestrane(TM) Multibody(TM) Link");

    ShowMessageById(1036, -1);
    EXPECT_EQ(lastBox().caption, L"Kestrane Multibody Link");
    ShowMessageById(1011, 1012);
    EXPECT_EQ(lastBox().caption, L"Kestrane Multibody Link Error");
    EXPECT_EQ(lastBox().text.substr(0, 22), L"Could not start TALVOX");
    // An identifier without a text still opens a box, so the problem is visible to the user.
    ShowMessageById(4711, -1);
    EXPECT_EQ(lastBox().text, L"Unknown Resource Identifier 4711");
}

TEST_F(MessagesTest, TheDebugLogIsEmptiedOnFirstUseAndFlushedPerLine) {
    std::ofstream(logPath) << "from an earlier run\n";
    platform::ScopedEnvironment environment({{"INVENTOR_DEBUG_FILE", logPath}});
    // Setting the variable does not touch the file yet; the first line logged empties it.
    EXPECT_EQ(contents(logPath), "from an earlier run\n");
    DebugLogLine("ExportCmdHandler", 48, "  get_ActiveDocument failed.");
    // Readable at once, while the stream is still open.
    EXPECT_EQ(contents(logPath), "ExportCmdHandler:48:   get_ActiveDocument failed.\n");
    DebugLogLine("ExportBase", 7, std::wstring(L"M\u00fcller"));
    // Wide text is written with one byte for a character: U+00FC becomes 0xFC, not the two bytes
    // of UTF-8.
    EXPECT_EQ(contents(logPath),
              "ExportCmdHandler:48:   get_ActiveDocument failed.\nExportBase:7: M\xfcller\n");
    CloseDebugLog();
    // Closing keeps what was logged. The next line opens the file anew and empties it, so just
    // that line is left.
    EXPECT_NE(contents(logPath), "");
    DebugLogLine("CommandHandler", 109, "  get_CommandManager failed.");
    EXPECT_EQ(contents(logPath), "CommandHandler:109:   get_CommandManager failed.\n");
}

TEST_F(MessagesTest, WithoutTheVariableNothingIsLoggedOrCreated) {
    platform::ScopedEnvironment environment;
    EXPECT_EQ(OpenDebugLog(), nullptr);
    DebugLogLine("ExportBase", 1, "lost");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(MessagesTest, AFileThatCannotBeOpenedMakesLoggingANoOp) {
    platform::ScopedEnvironment environment({{"INVENTOR_DEBUG_FILE", folder + "/missing/debug.txt"}});
    EXPECT_EQ(OpenDebugLog(), nullptr);
    DebugLogLine("ExportBase", 1, "lost");
    // The decision holds until the log is closed; then the file is tried again.
    std::filesystem::create_directory(folder + "/missing");
    // The folder exists by now, but the failed attempt is remembered, so the result is still null.
    EXPECT_EQ(OpenDebugLog(), nullptr);
    CloseDebugLog();
    DebugLogLine("ExportBase", 2, "kept");
    // The line logged before the close is gone for good; it is not held back for later.
    EXPECT_EQ(contents(folder + "/missing/debug.txt"), "ExportBase:2: kept\n");
}

}  // namespace
