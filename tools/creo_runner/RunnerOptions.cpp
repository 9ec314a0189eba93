/*
 * Turns the runner's command line into a RunnerOptions. One pass over the arguments fills the
 * fields and rejects unknown words; the checks that span several options come after it, so the
 * order of options does not matter. Every error is thrown as a std::runtime_error with a readable
 * reason.
 */
#include "RunnerOptions.h"

#include <map>
#include <stdexcept>

// Keep this in step with parseRunnerOptions and actionName by hand; nothing derives it from them.
// The extern declaration in the header gives this constant external linkage, which a const at
// namespace scope would otherwise lack.
const char* const kRunnerUsage =
    "usage: creo_runner --fixture <assembly.json> [--command <export|settings|help|demo|about>]...\n"
    "                   [--out <folder>] [--name <file name>] [--script <answers file>]\n"
    "                   [--no-modal-dialogs] [--stl] [--frames <prefix>] [--summary] [--translator]\n"
    "                   [--plugin <build bin folder>] [--install <folder>]\n"
    "\n"
    "Opens the fixture in the stand-in Creo session, installs the plug-in (creo_plugin.so, vyr_api.so\n"
    "and text/) into a folder and loads it, then picks each command in order (default: export).\n"
    "The folder dialog answers --out, the file-name prompt --name (nothing typed without it); a script\n"
    "file holds further answers, one per line:\n"
    "  folder <path> | folder-cancel | folder-fail\n"
    "  name <text> | name-empty | name-quit | name-status <number> [text]\n"
    "  set <component> <value> | select <component> [names...] | press <button>   (settings dialog)\n"
    "Prints what the user saw (message area, dialogs, prompts), the files written into --out, the\n"
    "commands the stand-in host received, and with --summary the export's counts.\n"
    "--stl, --frames and --no-modal-dialogs set CADOption=STL, BH_QORBEL_CSEXPORT_PRE and\n"
    "CAD_NO_MODAL_DIALOGS for the plug-in. --translator then also carries the assembly through the\n"
    "flat-interface translator: its XML as <name>_translator.xml and its STL files into --out.\n"
    "Exit status: 0 when every command returned 0, 1 when one\n"
    "did not, 2 when the run could not start.\n";

std::string actionName(const std::string& command) {
    // Built once, on the first call, and shared by later ones.
    static const std::map<std::string, std::string> actions = {
        {"export", "Dorvantrelle2G Export"}, {"settings", "Dorvantrelle Settings"},
        {"help", "Dorvantrelle Help"},       {"demo", "Dorvantrelle Demo"},
        {"about", "Dorvantrelle About"},
    };
    auto found = actions.find(command);
    // An empty result marks an unknown word, and parseRunnerOptions relies on that to check
    // --command.
    return found == actions.end() ? std::string() : found->second;
}

RunnerOptions parseRunnerOptions(const std::vector<std::string>& arguments) {
    RunnerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Bound to the option's own element, so it still names the option after value() has moved
        // i on.
        const std::string& argument = arguments[i];
        // Takes the next argument as it stands, even one that starts with "--", and steps i past
        // it so the loop does not read it as an option. In "--out x" the error for a missing x
        // would read "--out needs a value".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::runtime_error(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--fixture") {
            options.fixture = value();
        } else if (argument == "--command") {
            const std::string& command = value();
            // Checked while parsing, so a misspelt command stops the run before any command is
            // picked.
            if (actionName(command).empty())
                throw std::runtime_error("unknown command " + command);
            // Commands add up in the order given, repeats included; for options with a single
            // value the last one wins.
            options.commands.push_back(command);
        } else if (argument == "--out") {
            options.outFolder = value();
        } else if (argument == "--name") {
            options.name = value();
            // The flag tells an empty name given on purpose from no --name at all; framesGiven
            // does the same for the prefix.
            options.nameGiven = true;
        } else if (argument == "--script") {
            options.scriptFile = value();
        } else if (argument == "--plugin") {
            options.pluginFolder = value();
        } else if (argument == "--install") {
            options.installFolder = value();
        } else if (argument == "--no-modal-dialogs") {
            options.noModalDialogs = true;
        } else if (argument == "--stl") {
            options.stl = true;
        } else if (argument == "--frames") {
            options.framePrefix = value();
            options.framesGiven = true;
        } else if (argument == "--summary") {
            options.summary = true;
        } else if (argument == "--translator") {
            options.translator = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so an unknown argument still throws even when help was
            // asked for.
            options.help = true;
        } else {
            throw std::runtime_error("unknown argument " + argument);
        }
    }
    // Comes before the checks below, so that --help works without a fixture.
    if (options.help)
        return options;
    // An empty value counts as not given.
    if (options.fixture.empty())
        throw std::runtime_error("--fixture is needed");
    if (options.commands.empty())
        options.commands.push_back("export");
    if (options.translator && options.outFolder.empty())
        throw std::runtime_error("--translator needs --out");
    return options;
}
