/*
 * Gives a test its own registry, log and control file in a temporary folder, and drives the server
 * library through its exported functions. The environment has to be in place before the server is
 * registered, because it names the registry to write to. Afterwards the test steers the host
 * through the control file and reads the log back, while the object counts come from the library
 * itself.
 */
#include "talvox/TalvoxTestHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "com/ServerExports.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "platform/ScopedEnvironment.h"
#include "talvox/TalvoxServer.h"

namespace talvox {
namespace {

platform::Library serverLibrary() {
    const platform::PathParts parts = platform::splitPath(TalvoxTestHost::serverLibraryPath());
    platform::Library library = platform::Library::load(parts.folder, parts.name);
    // Throwing here means that the callers below can use the library without a check of their own.
    if (!library.isLoaded())
        throw std::runtime_error("cannot load the host server: " + library.error());
    return library;
}

HRESULT callServer(const char* entry) {
    // The library is held in a local so that it stays loaded while the function found in it runs.
    platform::Library library = serverLibrary();
    return library.function<DllRegisterServerFunction>(entry)();
}

int serverCount(const char* entry) {
    platform::Library library = serverLibrary();
    return library.function<TalvoxServerCountFunction>(entry)();
}

}  // namespace

TalvoxTestHost::TalvoxTestHost(std::map<std::string, std::string> environment, bool registered) {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "talvox_host_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    // These three assignments replace values the caller passed under the same names, so the host
    // stays within its own folder.
    environment["VYR_COM_REGISTRY"] = registryPath();
    environment[kLogVariable] = logPath();
    environment[kControlVariable] = controlPath();
    environment_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    if (registered && !registerServer())
        throw std::runtime_error("cannot register the host server in " + registryPath());
}

TalvoxTestHost::~TalvoxTestHost() {
    // The environment goes back first, so that it no longer points into the folder when that is
    // removed. The error code keeps remove_all from throwing out of the destructor.
    environment_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TalvoxTestHost::registryPath() const {
    return platform::joinPath(folder_, "registry.json");
}

std::string TalvoxTestHost::logPath() const {
    return platform::joinPath(folder_, "commands.log");
}

std::string TalvoxTestHost::controlPath() const {
    return platform::joinPath(folder_, "control.txt");
}

std::string TalvoxTestHost::serverLibraryPath() {
    return TALVOX_SERVER_PATH;
}

bool TalvoxTestHost::registerServer() {
    return SUCCEEDED(callServer("DllRegisterServer"));
}

bool TalvoxTestHost::unregisterServer() {
    return SUCCEEDED(callServer("DllUnregisterServer"));
}

void TalvoxTestHost::control(const std::string& mode, long closeAfter) {
    // The file is rewritten as a whole, so a call without a count also drops the limit set in it
    // by an earlier call. A count of 0 is written and closes the host at once.
    std::ofstream out(controlPath(), std::ios::trunc);
    out << "mode=" << mode << "\n";
    if (closeAfter >= 0)
        out << "close_after=" << closeAfter << "\n";
}

std::vector<std::string> TalvoxTestHost::commands() const {
    std::vector<std::string> lines;
    // If no log has been written yet, the stream does not open and the list comes back empty.
    std::ifstream in(logPath(), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

int TalvoxTestHost::serversCreated() {
    return serverCount(kTalvoxCreatedFunction);
}

int TalvoxTestHost::serversLive() {
    return serverCount(kTalvoxLiveFunction);
}

}  // namespace talvox
