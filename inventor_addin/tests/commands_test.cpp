// The commands and the user interface as Inventor drives them: the add-in registered and activated
// on the Inventor stand-in, its buttons pressed, its events fired, beside a stand-in host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IInventor2MbAddInServer.h"
#include "com/Com.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "talvox/TalvoxTestHost.h"
#include "win32/AnsiText.h"

namespace {

constexpr CLSID kClassId = {0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2D}};
constexpr IID kServerInterface = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2E}};
const wchar_t* const kBar = L"Dorvantrelle:DorvantrelleBar";
const wchar_t* const kExport = L"Dorvantrelle_Internal:Export2G";

std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string newFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inventor_commands_XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

VARIANT boolean(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// One stand-in Inventor with the add-in loaded, beside a stand-in host in a folder of its own.
class CommandTest : public ::testing::Test {
  protected:
    CommandTest() : host({{"INVENTOR_DEBUG_FILE", folder + "/debug.txt"}}) {}

    void SetUp() override {
        const platform::PathParts parts = platform::splitPath(std::getenv("INVENTOR_ADDIN"));
        library = platform::Library::load(parts.folder, parts.name);
        ASSERT_TRUE(library.isLoaded()) << library.error();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(library.function<HRESULT (*)()>("DllRegisterServer")(), S_OK);
        mfc::UiRecorder::instance().clear();
    }
    void TearDown() override {
        if (server)
            server->Deactivate();
        server.reset();
        mfc::UiRecorder::instance().clear();
        CoFreeUnusedLibraries();
        CoUninitialize();
        std::filesystem::remove_all(folder);
    }
    HRESULT activate(bool firstTime) {
        if (!server && CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, kServerInterface,
                                        server.putVoid()) != S_OK)
            return E_FAIL;
        com::ComPtr<IDispatch> site = session.addInSite();
        return server->Activate(site.get(), firstTime ? VARIANT_TRUE : VARIANT_FALSE);
    }
    void loadExample(const std::string& name) {
        const std::string path = std::string(std::getenv("EXAMPLES")) + "/" + name + ".json";
        inventor::fillSession(session, fixture::loadFixture(path),
                              std::make_shared<fixture::GeometryCache>());
    }
    const inventor::CommandBarData& assemblyMenu() {
        return *session.data().ui.environments[0].defaultMenuBar;
    }
    std::size_t popups() {
        std::size_t count = 0;
        for (const auto& control : assemblyMenu().controls)
            count += control.popup && control.internalName == kBar ? 1 : 0;
        return count;
    }
    // The kinds and texts of what the user saw, one "kind: text" a window.
    std::vector<std::string> seen() {
        std::vector<std::string> windows;
        for (const mfc::UiShown& shown : mfc::UiRecorder::instance().transcript())
            windows.push_back(shown.kind + ": " + win32::AnsiText::fromWide(shown.text));
        return windows;
    }
    std::string debugLog() { return contents(folder + "/debug.txt"); }

    std::string folder = newFolder();
    talvox::TalvoxTestHost host;
    platform::Library library;
    inventor::Session session;
    com::ComPtr<IInventor2MbAddInServer> server;
};

TEST_F(CommandTest, AFirstLoadBuildsButtonsCategoryBarAndOnePopup) {
    // Two adjacent popups of earlier loads, and a control of someone else between others.
    auto& menu = session.data().ui.environments[0].defaultMenuBar->controls;
    menu = {{L"Other", true, 0}, {kBar, true, 4}, {kBar, true, 4}, {L"Last", true, 0}};
    ASSERT_EQ(activate(true), S_OK);

    const auto& ui = session.data().ui;
    std::vector<std::wstring> names;
    for (const auto& button : ui.buttons)
        names.push_back(button->internalName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Dorvantrelle_Internal:Settings", kExport,
                                                L"Dorvantrelle_Internal:Help", L"Dorvantrelle_Internal:Demo",
                                                L"Dorvantrelle_Internal:About"}));
    EXPECT_EQ(ui.buttons[1]->displayName, L"Export Kestrane Multibody...");
    EXPECT_EQ(ui.buttons[1]->classification, 2);
    EXPECT_EQ(ui.buttons[1]->buttonDisplay, 43010);
    EXPECT_TRUE(ui.buttons[1]->enabled);
    ASSERT_EQ(ui.categories.size(), 1u);
    EXPECT_EQ(ui.categories[0]->displayName, L"Dorvantrelle Category");
    EXPECT_EQ(ui.categories[0]->buttons, names);
    ASSERT_EQ(ui.commandBars.size(), 1u);
    EXPECT_EQ(ui.commandBars[0]->displayName, L"Kestrane Multibody Link");
    EXPECT_EQ(ui.commandBars[0]->barType, 43266);
    EXPECT_EQ(ui.commandBars[0]->controls.size(), 5u);
    EXPECT_EQ(popups(), 1u);
    EXPECT_EQ(assemblyMenu().controls.size(), 3u);
    EXPECT_EQ(session.buttonSinkCount(kExport), 1u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 1u);

    ASSERT_EQ(server->Deactivate(), S_OK);
    EXPECT_EQ(session.buttonSinkCount(kExport), 0u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 0u);
    // A later load makes the buttons and the category again, but no bar and no popup.
    ASSERT_EQ(activate(false), S_OK);
    EXPECT_EQ(ui.buttons.size(), 5u);
    EXPECT_EQ(ui.commandBars.size(), 1u);
    EXPECT_EQ(popups(), 1u);
    EXPECT_EQ(debugLog(), "");
}

struct BuildFailure {
    const char* member;
    const char* log;
};

TEST_F(CommandTest, EachFailingCallOfBuildUIEndsActivateWithItsLines) {
    const BuildFailure failures[] = {
        {"Application.CommandManager",
         "CommandHandler:109:   get_CommandManager failed.\n"
         "Inventor2MbAddInServer:164:   Settings create button definition failed.\n"},
        {"CommandManager.ControlDefinitions",
         "CommandHandler:113:   get_ControlDefinitions failed.\n"
         "Inventor2MbAddInServer:164:   Settings create button definition failed.\n"},
        {"ControlDefinitions.AddButtonDefinition",
         "CommandHandler:121:   AddButtonDefinition failed.\n"
         "Inventor2MbAddInServer:164:   Settings create button definition failed.\n"},
        {"CommandManager.CommandCategories",
         "Inventor2MbAddInServer:572:   get_CommandCategories failed.\n"
         "Inventor2MbAddInServer:260:   Add Command to Category failed.\n"},
        {"CommandCategories.Add",
         "Inventor2MbAddInServer:579:   Categories add failed.\n"
         "Inventor2MbAddInServer:260:   Add Command to Category failed.\n"},
        {"CommandCategory.Add",
         "Inventor2MbAddInServer:591:   CommandCategory Add failed.\n"
         "Inventor2MbAddInServer:260:   Add Command to Category failed.\n"},
        {"Application.UserInterfaceManager",
         "Inventor2MbAddInServer:265:   get_UserInterfaceManager failed.\n"},
        {"UserInterfaceManager.CommandBars", "Inventor2MbAddInServer:271:   get_CommandBars failed.\n"},
        {"CommandBars.Add", "Inventor2MbAddInServer:279:   Add command bar failed.\n"},
        {"CommandBarControls.AddButton",
         "Inventor2MbAddInServer:626:   AddButton failed.\n"
         "Inventor2MbAddInServer:282:   Add button to command bar failed.\n"},
        {"UserInterfaceManager.Environments", "Inventor2MbAddInServer:286:   get_Environments failed.\n"},
        {"Environment.DefaultMenuBar", "Inventor2MbAddInServer:296:   get_DefaultMenuBar failed.\n"},
        {"CommandBarControls.AddPopup", "Inventor2MbAddInServer:323:   AddPopup failed.\n"},
        {"UserInterfaceManager.UserInterfaceEvents",
         "Inventor2MbAddInServer:330:   get_UserInterfaceEvents failed.\n"},
    };
    for (const BuildFailure& failure : failures) {
        std::filesystem::remove(folder + "/debug.txt");
        session.data().ui = inventor::UserInterfaceData();
        session.data().buttonObjects.clear();
        session.faults().clear();
        session.faults().fail(failure.member).withResult(E_ACCESSDENIED);
        EXPECT_EQ(activate(true), E_ACCESSDENIED) << failure.member;
        EXPECT_EQ(server->Deactivate(), S_OK);
        EXPECT_EQ(debugLog(), std::string(failure.log) + "Inventor2MbAddInServer:117:   BuildUI failed.\n")
            << failure.member;
        // No handler is left listening to a button.
        EXPECT_EQ(session.buttonSinkCount(L"Dorvantrelle_Internal:Settings"), 0u) << failure.member;
    }
}

TEST_F(CommandTest, WithoutAnAssemblyEnvironmentTheFirstLoadHasNoPopup) {
    session.data().ui.environments.erase(session.data().ui.environments.begin());
    ASSERT_EQ(activate(true), S_OK);
    EXPECT_EQ(session.data().ui.commandBars.size(), 1u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 1u);
}

TEST_F(CommandTest, TheResetEventsPutTheButtonsAndThePopupBack) {
    ASSERT_EQ(activate(true), S_OK);
    ASSERT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetUserInterface, {boolean(false)}), S_OK);
    EXPECT_EQ(popups(), 1u);
    ASSERT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetUserInterface, {boolean(true)}), S_OK);
    EXPECT_EQ(popups(), 2u);  // the old one is not deleted first

    com::ComPtr<IDispatch> application = session.applicationObject();
    VARIANT manager, bars;
    VariantInit(&manager);
    VariantInit(&bars);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(application->Invoke(inventor::dispid::UserInterfaceManager, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                  &none, &manager, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(manager.pdispVal->Invoke(inventor::dispid::CommandBars, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                       &none, &bars, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetCommandBars, {bars}), S_OK);
    EXPECT_EQ(session.data().ui.commandBars[0]->controls.size(), 10u);
    // A collection without the add-in's bar adds nothing.
    session.data().ui.commandBars[0]->internalName = L"Someone:Else";
    EXPECT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetCommandBars, {bars}), S_OK);
    EXPECT_EQ(session.data().ui.commandBars[0]->controls.size(), 10u);
    VariantClear(&bars);
    VariantClear(&manager);
}

TEST_F(CommandTest, HelpDemoAndAboutShowTheirMessages) {
    ASSERT_EQ(activate(true), S_OK);
    host.control("absent");
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Help"), S_OK);
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:About"), S_OK);
    const auto& shown = mfc::UiRecorder::instance().transcript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.substr(0, 20), L"Could not start TALV");
    EXPECT_EQ(shown[0].caption, L"Kestrane Multibody Link Error");
    EXPECT_EQ(shown[1].caption, L"About Kestrane(TM) Multibody(TM) Link");
    EXPECT_EQ(shown[1].text.find(L"%1"), std::wstring::npos);
    EXPECT_EQ(shown[1].text.rfind(L"Kestrane Multibody Link Version 7.4\n\n", 0), 0u);

    mfc::UiRecorder::instance().clear();
    host.control("normal");
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Help"), S_OK);
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Demo"), S_OK);
    EXPECT_TRUE(seen().empty());
}

}  // namespace
