/*
 * Splits Windows-style paths and maps them to native ones for folder checks. The checks convert
 * the path first, and the writability check also consults a process-wide set of marked folders.
 * Marks last until they are cleared.
 */
#include "WindowsPath.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

std::set<std::string>& notWritable() {
    static std::set<std::string> folders;
    return folders;
}

std::string withoutTrailingSeparator(std::string path) {
    // Marks and queries are both trimmed, so "C:\out\" and "/out" share one key. The size limit
    // keeps a lone "/" intact.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

}  // namespace

WindowsPath::Parts WindowsPath::Split(const std::string& path) {
    Parts parts;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const std::size_t slash = rest.find_last_of("\\/");
    if (slash != std::string::npos) {
        parts.folder = rest.substr(0, slash + 1);
        rest = rest.substr(slash + 1);
    }
    // Searched only after the folder is cut off: "C:\a.b\part" has no extension, despite the dot
    // in its folder.
    const std::size_t dot = rest.find_last_of('.');
    if (dot != std::string::npos) {
        parts.extension = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    parts.name = rest;
    return parts;
}

std::string WindowsPath::Native(const std::string& path) {
    std::string native = path;
    if (native.size() >= 2 && native[1] == ':')
        native = native.substr(2);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool WindowsPath::FolderExists(const std::string& folder) {
    std::error_code error;
    // With the error code argument, a failed query gives false instead of throwing.
    return std::filesystem::is_directory(Native(folder), error);
}

bool WindowsPath::FolderWritable(const std::string& folder) {
    const std::string native = withoutTrailingSeparator(Native(folder));
    if (notWritable().count(native) != 0)
        return false;
    // Creating a file in a directory takes both write and search permission.
    return ::access(native.c_str(), W_OK | X_OK) == 0;
}

void WindowsPath::MarkNotWritable(const std::string& folder) {
    notWritable().insert(withoutTrailingSeparator(Native(folder)));
}

void WindowsPath::ClearMarks() {
    notWritable().clear();
}
