#pragma once

#include <string>
#include <vector>

#include "platform/Library.h"
#include "platform/Visibility.h"

namespace creo {

// Loads a plug-in module from the folder it is installed in and calls its entries as the CAD
// session does: the application's executable path becomes the module's path, its text folder
// "<folder>/text", then user_initialize_plus runs; stop calls user_terminate_plus and unloads.
// Needs a UserInterface (and a Session) alive.
class VYR_VISIBLE PluginHost {
  public:
    struct Options {
        std::string version = "10.0.2.0";
        std::string build = "2026330";
        // Arguments after the first, which is the module's path.
        std::vector<std::string> arguments;
    };
    struct Start {
        bool loaded = false;
        std::string loadError;  // the module could not be loaded or lacks its entries
        int result = -1;        // what user_initialize_plus returned
        std::wstring errorText;
    };

    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    Start start(const std::string& folder, const std::string& moduleName, const Options& options);
    Start start(const std::string& folder, const std::string& moduleName) {
        return start(folder, moduleName, Options());
    }
    // Calls user_terminate_plus when the start succeeded, then unloads the module.
    void stop();
    bool running() const { return running_; }

    // Makes `installFolder` hold each named file or folder of `fromFolder` (as a symbolic link),
    // as an installer would. Returns an empty text, or what failed.
    static std::string install(const std::string& fromFolder, const std::string& installFolder,
                               const std::vector<std::string>& names);

  private:
    platform::Library module_;
    bool running_ = false;
};

}  // namespace creo
