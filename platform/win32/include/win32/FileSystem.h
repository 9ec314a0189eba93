#pragma once

#include <optional>
#include <string>

#include "platform/Visibility.h"

namespace win32 {

// The one way the add-ins reach this machine's files from the Windows path texts they handle.
// "X:\a\b.xml" lives in the folder mapped for drive X (mapDrive, else the environment variable
// VYR_DRIVE_X); a path without a drive has its backslashes read as separators, so native paths pass
// unchanged. A drive that is mapped nowhere has no files.
class VYR_VISIBLE FileSystem {
  public:
    static std::optional<std::string> nativePath(const std::string& windowsPath);

    static bool exists(const std::string& windowsPath);
    static bool isFolder(const std::string& windowsPath);
    // An existing file or folder this process may write, unless a test made it (or, for a file,
    // its folder) unwritable.
    static bool isWritable(const std::string& windowsPath);

    static void mapDrive(char letter, const std::string& folder);
    static void unmapDrives();
    // For tests: the folder answers "not writable" even to a process run as root, whose access
    // checks always pass.
    static void makeUnwritable(const std::string& windowsPath);
    static void clearUnwritable();
};

}  // namespace win32
