// Runs the Inventor add-in the way Inventor would: opens an assembly fixture in the stand-in
// Inventor, registers the add-in and creates it through the registry, activates it, presses its
// buttons or runs a batch data file, and prints what the user saw and what was written.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunReport.h"
#include "com/Com.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "win32/AnsiText.h"
#include "win32/FileSystem.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: inventor_runner --fixture <file.json> [--out <folder>] [--command "
    "export|settings|help|demo|about]...\n"
    "                       [--settings <step>]... [--settings-cancel] [--batch <data file>] [--summary]\n"
    "  --out         the folder the Export command's file dialog is answered with (<root>.xml in it)\n"
    "  --settings    a step of the user in the settings dialog: \"type <id> <text>\", \"check <id>\"\n"
    "                or \"press <id>\"; the dialog is closed with OK (--settings-cancel: Cancel)\n"
    "  --batch       starts Inventor in batch mode with the data file; drive C is a folder holding\n"
    "                the fixture's model files (C:\\models\\NAME.iam)\n";

// The key looked up after DllRegisterServer has run, so it must equal the ProgID that the add-in
// registers.
const wchar_t* const kProgId = L"inventor_addin.Inventor2MbAddInServer";

struct Options {
    std::string fixture;
    std::string out;
    std::vector<std::string> commands;
    // One step per line, each ended by a newline: "check 5" and "press 7" become "check 5\npress
    // 7\n". Each settings command in the run gets the same steps.
    std::wstring settingsSteps;
    bool settingsCancel = false;
    std::string batch;
    bool summary = false;
};

// Reads the arguments from left to right. A repeated --command or --settings adds to the earlier
// ones, while a repeated --fixture, --out or --batch replaces the value before it.
Options parse(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves `i` on to the value, so the loop does not see it as an option. The value is taken
        // as it stands: "--out --summary" names a folder "--summary". As the last argument,
        // "--out" throws "--out needs a value".
        auto next = [&]() -> std::string {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--fixture")
            options.fixture = next();
        else if (argument == "--out")
            options.out = next();
        else if (argument == "--command")
            options.commands.push_back(next());
        else if (argument == "--settings")
            options.settingsSteps += win32::AnsiText::toWide(next()) + L"\n";
        else if (argument == "--settings-cancel")
            options.settingsCancel = true;
        else if (argument == "--batch")
            options.batch = next();
        else if (argument == "--summary")
            options.summary = true;
        else
            throw std::invalid_argument("unknown argument " + argument);
    }
    if (options.fixture.empty())
        throw std::invalid_argument("--fixture is needed");
    // Export is the default only without a batch file, so --batch alone presses no button. With
    // both, the commands run before the batch.
    if (options.commands.empty() && options.batch.empty())
        options.commands.push_back("export");
    return options;
}

// Maps the words of --command to the names clickButton takes. An unknown word is found only in
// run(), where it fails that one command and not the whole argument list.
const std::map<std::string, std::wstring>& buttons() {
    static const std::map<std::string, std::wstring> names{{"export", L"Dorvantrelle_Internal:Export2G"},
                                                           {"settings", L"Dorvantrelle_Internal:Settings"},
                                                           {"help", L"Dorvantrelle_Internal:Help"},
                                                           {"demo", L"Dorvantrelle_Internal:Demo"},
                                                           {"about", L"Dorvantrelle_Internal:About"}};
    return names;
}

// Where the fixture's models are on disk for a batch run: every document's file under drive C.
void placeModelFiles(inventor::Session& session, const std::string& drive) {
    // The drive has to be mapped before nativePath is asked to turn the documents' Windows paths
    // into paths on this machine.
    win32::FileSystem::mapDrive('C', drive);
    for (const auto& document : session.data().files) {
        const std::optional<std::string> path =
            win32::FileSystem::nativePath(win32::AnsiText::fromWide(document->fullFileName));
        // A document whose path has no native counterpart gets no file.
        if (!path)
            continue;
        fs::create_directories(fs::path(*path).parent_path());
        // Creates a file of zero length, so the path exists but carries no model data.
        std::ofstream(*path) << "";
    }
}

// Registers the add-in as its installer would and creates it by ProgID as Inventor does.
com::ComPtr<IDispatch> loadAddIn(platform::Library& library) {
    // The library goes to the caller's variable because the code behind the returned pointer lives
    // in it: it must stay loaded until that pointer is released.
    library = platform::Library::load(runnerFolder(), "inventor_addin.so");
    if (!library.isLoaded())
        throw std::runtime_error("cannot load inventor_addin.so: " + library.error());
    // Registration writes the entry that the ProgID lookup below depends on. It goes to the
    // registry that run() chose through VYR_COM_REGISTRY.
    if (FAILED(library.function<HRESULT (*)()>("DllRegisterServer")()))
        throw std::runtime_error("DllRegisterServer failed");
    CLSID found{};
    if (FAILED(CLSIDFromProgID(kProgId, &found)))
        throw std::runtime_error("the add-in's ProgID is not registered");
    com::ComPtr<IDispatch> server;
    if (FAILED(CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, server.putVoid())))
        throw std::runtime_error("the add-in cannot be created");
    return server;
}

// Calls a member by name through IDispatch, with the arguments in their natural order. The HRESULT
// is all the caller learns, as no result or exception details are asked for.
HRESULT callServer(IDispatch* server, const wchar_t* member, std::vector<VARIANT> arguments) {
    std::wstring name = member;
    // GetIDsOfNames takes pointers to writable text, hence the copy of the name.
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = server->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    // IDispatch wants the arguments last first: for Activate(site, firstTime), element 0 is
    // firstTime and element 1 is the site.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    return server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// The cast gives %X the unsigned value it expects, so E_FAIL prints as 0x80004005. The ten
// characters and the terminator fit the buffer.
std::string hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// A message box of the error caption, or message 1036, ends a command as a failure.
bool showedAnError(std::size_t from) {
    const auto& shown = mfc::UiRecorder::instance().transcript();
    // Starts at the transcript size taken before the command, so a box from an earlier command is
    // not blamed on this one. The "has been saved as" message bears the same caption as the
    // errors, so it is told apart by its text.
    for (std::size_t i = from; i < shown.size(); ++i)
        if (shown[i].kind == "MessageBox" && shown[i].caption == L"Kestrane Multibody Link Error" &&
            shown[i].text.find(L"The Kestrane Multibody Import XML file has been saved as") ==
                std::wstring::npos)
            return true;
    return false;
}

// Sets up registry, log and batch variables before the add-in is loaded, then activates it,
// presses the buttons, fires the batch event, deactivates it and prints the report. Command
// failures go into the status; set-up failures throw to main().
int run(const Options& options) {
    const std::string temporary = makeTemporaryFolder("inventor_runner");
    // Declared ahead of the session and the library, so its destructor runs after theirs, also
    // when an exception leaves run(). The error code keeps a failed removal from throwing out of
    // the destructor.
    struct Cleanup {
        std::string folder;
        ~Cleanup() {
            win32::FileSystem::unmapDrives();
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{temporary};
    // Without a registry of the caller's, the registration goes into the temporary folder and
    // vanishes with it. This must precede startHostLog, which already looks up a ProgID.
    if (platform::Environment::value("VYR_COM_REGISTRY").empty())
        platform::Environment::set("VYR_COM_REGISTRY", temporary + "/registry.json");
    const HostLog hostLog = startHostLog(temporary);
    if (!options.batch.empty())
        platform::Environment::set("INVENTOR2MB_BATCH_MODE", options.batch);

    inventor::Session session;
    const auto root = inventor::fillSession(session, fixture::loadFixture(options.fixture),
                                            std::make_shared<fixture::GeometryCache>());
    std::cout << "opened " << options.fixture << " (root " << win32::AnsiText::fromWide(root->displayName)
              << ")\n";
    if (!options.batch.empty())
        placeModelFiles(session, temporary + "/drive_c");
    if (!options.out.empty())
        fs::create_directories(options.out);
    // The state before the add-in acts, which printRunEnd needs to tell new and changed files from
    // old ones.
    const auto before = filesIn(options.out);

    CoInitialize(nullptr);
    platform::Library library;
    std::vector<std::string> results;
    int status = 0;
    {
        // This scope releases the server and the site before COM is shut down below and before the
        // library is unloaded.
        com::ComPtr<IDispatch> server = loadAddIn(library);
        com::ComPtr<IDispatch> site = session.addInSite();
        VARIANT siteArgument, firstTime;
        VariantInit(&siteArgument);
        // The variant borrows the pointer without adding a reference. `site` keeps the object
        // alive during the call, and the variant is not cleared, which would release a reference
        // it never took.
        siteArgument.vt = VT_DISPATCH;
        siteArgument.pdispVal = site.get();
        VariantInit(&firstTime);
        firstTime.vt = VT_BOOL;
        firstTime.boolVal = VARIANT_TRUE;
        const HRESULT activated = callServer(server.get(), L"Activate", {siteArgument, firstTime});
        results.push_back("Activate: " + hex(activated));
        // A failed activation is recorded but the commands are still tried, so the report shows
        // how each of them fares.
        if (FAILED(activated))
            status = 1;

        auto& recorder = mfc::UiRecorder::instance();
        for (const std::string& command : options.commands) {
            const auto button = buttons().find(command);
            if (button == buttons().end()) {
                results.push_back(command + ": unknown command");
                status = 1;
                continue;
            }
            // The dialog is answered with the root's name under a new extension: "Bracket.iam"
            // becomes "Bracket.xml" in the output folder. Without --out no answer is scripted
            // here.
            if (command == "export" && !options.out.empty()) {
                const std::string xml =
                    (fs::absolute(options.out) / (win32::AnsiText::fromWide(root->displayName)))
                        .replace_extension(".xml")
                        .string();
                // Has to be scripted before the click, because the dialog opens while clickButton
                // is running.
                recorder.script("FileDialog", {mfc::IDOK, win32::AnsiText::toWide(xml)});
            }
            if (command == "settings")
                recorder.script("ModalDialog",
                                {options.settingsCancel ? mfc::IDCANCEL : mfc::IDOK, options.settingsSteps});
            const std::size_t shownBefore = recorder.transcript().size();
            const HRESULT hr = session.clickButton(button->second);
            // A command can return a success code and still show an error box, so either sign
            // counts as a failure.
            const bool failed = FAILED(hr) || showedAnError(shownBefore);
            results.push_back(command + ": " + hex(hr) + (failed ? " (failed)" : ""));
            if (failed)
                status = 1;
        }
        if (!options.batch.empty()) {
            // OnReady is what sets the batch going. Its result and the number of quit requests are
            // reported only; the exit status stays as activation and the commands left it.
            const HRESULT hr = session.fireApplicationEvent(inventor::dispid::OnReady);
            results.push_back("batch: " + hex(hr) + ", quit asked " +
                              std::to_string(session.application().quitCalls) + " time(s)");
        }
        // Called while the server pointer is still held. The transcript is read afterwards, so
        // anything shown during Deactivate is in it too.
        callServer(server.get(), L"Deactivate", {});
    }
    std::string seen = mfc::UiRecorder::instance().transcriptText();
    // printSection ends each entry with a newline of its own, so one at the end would leave a
    // blank line.
    if (!seen.empty() && seen.back() == '\n')
        seen.pop_back();
    printSection("what the user saw", {seen.empty() ? std::string("(nothing)") : seen});
    printSection("command results", results);
    printRunEnd(options.out, before, hostLog, options.summary);
    CoFreeUnusedLibraries();
    CoUninitialize();
    return status;
}

}  // namespace

// Exit status 2 stands for bad arguments, shown with the usage text, or for a set-up that threw.
// Otherwise run() gives 0, or 1 when activation or a command failed.
int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "inventor_runner: " << error.what() << "\n" << kUsage;
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "inventor_runner: " << error.what() << "\n";
        return 2;
    }
}
