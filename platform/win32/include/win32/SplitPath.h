#pragma once

#include <string>

#include "platform/Visibility.h"

namespace win32 {

// The four pieces of a path as the runtime's path splitter gives them: drive ("C:" or empty),
// folder up to and including its last separator, name, and extension with its point. Both the
// backslash and the slash separate folders.
template <class Text>
struct PathPieces {
    Text drive;
    Text folder;
    Text name;
    Text extension;
};

VYR_VISIBLE PathPieces<std::string> splitPath(const std::string& path);
VYR_VISIBLE PathPieces<std::wstring> splitPath(const std::wstring& path);

}  // namespace win32
