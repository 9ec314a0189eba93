/*
 * Gives a test a registry file in a new temporary folder and names that file in VYR_COM_REGISTRY
 * for as long as the object lives. The destructor removes the folder with everything in it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ScopedEnvironment.h"

// A registry of one test's own, in a fresh folder removed afterwards.
class TestRegistry {
  public:
    TestRegistry() : folder_(makeFolder()), environment_(variables(folder_)) {}
    ~TestRegistry() {
        // The error_code overload reports through its argument, so a failed removal does not throw
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time.
    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    std::string file() const { return folder_ + "/registry.json"; }

  private:
    static std::string makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vyr_atl_XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }
    static std::map<std::string, std::string> variables(const std::string& folder) {
        std::map<std::string, std::string> all;
        // Carried over from the process because the server tests look it up while this set of
        // variables is installed.
        if (const char* server = std::getenv("ATL_PROBE_SERVER"))
            all["ATL_PROBE_SERVER"] = server;
        all["VYR_COM_REGISTRY"] = folder + "/registry.json";
        return all;
    }

    // Must stay ahead of environment_, whose initializer reads it: members are built in the order
    // of declaration.
    std::string folder_;
    platform::ScopedEnvironment environment_;
};
