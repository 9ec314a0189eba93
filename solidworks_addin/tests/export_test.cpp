// The export command from the menu and from the save-as dialog: file choice, host check,
// assembly check, the translator (scripted here through its seam), the error file and what the
// user is shown.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "AddinObject.h"
#include "TestFiles.h"
#include "ExportTranslator.h"
#include "Sldwks2mbErrorDlg.h"
#include "mfc/CDialog.h"
#include "mfc/CFileDialog.h"
#include "mfc/COleMessageFilter.h"
#include "mfc/MessageBox.h"
#include "platform/Path.h"
#include "solidworks/Document.h"

namespace {

// What the scripted translator does in its run, and what it was given.
struct TranslatorScript {
    // Returned by Export() when no failure is set; an empty text means a run without constraint
    // errors.
    std::string errors;
    // When set, Export() throws and the errors text above is not used.
    std::optional<std::string> failure;
    // Counts only when failure has a value. The thrown text is then the fixed literal in Export(),
    // so the failure's own text is not used.
    bool failureAsLiteral = false;
};

// Lives in the fixture and not in the translator, so a test can still read it once the export has
// destroyed its translator.
struct TranslatorRecord {
    std::string path;
    // These defaults equal the add-in's own defaults, so a test that wants to prove the setters
    // were called has to ask for other values, such as STL and true.
    GeometryFormat format = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string prefix;
    bool ran = false;
    // Set from the translator's destructor, which shows that the command let the translator go,
    // also after a throw.
    bool destroyed = false;
};

// Stands where the real translator would: it stores what the command sets, then ends its run the
// way the script says. It owns neither the script nor the record; both belong to the fixture.
class ScriptedTranslator final : public sldwks2mb::ExportTranslator {
  public:
    ScriptedTranslator(const TranslatorScript& script, TranslatorRecord& record)
        : script_(script), record_(record) {}
    ~ScriptedTranslator() override { record_.destroyed = true; }
    void SetGeometryFormat(GeometryFormat format) override { record_.format = format; }
    void SetExportFrames(bool exportFrames) override { record_.exportFrames = exportFrames; }
    void SetFramePrefix(const std::string& prefix) override { record_.prefix = prefix; }
    std::string Export() override {
        // Set before any throw, so a failing run still counts as run.
        record_.ran = true;
        // Throws a const char*, while the next branch throws a std::string. C++ does not convert
        // between the two when matching handlers, so the command must cope with each type. This
        // test comes first because the next condition also holds here.
        if (script_.failure && script_.failureAsLiteral)
            throw "  IGetModelDoc failed";
        if (script_.failure)
            throw *script_.failure;
        return script_.errors;
    }

  private:
    // Read at Export() time, so a test can change the fixture's script between two exports and the
    // next one follows it.
    const TranslatorScript& script_;
    // Refers into the fixture's records vector, which may move its elements when it grows. The
    // translator must therefore be gone before the next export adds a record.
    TranslatorRecord& record_;
};

// True when the file can be opened for reading, so an empty file counts as existing.
bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

// Expected whenever the host cannot be reached, both for an export and for the help and demo
// commands.
const std::string kHostMessage =
    "Could not start TALVOX. Check your TALVOX installation. Consult documentation to identify possible "
    "causes of "
    "failure.";

// Each test builds a host and an add-in with start(), sets up a document and a dialog answer, runs
// a command and then reads the recorded windows, the records and the files. Tests with a case
// table call start() and TearDown() themselves for each row.
class ExportTest : public ::testing::Test {
  protected:
    void start(std::map<std::string, std::string> environment = {}, bool hostRegistered = true) {
        test = std::make_unique<AddinTestHost>(std::move(environment), hostRegistered);
        // The add-in is built on the host, so the host comes first here and goes last in
        // TearDown().
        addin = std::make_unique<AddinObject>(*test);
        scriptTranslator();
        // Needs the new host's folder, so it is not known before start() has run. The error file
        // for this name is robot_error.txt beside it.
        xmlPath = platform::joinPath(test->host.folder(), "robot.xml");
    }
    // Every export from now on runs the scripted translator.
    void scriptTranslator() {
        // The maker captures this fixture and is kept outside it, so TearDown() has to take it
        // back before the fixture is destroyed.
        sldwks2mb::SetTranslatorMaker([this](ISldWorks*, const std::string& path) {
            // The record is added when the translator is made, not when it runs, so the size of
            // records counts made translators.
            records.emplace_back();
            records.back().path = path;
            return std::make_unique<ScriptedTranslator>(script, records.back());
        });
    }
    // Also called by hand at the end of a table row, after which gtest calls it once more. The
    // check on test lets that second call pass with nothing left to release.
    void TearDown() override {
        // The add-in goes before the application shuts down, so that it gives back its SolidWorks
        // objects while the application still exists.
        addin.reset();
        sldwks2mb::SetTranslatorMaker(nullptr);
        // Removes the filter that the message delay test installs; the other tests install none.
        mfc::AfxOleInstallMessageFilter(false);
        if (test) {
            test->application->shutDown();
            // The host's own reference goes before the count, so an object still alive afterwards
            // is one that somebody failed to let go.
            test->application.reset();
            EXPECT_EQ(sw::liveObjects(), 0u);
        }
        test.reset();
    }
    // The path matters to the file dialog test: ROBOT.SLDASM is where the proposed name ROBOT.xml
    // comes from.
    sw::Document& openAssembly() {
        sw::Document& assembly =
            test->application->addDocument(sw::swDocASSEMBLY, L"C:\\models\\ROBOT.SLDASM");
        test->application->openDocument(assembly, false);
        return assembly;
    }
    // One scripted answer serves one dialog, so a test that exports twice calls this twice. With
    // no answer scripted the dialog counts as cancelled. The path is widened char by char, which
    // fits ASCII names.
    void answerFileDialog(const std::string& path) {
        mfc::UiRecorder::instance().script("FileDialog", {mfc::IDOK, std::wstring(path.begin(), path.end())});
    }
    // Gives one line for each window in the order shown. Only a message box adds its text; a file
    // dialog with an empty caption becomes "FileDialog: " with the trailing blank, which the
    // expected lists repeat.
    std::vector<std::string> shown() const {
        std::vector<std::string> lines;
        for (const mfc::UiShown& window : mfc::UiRecorder::instance().transcript()) {
            std::string line = window.kind + ": " + std::string(window.caption.begin(), window.caption.end());
            if (window.kind == "MessageBox")
                line += ": " + std::string(window.text.begin(), window.text.end());
            lines.push_back(line);
        }
        return lines;
    }

    std::unique_ptr<AddinTestHost> test;
    // Declared after test, so that it is destroyed first even if TearDown() did not run to its
    // end.
    std::unique_ptr<AddinObject> addin;
    TranslatorScript script;
    std::vector<TranslatorRecord> records;
    std::string xmlPath;
};

// Every row expects the file dialog first, even without a document, so the file is chosen before
// any check can stop the export. A missing document then ends it silently, while a wrong type or
// an absent host is told in a message box.
TEST_F(ExportTest, TheCommandRunsItsRoadAsTheSituationSays) {
    struct Case {
        const char* name;
        long documentType;  // 0: no document
        bool hostRegistered;
        // False scripts no answer, which the dialog reports as a cancel.
        bool dialogAnswered;
        TranslatorScript script;
        bool translatorRuns;
        std::vector<std::string> shown;
    };
    // The table is built before start(), when the path is still unknown. The success row therefore
    // ends in "XML." and the loop below puts the path in its place.
    const std::string saved = "The Kestrane Multibody Import XML file has been saved to the file: ";
    const Case cases[] = {
        {"no document", 0, true, true, {}, false, {"FileDialog: "}},
        {"not an assembly",
         sw::swDocPART,
         true,
         true,
         {},
         false,
         {"FileDialog: ", "MessageBox: Dorvantrelle Link Error: Only assembly document can be exported."}},
        {"host absent",
         sw::swDocASSEMBLY,
         false,
         true,
         {},
         false,
         {"FileDialog: ", "MessageBox: Dorvantrelle Link Error: " + kHostMessage}},
        {"dialog cancelled", sw::swDocASSEMBLY, true, false, {}, false, {"FileDialog: "}},
        {"call failed",
         sw::swDocASSEMBLY,
         true,
         true,
         {"", std::string("  IGetModelDoc failed"), false},
         true,
         {"FileDialog: ", "MessageBox: Dorvantrelle Link Error:   IGetModelDoc failed"}},
        {"literal failure",
         sw::swDocASSEMBLY,
         true,
         true,
         {"", std::string("x"), true},
         true,
         {"FileDialog: ", "MessageBox: Dorvantrelle Link Error:   IGetModelDoc failed"}},
        {"message failure",
         sw::swDocASSEMBLY,
         true,
         true,
         {"", std::string("Resolve all components and try again."), false},
         true,
         {"FileDialog: ", "MessageBox: Dorvantrelle Link Error: Resolve all components and try again."}},
        {"success",
         sw::swDocASSEMBLY,
         true,
         true,
         {},
         true,
         {"FileDialog: ", "MessageBox: Kestrane Multibody Link Export Complete: " + saved + "XML."}},
    };
    // Every row gets its own host and add-in, and the whole transcript is compared, so a window
    // left over from an earlier row would show as a difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({}, c.hostRegistered);
        script = c.script;
        if (c.documentType != 0) {
            sw::Document& document =
                test->application->addDocument(c.documentType, L"C:\\models\\ROBOT.SLDASM");
            test->application->openDocument(document, false);
        }
        if (c.dialogAnswered)
            answerFileDialog(xmlPath);
        EXPECT_EQ((*addin)->ExportCADXML(), S_OK);
        std::vector<std::string> expected = c.shown;
        for (std::string& line : expected) {
            // Matches only the ending "file: XML.", because the earlier "Import XML file" has no
            // full stop after XML. Three characters are replaced, so the sentence keeps its full
            // stop after the path.
            const std::string::size_type at = line.find("XML.");
            if (at != std::string::npos)
                line.replace(at, 3, xmlPath);
        }
        EXPECT_EQ(shown(), expected);
        // Must stop the test on a mismatch, since records[0] is read next. A row that ends before
        // the translator expects no record at all.
        ASSERT_EQ(records.size(), c.translatorRuns ? 1u : 0u);
        if (c.translatorRuns) {
            EXPECT_TRUE(records[0].ran);
            // Holds for the throwing rows too: the translator is destroyed although Export() did
            // not return.
            EXPECT_TRUE(records[0].destroyed);
            EXPECT_EQ(records[0].path, xmlPath);
        }
        // No error file on any of these roads.
        EXPECT_FALSE(exists(platform::joinPath(test->host.folder(), "robot_error.txt")));
        // Ends the row as gtest would end a test, so the count of live objects is checked for each
        // row and a leak is reported under its name.
        TearDown();
        // TearDown() leaves the records alone; without this the next row would read this row's
        // record as records[0].
        records.clear();
    }
}

TEST_F(ExportTest, TheFileDialogProposesTheDocumentNameAndTheFilter) {
    start();
    openAssembly();
    EXPECT_EQ((*addin)->ExportCADXML(), S_OK);
    const auto& transcript = mfc::UiRecorder::instance().transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].details.at("fileName"), L"ROBOT.xml");
    EXPECT_EQ(transcript[0].details.at("defaultExtension"), L".xml");
    EXPECT_EQ(transcript[0].details.at("filter"), L"Kestrane Multibody Link (*.xml) |*.xml||");
    EXPECT_EQ(transcript[0].details.at("mode"), L"save");
    EXPECT_EQ(transcript[0].details.at("style"), L"vista");
    EXPECT_EQ(transcript[0].owner, nullptr);
    EXPECT_EQ(transcript[0].flags, mfc::OFN_HIDEREADONLY | mfc::OFN_OVERWRITEPROMPT);
    // Cancelled: nothing else, not even the host.
    EXPECT_TRUE(test->host.commands().empty());
}

// The name comes with the call, so no dialog answer is scripted. Only the extension changes:
// Robot.XML becomes Robot.xml and the capital R stays.
TEST_F(ExportTest, TheSaveAsTypeExportsToTheChosenNameWithTheLowerCaseExtension) {
    start();
    openAssembly();
    const std::string chosen = platform::joinPath(test->host.folder(), "Robot.XML");
    const std::wstring wide(chosen.begin(), chosen.end());
    // Owns the string for the length of the call; get() only lends it.
    com::ComBstr name(wide);
    EXPECT_EQ((*addin)->SaveAsDorvantXml(name.get()), S_OK);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, platform::joinPath(test->host.folder(), "Robot.xml"));
}

// Uses values that differ from the defaults of the record, so each check proves that a setter was
// called. The blanks before LINK_ are dropped on the way.
TEST_F(ExportTest, TheTranslatorGetsTheFrameAndFormatSettingsOfTheAddin) {
    start({{"CADOption", "STL"}, {"BH_QORBEL_CSEXPORT_PRE", "   LINK_"}});
    openAssembly();
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].format, GeometryFormat::STL);
    EXPECT_TRUE(records[0].exportFrames);
    EXPECT_EQ(records[0].prefix, "LINK_");
}

// CADOption must be exactly STL: both "stl" and "STL " leave STEP. For the prefix variable, being
// set is enough to turn the frames on, even when empty. Its leading blanks are dropped, so "
// NAME" gives NAME and "   " gives an empty prefix. When it is not set, QORBEL_ stays and the
// frames are off.
TEST_F(ExportTest, SettingsStartFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        GeometryFormat format;
        bool frames;
        std::string prefix;
    };
    const Case cases[] = {
        {{}, GeometryFormat::STEP, false, "QORBEL_"},
        {{{"CADOption", "STL"}}, GeometryFormat::STL, false, "QORBEL_"},
        {{{"CADOption", "stl"}}, GeometryFormat::STEP, false, "QORBEL_"},
        {{{"CADOption", "STL "}}, GeometryFormat::STEP, false, "QORBEL_"},
        {{{"BH_QORBEL_CSEXPORT_PRE", "   NAME"}}, GeometryFormat::STEP, true, "NAME"},
        {{{"BH_QORBEL_CSEXPORT_PRE", "   "}}, GeometryFormat::STEP, true, ""},
        {{{"BH_QORBEL_CSEXPORT_PRE", ""}}, GeometryFormat::STEP, true, ""},
    };
    for (const Case& c : cases) {
        start(c.environment);
        EXPECT_EQ((*addin)->settings().geometryFormat, c.format);
        EXPECT_EQ((*addin)->settings().exportFrames, c.frames);
        EXPECT_EQ((*addin)->settings().framePrefix, c.prefix);
        // The tolerances and the subassembly choice are the same for every row, as neither
        // variable touches them.
        EXPECT_EQ((*addin)->settings().linearTolerance, 1e-5);
        EXPECT_EQ((*addin)->settings().angularTolerance, 1e-5);
        EXPECT_EQ((*addin)->settings().relativeTolerance, 1e-12);
        EXPECT_FALSE((*addin)->solveSubassembliesFlexible());
        TearDown();
    }
}

// Shaped like one reported constraint with its closing rule of 81 hyphens. The tests compare it
// whole, so the text must reach the file and the dialog unchanged.
const std::string kErrors =
    "Constrained Instances: A-1, B-1\nConstraint Name: Coincident1\nError Details: Constraint is not "
    "supported.\n" +
    std::string(81, '-') + "\n";

TEST_F(ExportTest, MateErrorsAreWrittenToTheErrorFileAndShownInOneReusedDialog) {
    start();
    openAssembly();
    // Any number but zero will do; with zero no dialog is made. The dialog's parent is compared
    // with this handle below.
    test->application->frameWindow = 0x4242;
    script.errors = kErrors;
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    // The name comes from the XML path: robot.xml gives robot_error.txt in the same folder.
    const std::string errorPath = platform::joinPath(test->host.folder(), "robot_error.txt");
    EXPECT_EQ(readFile(errorPath), kErrors);
    Sldwks2mbErrorDlg* dialog = (*addin)->errorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->GetWindowText(), L"Kestrane Multibody Link Error");
    EXPECT_EQ(dialog->GetParent()->GetSafeHwnd(), win32::windowFromNumber(0x4242));
    const std::string summary =
        "Errors occurred while translating one or more SolidWorks assembly constraints.\nThe Kestrane "
        "Multibody "
        "Import XML file has been saved to the file: " +
        xmlPath +
        ". \nKestrane Multibody models that you generate from this XML is valid but may not reflect the "
        "original "
        "assembly.\n\nThese errors have also been written to the file: " +
        errorPath;
    EXPECT_EQ(dialog->GetDlgItemText(1002), std::wstring(summary.begin(), summary.end()));
    EXPECT_EQ(dialog->GetDlgItemText(1001), std::wstring(kErrors.begin(), kErrors.end()));

    // OK only hides the dialog. It stays allocated, which is why the pointer can be compared after
    // the second export.
    dialog->Click(mfc::IDOK);
    EXPECT_FALSE(dialog->IsWindowVisible());
    script.errors = "second\n";
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    EXPECT_EQ((*addin)->errorDialog(), dialog);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->GetDlgItemText(1001), L"second\n");
    // The file holds the second text alone, so each export with errors overwrites it and does not
    // append.
    EXPECT_EQ(readFile(errorPath), "second\n");
    // Counted over both exports: the frame window is asked for when the dialog is made, not when
    // it is shown again.
    EXPECT_EQ(sw::Calls::count("ISldWorks::IFrameObject"), 1u);
    // No success message on either export.
    for (const mfc::UiShown& window : mfc::UiRecorder::instance().transcript())
        EXPECT_NE(window.kind, "MessageBox");

    // Taken while the dialog still exists, so one window fewer afterwards shows that the add-in
    // destroys it with itself.
    const int windows = mfc::CDialog::liveWindows();
    addin.reset();
    EXPECT_EQ(mfc::CDialog::liveWindows(), windows - 1);
}

TEST_F(ExportTest, TheSummaryNamesTheErrorFileOnlyWhenItWasWritten) {
    start();
    openAssembly();
    script.errors = kErrors;
    // The folder is never created, so the error file beside the XML cannot be opened. The dialog
    // must still appear, without the sentence that names the file.
    const std::string missingFolder = platform::joinPath(test->host.folder(), "missing/robot.xml");
    answerFileDialog(missingFolder);
    (*addin)->ExportCADXML();
    Sldwks2mbErrorDlg* dialog = (*addin)->errorDialog();
    ASSERT_NE(dialog, nullptr);
    const std::wstring summary = dialog->GetDlgItemText(1002);
    EXPECT_EQ(summary.find(L"These errors have also been written"), std::wstring::npos);
    EXPECT_NE(summary.find(L"may not reflect the original assembly."), std::wstring::npos);
}

// The dialog needs a parent window, but the file does not: losing the one must not lose the other.
TEST_F(ExportTest, WithoutAFrameWindowNoDialogIsMadeButTheErrorFileIsWritten) {
    start();
    openAssembly();
    test->application->frameWindow = 0;
    script.errors = kErrors;
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    EXPECT_EQ((*addin)->errorDialog(), nullptr);
    EXPECT_EQ(readFile(platform::joinPath(test->host.folder(), "robot_error.txt")), kErrors);
}

// The variable is set to an empty value, so its presence alone is what counts.
TEST_F(ExportTest, NoModalDialogsSuppressesMessagesAndTheErrorDialogButNotTheFiles) {
    struct Case {
        const char* name;
        TranslatorScript script;
        long documentType;
    };
    const Case cases[] = {
        {"success", {}, sw::swDocASSEMBLY},
        {"errors", {kErrors, std::nullopt, false}, sw::swDocASSEMBLY},
        {"failure", {"", std::string("  IGetModelDoc failed"), false}, sw::swDocASSEMBLY},
        {"not an assembly", {}, sw::swDocPART},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure row follows the errors row and expects no error file, so each new host needs
        // a folder without the earlier row's files.
        start({{"SLDWKS2MB_NO_MODAL_DIALOGS", ""}});
        script = c.script;
        sw::Document& document = test->application->addDocument(c.documentType, L"C:\\models\\ROBOT.SLDASM");
        test->application->openDocument(document, false);
        answerFileDialog(xmlPath);
        (*addin)->ExportCADXML();
        // The file dialog still shows.
        EXPECT_EQ(shown(), std::vector<std::string>{"FileDialog: "});
        EXPECT_EQ((*addin)->errorDialog(), nullptr);
        // True for the errors row alone. A thrown failure is no constraint error and leaves no
        // file.
        EXPECT_EQ(exists(platform::joinPath(test->host.folder(), "robot_error.txt")),
                  !c.script.errors.empty());
        TearDown();
        records.clear();
    }
}

TEST_F(ExportTest, AnEmptyErrorTextLeavesAnOlderErrorFileAlone) {
    start();
    openAssembly();
    const std::string errorPath = platform::joinPath(test->host.folder(), "robot_error.txt");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the export starts.
    std::ofstream(errorPath) << "old\n";
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    EXPECT_EQ(readFile(errorPath), "old\n");
}

TEST_F(ExportTest, TheHostIsAskedBeforeEachExport) {
    start();
    openAssembly();
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    // The first connect makes the host; the next one probes the host it holds.
    EXPECT_TRUE(test->host.commands().empty());
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    // Compares the whole list: the second export sends one probe and nothing else.
    EXPECT_EQ(test->host.commands(), std::vector<std::string>{"a=2"});
    EXPECT_EQ(records.size(), 2u);
}

// The delay goes up to 60000 and back to 5000 within one export. The number before the first dot
// decides: 16 raises it and 15 does not. "29" has no dot and "x" is no number, so both leave the
// delay alone although 29 is larger than 16.
TEST_F(ExportTest, TheMessageDelayIsRaisedForOneExportOnNewerRevisions) {
    struct Case {
        std::wstring revision;
        std::vector<DWORD> delays;
    };
    const Case cases[] = {
        {L"16.0.1", {60000, 5000}},
        {L"15.3", {}},
        {L"29", {}},
        {L"x.1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.revision.begin(), c.revision.end()));
        // Installed anew for each row and removed by TearDown(), so the list of delays starts
        // empty each time.
        mfc::AfxOleInstallMessageFilter(true);
        test = std::make_unique<AddinTestHost>();
        // start() makes the host and the add-in in one go and leaves no place to set the revision
        // between them, so its steps are written out here.
        test->application->revision = c.revision;
        addin = std::make_unique<AddinObject>(*test);
        scriptTranslator();
        openAssembly();
        (*addin)->SaveAsDorvantXml(nullptr);
        // The order counts too: first the raised delay, then the restored one.
        EXPECT_EQ(mfc::AfxOleGetMessageFilter()->delaysSet(), c.delays);
        TearDown();
    }
}

// Each of the two commands tells by itself, hence the same message twice. Neither needs an open
// document.
TEST_F(ExportTest, HelpAndDemosTellWhenTheHostCannotBeReached) {
    start({}, false);
    (*addin)->ShowHelp();
    (*addin)->ShowDemo();
    EXPECT_EQ(shown(), (std::vector<std::string>{"MessageBox: Dorvantrelle Link Error: " + kHostMessage,
                                                 "MessageBox: Dorvantrelle Link Error: " + kHostMessage}));
}

TEST_F(ExportTest, HelpOpensThroughTheHost) {
    start();
    (*addin)->ShowHelp();
    (*addin)->ShowDemo();
    EXPECT_TRUE(shown().empty());
    // Checks only that something was sent; the commands themselves are not fixed by this test.
    EXPECT_FALSE(test->host.commands().empty());
}

TEST_F(ExportTest, TheErrorDialogsHelpButtonOpensHelp) {
    start();
    openAssembly();
    script.errors = kErrors;
    answerFileDialog(xmlPath);
    (*addin)->ExportCADXML();
    ASSERT_NE((*addin)->errorDialog(), nullptr);
    // Counted before the click, so that only commands sent by the button can make the number grow.
    const std::size_t commands = test->host.commands().size();
    // Drops the export's own file dialog from the transcript; what shown() returns afterwards
    // comes from the click.
    mfc::UiRecorder::instance().clear();
    (*addin)->errorDialog()->Click(1003);
    EXPECT_GT(test->host.commands().size(), commands);
    EXPECT_TRUE(shown().empty());
}

}  // namespace
