// The add-in library registered, loaded, connected and disconnected as SolidWorks does it:
// DllRegisterServer into the registry, creation by class identifier from SolidWorks' add-in key,
// the callback object called by name, and the document sinks seen on the documents' events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinTestHost.h"
#include "com/Com.h"
#include "mfc/COleObjectFactory.h"
#include "mfc/MessageBox.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "fixture/FixtureLoader.h"
#include "solidworks/Document.h"
#include "solidworks/FixtureDocuments.h"
#include <fstream>
#include <sstream>

namespace {

// These texts are compared character by character with what registration writes and are spliced
// into key paths, so braces and upper case are part of the value.
const std::string kClass = "{3BE6C245-07C3-4BDD-A343-5FAE79CF1059}";
const std::string kAppId = "{877AD480-A9BB-45B8-84AE-DEF18E8CF76C}";
const std::string kLibrary = "{2A72AB52-C57D-4673-89E0-B5E54CC76F5E}";

// A text event argument over a text the caller keeps.
VARIANT textArgument(const com::ComBstr& text) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    // The BSTR is borrowed: passing this VARIANT to VariantClear would free a string that text
    // still owns, and text must outlive the event call.
    argument.bstrVal = text.get();
    return argument;
}

// Each test calls start itself, since the environment differs between tests. TearDown then proves
// that disconnecting and unloading leave no SolidWorks object, no library lock and no BSTR behind.
// The helpers app, call and sinks work on members that start sets, so they belong between those
// two calls.
class ShellTest : public ::testing::Test {
  protected:
    void start(std::map<std::string, std::string> environment = {}) {
        // Read before the test's environment snapshot hides the process environment.
        binDir = platform::Environment::value("VYR_BIN_DIR");
        sourceDir = platform::Environment::value("VYR_SOURCE_DIR");
        // The environment must be in place before the library is loaded and registered, because
        // tests vary the add-in's behaviour through it.
        test = std::make_unique<AddinTestHost>(std::move(environment));
        // Taken after the host exists and before the library loads, so the comparison in TearDown
        // covers what loading, registering and the test itself allocated.
        bstrsBefore = com::liveBstrCount();
        library = platform::Library::load(binDir, "solidworks_addin.dll");
        ASSERT_TRUE(library.isLoaded()) << library.error();
        ASSERT_EQ(call("DllRegisterServer"), S_OK);
    }
    // gtest runs this after each test, and the test that loops over cases also calls it itself.
    // Since test is null after the first run, a second run skips the checks.
    void TearDown() override {
        if (test) {
            // The application goes first because it holds add-in objects; after that the object
            // count can be 0 and DllCanUnloadNow can answer S_OK. The library must still be loaded
            // here, as call looks the function up in it.
            test->application->shutDown();
            test->application.reset();
            EXPECT_EQ(sw::liveObjects(), 0u);
            EXPECT_EQ(call("DllCanUnloadNow"), S_OK);
            EXPECT_EQ(com::liveBstrCount(), bstrsBefore);
            CoFreeUnusedLibraries();
        }
        // The ledger outlives a test, so a failure armed but not used up would hit a registration
        // in the next one.
        mfc::COleObjectFactory::ledger().clearFailures();
        library = platform::Library();
        test.reset();
    }
    HRESULT call(const char* function) { return library.function<HRESULT (*)()>(function)(); }
    sw::Application& app() { return *test->application.get(); }
    // Each kind of document has its own events interface, so events must fit the document:
    // DIID_DPartDocEvents for a part, DIID_DAssemblyDocEvents for an assembly,
    // DIID_DDrawingDocEvents for a drawing.
    std::size_t sinks(sw::Document& document, const IID& events) {
        return sw::Application::documentEvents(document).connections(events);
    }

    std::unique_ptr<AddinTestHost> test;
    platform::Library library;
    std::string binDir;
    std::string sourceDir;
    std::size_t bstrsBefore = 0;
};

TEST_F(ShellTest, RegistrationWritesTheTreeAndUnregistrationKeepsTheSharedKeys) {
    start();
    struct Value {
        std::string key;
        std::string name;
        std::string text;
    };
    const std::string classKey = "HKCR\\CLSID\\" + kClass;
    // An empty name stands for the key's default value. The InprocServer32 row expects the .so
    // file in binDir, although start asks for the library by its .dll name.
    const Value values[] = {
        {"HKCR\\AppID\\" + kAppId, "", "sldwks2mb"},
        {"HKCR\\AppID\\sldwks2mb.DLL", "AppID", kAppId},
        {"HKCR\\sldwks2mb.Sldwks2mbApp.1", "", "Sldwks2mbApp Class"},
        {"HKCR\\sldwks2mb.Sldwks2mbApp.1\\CLSID", "", kClass},
        {"HKCR\\sldwks2mb.Sldwks2mbApp", "", "Sldwks2mbApp Class"},
        {"HKCR\\sldwks2mb.Sldwks2mbApp\\CLSID", "", kClass},
        {"HKCR\\sldwks2mb.Sldwks2mbApp\\CurVer", "", "sldwks2mb.Sldwks2mbApp.1"},
        {classKey, "", "Sldwks2mbApp Class"},
        {classKey + "\\ProgID", "", "sldwks2mb.Sldwks2mbApp.1"},
        {classKey + "\\VersionIndependentProgID", "", "sldwks2mb.Sldwks2mbApp"},
        {classKey + "\\InprocServer32", "", platform::joinPath(binDir, "solidworks_addin.so")},
        {classKey + "\\InprocServer32", "ThreadingModel", "apartment"},
        {classKey + "\\TypeLib", "", kLibrary},
        {"HKLM\\SOFTWARE\\SolidWorks\\AddIns\\" + kClass, "Description", "Kestrane Multibody Link AddIn"},
        {"HKLM\\SOFTWARE\\SolidWorks\\AddIns\\" + kClass, "Title", "Kestrane Multibody Link"},
        {"HKCR\\TypeLib\\" + kLibrary + "\\1.0", "",
         "SolidWorks to Kestrane Multibody CAD Translator 1.0 Type Library"},
    };
    for (const Value& value : values)
        EXPECT_EQ(com::Registry::getString(value.key, value.name), value.text)
            << value.key << " " << value.name;
    // Programmable counts by its presence alone, and the default value of the add-in's own key is
    // a number, so both are checked outside the table of texts.
    EXPECT_TRUE(com::Registry::keyExists(classKey + "\\Programmable"));
    EXPECT_EQ(com::Registry::getDword("HKLM\\SOFTWARE\\SolidWorks\\AddIns\\" + kClass, ""), 0u);

    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    // The library's own keys must go, while the parents checked further down are shared with other
    // registrations and must stay.
    for (const char* gone :
         {"HKCR\\sldwks2mb.Sldwks2mbApp.1", "HKCR\\sldwks2mb.Sldwks2mbApp", "HKCR\\AppID\\sldwks2mb.DLL"})
        EXPECT_FALSE(com::Registry::keyExists(gone)) << gone;
    EXPECT_FALSE(com::Registry::keyExists(classKey));
    EXPECT_FALSE(com::Registry::keyExists("HKCR\\AppID\\" + kAppId));
    EXPECT_FALSE(com::Registry::keyExists("HKLM\\SOFTWARE\\SolidWorks\\AddIns\\" + kClass));
    for (const char* kept : {"HKCR\\AppID", "HKCR\\CLSID", "HKLM\\SOFTWARE", "HKLM\\SOFTWARE\\SolidWorks",
                             "HKLM\\SOFTWARE\\SolidWorks\\AddIns"})
        EXPECT_TRUE(com::Registry::keyExists(kept)) << kept;
    // Registered again for the teardown's unload.
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
}

// failNext arms a single failure, so it is armed again for each entry point, and both must turn
// the E_FAIL into SELFREG_E_CLASS. The last call meets no armed failure and leaves the library
// registered again.
TEST_F(ShellTest, AFailingFactoryUpdateGivesTheClassRegistrationFailure) {
    start();
    mfc::COleObjectFactory::ledger().failNext("UpdateRegistryAll", E_FAIL);
    EXPECT_EQ(call("DllRegisterServer"), SELFREG_E_CLASS);
    mfc::COleObjectFactory::ledger().failNext("UpdateRegistryAll", E_FAIL);
    EXPECT_EQ(call("DllUnregisterServer"), SELFREG_E_CLASS);
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
}

TEST_F(ShellTest, TheLibraryHandsOutTheClassObjectsOfItsFiveClassesAndCountsTheirLocks) {
    start();
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    const GetClassObject getClassObject = library.function<GetClassObject>("DllGetClassObject");
    for (const char* text :
         {"{3BE6C245-07C3-4BDD-A343-5FAE79CF1059}", "{98367D4E-7360-4F5D-8D14-ABD87B800790}",
          "{D6ACB987-03E7-4BE1-973F-E37875EEFAA0}", "{672A00AB-D562-47FE-9D36-8609153727A4}",
          "{A1CA1469-67A0-42DF-96DC-145D145B97C5}"}) {
        SCOPED_TRACE(text);
        CLSID clsid;
        ASSERT_TRUE(com::guidFromString(text, clsid));
        com::ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(clsid, IID_IClassFactory, factory.putVoid()), S_OK);
        com::ComPtr<IUnknown> object;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.putVoid()), S_OK);
        EXPECT_EQ(call("DllCanUnloadNow"), S_FALSE);
        object.reset();
        // The answer is S_OK although factory is still held: a pointer to the class object alone
        // does not keep the library in use, whereas a created object or a LockServer does.
        EXPECT_EQ(call("DllCanUnloadNow"), S_OK);
        factory->LockServer(TRUE);
        EXPECT_EQ(call("DllCanUnloadNow"), S_FALSE);
        // The lock is taken back, otherwise the next class and TearDown would still see S_FALSE.
        factory->LockServer(FALSE);
    }
    com::ComPtr<IClassFactory> none;
    // An interface identifier serves here as a class identifier that is none of the five.
    EXPECT_EQ(getClassObject(IID_IDispatch, IID_IClassFactory, none.putVoid()), CLASS_E_CLASSNOTAVAILABLE);
}

// The eight calls expected at connect, compared in order with menuLog. In AddMenuItem2 the second
// argument is the cookie and the fifth names the callback member to run when the item is chosen.
// An item text reads from the inside outwards: "Kestrane Multibody...@Export@Kestrane Multibody
// Link" sits in Export, which sits in the add-in's menu.
const std::vector<std::string> kMenuLines = {
    "AddMenu(2, \"Kestrane Multibody Link\", 6)",
    "AddMenuItem2(2, 1, \"Export@Kestrane Multibody Link\", -1, null, null, \",Export\")",
    "AddMenuItem2(2, 1, \"Kestrane Multibody...@Export@Kestrane Multibody Link\", -1, \"ExportCADXML\", "
    "null, "
    "\",Export for Kestrane Multibody\")",
    "AddMenuItem2(2, 1, \"Settings...@Kestrane Multibody Link\", -1, \"ShowPropMgrPage\", null, \",Configure "
    "Settings\")",
    "AddMenuItem2(2, 1, \"Help@Kestrane Multibody Link\", -1, \"ShowHelp\", null, \",Opens Help\")",
    "AddMenuItem2(2, 1, \"Demos@Kestrane Multibody Link\", -1, \"ShowDemo\", null, \",Opens Demo\")",
    "AddMenuItem2(2, 1, \"@Kestrane Multibody Link\", -1, null, null, null)",
    "AddMenuItem2(2, 1, \"&About Kestrane Multibody Link...@Kestrane Multibody Link\", -1, \"ShowAboutDlg\", "
    "null, "
    "\",Displays program information, version number, and copyright.\")",
};
// Expected after the menu lines, and only in the case that sets the environment variable.
const std::string kAddSaveAs =
    "AddFileSaveAsItem2(1, \"SaveAsDorvantXml\", \"Kestrane Multibody Link (*.xml)\", \"xml\", 2)";
const std::vector<std::string> kRemoveLines = {
    "RemoveMenu(2, \"Kestrane Multibody Link\", null)",
    "RemoveFileSaveAsItem2(1, \"SaveAsDorvantXml\", \"Kestrane Multibody Link (*.xml)\", \"xml\", 2)",
};

TEST_F(ShellTest, ConnectAddsTheMenuAndDisconnectRemovesItAndTheFileTypeEvenWhenNeverAdded) {
    struct Case {
        bool saveAsVariable;
    };
    // Both passes go through a full start and TearDown, so the second begins with a newly loaded
    // library and an empty menu log.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.saveAsVariable);
        std::map<std::string, std::string> environment;
        if (c.saveAsVariable)
            environment["KestraneMultibodyImportXML"] = "";
        start(environment);
        ASSERT_EQ(app().loadAddins(), 1);
        EXPECT_EQ(app().connectResults, std::vector<VARIANT_BOOL>{VARIANT_TRUE});
        EXPECT_EQ(app().callbackCookie, 1);
        EXPECT_NE(app().callbackObject(), nullptr);
        EXPECT_EQ(app().events().connections(DIID_DSldWorksEvents), 1u);
        std::vector<std::string> expected = kMenuLines;
        if (c.saveAsVariable)
            expected.push_back(kAddSaveAs);
        // Eight entries without the variable, nine with it.
        EXPECT_EQ(app().menuLog, expected);
        EXPECT_EQ(app().saveAsTypes.size(), c.saveAsVariable ? 1u : 0u);
        // The page exists from connect on.
        EXPECT_EQ(sw::Calls::count("ISldWorks::CreatePropertyManagerPage"), 1u);

        app().unloadAddins();
        // The log is not cleared in between, so the two removals follow the earlier lines: ten
        // entries in the first pass, eleven in the second.
        expected.insert(expected.end(), kRemoveLines.begin(), kRemoveLines.end());
        EXPECT_EQ(app().menuLog, expected);
        EXPECT_EQ(app().disconnectResults, std::vector<VARIANT_BOOL>{VARIANT_TRUE});
        EXPECT_TRUE(app().menus.empty());
        EXPECT_TRUE(app().saveAsTypes.empty());
        EXPECT_EQ(app().events().connections(DIID_DSldWorksEvents), 0u);
        EXPECT_EQ(app().callbackModule != 0, true);
        // Ends this pass before the next start replaces the members.
        TearDown();
    }
}

TEST_F(ShellTest, DocumentsOpenAtConnectAndLoadedLaterGetOneSinkEachUntilDestroyedOrDisconnected) {
    start();
    // Both documents exist before the add-in loads, so their sinks come from the walk at connect
    // and not from a load event.
    sw::Document& part = app().addDocument(sw::swDocPART, L"C:\\m\\PLATE.SLDPRT");
    sw::Document& assembly = app().addDocument(sw::swDocASSEMBLY, L"C:\\m\\ARM.SLDASM");
    ASSERT_EQ(app().loadAddins(), 1);
    EXPECT_EQ(sinks(part, DIID_DPartDocEvents), 1u);
    EXPECT_EQ(sinks(assembly, DIID_DAssemblyDocEvents), 1u);

    // Adding a document attaches nothing by itself; the load event raised by openDocument does.
    sw::Document& drawing = app().addDocument(sw::swDocDRAWING, L"C:\\m\\ARM.SLDDRW");
    app().openDocument(drawing);
    EXPECT_EQ(sinks(drawing, DIID_DDrawingDocEvents), 1u);
    // The same load event again adds no second sink.
    app().openDocument(drawing);
    EXPECT_EQ(sinks(drawing, DIID_DDrawingDocEvents), 1u);

    app().closeDocument(part);
    // Three fits one walk at connect plus one for each of the drawing's two load events; closing
    // the part adds none.
    EXPECT_EQ(sw::Calls::count("ISldWorks::IGetFirstDocument2"), 3u);
    sw::Document& other = app().addDocument(sw::swDocPART, L"C:\\m\\OTHER.SLDPRT");
    // A load event whose name matches no title attaches nothing.
    com::ComBstr name(L"NOT-OPEN.SLDPRT");
    const VARIANT argument = textArgument(name);
    // A name that is not found is no failure to the caller, so the event still answers S_OK.
    EXPECT_EQ(app().fireEvent(11, {argument}), S_OK);
    EXPECT_EQ(sinks(other, DIID_DPartDocEvents), 0u);

    app().unloadAddins();
    EXPECT_EQ(app().disconnectResults, std::vector<VARIANT_BOOL>{VARIANT_TRUE});
    EXPECT_EQ(sinks(assembly, DIID_DAssemblyDocEvents), 0u);
    EXPECT_EQ(sinks(drawing, DIID_DDrawingDocEvents), 0u);
}

TEST_F(ShellTest, AFailedDocumentAdviseStopsTheWalkAndTheLoadEventFails) {
    start();
    sw::Document& first = app().addDocument(sw::swDocPART, L"C:\\m\\A.SLDPRT");
    sw::Document& second = app().addDocument(sw::swDocPART, L"C:\\m\\B.SLDPRT");
    // Armed before loadAddins, because the walk during connect makes this Advise call.
    sw::Application::documentEvents(first).point(DIID_DPartDocEvents)->ledger().failNext("Advise", E_FAIL);
    ASSERT_EQ(app().loadAddins(), 1);
    // Still connected, but the walk stopped at the first document.
    EXPECT_EQ(app().connectResults, std::vector<VARIANT_BOOL>{VARIANT_TRUE});
    EXPECT_EQ(sinks(first, DIID_DPartDocEvents), 0u);
    EXPECT_EQ(sinks(second, DIID_DPartDocEvents), 0u);

    // This time the failure sits on the document named by the load event, so it reaches the caller
    // as E_FAIL. The repeated event finds the failure used up and attaches the sink.
    sw::Application::documentEvents(second).point(DIID_DPartDocEvents)->ledger().failNext("Advise", E_FAIL);
    com::ComBstr name(L"B.SLDPRT");
    const VARIANT argument = textArgument(name);
    EXPECT_EQ(app().fireEvent(11, {argument}), E_FAIL);
    EXPECT_EQ(app().fireEvent(11, {argument}), S_OK);
    EXPECT_EQ(sinks(second, DIID_DPartDocEvents), 1u);
    app().unloadAddins();
}

TEST_F(ShellTest, AFailedApplicationUnadviseStillDetachesEveryDocument) {
    start();
    sw::Document& part = app().addDocument(sw::swDocPART, L"C:\\m\\PLATE.SLDPRT");
    ASSERT_EQ(app().loadAddins(), 1);
    // The failure concerns the application's own events. It must show in the disconnect result
    // without keeping the document's sink attached.
    app().events().point(DIID_DSldWorksEvents)->ledger().failNext("Unadvise", E_FAIL);
    app().unloadAddins();
    EXPECT_EQ(app().disconnectResults, std::vector<VARIANT_BOOL>{VARIANT_FALSE});
    EXPECT_EQ(sinks(part, DIID_DPartDocEvents), 0u);
    // The application still holds the sink it could not let go of; it drops it when it exits.
    EXPECT_EQ(app().events().connections(DIID_DSldWorksEvents), 1u);
}

// Calls a member of the callback object as a late-bound caller does: name to identifier first,
// then Invoke without arguments. An unknown name returns its HRESULT and leaves status as it was.
// A result that is not a VT_I4 gives -99, which cannot be confused with the 0 and 1 the tests
// expect.
HRESULT invokeWithStatus(IDispatch* object, const wchar_t* member, long& status) {
    // GetIDsOfNames takes a writable text, so the literal is copied.
    std::wstring name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
    // Read before VariantClear, which resets the type.
    status = result.vt == VT_I4 ? result.lVal : -99;
    VariantClear(&result);
    return hr;
}

TEST_F(ShellTest, MenuStatesAnswerByNameAndThePageNeedsAnActiveDocument) {
    start();
    ASSERT_EQ(app().loadAddins(), 1);
    long status = -1;
    EXPECT_EQ(invokeWithStatus(app().callbackObject(), L"MenuEnable", status), S_OK);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(invokeWithStatus(app().callbackObject(), L"EnablePropMgrPage", status), S_OK);
    EXPECT_EQ(status, 0);
    sw::Document& assembly = app().addDocument(sw::swDocASSEMBLY, L"C:\\m\\ARM.SLDASM");
    app().openDocument(assembly);
    // The lower-case spelling must find the same member, so the name lookup has to ignore case.
    EXPECT_EQ(invokeWithStatus(app().callbackObject(), L"enablepropmgrpage", status), S_OK);
    EXPECT_EQ(status, 1);
    // This fails in GetIDsOfNames, before Invoke is reached.
    EXPECT_EQ(invokeWithStatus(app().callbackObject(), L"NoSuchMember", status), DISP_E_UNKNOWNNAME);
    app().unloadAddins();
}

TEST_F(ShellTest, TheAboutBoxCanBeShownAgainWhateverItAnswered) {
    start({{"SLDWKS2MB_NO_MODAL_DIALOGS", "1"}});
    ASSERT_EQ(app().loadAddins(), 1);
    // One answer is scripted, for the first box; the second choice must show the box again after
    // that Cancel.
    mfc::UiRecorder::instance().script("MessageBox", {mfc::IDCANCEL, L""});
    // The text must equal the item text in kMenuLines, menu path included.
    EXPECT_EQ(app().chooseMenuItem(L"&About Kestrane Multibody Link...@Kestrane Multibody Link"), S_OK);
    EXPECT_EQ(app().chooseMenuItem(L"&About Kestrane Multibody Link...@Kestrane Multibody Link"), S_OK);
    const auto& shown = mfc::UiRecorder::instance().transcript();
    // Shown although modal dialogs are suppressed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, L"About Kestrane(TM) Multibody(TM) Link");
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].flags, mfc::MB_OK);
    const std::wstring& text = shown[0].text;
    const std::wstring version = L"Kestrane Multibody Link Version 7.4";
    // Guards the subtraction below, which would wrap round for a text shorter than version.
    ASSERT_GE(text.size(), version.size());
    EXPECT_EQ(text.substr(text.size() - version.size()), version);
    EXPECT_NE(text.find(L"\n\n"), std::wstring::npos);
    app().unloadAddins();
}

TEST_F(ShellTest, TheExportMenuItemWritesTheDescriptionOfTheActiveAssembly) {
    start();
    std::unique_ptr<fixture::Fixture> robot = std::make_unique<fixture::Fixture>(
        fixture::loadFixture(platform::joinPath(sourceDir, "examples/two_part.json")));
    // Opened before loadAddins, so the documents are already there when the add-in walks them at
    // connect.
    sw::openFixture(app(), *robot);
    ASSERT_EQ(app().loadAddins(), 1);
    const std::string xmlPath = platform::joinPath(test->host.folder(), "robot.xml");
    // Scripted before the menu choice, since the dialog comes up while chooseMenuItem runs.
    mfc::UiRecorder::instance().script("FileDialog",
                                       {mfc::IDOK, std::wstring(xmlPath.begin(), xmlPath.end())});
    EXPECT_EQ(app().chooseMenuItem(L"Kestrane Multibody...@Export@Kestrane Multibody Link"), S_OK);

    std::ifstream file(xmlPath);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<KestraneMultibodyImportXML"), std::string::npos);
    // The end tag shows that the root element was written to its end and not broken off.
    EXPECT_NE(text.str().find("</KestraneMultibodyImportXML>"), std::string::npos);
    const auto& shown = mfc::UiRecorder::instance().transcript();
    // The file dialog and the completion message are all that may appear; a further message box
    // would make a third entry.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "FileDialog");
    EXPECT_EQ(shown[0].module, "solidworks_addin");
    EXPECT_EQ(shown[1].caption, L"Kestrane Multibody Link Export Complete");
    EXPECT_EQ(shown[1].text, L"The Kestrane Multibody Import XML file has been saved to the file: " +
                                 std::wstring(xmlPath.begin(), xmlPath.end()) + L".");
    app().unloadAddins();
}

}  // namespace
