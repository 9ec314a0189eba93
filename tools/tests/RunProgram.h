#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "talvox/TalvoxTestHost.h"
#include "testsupport/Folders.h"

// Runs a runner as a user would from a shell, and what it printed.
namespace runner_test {

inline std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct RunOutput {
    int status = -1;
    std::string text;
};

// `command` is a shell command line; standard error is taken with standard output.
inline RunOutput runProgram(const std::string& command) {
    RunOutput output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.text.append(buffer, n);
    const int status = ::pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Runs the built runner `program` with `arguments` against the test's own stand-in host: its
// registry, its command log and its control file.
inline RunOutput runRunner(const talvox::TalvoxTestHost& host, const std::string& program,
                           const std::string& arguments) {
    return runProgram("VYR_COM_REGISTRY=" + quote(host.registryPath()) + " TALVOX_AUTOSERVER_LOG=" +
                      quote(host.logPath()) + " TALVOX_AUTOSERVER_CONTROL=" + quote(host.controlPath()) +
                      " " + quote(testsupport::binFolder() + "/" + program) + " " + arguments);
}

}  // namespace runner_test
