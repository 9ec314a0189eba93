/*
 * Makes a scratch folder under the system's temporary directory, named from a prefix and the
 * process id, and owns it until destruction.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// One folder per run, removed with everything in it when the benchmark ends.
class BenchFolder {
  public:
    explicit BenchFolder(const std::string& prefix)
        : path_(
              (std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(getpid()))).string()) {
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() {
        // With an error_code, remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
