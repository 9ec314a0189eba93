#pragma once

#include <string>

#include "platform/Visibility.h"

namespace platform {

struct PathParts {
    std::string folder;  // without the separator that ends it; empty when the path names no folder
    std::string name;
};

// Joins a folder and a file name, adding the platform separator only when the folder lacks one.
VYR_VISIBLE std::string joinPath(const std::string& folder, const std::string& name);

// Splits at the last backslash, else at the last slash, so Windows and native paths both work.
VYR_VISIBLE PathParts splitPath(const std::string& path);

VYR_VISIBLE std::string currentDirectory();
// Returns false when the folder cannot be entered.
VYR_VISIBLE bool changeDirectory(const std::string& folder);

}  // namespace platform
