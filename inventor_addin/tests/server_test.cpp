// The add-in as Inventor meets it: registered by its DllRegisterServer, created by class identifier
// through the COM layer, activated on the Inventor stand-in and deactivated again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IInventor2MbAddInServer.h"
#include "com/Com.h"
#include "inventor/DispatchObject.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "mfc/COleObjectFactory.h"
#include "mfc/ModuleState.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "platform/ScopedEnvironment.h"
#include "win32/ResourceModule.h"

namespace {

// The text form builds registry keys and the struct form kClassId goes to the COM calls, so both
// have to spell the same identifier. Class, interface and type library differ only in their last
// byte: 2D, 2E and 2F.
const char* const kClass = "{B7D0C1E2-4A3F-4E5B-9C6D-7E8F9A0B1C2D}";
const char* const kLibrary = "{B7D0C1E2-4A3F-4E5B-9C6D-7E8F9A0B1C2F}";
constexpr CLSID kClassId = {0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2D}};
constexpr IID kServerInterface = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2E}};

// A file that cannot be opened gives an empty string, because nothing is streamed from it. A debug
// log that was never written therefore compares like an empty one.
std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// mkdtemp replaces the six X in place, which is why the pattern is a modifiable string. The
// pointer it returns points into that string and is copied into the result before the pattern goes
// away.
std::string folderForTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inventor_addin_XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// One test's own registry, debug log and environment, with the add-in library loaded as a
// registration tool loads it.
class AddInTest : public ::testing::Test {
  protected:
    // The environment is built from folder, which works because folder is declared before it and
    // members are initialised in declaration order. Derived fixtures pass further variables
    // through extra.
    explicit AddInTest(std::map<std::string, std::string> extra = {})
        : environment(variables(folder, extra)) {}

    // Static, with the folder as a parameter, since it runs while the fixture is still being
    // constructed. The two paths are set last, so they win over entries of the same name in extra.
    static std::map<std::string, std::string> variables(const std::string& folder,
                                                        std::map<std::string, std::string> extra) {
        extra["VYR_COM_REGISTRY"] = folder + "/registry.json";
        extra["INVENTOR_DEBUG_FILE"] = folder + "/debug.txt";
        return extra;
    }
    // A fatal failure here skips the test body, but TearDown still runs. CoInitialize answers
    // S_FALSE on a thread that is already initialised, so demanding S_OK also shows that the
    // previous test balanced its call.
    void SetUp() override {
        const platform::PathParts parts = platform::splitPath(addInPath);
        library = platform::Library::load(parts.folder, parts.name);
        ASSERT_TRUE(library.isLoaded()) << library.error();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    // Armed failures and the factory ledger are reached through static calls and outlive the
    // fixture, so one that a test did not use up is cleared here before it can hit the next test.
    // The folder goes last, once COM, whose registry lies in it, is shut down.
    void TearDown() override {
        com::ComFaults::clear();
        mfc::COleObjectFactory::ledger().clearFailures();
        CoFreeUnusedLibraries();
        CoUninitialize();
        std::filesystem::remove_all(folder);
    }
    // Resolves the export by name on every call. The function type fits exports without
    // parameters; DllGetClassObject takes three, so its test names its own type.
    HRESULT call(const char* function) { return library.function<HRESULT (*)()>(function)(); }
    std::string debugLog() { return contents(folder + "/debug.txt"); }
    // classKey("Settings") gives the class key followed by \Settings. Without an argument it is
    // the class key itself, with no trailing backslash.
    std::string classKey(const std::string& below = "") {
        return std::string("HKCR\\CLSID\\") + kClass + (below.empty() ? "" : "\\" + below);
    }

    // INVENTOR_ADDIN has to be set before the tests start; SetUp splits the path into the folder
    // and the name that the loader takes.
    std::string addInPath = std::getenv("INVENTOR_ADDIN");
    // Has to stay above environment, whose initialiser reads it.
    std::string folder = folderForTest();
    platform::ScopedEnvironment environment;
    platform::Library library;
};

using RegistrationTest = AddInTest;

TEST_F(RegistrationTest, WritesTheRegistryTreeOfItsScript) {
    // The ledger keeps counting across the tests of the process, so the check at the end compares
    // with this starting value instead of with 1.
    const int updates = mfc::COleObjectFactory::ledger().calls("UpdateRegistryAll");
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    // An empty name stands for the default value of the key.
    struct Entry {
        std::string key;
        std::string name;
        std::string value;
    };
    const std::string progId = "HKCR\\inventor_addin.Inventor2MbAddInServer";
    const Entry entries[] = {
        {progId + ".1", "", "Inventor2MbAddInServer Class"},
        {progId + ".1\\CLSID", "", kClass},
        {progId, "", "Inventor2MbAddInServer Class"},
        {progId + "\\CLSID", "", kClass},
        {progId + "\\CurVer", "", "inventor_addin.Inventor2MbAddInServer.1"},
        {classKey(), "", "Kestrane Multibody Link"},
        {classKey("ProgID"), "", "inventor_addin.Inventor2MbAddInServer.1"},
        {classKey("VersionIndependentProgID"), "", "inventor_addin.Inventor2MbAddInServer"},
        {classKey("InprocServer32"), "", library.path()},
        {classKey("InprocServer32"), "ThreadingModel", "Apartment"},
        {classKey("TypeLib"), "", kLibrary},
        {classKey("Settings"), "LoadOnStartUp", "1"},
        {classKey("Settings"), "SupportedSoftwareVersionGreaterThan", "12.."},
        {classKey("Settings"), "Type", "Standard"},
        {classKey("Description"), "", ""},
    };
    // Comparing optionals makes a value that is missing fail just as a wrong one does, and the
    // streamed key and name tell which row it was.
    for (const Entry& entry : entries)
        EXPECT_EQ(com::Registry::getString(entry.key, entry.name), std::optional<std::string>(entry.value))
            << entry.key << " " << entry.name;
    // Version is a DWORD and not a string, so it cannot be a row of the table above.
    EXPECT_EQ(com::Registry::getDword(classKey("Settings"), "Version"), std::optional<std::uint32_t>(1));
    // The complete lists are compared, so a key or value that the script writes in addition fails
    // as well. The comparison depends on the order, which here is alphabetical.
    EXPECT_EQ(com::Registry::subKeys(classKey()),
              (std::vector<std::string>{"Description", "Implemented Categories", "InprocServer32", "ProgID",
                                        "Settings", "TypeLib", "VersionIndependentProgID"}));
    EXPECT_EQ(com::Registry::valueNames(classKey("Settings")),
              (std::vector<std::string>{"LoadOnStartUp", "SupportedSoftwareVersionGreaterThan", "Type",
                                        "Version"}));
    // The empty name in front is the default value, the path of the library.
    EXPECT_EQ(com::Registry::valueNames(classKey("InprocServer32")),
              (std::vector<std::string>{"", "ThreadingModel"}));
    EXPECT_EQ(com::Registry::subKeys(classKey("Implemented Categories")),
              (std::vector<std::string>{"{39AD2B5C-7A29-11D6-8E0A-0010B541CAA8}"}));
    EXPECT_EQ(com::Registry::getString(std::string("HKCR\\TypeLib\\") + kLibrary + "\\1.0", ""),
              std::optional<std::string>("inventor_addin 1.0 Type Library"));
    EXPECT_EQ(mfc::COleObjectFactory::ledger().calls("UpdateRegistryAll"), updates + 1);
}

TEST_F(RegistrationTest, UnregisteringRemovesWhatItOwnsAndKeepsTheClassesKey) {
    // A foreign class next to the add-in's own. It shows at the end that unregistering removes one
    // class and not the CLSID key with everything below it.
    ASSERT_TRUE(com::Registry::setString("HKCR\\CLSID\\{00000000-0000-0000-0000-0000000000AA}", "", "other"));
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    // A subkey that registration did not write. The class key can only be gone afterwards if the
    // whole tree below it is deleted, not just the entries of the script.
    ASSERT_TRUE(com::Registry::setString(classKey("Left by someone"), "", "x"));
    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    EXPECT_FALSE(com::Registry::keyExists(classKey()));
    EXPECT_FALSE(com::Registry::keyExists("HKCR\\inventor_addin.Inventor2MbAddInServer"));
    EXPECT_FALSE(com::Registry::keyExists("HKCR\\inventor_addin.Inventor2MbAddInServer.1"));
    EXPECT_FALSE(com::Registry::keyExists(std::string("HKCR\\TypeLib\\") + kLibrary));
    EXPECT_TRUE(com::Registry::keyExists("HKCR\\CLSID\\{00000000-0000-0000-0000-0000000000AA}"));
}

// The failures are armed one at a time and each is used up by the call that follows it, so every
// result belongs to the step armed just before.
TEST_F(RegistrationTest, FailuresOfTheTypeLibraryOrTheFactoriesAreReported) {
    const int updates = mfc::COleObjectFactory::ledger().calls("UpdateRegistryAll");
    com::ComFaults::failNext("RegisterTypeLib", TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(call("DllRegisterServer"), TYPE_E_REGISTRYACCESS);
    // The count is unchanged: a type library that cannot be registered ends the function before
    // the factories are asked.
    EXPECT_EQ(mfc::COleObjectFactory::ledger().calls("UpdateRegistryAll"), updates);
    mfc::COleObjectFactory::ledger().failNext("UpdateRegistryAll", E_FAIL);
    // The E_FAIL of the factories is not passed on but turned into SELFREG_E_CLASS, in both
    // directions. An error of the type library comes back as it is.
    EXPECT_EQ(call("DllRegisterServer"), SELFREG_E_CLASS);
    mfc::COleObjectFactory::ledger().failNext("UpdateRegistryAll", E_FAIL);
    EXPECT_EQ(call("DllUnregisterServer"), SELFREG_E_CLASS);
    com::ComFaults::failNext("UnRegisterTypeLib", TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(call("DllUnregisterServer"), TYPE_E_REGISTRYACCESS);
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the next call reads the registry.
    std::ofstream(folder + "/registry.json") << "not a registry";
    EXPECT_EQ(call("DllRegisterServer"), REGDB_E_WRITEREGDB);
}

class ServerTest : public AddInTest {
  protected:
    using AddInTest::AddInTest;
    // The base has to run first: it loads the library whose DllRegisterServer is called here.
    // Registration comes before any CoCreateInstance, since the class is found through the
    // registry.
    void SetUp() override {
        AddInTest::SetUp();
        ASSERT_EQ(call("DllRegisterServer"), S_OK);
    }
    // Inventor's way: the class from the registry, its class object, the instance.
    com::ComPtr<IInventor2MbAddInServer> create() {
        com::ComPtr<IInventor2MbAddInServer> server;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return one. After a failure the caller gets an empty pointer.
        EXPECT_EQ(
            CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, kServerInterface, server.putVoid()),
            S_OK);
        return server;
    }
    // S_OK means that neither an object nor a server lock keeps the library in memory, S_FALSE
    // that something does.
    HRESULT canUnload() { return call("DllCanUnloadNow"); }
};

// Follows the count behind DllCanUnloadNow through its sources: an instance, a class object, a
// server lock, and an instance that outlives the lock.
TEST_F(ServerTest, IsCreatedByProgIdAndClassAndCountsItsLocks) {
    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID(L"inventor_addin.Inventor2MbAddInServer", &found), S_OK);
    EXPECT_EQ(found, kClassId);
    com::ComPtr<IDispatch> viaProgId;
    ASSERT_EQ(CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, viaProgId.putVoid()),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    viaProgId.reset();
    EXPECT_EQ(canUnload(), S_OK);

    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
              S_OK);
    // A class object that is merely held does not count; it takes LockServer or an instance to
    // keep the library loaded.
    EXPECT_EQ(canUnload(), S_OK);
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnload(), S_FALSE);
    com::ComPtr<IInventor2MbAddInServer> server;
    ASSERT_EQ(factory->CreateInstance(nullptr, kServerInterface, server.putVoid()), S_OK);
    // The lock goes while the instance still lives, so the S_FALSE that follows is owed to the
    // instance alone.
    factory->LockServer(FALSE);
    EXPECT_EQ(canUnload(), S_FALSE);
    server.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ServerTest, AnswersInventorsAddInServerInterfaceAsItsOwn) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IUnknown> asInventors, identity, fromInventors;
    ASSERT_EQ(server.queryInterface(inventor::iid::ApplicationAddInServer, asInventors), S_OK);
    // Inventor's interface identifier is answered with the very pointer of the add-in's own
    // interface, so both share one method table. The casts to void* are there because the static
    // types differ.
    EXPECT_EQ(static_cast<void*>(asInventors.get()), static_cast<void*>(server.get()));
    ASSERT_EQ(server.queryInterface(IID_IUnknown, identity), S_OK);
    ASSERT_EQ(asInventors.queryInterface(IID_IUnknown, fromInventors), S_OK);
    // COM's identity rule: asking for IUnknown gives the same pointer whichever interface of the
    // object is asked.
    EXPECT_EQ(identity.get(), fromInventors.get());
}

// An outer object may only ask for IUnknown when it creates an inner one, as it needs the inner
// object's own reference counting. Another server merely plays the outer part here.
TEST_F(ServerTest, IsAggregatableForIUnknownOnly) {
    com::ComPtr<IInventor2MbAddInServer> outer = create();
    void* inner = nullptr;
    EXPECT_EQ(CoCreateInstance(kClassId, outer.get(), CLSCTX_INPROC_SERVER, kServerInterface, &inner),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(kClassId, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown, &inner), S_OK);
    // inner is a raw pointer, so its one reference is given back by hand, while outer is still
    // alive.
    static_cast<IUnknown*>(inner)->Release();
}

// IID_IDispatch serves as a class identifier that no factory offers. The add-in then passes the
// question on to MFC, and what MFC answers becomes the result of the export.
TEST_F(ServerTest, AnUnknownClassIsAskedOfTheFactoriesOfMfcToo) {
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    void* object = nullptr;
    const HRESULT hr =
        library.function<GetClassObject>("DllGetClassObject")(IID_IDispatch, IID_IClassFactory, &object);
    EXPECT_EQ(hr, CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_GE(mfc::COleObjectFactory::ledger().calls("AfxDllGetClassObject"), 1);
    // With the MFC lookup made to fail, its E_OUTOFMEMORY comes back in place of
    // CLASS_E_CLASSNOTAVAILABLE, which shows that the result is handed through unchanged.
    mfc::COleObjectFactory::ledger().failNext("AfxDllGetClassObject", E_OUTOFMEMORY);
    EXPECT_EQ(
        library.function<GetClassObject>("DllGetClassObject")(IID_IDispatch, IID_IClassFactory, &object),
        E_OUTOFMEMORY);
}

TEST_F(ServerTest, ExecuteCommandAndAutomationAreNotImplemented) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    for (LONG command : {0, 1, -7})
        EXPECT_EQ(server->ExecuteCommand(command), E_NOTIMPL);
    // The null check comes before the answer that nothing is implemented, hence a different code.
    EXPECT_EQ(server->get_Automation(nullptr), E_INVALIDARG);
    // An invalid pointer that is never followed. Starting from a value other than null shows that
    // the method clears the output even though it fails.
    IDispatch* result = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(server->get_Automation(&result), E_NOTIMPL);
    EXPECT_EQ(result, nullptr);
}

class ActivationTest : public ServerTest {
  protected:
    using ServerTest::ServerTest;
    // gtest builds a new fixture object for each test, so each one starts with a fresh session. It
    // is destroyed only after TearDown has run.
    inventor::Session session;
};

// The inner block releases server and site before the counts are compared. Strings must return to
// their starting number, and objects may exceed it only by the button definitions.
TEST_F(ActivationTest, ActivatesOnTheSiteAndDeactivatesLeavingNothingBehind) {
    const std::size_t bstrs = com::liveBstrCount();
    const std::size_t objects = inventor::DispatchObject::liveCount();
    {
        com::ComPtr<IInventor2MbAddInServer> server = create();
        com::ComPtr<IDispatch> site = session.addInSite();
        ASSERT_EQ(server->Activate(site.get(), VARIANT_TRUE), S_OK);
        EXPECT_EQ(session.data().ui.buttons.size(), 5u);
        EXPECT_EQ(session.data().ui.commandBars.size(), 1u);
        // One sink while active and none after Deactivate: the connection to the application
        // events is made and undone exactly once.
        EXPECT_EQ(session.applicationSinkCount(), 1u);
        // Without a batch data file the ready event starts nothing.
        EXPECT_EQ(session.fireApplicationEvent(inventor::dispid::OnReady), S_OK);
        EXPECT_EQ(session.application().quitCalls, 0);
        EXPECT_EQ(session.application().batchOption, 70000);

        EXPECT_EQ(server->Deactivate(), S_OK);
        EXPECT_EQ(session.applicationSinkCount(), 0u);
        // A second Deactivate finds nothing left to release.
        EXPECT_EQ(server->Deactivate(), S_OK);
        EXPECT_EQ(debugLog(), "");
    }
    EXPECT_EQ(canUnload(), S_OK);
    EXPECT_EQ(com::liveBstrCount(), bstrs);
    // The button definitions stay in Inventor.
    EXPECT_EQ(inventor::DispatchObject::liveCount(), objects + session.data().buttonObjects.size());
}

// The second argument tells whether this is the first load. With VARIANT_FALSE the five buttons
// are still created and the events connected, but no command bar is added.
TEST_F(ActivationTest, ALaterLoadBuildsTheUserInterfaceWithoutTheFirstTimeParts) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IDispatch> site = session.addInSite();
    ASSERT_EQ(server->Activate(site.get(), VARIANT_FALSE), S_OK);
    EXPECT_EQ(session.data().ui.buttons.size(), 5u);
    EXPECT_TRUE(session.data().ui.commandBars.empty());
    EXPECT_EQ(session.applicationSinkCount(), 1u);
    EXPECT_EQ(server->Deactivate(), S_OK);
}

TEST_F(ActivationTest, ADeactivateWithoutActivateTouchesNothing) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    // Taken after the server exists, so that any call Deactivate made into the session would raise
    // the total.
    const std::size_t calls = session.log().total();
    EXPECT_EQ(server->Deactivate(), S_OK);
    EXPECT_EQ(session.log().total(), calls);
}

// One row per call that Activate makes: the member made to fail, the result expected from Activate
// and the line expected in the debug log.
struct ActivationFailure {
    const char* member;
    HRESULT result;
    const char* logLine;  // empty: no line
};

TEST_F(ActivationTest, EachFailingCallEndsActivateWithItsResultAndLine) {
    const ActivationFailure failures[] = {
        {"ApplicationAddInSite.QueryInterface", E_NOINTERFACE,
         "Inventor2MbAddInServer:82:   ApplicationAddInSite query interface failed.\n"},
        {"ApplicationAddInSite.Application", E_ACCESSDENIED,
         "Inventor2MbAddInServer:85:   get_Application failed.\n"},
        {"Application.ApplicationEvents", E_ACCESSDENIED, ""},
        // The event source without its connection points.
        {"ApplicationEvents.QueryInterface", E_NOINTERFACE,
         "Inventor2MbAddInServer:125:   DispEventAdvise failed.\n"},
    };
    for (const ActivationFailure& failure : failures) {
        // Without this a line from the previous round could still be read and be taken for one of
        // this round.
        std::filesystem::remove(folder + "/debug.txt");
        session.faults().clear();
        // Each one a first load: the command bar of the last one goes.
        session.data().ui.commandBars.clear();
        // Each fault is armed with E_ACCESSDENIED, yet the two QueryInterface rows expect
        // E_NOINTERFACE: a refused query surfaces as a missing interface, while a failed property
        // read keeps its own code.
        session.faults().fail(failure.member).withResult(E_ACCESSDENIED);
        com::ComPtr<IInventor2MbAddInServer> server = create();
        com::ComPtr<IDispatch> site = session.addInSite();
        EXPECT_EQ(server->Activate(site.get(), VARIANT_TRUE), failure.result) << failure.member;
        EXPECT_EQ(session.applicationSinkCount(), 0u) << failure.member;
        // Deactivate has to succeed after an Activate that stopped halfway, whichever step it
        // stopped at.
        EXPECT_EQ(server->Deactivate(), S_OK);
        EXPECT_EQ(debugLog(), failure.logLine) << failure.member;
    }
}

// Here the event source does offer its connection point and the Advise itself is refused. The code
// of the source is returned as it is, with the same log line as for a source without connection
// points.
TEST_F(ActivationTest, AnAdviseTheSourceRefusesEndsActivate) {
    session.data()
        .applicationEvents->connectionPoint(inventor::iid::ApplicationEventsSink)
        ->ledger()
        .failNext("Advise", CONNECT_E_ADVISELIMIT);
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IDispatch> site = session.addInSite();
    EXPECT_EQ(server->Activate(site.get(), VARIANT_TRUE), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(server->Deactivate(), S_OK);
    EXPECT_EQ(debugLog(), "Inventor2MbAddInServer:125:   DispEventAdvise failed.\n");
}

TEST_F(ActivationTest, ANullSiteIsAFailedQueryNotACrash) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    EXPECT_EQ(server->Activate(nullptr, VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(server->Deactivate(), S_OK);
    EXPECT_EQ(debugLog(), "Inventor2MbAddInServer:82:   ApplicationAddInSite query interface failed.\n");
}

TEST_F(ActivationTest, ATextThatCannotBeAllocatedEndsActivateWithOutOfMemory) {
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IDispatch> site = session.addInSite();
    // Armed only once server and site exist, so that the failing allocation is one that Activate
    // makes.
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    EXPECT_EQ(server->Activate(site.get(), VARIANT_TRUE), E_OUTOFMEMORY);
    EXPECT_EQ(server->Deactivate(), S_OK);
    // Nothing of it is left half done: a later activation runs whole.
    EXPECT_EQ(server->Activate(site.get(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(session.applicationSinkCount(), 1u);
    EXPECT_EQ(server->Deactivate(), S_OK);
}

// Neither the main window handle nor the general options are needed for activation, so both reads
// may fail and Activate still answers S_OK.
TEST_F(ActivationTest, FailuresOfTheWindowAndOptionReadsAreIgnored) {
    session.faults().fail("Application.MainFrameHWND");
    session.faults().fail("Application.GeneralOptions");
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IDispatch> site = session.addInSite();
    EXPECT_EQ(server->Activate(site.get(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(server->Deactivate(), S_OK);
}

// The batch option as Activate and Deactivate leave it, by the batch variable.
struct BatchCase {
    // Without a value the fixture adds no batch variable to the environment.
    std::optional<std::string> batchMode;
    // Makes the first access to BatchOption fail, the one with which Activate saves the old value.
    bool failFirstRead;
    LONG duringRun;
    // -1 means that Deactivate leaves the option alone, so the value written during the run stays.
    LONG afterDeactivate;
};

class BatchTest : public ServerTest, public ::testing::WithParamInterface<BatchCase> {
  protected:
    // The variable has to be in the environment before the library is loaded in SetUp, so it is
    // passed to the base constructor. GetParam is already available at this point.
    BatchTest()
        : ServerTest(GetParam().batchMode ? std::map<std::string, std::string>{{"INVENTOR2MB_BATCH_MODE",
                                                                                *GetParam().batchMode}}
                                          : std::map<std::string, std::string>{}) {}
    inventor::Session session;
};

TEST_P(BatchTest, TheOptionIsSavedSetAndRestored) {
    if (GetParam().failFirstRead)
        session.faults().fail("ApplicationOptions.BatchOption").only(1);
    com::ComPtr<IInventor2MbAddInServer> server = create();
    com::ComPtr<IDispatch> site = session.addInSite();
    ASSERT_EQ(server->Activate(site.get(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(session.application().batchOption, GetParam().duringRun);
    // Differs from every expected value, so the check after Deactivate can tell a written option
    // from an untouched one.
    session.application().batchOption = 12345;  // whatever the run leaves
    EXPECT_EQ(server->Deactivate(), S_OK);
    // With the variable naming a file the option goes from 70000 to 70916, the run leaves 12345
    // and Deactivate puts back 70000. If the first read failed there is no saved value, and 70916
    // is what remains afterwards.
    EXPECT_EQ(session.application().batchOption,
              GetParam().afterDeactivate == -1 ? 12345 : GetParam().afterDeactivate);
}

INSTANTIATE_TEST_SUITE_P(ByVariable, BatchTest,
                         ::testing::Values(BatchCase{std::nullopt, false, 70000, -1},
                                           BatchCase{"", false, 70000, -1},
                                           BatchCase{"C:\\batch\\models.txt", false, 70916, 70000},
                                           BatchCase{"C:\\batch\\models.txt", true, 70916, 70916}));

// A site that notes, when Inventor's application is asked of it, which module state and resources
// were active: the add-in's own.
class ObservingSite final : public com::DispatchObject<IDispatch> {
  public:
    explicit ObservingSite(inventor::Session& session) : session_(session) {}
    // Both stay empty until the application is asked for, so a site that was never used fails the
    // comparison.
    std::string module;
    std::wstring projectName;

  private:
    // The site interface is answered with the plain IDispatch pointer. That is enough, because its
    // one member is reached through invokeMember.
    void* findInterface(REFIID riid) override {
        return riid == inventor::iid::ApplicationAddInSite ? static_cast<IDispatch*>(this)
                                                           : DispatchObject::findInterface(riid);
    }
    // Offers the application property and nothing else. The states are read inside the call, since
    // that is the only time at which the add-in's code is on the stack.
    HRESULT invokeMember(DISPID id, WORD, DISPPARAMS&, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != inventor::dispid::SiteApplication || result == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        module = mfc::AfxGetModuleState()->m_name;
        const win32::ResourceModule* resources =
            win32::ResourceModule::fromHandle(mfc::AfxGetResourceHandle());
        // A missing resource module or a missing string gives an empty name, which then fails the
        // comparison instead of stopping the test.
        projectName = resources != nullptr ? resources->string(100).value_or(L"") : L"";
        VariantInit(result);
        result->vt = VT_DISPATCH;
        // detach gives up the reference without releasing it, so the VARIANT owns it and the
        // caller has to clear it.
        result->pdispVal = session_.applicationObject().detach();
        return S_OK;
    }
    // Only a reference: the session has to outlive the site, as the member of the fixture does.
    inventor::Session& session_;
};

TEST_F(ActivationTest, RunsInTheAddInsModuleStateWithItsOwnResources) {
    com::ComPtr<IDispatch> site;
    ASSERT_EQ(com::createObject<ObservingSite>(IID_IDispatch, site.putVoid(), session), S_OK);
    com::ComPtr<IInventor2MbAddInServer> server = create();
    ASSERT_EQ(server->Activate(site.get(), VARIANT_TRUE), S_OK);
    // The downcast is valid because the object was created above as an ObservingSite.
    const auto& observed = *static_cast<ObservingSite*>(site.get());
    EXPECT_EQ(observed.module, "inventor_addin");
    EXPECT_EQ(observed.projectName, L"inventor_addin");
    // The switch lasts only as long as the call: once Activate has returned, the state of the host
    // is current again.
    EXPECT_EQ(mfc::AfxGetModuleState()->m_name, "host");
    EXPECT_EQ(server->Deactivate(), S_OK);
}

TEST_F(ActivationTest, IsReachedLateBoundAsWell) {
    com::ComPtr<IDispatch> server;
    ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, server.putVoid()),
              S_OK);
    // A modifiable string, because GetIDsOfNames takes pointers to characters that are not const.
    std::wstring name = L"Activate";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(server->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    com::ComPtr<IDispatch> site = session.addInSite();
    VARIANT arguments[2];  // last first
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_BOOL;
    arguments[0].boolVal = VARIANT_FALSE;
    VariantInit(&arguments[1]);
    arguments[1].vt = VT_DISPATCH;
    // Borrowed from site without an additional reference. The array is therefore never cleared, as
    // VariantClear would release a reference it does not own.
    arguments[1].pdispVal = site.get();
    DISPPARAMS params{arguments, nullptr, 2, 0};
    EXPECT_EQ(server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    // No command bar shows that VARIANT_FALSE arrived as the second argument, and so that the
    // reversed order was read correctly.
    EXPECT_TRUE(session.data().ui.commandBars.empty());
    name = L"Deactivate";
    // The assignment may have moved the characters, so the pointer is taken again.
    names[0] = name.data();
    ASSERT_EQ(server->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(session.applicationSinkCount(), 0u);
}

}  // namespace
