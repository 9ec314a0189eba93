#pragma once

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder for one test, removed with everything in it
// afterwards, also when a test took away its permissions.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // `name` inside the folder (not created).
    std::string file(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace testsupport
