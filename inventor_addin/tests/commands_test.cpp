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
#include "win32/FileSystem.h"

namespace {

// The two identifiers differ in their last byte alone, 0x2D for the class and 0x2E for the
// interface that CoCreateInstance asks of it, so a mix-up is easy to overlook.
constexpr CLSID kClassId = {0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2D}};
constexpr IID kServerInterface = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2E}};
const wchar_t* const kBar = L"Dorvantrelle:DorvantrelleBar";
const wchar_t* const kExport = L"Dorvantrelle_Internal:Export2G";

// A file that is missing or cannot be opened reads as an empty string. A check against ""
// therefore holds both for an empty log and for one that was not written.
std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// mkdtemp replaces the six X in the buffer it is given, so the pattern has to be a writable
// string. The returned pointer leads into that buffer and is copied into the result before the
// buffer goes away.
std::string newFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inventor_commands_XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// VARIANT_TRUE is -1, not 1, so the bool is mapped by hand instead of being assigned.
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
    // `extra` variables for the add-in; "%F" in a value stands for the test's folder.
    explicit CommandTest(std::map<std::string, std::string> extra = {}) : host(variables(folder, extra)) {}

    // Static, because it runs while the members are still being initialised; it works on its
    // arguments alone.
    static std::map<std::string, std::string> variables(const std::string& folder,
                                                        std::map<std::string, std::string> extra) {
        // The mark counts just at the start of a value: with the folder "/tmp/a", "%F/batch.txt"
        // becomes "/tmp/a/batch.txt", while "C:\out" passes unchanged.
        for (auto& [name, value] : extra)
            if (value.rfind("%F", 0) == 0)
                value = folder + value.substr(2);
        // Set last, so it wins over an entry of the same name in `extra`, and debugLog() knows
        // where to read.
        extra["INVENTOR_DEBUG_FILE"] = folder + "/debug.txt";
        return extra;
    }

    // The order matters: the library must be loaded before its entry point can be looked up, and
    // DllRegisterServer must have run before activate() can create the class by its identifier.
    void SetUp() override {
        const platform::PathParts parts = platform::splitPath(std::getenv("INVENTOR_ADDIN"));
        library = platform::Library::load(parts.folder, parts.name);
        ASSERT_TRUE(library.isLoaded()) << library.error();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(library.function<HRESULT (*)()>("DllRegisterServer")(), S_OK);
        // The recorder is one object for the whole process, so windows left by an earlier test
        // would show up in this one's transcript.
        mfc::UiRecorder::instance().clear();
    }
    // The add-in is deactivated while its session still exists, then its last reference is dropped
    // before COM is asked to free unused libraries and shut down. The folder goes last, since the
    // logs lie in it. A test that deactivated the server itself gets a second Deactivate here.
    void TearDown() override {
        if (server)
            server->Deactivate();
        server.reset();
        mfc::UiRecorder::instance().clear();
        CoFreeUnusedLibraries();
        CoUninitialize();
        std::filesystem::remove_all(folder);
    }
    // The server is created on the first call and kept, so a later call after Deactivate activates
    // the same object again. A failed creation comes back as E_FAIL, which lets one check for S_OK
    // cover both steps.
    HRESULT activate(bool firstTime) {
        if (!server && CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, kServerInterface,
                                        server.putVoid()) != S_OK)
            return E_FAIL;
        com::ComPtr<IDispatch> site = session.addInSite();
        return server->Activate(site.get(), firstTime ? VARIANT_TRUE : VARIANT_FALSE);
    }
    // "two_part" is read from two_part.json in the folder that the variable EXAMPLES names; the
    // variable must be set, as its value goes straight into a string.
    void loadExample(const std::string& name) {
        const std::string path = std::string(std::getenv("EXAMPLES")) + "/" + name + ".json";
        inventor::fillSession(session, fixture::loadFixture(path),
                              std::make_shared<fixture::GeometryCache>());
    }
    // Relies on the first environment being the assembly one and having a menu bar. A test that
    // removes this environment must not call it, nor popups(), which reads the same menu.
    const inventor::CommandBarData& assemblyMenu() {
        return *session.data().ui.environments[0].defaultMenuBar;
    }
    // A control counts when it is a popup and also bears the add-in's name, so controls of others
    // do not disturb the number.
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

    // Must stay the first member: the initialiser of `host` reads it. Members are destroyed in
    // reverse order, so `server` goes before the session and the library whose code it runs.
    std::string folder = newFolder();
    talvox::TalvoxTestHost host;
    platform::Library library;
    inventor::Session session;
    com::ComPtr<IInventor2MbAddInServer> server;
};

TEST_F(CommandTest, AFirstLoadBuildsButtonsCategoryBarAndOnePopup) {
    // Two adjacent popups of earlier loads, and a control of someone else between others.
    auto& menu = session.data().ui.environments[0].defaultMenuBar->controls;
    // Two neighbours are the hard case for the removal: a loop that deletes one item and still
    // steps forward would skip the second.
    menu = {{L"Other", true, 0}, {kBar, true, 4}, {kBar, true, 4}, {L"Last", true, 0}};
    ASSERT_EQ(activate(true), S_OK);

    // A reference to the live data, so the checks after the second load see the new state through
    // the same name.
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
    // Four controls, less the two old popups, plus the new one, makes three: the controls of
    // others survive.
    EXPECT_EQ(assemblyMenu().controls.size(), 3u);
    EXPECT_EQ(session.buttonSinkCount(kExport), 1u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 1u);

    // Deactivate has to disconnect both kinds of event handler, or the session would go on calling
    // an add-in that is switched off.
    ASSERT_EQ(server->Deactivate(), S_OK);
    EXPECT_EQ(session.buttonSinkCount(kExport), 0u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 0u);
    // A later load makes the buttons and the category again, but no bar and no popup.
    ASSERT_EQ(activate(false), S_OK);
    // Still five and not ten: the buttons of the first load do not pile up beside those of the
    // second.
    EXPECT_EQ(ui.buttons.size(), 5u);
    EXPECT_EQ(ui.commandBars.size(), 1u);
    EXPECT_EQ(popups(), 1u);
    // The log takes a line for a failed call, so an empty one shows that neither load hid a
    // failure.
    EXPECT_EQ(debugLog(), "");
}

// `member` is the object model call made to fail; `log` holds the lines expected ahead of the
// closing "BuildUI failed." line, which the test appends itself.
struct BuildFailure {
    const char* member;
    const char* log;
};

// The lines run from the inside out. For CommandCategory.Add the failing call reports first (591),
// then its caller (260), then Activate (117). Entries with a single line have no level in between.
// The logs are compared whole, numbers included.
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
    // All rounds share one server and one session, so what an earlier round built, logged or made
    // to fail is wiped first. Otherwise a round could meet old buttons or two failing members at
    // once.
    for (const BuildFailure& failure : failures) {
        std::filesystem::remove(folder + "/debug.txt");
        session.data().ui = inventor::UserInterfaceData();
        session.data().buttonObjects.clear();
        session.faults().clear();
        // E_ACCESSDENIED differs from the E_FAIL that activate() gives for a failed creation, so
        // the next check proves that the result of the failing call itself comes through Activate.
        session.faults().fail(failure.member).withResult(E_ACCESSDENIED);
        EXPECT_EQ(activate(true), E_ACCESSDENIED) << failure.member;
        // Deactivate must also cope with an interface that was built only in part.
        EXPECT_EQ(server->Deactivate(), S_OK);
        EXPECT_EQ(debugLog(), std::string(failure.log) + "Inventor2MbAddInServer:117:   BuildUI failed.\n")
            << failure.member;
        // No handler is left listening to a button.
        EXPECT_EQ(session.buttonSinkCount(L"Dorvantrelle_Internal:Settings"), 0u) << failure.member;
    }
}

// The missing environment is no error: the bar is made and the events are connected, just the
// popup is left out. popups() is not used here, because environments[0] is no longer the assembly
// environment.
TEST_F(CommandTest, WithoutAnAssemblyEnvironmentTheFirstLoadHasNoPopup) {
    session.data().ui.environments.erase(session.data().ui.environments.begin());
    ASSERT_EQ(activate(true), S_OK);
    EXPECT_EQ(session.data().ui.commandBars.size(), 1u);
    EXPECT_EQ(session.userInterfaceSinkCount(), 1u);
}

TEST_F(CommandTest, TheResetEventsPutTheButtonsAndThePopupBack) {
    ASSERT_EQ(activate(true), S_OK);
    // The flag in the event decides: with false the popup count stays at one, with true another
    // popup is added.
    ASSERT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetUserInterface, {boolean(false)}), S_OK);
    EXPECT_EQ(popups(), 1u);
    ASSERT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetUserInterface, {boolean(true)}), S_OK);
    EXPECT_EQ(popups(), 2u);  // the old one is not deleted first

    // The command bar event carries the collection as its argument, so a real one is fetched
    // through property calls by dispatch identifier, first the manager from the application, then
    // the bars from the manager.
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
    // The five buttons of the first load plus five put back by the event; the bar is not emptied
    // first.
    EXPECT_EQ(session.data().ui.commandBars[0]->controls.size(), 10u);
    // A collection without the add-in's bar adds nothing.
    session.data().ui.commandBars[0]->internalName = L"Someone:Else";
    // The bar is found by its internal name, so after the renaming the count stays at ten and the
    // event still succeeds.
    EXPECT_EQ(session.fireUserInterfaceEvent(inventor::dispid::OnResetCommandBars, {bars}), S_OK);
    EXPECT_EQ(session.data().ui.commandBars[0]->controls.size(), 10u);
    // Each VARIANT holds a reference to its object, which must be released before the session
    // ends. It is done here, after the last event that uses `bars`.
    VariantClear(&bars);
    VariantClear(&manager);
}

TEST_F(CommandTest, HelpDemoAndAboutShowTheirMessages) {
    ASSERT_EQ(activate(true), S_OK);
    // Without the host Help ends in an error box, while About needs no host and shows its text all
    // the same.
    host.control("absent");
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Help"), S_OK);
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:About"), S_OK);
    const auto& shown = mfc::UiRecorder::instance().transcript();
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.substr(0, 20), L"Could not start TALV");
    EXPECT_EQ(shown[0].caption, L"Kestrane Multibody Link Error");
    EXPECT_EQ(shown[1].caption, L"About Kestrane(TM) Multibody(TM) Link");
    // The text in the resources has a %1 for the version line, which must be filled in before the
    // box opens.
    EXPECT_EQ(shown[1].text.find(L"%1"), std::wstring::npos);
    EXPECT_EQ(shown[1].text.rfind(L"Kestrane Multibody Link Version 7.4\n\n", 0), 0u);

    mfc::UiRecorder::instance().clear();
    host.control("normal");
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Help"), S_OK);
    EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Demo"), S_OK);
    // With the host running, Help and Demo open no window of the add-in's own.
    EXPECT_TRUE(seen().empty());
}

struct ExportCase {
    const char* name;
    bool document;  // the example's assembly is active
    bool cancel;    // the file dialog is cancelled
    const char* hostMode;
    const char* failing;  // a member made to fail, or null
    // Used when `failing` is set. Both kinds are tried on the same member and must lead the user
    // to the same message.
    inventor::FailureKind kind;
    // The expected windows in the order they open, in the form that seen() gives.
    std::vector<std::string> seen;
};

// The windows tell the ways out apart: no dialog without an assembly, the dialog alone on cancel,
// and the dialog followed by one message in the other cases.
TEST_F(CommandTest, TheExportCommandShowsWhatEachWayOutGives) {
    loadExample("two_part");
    const std::string xml = folder + "/two_part.xml";
    const std::string done =
        "MessageBox: The Kestrane Multibody Import XML file for the assembly has been saved as: " + xml + ".";
    const std::string failed =
        "MessageBox: An error occurred while exporting current assembly to the Kestrane Multibody Import XML "
        "file.";
    // The name offered in the dialog comes from the assembly, while the answer scripted below
    // picks two_part.xml in the test's folder.
    const std::string dialog = "FileDialog: TWO_PART_ASM.xml";
    const ExportCase cases[] = {
        {"no document",
         false,
         false,
         "normal",
         nullptr,
         inventor::FailureKind::Hresult,
         {"MessageBox: Current model must be an assembly to run this command."}},
        {"cancelled", true, true, "normal", nullptr, inventor::FailureKind::Hresult, {dialog}},
        {"host absent",
         true,
         false,
         "absent",
         nullptr,
         inventor::FailureKind::Hresult,
         {dialog,
          "MessageBox: Could not start TALVOX. Check your TALVOX installation. Consult documentation to "
          "identify possible causes of failure."}},
        {"failed call",
         true,
         false,
         "normal",
         "ComponentOccurrences.Count",
         inventor::FailureKind::Hresult,
         {dialog, failed}},
        {"COM error",
         true,
         false,
         "normal",
         "ComponentOccurrences.Count",
         inventor::FailureKind::ComError,
         {dialog, failed}},
        {"success", true, false, "normal", nullptr, inventor::FailureKind::Hresult, {dialog, done}},
    };
    ASSERT_EQ(activate(true), S_OK);
    // Kept aside because the round without a document sets the active one to null.
    const auto root = session.data().active;
    for (const ExportCase& c : cases) {
        // The round without a document leaves its scripted answer unused, and the cancelled round
        // after it relies on clear() to drop that answer; otherwise it would export.
        mfc::UiRecorder::instance().clear();
        // Removed up front, so that the file found after the successful round is the one that
        // round wrote.
        std::filesystem::remove(xml);
        session.faults().clear();
        if (c.failing != nullptr)
            session.faults().fail(c.failing, c.kind);
        host.control(c.hostMode);
        session.activate(c.document ? root : nullptr);
        // A file dialog without a scripted answer counts as cancelled, so the cancel case needs no
        // script of its own.
        if (!c.cancel)
            mfc::UiRecorder::instance().script("FileDialog", {mfc::IDOK, win32::AnsiText::toWide(xml)});
        // The click gives S_OK on failure too: the command reports its problems in windows, not to
        // Inventor.
        EXPECT_EQ(session.clickButton(kExport), S_OK) << c.name;
        EXPECT_EQ(seen(), c.seen) << c.name;
        if (std::string(c.name) == "success") {
            EXPECT_TRUE(std::filesystem::exists(xml));
        }
    }
}

TEST_F(CommandTest, AMessageTextOfTheExporterIsShownAsAnError) {
    loadExample("two_part");
    ASSERT_EQ(activate(true), S_OK);
    // A folder that does not exist: the exporter's message 1023.
    mfc::UiRecorder::instance().script("FileDialog", {mfc::IDOK, L"/no/such/folder/two_part.xml"});
    EXPECT_EQ(session.clickButton(kExport), S_OK);
    const auto& shown = mfc::UiRecorder::instance().transcript();
    // The file dialog comes first and the error box second. The dialog itself accepts the folder;
    // the exporter finds out that it is missing.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, L"Kestrane Multibody Link Error");
    EXPECT_NE(shown[1].text.find(L"does not exist"), std::wstring::npos);
    EXPECT_NE(debugLog().find("ExportCmdHandler:113: Directory"), std::string::npos);
}

// The settings dialog as the user sees it when it opens: the three numbers, the unit label and the
// checked radio button.
struct SettingsSeen {
    std::wstring linear, angular, relative, unit, checked;
};

class SettingsTest : public CommandTest {
  protected:
    // Opens the dialog once through the button, plays `steps` in it and closes it with `press`.
    // The defaults type nothing and cancel, so a plain open() just looks at the current settings.
    SettingsSeen open(const std::wstring& steps = L"", int press = mfc::IDCANCEL) {
        mfc::UiRecorder::instance().clear();
        mfc::UiRecorder::instance().script("ModalDialog", {press, steps});
        EXPECT_EQ(session.clickButton(L"Dorvantrelle_Internal:Settings"), S_OK);
        // The dialog is the first window of the transcript; boxes that complain about a number
        // follow it.
        const mfc::UiShown& shown = mfc::UiRecorder::instance().transcript().front();
        EXPECT_EQ(shown.caption, L"Kestrane Multibody Link Export Settings");
        // A detail that was not recorded gives "-", which keeps it apart from a control that is
        // there but empty.
        auto detail = [&](const std::string& name) {
            const auto found = shown.details.find(name);
            return found != shown.details.end() ? found->second : std::wstring(L"-");
        };
        return {detail("control 205"), detail("control 206"), detail("control 207"), detail("control 209"),
                detail("checked")};
    }
    // Leaves out the dialog itself, which is in the transcript as well.
    std::vector<std::wstring> messages() {
        std::vector<std::wstring> texts;
        for (const mfc::UiShown& shown : mfc::UiRecorder::instance().transcript())
            if (shown.kind == "MessageBox")
                texts.push_back(shown.text);
        return texts;
    }
};

TEST_F(SettingsTest, OpensWithTheSettingsAndTheDocumentsUnit) {
    ASSERT_EQ(activate(true), S_OK);
    // No document: the current format checked, no unit.
    SettingsSeen seen = open();
    EXPECT_EQ(seen.linear, L"1e-05");
    EXPECT_EQ(seen.angular, L"1e-05");
    EXPECT_EQ(seen.relative, L"1e-12");
    EXPECT_EQ(seen.unit, L"");
    EXPECT_EQ(seen.checked, L"212");

    // Two codes share "millimeters", and a code that is not a length unit of the list, such as 4,
    // leaves the label empty.
    const struct {
        LONG code;
        const wchar_t* unit;
    } units[] = {{11268, L"centimeters"}, {11269, L"millimeters"}, {11271, L"millimeters"},
                 {11270, L"meters"},      {11272, L"inches"},      {11273, L"feet"},
                 {11274, L"yards"},       {11275, L"miles"},       {4, L""}};
    auto assembly = session.addAssembly("ROOT");
    session.activate(assembly);
    for (const auto& unit : units) {
        // The same document changes its unit between openings, so the label must be read anew on
        // each opening.
        assembly->lengthUnits = unit.code;
        EXPECT_EQ(open().unit, unit.unit) << unit.code;
    }
    // A failed document read checks no button; OK then keeps the format.
    session.faults().fail("Application.ActiveDocument");
    seen = open(L"", mfc::IDOK);
    EXPECT_EQ(seen.checked, L"");
    session.faults().clear();
    EXPECT_EQ(open().checked, L"212");
}

TEST_F(SettingsTest, OkSavesWhatWasTypedAndCancelKeepsTheSettings) {
    ASSERT_EQ(activate(true), S_OK);
    // Typed numbers come back reformatted: "2.5e-3", here with blanks around it, shows as 0.0025
    // and "1e-4" as 0.0001. The settings are seen through a second opening, as the first shows the
    // values from before the typing.
    open(L"type 205  2.5e-3 \ntype 206 1e-4\ntype 207 1e-9\ncheck 211", mfc::IDOK);
    EXPECT_TRUE(messages().empty());
    SettingsSeen seen = open();
    EXPECT_EQ(seen.linear, L"0.0025");
    EXPECT_EQ(seen.angular, L"0.0001");
    EXPECT_EQ(seen.relative, L"1e-09");
    EXPECT_EQ(seen.checked, L"211");

    // Cancel has to drop both kinds of change, the number and the radio button.
    open(L"type 205 1\ncheck 212", mfc::IDCANCEL);
    seen = open();
    EXPECT_EQ(seen.linear, L"0.0025");
    EXPECT_EQ(seen.checked, L"211");
}

TEST_F(SettingsTest, AnInvalidNumberKeepsTheDialogOpenAndTheSettings) {
    ASSERT_EQ(activate(true), S_OK);
    // The first three cannot be read as one whole number: letters, a rest after the number,
    // nothing at all. The last two are numbers outside the range, 0 below 1e-20 and 2e20 above
    // 1e+20.
    const struct {
        const wchar_t* typed;
        const wchar_t* message;
    } invalid[] = {{L"abc", L"Please enter a number."},
                   {L"1e-5x", L"Please enter a number."},
                   {L"", L"Please enter a number."},
                   {L"0", L"Please enter a number between 1e-20 and 1e+20."},
                   {L"2e20", L"Please enter a number between 1e-20 and 1e+20."}};
    for (const auto& entry : invalid) {
        // OK fails, then the user gives up with Cancel.
        open(std::wstring(L"type 206 ") + entry.typed + L"\npress 1", mfc::IDCANCEL);
        // Exactly one message for one press of OK; Cancel afterwards does not check the number
        // again.
        EXPECT_EQ(messages(), std::vector<std::wstring>{entry.message}) << entry.typed;
        EXPECT_EQ(open().angular, L"1e-05") << entry.typed;
    }
    // What the dialog shows can be typed back.
    open(L"type 206 1e-05\npress 1");
    EXPECT_TRUE(messages().empty());
}

// A batch run: drive C is the test's folder, the data file is "batch.txt" in it.
class BatchRunTest : public CommandTest {
  protected:
    // A derived class that passes its own variables replaces this default whole, so it must name
    // the batch variable again.
    explicit BatchRunTest(std::map<std::string, std::string> extra = {{"INVENTOR2MB_BATCH_MODE",
                                                                       "%F/batch.txt"}})
        : CommandTest(std::move(extra)) {
        // Makes "C:\out\two.xml" in a data file mean out/two.xml in the test's folder. This runs
        // in the constructor, so the drive and the files exist before SetUp loads the add-in.
        win32::FileSystem::mapDrive('C', folder);
        std::filesystem::create_directories(folder + "/models");
        std::filesystem::create_directories(folder + "/out");
        loadExample("two_part");
        // Files on disk: the example's assembly and one Inventor cannot open.
        std::ofstream(folder + "/models/TWO_PART_ASM.iam") << "";
        // It exists on disk but is not among the documents of the session, so it passes the check
        // for the file and fails on opening.
        std::ofstream(folder + "/models/BROKEN.iam") << "";
    }
    // The drive map belongs to the process and not to the test, so it must be taken back.
    ~BatchRunTest() override { win32::FileSystem::unmapDrives(); }
    // The stream is a temporary and closes at the end of the statement, so the data is on disk
    // before the run reads it.
    void write(const std::string& data) { std::ofstream(folder + "/batch.txt") << data; }
    HRESULT ready() { return session.fireApplicationEvent(inventor::dispid::OnReady); }
};

// Comment and blank lines take no index: NOPE is 0, BROKEN 1, the model without an XML name 2, the
// line of 600 characters 3, the missing folder 4 and the good entry 5. Entry 2 is exported under
// the model's name, entry 3 is skipped, and no problem stops the entries after it.
TEST_F(BatchRunTest, ExportsEachEntryLogsEachProblemAndQuitsOnce) {
    write(
        "# models\n"
        "C:\\models\\NOPE.iam C:\\out\\nope.xml 1e-5 1e-5 1e-12\n"
        "C:\\models\\BROKEN.iam C:\\out\\broken.xml 1e-5 1e-5 1e-12\n"
        "\n"
        "C:\\models\\TWO_PART_ASM.iam\n" +
        std::string(600, 'x') + "\n" +
        "C:\\models\\TWO_PART_ASM.iam C:\\nowhere\\two.xml 1e-5 1e-5 1e-12\n"
        "C:\\models\\TWO_PART_ASM.iam C:\\out\\two.xml 1e-4 1e-4 1e-10\n");
    ASSERT_EQ(activate(true), S_OK);
    // Set beforehand, so that the check below shows the run switching it off and not just leaving
    // it alone.
    session.application().silentOperation = true;
    ASSERT_EQ(ready(), S_OK);
    const std::string log = contents(folder + "/batch_error.txt");
    // Compared up to the exporter's message; that part is looked for on its own below.
    EXPECT_EQ(log.substr(0, log.find("  Directory")),
              "Model file C:\\models\\NOPE.iam not found.\n"
              "Opening document C:\\models\\BROKEN.iam failed.\n"
              "Found empty XML file at index: 2\n"
              "  Using: C:\\models\\TWO_PART_ASM.xml\n"
              "Found empty model file at index: 3\n"
              "  Skipping this data.\n"
              "For data at index: 4\n");
    EXPECT_NE(log.find("  Directory C:\\nowhere\\ does not exist."), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(folder + "/models/TWO_PART_ASM.xml"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/two.xml"));
    // The run has to close the documents it opens, those of failed exports included.
    EXPECT_TRUE(session.data().documents.empty());
    EXPECT_FALSE(session.application().silentOperation);
    EXPECT_EQ(session.application().quitCalls, 1);
    // Nobody is there to answer a window in a batch run, so problems go to the log alone.
    EXPECT_TRUE(mfc::UiRecorder::instance().transcript().empty());
    // Another ready event does not run the batch again.
    std::filesystem::remove(folder + "/batch_error.txt");
    ASSERT_EQ(ready(), S_OK);
    EXPECT_EQ(session.application().quitCalls, 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/batch_error.txt"));
}

TEST_F(BatchRunTest, AComErrorOfAnEntryIsLoggedAndTheNextOneFollows) {
    write(
        "C:\\models\\TWO_PART_ASM.iam C:\\out\\one.xml 1 1 1\n"
        "C:\\models\\TWO_PART_ASM.iam C:\\out\\two.xml 1 1 1\n");
    ASSERT_EQ(activate(true), S_OK);
    // The failure strikes once, so the first entry meets it and the second, with the same model,
    // goes through.
    session.faults().fail("ComponentOccurrences.Count", inventor::FailureKind::ComError).only(1);
    ASSERT_EQ(ready(), S_OK);
    const std::string log = contents(folder + "/batch_error.txt");
    EXPECT_EQ(log.rfind("For data at index: 0\n  ", 0), 0u) << log;
    // The good entry leaves no trace in the log.
    EXPECT_EQ(log.find("index: 1"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/two.xml"));
    EXPECT_TRUE(session.data().documents.empty());
    EXPECT_EQ(session.application().quitCalls, 1);
}

TEST_F(BatchRunTest, AnXmlNameWithoutFolderGoesBesideTheModel) {
    write("C:\\models\\TWO_PART_ASM.iam bare.xml 1 1 1\n");
    ASSERT_EQ(activate(true), S_OK);
    ASSERT_EQ(ready(), S_OK);
    EXPECT_EQ(contents(folder + "/batch_error.txt"), "");
    // The name has no folder, so it takes that of the model, C:\models, and not the current one.
    EXPECT_TRUE(std::filesystem::exists(folder + "/models/bare.xml"));
}

TEST_F(BatchRunTest, AnUnreadyInventorStartsNoRun) {
    write("C:\\models\\TWO_PART_ASM.iam C:\\out\\one.xml 1 1 1\n");
    ASSERT_EQ(activate(true), S_OK);
    // The event alone is not enough: the application must also say that it is ready. Otherwise the
    // run neither starts nor quits Inventor.
    session.application().ready = false;
    ASSERT_EQ(ready(), S_OK);
    EXPECT_EQ(session.application().quitCalls, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/batch_error.txt"));
}

// Both places fail at once: the data file does not exist, and the log is sent to a folder that
// does not exist.
class BatchPlaceTest : public BatchRunTest {
  protected:
    BatchPlaceTest()
        : BatchRunTest(
              {{"INVENTOR2MB_BATCH_MODE", "%F/missing.txt"}, {"TEMP_FILE_LOC", "%F/no/such/folder"}}) {}
};

TEST_F(BatchPlaceTest, AnUnwritableLogAndAnUnreadableDataFileStillQuit) {
    ASSERT_EQ(activate(true), S_OK);
    ASSERT_EQ(ready(), S_OK);
    // Inventor must quit even with nothing read and nowhere to report it, or an unattended run
    // would hang.
    EXPECT_EQ(session.application().quitCalls, 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/no"));
}

class BatchMissingFileTest : public BatchRunTest {
  protected:
    BatchMissingFileTest() : BatchRunTest({{"INVENTOR2MB_BATCH_MODE", "%F/missing.txt"}}) {}
};

TEST_F(BatchMissingFileTest, AnUnreadableDataFileIsOneLineOfTheLog) {
    ASSERT_EQ(activate(true), S_OK);
    ASSERT_EQ(ready(), S_OK);
    // The log is named after the data file and lies beside it: missing.txt gives
    // missing_error.txt.
    EXPECT_EQ(contents(folder + "/missing_error.txt"),
              "Batch data file " + folder + "/missing.txt cannot be read.\n");
    EXPECT_EQ(session.application().quitCalls, 1);
}

// TEMP_FILE_LOC is a path on the mapped drive, so "C:\out" leads to the out folder that the base
// class made.
class BatchTempFolderTest : public BatchRunTest {
  protected:
    BatchTempFolderTest()
        : BatchRunTest({{"INVENTOR2MB_BATCH_MODE", "%F/batch.txt"},
                        {"TEMP_FILE_LOC", "C:\\out"},
                        {"CADOption", "STL"}}) {}
};

TEST_F(BatchTempFolderTest, WritesTheXmlAndTheLogIntoTheTemporaryFolder) {
    // No XML name here: the numbers follow the model directly. The name is made from the model,
    // and the file goes to the temporary folder instead of beside the model.
    write("C:\\models\\TWO_PART_ASM.iam 1e-5 1e-5 1e-12\n");
    ASSERT_EQ(activate(true), S_OK);
    ASSERT_EQ(ready(), S_OK);
    EXPECT_EQ(contents(folder + "/out/batch_error.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/TWO_PART_ASM.xml"));
    bool stl = false;
    // The names of the geometry files are left open; one with the extension .STL, in capitals, is
    // enough.
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/out"))
        stl = stl || entry.path().extension() == ".STL";
    EXPECT_TRUE(stl);
}

}  // namespace
