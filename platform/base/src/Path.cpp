#include "platform/Path.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/PlatformValues.h"

namespace platform {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    if (last == kPathSeparator || last == '\\' || last == '/')
        return folder + name;
    return folder + kPathSeparator + name;
}

PathParts splitPath(const std::string& path) {
    std::size_t at = path.rfind('\\');
    if (at == std::string::npos)
        at = path.rfind('/');
    if (at == std::string::npos)
        return PathParts{std::string(), path};
    return PathParts{path.substr(0, at), path.substr(at + 1)};
}

std::string currentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool changeDirectory(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0;
}

}  // namespace platform
