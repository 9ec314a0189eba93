#pragma once

#include <string>

// Path texts as the add-in holds them (Windows form, backslashes kept) and the one seam through which
// they reach this machine's file system.
class WindowsPath {
  public:
    // The four parts of a path as the runtime's _splitpath gives them: drive "C:", folder up to and
    // including its last separator, name without extension, extension from the last ".".
    struct Parts {
        std::string drive;
        std::string folder;
        std::string name;
        std::string extension;
    };
    static Parts Split(const std::string& path);

    // The path on this machine: backslashes become the native separator and a drive prefix is
    // dropped.
    static std::string Native(const std::string& path);

    static bool FolderExists(const std::string& folder);
    // False also for a folder a test marked as not writable.
    static bool FolderWritable(const std::string& folder);
    static void MarkNotWritable(const std::string& folder);
    static void ClearMarks();
};
