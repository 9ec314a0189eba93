// Runs the Creo plug-in the way a user would: opens an assembly fixture in the stand-in session,
// installs and loads the plug-in, picks its commands, answers the prompts, and prints what the
// user saw and what was written.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunReport.h"
#include "RunnerOptions.h"
#include "TranslatorRun.h"
#include "com/Ole.h"
#include "com/Registry.h"
#include "creo/FixtureSession.h"
#include "creo/PluginHost.h"
#include "creo/Session.h"
#include "creo/UiScript.h"
#include "creo/UserInterface.h"
#include "fixture/FixtureLoader.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "sweep/RunFolder.h"
#include "talvox/TalvoxServer.h"

namespace fs = std::filesystem;

namespace {

// Loads the script file first, then adds the folder and name answers once for each "export" among
// the commands, so two exports get two sets of answers.
creo::UiScript answers(const RunnerOptions& options) {
    creo::UiScript script;
    if (!options.scriptFile.empty()) {
        // Opened here only to test that it can be read: readText gives an empty string for a
        // missing file, which would pass for an empty script.
        std::ifstream in(options.scriptFile, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read the script " + options.scriptFile);
        script = creo::UiScript::parse(readText(options.scriptFile));
    }
    int exports = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& command : options.commands)
        exports += command == "export";
    for (int i = 0; i < exports; ++i) {
        if (!options.outFolder.empty())
            script.chooseFolder(fs::absolute(options.outFolder).string());
        // An empty name that was given is still typed; only a name that was not given leaves the
        // prompt unanswered.
        if (options.nameGiven)
            script.type(options.name);
        else
            script.typeNothing();
    }
    return script;
}

// The variables the plug-in reads when it loads.
void setPluginEnvironment(const RunnerOptions& options) {
    // Must happen before the plug-in is loaded, which is why run() calls this first. An option
    // that is off leaves its variable as the caller's environment had it.
    if (options.noModalDialogs)
        platform::Environment::set("CAD_NO_MODAL_DIALOGS", "1");
    if (options.stl)
        platform::Environment::set("CADOption", "STL");
    if (options.framesGiven)
        platform::Environment::set("BH_QORBEL_CSEXPORT_PRE", options.framePrefix);
}

// The lines gathered so far come back even when the status reports a failure, so run() can still
// print them.
struct CommandResults {
    // 0 when all went well, 1 when a command or the translator failed, 2 when the plug-in did not
    // load or start.
    int status = 0;  // the run's exit status
    std::vector<std::string> lines;
};

// Installs and loads the plug-in, picks each command, runs the translator when asked, and unloads
// the plug-in.
CommandResults runCommands(const RunnerOptions& options, creo::UserInterface& ui, creo::Model& root,
                           const std::string& temporary) {
    CommandResults results;
    const std::string pluginFolder = options.pluginFolder.empty() ? runnerFolder() : options.pluginFolder;
    const std::string install =
        options.installFolder.empty() ? (fs::path(temporary) / "plugin").string() : options.installFolder;
    // The result is a message, and an empty one means success. A failure throws, so main() prints
    // it and the run ends without its report sections.
    std::string failure =
        creo::PluginHost::install(pluginFolder, install, {"creo_plugin.so", "vyr_api.so", "text"});
    if (!failure.empty())
        throw std::runtime_error("cannot install the plug-in: " + failure);

    creo::PluginHost host;
    creo::PluginHost::Start start = host.start(install, "creo_plugin.so");
    // Start-up can fail in two ways: the library does not load, told on stderr, or it loads and
    // its start returns a nonzero result, told among the command results. No command is picked in
    // either case.
    if (!start.loaded) {
        std::cerr << "creo_runner: cannot load the plug-in: " << start.loadError << "\n";
        results.status = 2;
        return results;
    }
    if (start.result != 0) {
        results.lines.push_back("start-up failed (" + std::to_string(start.result) +
                                "): " + platform::CodePage::wideToUtf8(start.errorText));
        results.status = 2;
        return results;
    }
    // A failed command does not stop the ones after it, and a later success does not set the
    // status back to 0.
    for (const std::string& command : options.commands) {
        creo::UserInterface::CommandRun picked = ui.runCommand(actionName(command));
        if (!picked.found || !picked.ran) {
            results.lines.push_back(command + ": not available");
            results.status = 1;
            continue;
        }
        results.lines.push_back(command + ": result " + std::to_string(picked.result));
        if (picked.result != 0)
            results.status = 1;
    }
    if (options.translator) {
        // An empty name falls back to the root's name here, unlike in answers(), because the name
        // becomes part of the translator's file name.
        const std::string name =
            options.nameGiven && !options.name.empty() ? options.name : root.narrowName();
        if (runTranslator(root.handle(), creo::PluginHost::Options().version, options.outFolder, name,
                          results.lines) != 0)
            results.status = 1;
    }
    // Comes after the translator, so the plug-in stays loaded while the translator runs.
    host.stop();
    return results;
}

// The order matters: environment, temporary folder and host log are ready before the session is
// filled, and the user's answers are in place before any command can ask for them.
int run(const RunnerOptions& options) {
    setPluginEnvironment(options);
    // Declared before the session and the user interface, so it is destroyed after them. It also
    // holds the default install folder.
    const sweep::RunFolder temporary("creo_runner");
    const HostLog hostLog = startHostLog(temporary.path());

    fixture::Fixture assembly = fixture::loadFixture(options.fixture);
    creo::Session session;
    creo::UserInterface ui;
    creo::Model& root = creo::fillSession(session, assembly);
    std::cout << "opened " << options.fixture << " (root " << root.narrowName() << ")\n";
    ui.script() = answers(options);
    if (!options.outFolder.empty())
        fs::create_directories(options.outFolder);
    // Taken after the output folder exists and before any command runs; printRunEnd compares
    // against it to find what this run wrote.
    const auto before = filesIn(options.outFolder);

    const CommandResults results = runCommands(options, ui, root, temporary.path());
    printSection("what the user saw", ui.transcript());
    printSection("command results", results.lines);
    printRunEnd(options.outFolder, before, hostLog, options.summary);
    return results.status;
}

}  // namespace

// Exit status 2 means bad arguments or an exception; otherwise the status of run() is passed on.
// The usage text is printed only for argument errors, since it would not help with a failed run.
int main(int argc, char** argv) {
    RunnerOptions options;
    try {
        options = parseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "creo_runner: " << error.what() << "\n" << kRunnerUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kRunnerUsage;
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "creo_runner: " << error.what() << "\n";
        return 2;
    }
}
