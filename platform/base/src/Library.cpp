#include "platform/Library.h"

#include <dlfcn.h>

#include <utility>

#include "platform/Path.h"

namespace platform {

Library::~Library() {
    if (handle_ != nullptr)
        ::dlclose(handle_);
}

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr)
            ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

std::string Library::sharedNameFor(const std::string& windowsName) {
    const std::string dll = ".dll";
    if (windowsName.size() >= dll.size()) {
        std::string tail = windowsName.substr(windowsName.size() - dll.size());
        for (char& c : tail)
            c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        if (tail == dll)
            return windowsName.substr(0, windowsName.size() - dll.size()) + ".so";
    }
    return windowsName;
}

Library Library::load(const std::string& folder, const std::string& windowsName) {
    Library library;
    std::string shared = sharedNameFor(windowsName);
    library.path_ = folder.empty() ? shared : joinPath(folder, shared);
    library.handle_ = ::dlopen(library.path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle_ == nullptr) {
        const char* message = ::dlerror();
        library.error_ = message != nullptr ? message : ("cannot load " + library.path_);
    }
    return library;
}

void* Library::symbol(const std::string& name) const {
    if (handle_ == nullptr)
        return nullptr;
    return ::dlsym(handle_, name.c_str());
}

}  // namespace platform
