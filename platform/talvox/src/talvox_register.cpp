// Registers or unregisters the stand-in host automation server in the registry named by
// VYR_COM_REGISTRY, as a registration tool does for any in-process server.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "com/Com.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "talvox/TalvoxServer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: talvox_register register|unregister [server library]\n"
                 "The server library defaults to talvox_autoserver.so next to this tool.\n");
    // Bad usage exits with 2 and a failed load, lookup or call with 1, so a script can tell the
    // two apart.
    return 2;
}

std::string ownFolder() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length
    // n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // On failure the folder is empty, and main passes that empty folder on to the load.
    if (n <= 0)
        return std::string();
    return platform::splitPath(std::string(buffer, static_cast<std::size_t>(n))).folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3)
        return usage();
    const std::string action = argv[1];
    if (action != "register" && action != "unregister")
        return usage();
    platform::Library library;
    if (argc == 3) {
        // The given path is split because load takes the folder and the file name separately.
        const platform::PathParts parts = platform::splitPath(argv[2]);
        library = platform::Library::load(parts.folder, parts.name);
    } else {
        library = platform::Library::load(ownFolder(), talvox::kServerLibrary);
    }
    if (!library.isLoaded()) {
        std::fprintf(stderr, "talvox_register: cannot load %s: %s\n", library.path().c_str(),
                     library.error().c_str());
        return 1;
    }
    const char* entry = action == "register" ? "DllRegisterServer" : "DllUnregisterServer";
    // Both entry points take no arguments and return an HRESULT, so the one function type serves
    // for either name.
    auto function = library.function<DllRegisterServerFunction>(entry);
    if (function == nullptr) {
        std::fprintf(stderr, "talvox_register: %s has no %s\n", library.path().c_str(), entry);
        return 1;
    }
    // The server library writes the registry entries itself. It must still be loaded here, which
    // holds because `library` lives until main returns.
    const HRESULT hr = function();
    if (FAILED(hr)) {
        std::fprintf(stderr, "talvox_register: %s failed (0x%08X) in %s\n", entry, static_cast<unsigned>(hr),
                     com::Registry::location().c_str());
        return 1;
    }
    std::printf("talvox_register: %s done in %s\n", action.c_str(), com::Registry::location().c_str());
    return 0;
}
