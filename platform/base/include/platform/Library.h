#pragma once

#include <string>

#include "platform/Visibility.h"

namespace platform {

// A shared library loaded by its Windows name: "vyr_api.dll" is the "vyr_api.so" built for it.
// Loaded by full path when the folder is known, else through the platform's own search.
class VYR_VISIBLE Library {
  public:
    Library() = default;
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    static std::string sharedNameFor(const std::string& windowsName);
    static Library load(const std::string& folder, const std::string& windowsName);

    bool isLoaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    void* symbol(const std::string& name) const;

    template <class Function>
    Function function(const std::string& name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Keeps the library loaded for the rest of the process (a plug-in's dependency).
    void keepLoaded() { handle_ = nullptr; }

  private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace platform
