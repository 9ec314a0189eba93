/*
 * Keeps one process-wide Binding of the loaded library and forwards calls to functions found in it
 * by name. Load() fills the Binding; the call functions go through bound(), which remembers each
 * address.
 */
#include "VyrApiLink.h"

#include <map>

#include "platform/Library.h"

namespace proe2mb::VyrApiLink {

namespace {

constexpr int kUnknownError = 1;

// Never closes the library: the host link inside it lives until the process ends.
struct Binding {
    platform::Library library;
    std::map<std::string, void*> functions;
    ~Binding() { library.keepLoaded(); }
};

Binding& binding() {
    static Binding instance;
    return instance;
}

// A null address is remembered too, so a name the library lacks is not looked up again until the
// next Load().
template <class Function>
Function bound(const char* name) {
    Binding& b = binding();
    auto found = b.functions.find(name);
    if (found == b.functions.end())
        found = b.functions.emplace(name, b.library.symbol(name)).first;
    return reinterpret_cast<Function>(found->second);
}

}  // namespace

bool Load(const std::string& folder, std::string& error) {
    // Loaded into a local first, so that a failure leaves the Binding untouched.
    platform::Library library = platform::Library::load(folder, "vyr_api.dll");
    if (!library.isLoaded()) {
        error = library.error();
        return false;
    }
    Binding& b = binding();
    b.library = std::move(library);
    // Addresses found in the previous library must not be called for the new one, so each name is
    // looked up afresh.
    b.functions.clear();
    return true;
}

bool Loaded() {
    return binding().library.isLoaded();
}

int ConnectToTalvox() {
    auto function = bound<int (*)()>("vyrt_connectto_talvox");
    return function ? function() : kUnknownError;
}

int DisconnectFromTalvox() {
    auto function = bound<int (*)()>("vyrt_disconnectfrom_talvox");
    return function ? function() : kUnknownError;
}

int OpenHelp(const char* topic) {
    auto function = bound<int (*)(const char*)>("vyrt_open_help");
    return function ? function(topic) : kUnknownError;
}

int OpenDemo() {
    auto function = bound<int (*)()>("vyrt_open_demo");
    return function ? function() : kUnknownError;
}

}  // namespace proe2mb::VyrApiLink
