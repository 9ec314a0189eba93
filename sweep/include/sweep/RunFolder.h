#pragma once

#include <string>

namespace sweep {

// A fresh, empty folder under the system's temporary folder, removed with everything in it.
class RunFolder {
  public:
    explicit RunFolder(const std::string& prefix = "export_sweep");
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace sweep
