// Runs the SolidWorks add-in the way a user would: registers the add-in library into the stand-in
// registry, opens an assembly fixture in the stand-in SolidWorks, lets SolidWorks load the add-in
// from its add-in key, picks menu items and the save-as type, answers the dialogs, and prints what
// the user saw and what was written.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunReport.h"
#include "com/Ole.h"
#include "com/Registry.h"
#include "fixture/FixtureLoader.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "solidworks/Application.h"
#include "solidworks/Document.h"
#include "solidworks/FixtureDocuments.h"
#include "solidworks/PropertyManagerPage.h"
#include "sweep/RunFolder.h"

namespace fs = std::filesystem;

namespace {

// Appended to the item text for chooseMenuItem, so "Help" is asked for as "Help@Kestrane Multibody
// Link". An item is found by this whole text, so a change here touches each menu command in run.
constexpr const char* kMenu = "@Kestrane Multibody Link";

// Filled by parse and only read afterwards. framePrefix counts only when frames is set.
struct Options {
    std::string fixture;
    std::string out = ".";
    std::string name;
    std::vector<std::string> commands;
    bool stl = false;
    bool noModalDialogs = false;
    bool saveAsType = false;
    std::string framePrefix;
    bool frames = false;
    bool cancelFileDialog = false;
    bool summary = false;
};

const char* kUsage =
    "usage: solidworks_runner --fixture <file.json> [--out <folder>] [--name <file.xml>]\n"
    "       [--command export|saveas|settings|help|demo|about]... [--stl] [--frames <prefix>]\n"
    "       [--no-modal-dialogs] [--save-as-type] [--cancel-file-dialog] [--summary]\n";

// Throws std::invalid_argument for anything it cannot accept, which main answers with the usage
// text. A repeated option keeps its last value, except --command, which collects its values in the
// order given.
Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Moves the loop's own i forward, so the value is not read again as an option. The next
        // word is taken whatever it looks like: "--out --stl" sets the folder to "--stl".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--fixture")
            options.fixture = value();
        else if (argument == "--out")
            options.out = value();
        else if (argument == "--name")
            options.name = value();
        else if (argument == "--command")
            options.commands.push_back(value());
        else if (argument == "--stl")
            options.stl = true;
        else if (argument == "--frames") {
            // Kept apart from the prefix so that an empty prefix, --frames "", still counts as
            // given.
            options.frames = true;
            options.framePrefix = value();
        } else if (argument == "--no-modal-dialogs")
            options.noModalDialogs = true;
        else if (argument == "--save-as-type")
            options.saveAsType = true;
        else if (argument == "--cancel-file-dialog")
            options.cancelFileDialog = true;
        else if (argument == "--summary")
            options.summary = true;
        else
            throw std::invalid_argument("unknown argument " + argument);
    }
    if (options.fixture.empty())
        throw std::invalid_argument("--fixture is needed");
    if (options.commands.empty())
        options.commands.push_back("export");
    // Checked before the run starts, so a misspelt last command stops everything before the add-in
    // is registered. run relies on this too: it takes what it does not recognise as "about".
    for (const std::string& command : options.commands)
        if (command != "export" && command != "saveas" && command != "settings" && command != "help" &&
            command != "demo" && command != "about")
            throw std::invalid_argument("unknown command " + command);
    return options;
}

// Widens each char by itself without decoding, so the text is expected to be plain ASCII.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Unpadded: a success value of zero prints as "0x0".
std::string hex(long value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << static_cast<unsigned long>(value);
    return text.str();
}

// The add-in library as a registration tool and SolidWorks' loader see it.
class AddinLibrary {
  public:
    explicit AddinLibrary(const std::string& folder)
        : library_(platform::Library::load(folder, "solidworks_addin.dll")) {}
    bool loaded() const { return library_.isLoaded(); }
    const std::string& error() const { return library_.error(); }
    // The named export must take no arguments and return an HRESULT, as nothing checks the cast.
    // Ask loaded() first.
    HRESULT call(const char* function) const { return library_.function<HRESULT (*)()>(function)(); }

  private:
    platform::Library library_;
};

// Runs one command; what it returned for the summary.
HRESULT run(sw::Application& application, const std::string& command, const Options& options,
            const std::string& xmlPath) {
    // The answer is queued before the menu item is chosen, because the dialog opens and is
    // answered inside that call. With --cancel-file-dialog nothing is queued and the recorder
    // deals with the dialog unscripted.
    if (command == "export") {
        if (!options.cancelFileDialog)
            mfc::UiRecorder::instance().script("FileDialog", {mfc::IDOK, wide(xmlPath)});
        return application.chooseMenuItem(L"Kestrane Multibody...@Export" + wide(kMenu));
    }
    // The path goes straight to the application, so no file dialog answer is scripted here.
    if (command == "saveas")
        return application.saveAs(L"xml", wide(xmlPath));
    if (command == "settings") {
        // This result is what the command reports; whether the page then accepts OK is only
        // printed.
        const HRESULT hr = application.chooseMenuItem(L"Settings..." + wide(kMenu));
        // The user accepts what the page shows.
        if (!sw::PropertyManagerPage::live().empty()) {
            // The page opened last. The emptiness test above has to come first, since back() on an
            // empty container is undefined.
            sw::PropertyManagerPage& page = *sw::PropertyManagerPage::live().back();
            if (page.shown)
                std::cout << "settings page: OK " << (page.pressOk() ? "closed it" : "was refused") << "\n";
        }
        return hr;
    }
    if (command == "help")
        return application.chooseMenuItem(L"Help" + wide(kMenu));
    if (command == "demo")
        return application.chooseMenuItem(L"Demos" + wide(kMenu));
    return application.chooseMenuItem(L"&About Kestrane Multibody Link..." + wide(kMenu));
}

// Returns 2 when the add-in cannot be loaded, registered or found by the application, 1 when a
// command failed, and 0 otherwise.
int runAll(const Options& options) {
    // The environment is set up before the library is loaded, so the add-in finds the values
    // however early it reads them.
    if (options.stl)
        platform::Environment::set("CADOption", "STL");
    if (options.frames)
        platform::Environment::set("BH_QORBEL_CSEXPORT_PRE", options.framePrefix);
    if (options.noModalDialogs)
        platform::Environment::set("SLDWKS2MB_NO_MODAL_DIALOGS", "1");
    if (options.saveAsType)
        platform::Environment::set("KestraneMultibodyImportXML", "1");
    // The host's log lives outside the output folder, which holds only what the export wrote.
    const sweep::RunFolder temporary("solidworks_runner");
    std::error_code ignored;
    fs::create_directories(options.out, ignored);
    // Taken before the add-in can write, as the baseline printRunEnd gets for telling this run's
    // files from older ones.
    const auto before = filesIn(options.out);

    OleInitialize(nullptr);
    AddinLibrary addin(runnerFolder());
    if (!addin.loaded()) {
        std::cerr << "cannot load the add-in: " << addin.error() << "\n";
        return 2;
    }
    const HRESULT registered = addin.call("DllRegisterServer");
    std::cout << "registered the add-in in " << com::Registry::location() << ": " << hex(registered) << "\n";
    if (FAILED(registered))
        return 2;
    const HostLog hostLog = startHostLog(temporary.path());

    // One failed command sets this to 1 for good; the commands after it still run and cannot set
    // it back.
    int status = 0;
    {
        // The application and the fixture live only in this block, so both are gone before
        // OleUninitialize below. Locals are destroyed in reverse order: the fixture goes first,
        // which is why shutDown is called before the block ends.
        com::ComPtr<sw::Application> application = sw::make<sw::Application>();
        std::unique_ptr<fixture::Fixture> assembly =
            std::make_unique<fixture::Fixture>(fixture::loadFixture(options.fixture));
        sw::Document& root = sw::openFixture(*application.get(), *assembly);
        const std::string rootName = root.key();
        std::cout << "opened " << options.fixture << " (root " << rootName << ")\n";
        // Without --name the root's key names the file: root TWO_PART_ASM gives TWO_PART_ASM.xml.
        // A given name is used as it stands, with no extension added.
        const std::string xmlPath =
            platform::joinPath(options.out, options.name.empty() ? rootName + ".xml" : options.name);

        const int loaded = application->loadAddins();
        // Only the last connect result is printed, and it is read only when something loaded. A
        // refused connection prints "no" but does not end the run.
        std::cout << "SolidWorks loaded " << loaded << " add-in(s), connected: "
                  << (loaded > 0 && application->connectResults.back() != VARIANT_FALSE ? "yes" : "no")
                  << "\n";
        if (loaded == 0)
            return 2;
        std::cout << "== menus added\n";
        for (const std::string& line : application->menuLog)
            std::cout << line << "\n";

        std::cout << "== commands\n";
        for (const std::string& command : options.commands) {
            const HRESULT hr = run(*application.get(), command, options, xmlPath);
            std::cout << "command " << command << ": " << hex(hr) << "\n";
            if (FAILED(hr))
                status = 1;
        }
        // Unloading comes before shutDown, so the add-in disconnects from an application that is
        // still running, and its result is there for the next line.
        application->unloadAddins();
        std::cout << "disconnected: "
                  << (!application->disconnectResults.empty() &&
                              application->disconnectResults.back() != VARIANT_FALSE
                          ? "yes"
                          : "no")
                  << "\n";
        application->shutDown();
    }

    // Printed after the shutdown, so that anything shown while the add-in disconnected is
    // included.
    std::cout << "== what the user saw\n" << mfc::UiRecorder::instance().transcriptText();
    printRunEnd(options.out, before, hostLog, options.summary);
    CoFreeUnusedLibraries();
    OleUninitialize();
    return status;
}

}  // namespace

// Two try blocks keep the causes apart: bad arguments print the usage, while a failure later, such
// as a fixture that does not load, prints only its message. Both exit with 2, leaving 1 for a run
// in which a command failed.
int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::invalid_argument& problem) {
        std::cerr << problem.what() << "\n" << kUsage;
        return 2;
    }
    try {
        return runAll(options);
    } catch (const std::exception& problem) {
        std::cerr << "the run could not start: " << problem.what() << "\n";
        return 2;
    }
}
