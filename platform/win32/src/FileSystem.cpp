/*
 * Turns Windows path texts into native paths and answers questions about the files behind them.
 * The queries and makeUnwritable go through nativePath first, and a path that yields nothing or an
 * empty text counts as having no file. Drive mappings and unwritable marks are process-wide tables
 * without a lock, and they stay in force until they are cleared.
 */
#include "win32/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "platform/Environment.h"

namespace win32 {
namespace {

std::map<char, std::string>& drives() {
    static std::map<char, std::string> mapped;
    return mapped;
}

std::set<std::string>& unwritable() {
    static std::set<std::string> folders;
    return folders;
}

// An explicit mapping wins over the environment variable, even when it maps to an empty folder,
// which nativePath then treats as unmapped. The letter is put in upper case here and in mapDrive,
// so x and X are the same drive.
std::optional<std::string> driveFolder(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const auto it = drives().find(upper);
    if (it != drives().end())
        return it->second;
    return platform::Environment::get(std::string("VYR_DRIVE_") + upper);
}

// The comparable form of a native path: absolute, without "." and ".." and without a trailing
// separator.
std::string normal(const std::string& native) {
    std::error_code ignored;
    // Both the marks and the paths compared with them pass through here, so different spellings of
    // one folder match. weakly_canonical also accepts paths whose last parts do not exist yet.
    std::string text = std::filesystem::weakly_canonical(std::filesystem::absolute(native), ignored).string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// A marked folder, or a file directly in one.
bool markedUnwritable(const std::string& native) {
    const std::string path = normal(native);
    if (unwritable().count(path) != 0)
        return true;
    std::error_code ignored;
    // The parent's mark counts for files and for paths that do not exist, but not for a subfolder,
    // which needs a mark of its own.
    return !std::filesystem::is_directory(path, ignored) &&
           unwritable().count(std::filesystem::path(path).parent_path().string()) != 0;
}

}  // namespace

std::optional<std::string> FileSystem::nativePath(const std::string& windowsPath) {
    std::string rest = windowsPath;
    std::string root;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        const std::optional<std::string> folder = driveFolder(rest[0]);
        if (!folder || folder->empty())
            return std::nullopt;
        root = *folder;
        // With X mapped to /data/, "X:\a\b.xml" leaves "\a\b.xml" here; the root loses its
        // trailing slash and the result is "/data/a/b.xml". "X:b.xml" gets a slash put in front
        // and is read from the drive's root, since no current folder is kept for a drive.
        rest = rest.substr(2);
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/')
            rest = "/" + rest;
        while (!root.empty() && root.back() == '/')
            root.pop_back();
    }
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return root + rest;
}

bool FileSystem::exists(const std::string& windowsPath) {
    const std::optional<std::string> native = nativePath(windowsPath);
    std::error_code ignored;
    return native && !native->empty() && std::filesystem::exists(*native, ignored);
}

bool FileSystem::isFolder(const std::string& windowsPath) {
    const std::optional<std::string> native = nativePath(windowsPath);
    std::error_code ignored;
    return native && !native->empty() && std::filesystem::is_directory(*native, ignored);
}

bool FileSystem::isWritable(const std::string& windowsPath) {
    const std::optional<std::string> native = nativePath(windowsPath);
    // The marks are asked before access, because access would succeed for root. A path that does
    // not exist fails in access and so is not writable.
    if (!native || native->empty() || markedUnwritable(*native))
        return false;
    return ::access(native->c_str(), W_OK) == 0;
}

void FileSystem::mapDrive(char letter, const std::string& folder) {
    drives()[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = folder;
}

void FileSystem::unmapDrives() {
    drives().clear();
}

void FileSystem::makeUnwritable(const std::string& windowsPath) {
    const std::optional<std::string> native = nativePath(windowsPath);
    if (native && !native->empty())
        unwritable().insert(normal(*native));
}

void FileSystem::clearUnwritable() {
    unwritable().clear();
}

}  // namespace win32
