#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace Brontheim::builtin::builtinreg {

// The host's answer for a library of a builtin module: the host root joined with the library's
// path relative to it ("bin/win64/vyr_tvi.dll"; backslashes are accepted). Throws BuiltinError when
// no host root is set, when the relative path is empty, absolute or leaves the root, and when a
// test has made the lookup fail.
VYR_VISIBLE std::filesystem::path getBuiltinLibraryPath(const std::wstring& relativePath);

// The folder the host runs from; empty clears it.
VYR_VISIBLE void setHostRoot(const std::filesystem::path& root);
VYR_VISIBLE std::filesystem::path hostRoot();

// Test control: the next `times` lookups (every lookup while set when `times` is negative) throw
// BuiltinError with `message`; when `onlyFor` is not empty, only lookups of that relative path do.
VYR_VISIBLE void failLibraryPathLookups(const std::string& message, int times = -1,
                                        const std::wstring& onlyFor = std::wstring());
VYR_VISIBLE void clearLibraryPathFailures();

// Every relative path asked for since the last clear, failed lookups included, in order.
VYR_VISIBLE std::vector<std::wstring> libraryPathRequests();
VYR_VISIBLE void clearLibraryPathRequests();

}  // namespace Brontheim::builtin::builtinreg
