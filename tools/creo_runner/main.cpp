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

#include "ExportSummary.h"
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
#include "talvox/TalvoxServer.h"

namespace fs = std::filesystem;

namespace {

struct FileState {
    std::uintmax_t size = 0;
    fs::file_time_type written;
};

std::map<std::string, FileState> filesIn(const std::string& folder) {
    std::map<std::string, FileState> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files[fs::relative(it->path(), folder, error).string()] = {it->file_size(error),
                                                                       it->last_write_time(error)};
    }
    return files;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string runnerFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

std::string makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "creo_runner_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

creo::UiScript answers(const RunnerOptions& options) {
    creo::UiScript script;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read the script " + options.scriptFile);
        script = creo::UiScript::parse(readText(options.scriptFile));
    }
    int exports = 0;
    for (const std::string& command : options.commands)
        exports += command == "export";
    for (int i = 0; i < exports; ++i) {
        if (!options.outFolder.empty())
            script.chooseFolder(fs::absolute(options.outFolder).string());
        if (options.nameGiven)
            script.type(options.name);
        else
            script.typeNothing();
    }
    return script;
}

// The variables the plug-in reads when it loads.
void setPluginEnvironment(const RunnerOptions& options) {
    if (options.noModalDialogs)
        platform::Environment::set("CAD_NO_MODAL_DIALOGS", "1");
    if (options.stl)
        platform::Environment::set("CADOption", "STL");
    if (options.framesGiven)
        platform::Environment::set("BH_QORBEL_CSEXPORT_PRE", options.framePrefix);
}

// The stand-in host writes each command it receives to its log; the run shows what it added.
struct HostLog {
    std::string path;
    std::size_t sizeBefore = 0;
};

HostLog startHostLog(const std::string& temporary) {
    HostLog log{platform::Environment::value("TALVOX_AUTOSERVER_LOG")};
    if (log.path.empty()) {
        log.path = (fs::path(temporary) / "host_commands.log").string();
        platform::Environment::set("TALVOX_AUTOSERVER_LOG", log.path);
    }
    log.sizeBefore = readText(log.path).size();
    // Help, demo and export reach the host; say early why they would fail.
    CLSID server{};
    if (FAILED(CLSIDFromProgID(talvox::kProgIdWide, &server)))
        std::cout << "note: no stand-in host server is registered in " << com::Registry::location()
                  << " (run talvox_register register); host commands will fail\n";
    return log;
}

struct CommandResults {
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
    std::string failure =
        creo::PluginHost::install(pluginFolder, install, {"creo_plugin.so", "vyr_api.so", "text"});
    if (!failure.empty())
        throw std::runtime_error("cannot install the plug-in: " + failure);

    creo::PluginHost host;
    creo::PluginHost::Start start = host.start(install, "creo_plugin.so");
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
        const std::string name =
            options.nameGiven && !options.name.empty() ? options.name : root.narrowName();
        if (runTranslator(root.handle(), creo::PluginHost::Options().version, options.outFolder, name,
                          results.lines) != 0)
            results.status = 1;
    }
    host.stop();
    return results;
}

void printSection(const std::string& title, const std::vector<std::string>& lines) {
    std::cout << "== " << title << "\n";
    for (const std::string& line : lines)
        std::cout << line << "\n";
}

struct WrittenFiles {
    std::vector<std::string> xmlFiles;  // paths
    std::set<std::string> names;        // relative to the output folder
};

// The files of the output folder that are new or changed since `before`.
WrittenFiles printWrittenFiles(const std::string& outFolder, const std::map<std::string, FileState>& before) {
    WrittenFiles written;
    if (outFolder.empty())
        return written;
    std::cout << "== files written in " << outFolder << "\n";
    for (const auto& [name, state] : filesIn(outFolder)) {
        auto old = before.find(name);
        if (old != before.end() && old->second.size == state.size && old->second.written == state.written)
            continue;
        std::cout << name << " (" << state.size << " bytes)\n";
        written.names.insert(name);
        // The translator's XML is the toolkit's own format, not a description to summarise.
        if (fs::path(name).extension() == ".xml" && name.find("_translator.xml") == std::string::npos)
            written.xmlFiles.push_back((fs::path(outFolder) / name).string());
    }
    if (written.names.empty())
        std::cout << "(none)\n";
    return written;
}

void printHostCommands(const HostLog& hostLog) {
    std::cout << "== commands the host received\n";
    std::string log = readText(hostLog.path);
    std::istringstream received(log.size() > hostLog.sizeBefore ? log.substr(hostLog.sizeBefore)
                                                                : std::string());
    bool anyReceived = false;
    for (std::string line; std::getline(received, line); anyReceived = true)
        std::cout << line << "\n";
    if (!anyReceived)
        std::cout << "(none)\n";
}

void printSummary(const std::string& outFolder, const WrittenFiles& written) {
    std::cout << "== summary\n";
    if (written.xmlFiles.empty())
        std::cout << "no XML file written\n";
    for (const std::string& xml : written.xmlFiles) {
        ExportSummary summary = summarizeExport(xml);
        // A report an earlier run left beside the file says nothing about this export.
        std::error_code error;
        if (!summary.errorReport.empty() &&
            written.names.count(fs::relative(summary.errorReport, outFolder, error).string()) == 0)
            summary.errorReport.clear();
        for (const std::string& line : formatSummary(xml, summary))
            std::cout << line << "\n";
    }
}

int run(const RunnerOptions& options) {
    setPluginEnvironment(options);
    const std::string temporary = makeTemporaryFolder();
    struct Cleanup {
        std::string folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{temporary};
    const HostLog hostLog = startHostLog(temporary);

    fixture::Fixture assembly = fixture::loadFixture(options.fixture);
    creo::Session session;
    creo::UserInterface ui;
    creo::Model& root = creo::fillSession(session, assembly);
    std::cout << "opened " << options.fixture << " (root " << root.narrowName() << ")\n";
    ui.script() = answers(options);
    if (!options.outFolder.empty())
        fs::create_directories(options.outFolder);
    const auto before = filesIn(options.outFolder);

    const CommandResults results = runCommands(options, ui, root, temporary);
    printSection("what the user saw", ui.transcript());
    printSection("command results", results.lines);
    const WrittenFiles written = printWrittenFiles(options.outFolder, before);
    printHostCommands(hostLog);
    if (options.summary)
        printSummary(options.outFolder, written);
    return results.status;
}

}  // namespace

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
