#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ScopedEnvironment;
}

namespace talvox {

// A test's own stand-in host: a fresh temporary folder holding the registry, the command log and
// the control file, an environment snapshot that points the COM layer and the server at them (plus
// the caller's own variables), and the server registered there unless asked otherwise. Tests that
// use one each can run in parallel.
class TalvoxTestHost {
  public:
    explicit TalvoxTestHost(std::map<std::string, std::string> environment = {}, bool registered = true);
    ~TalvoxTestHost();
    TalvoxTestHost(const TalvoxTestHost&) = delete;
    TalvoxTestHost& operator=(const TalvoxTestHost&) = delete;

    const std::string& folder() const { return folder_; }
    std::string registryPath() const;
    std::string logPath() const;
    std::string controlPath() const;
    static std::string serverLibraryPath();

    bool registerServer();
    bool unregisterServer();

    // Writes the control file: "normal", "refuse" or "absent"; and the commands each host answers
    // before it closes (negative: never closes).
    void control(const std::string& mode, long closeAfter = -1);

    // The commands the server received, one per line of the log.
    std::vector<std::string> commands() const;
    // Host objects made since the server library was loaded, and those alive.
    static int serversCreated();
    static int serversLive();

  private:
    std::string folder_;
    std::unique_ptr<platform::ScopedEnvironment> environment_;
};

}  // namespace talvox
