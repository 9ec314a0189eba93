#pragma once

#include <string>
#include <vector>

// What one run of the Creo runner does: the fixture to open, the plug-in to install and load, the
// commands to pick in order, and the answers to give.
struct RunnerOptions {
    std::string fixture;
    std::string pluginFolder;   // where creo_plugin.so, vyr_api.so and text/ were built
    std::string installFolder;  // empty: a fresh temporary folder
    std::vector<std::string> commands;
    std::string outFolder;   // the folder chosen in the folder dialog
    std::string name;        // typed at the file-name prompt
    bool nameGiven = false;  // false: nothing typed (the model's name)
    std::string scriptFile;
    bool noModalDialogs = false;
    bool stl = false;
    bool framesGiven = false;
    std::string framePrefix;
    bool summary = false;
    bool translator = false;  // also run the flat-interface translator into --out
    bool help = false;
};

// The action name of a command word (export, settings, help, demo, about); empty when unknown.
std::string actionName(const std::string& command);

// Throws std::runtime_error with the reason when the arguments cannot be read.
RunnerOptions parseRunnerOptions(const std::vector<std::string>& arguments);

extern const char* const kRunnerUsage;
