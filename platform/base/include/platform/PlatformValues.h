#pragma once

#include <cstddef>

#include "platform/Visibility.h"

namespace platform {

// The folder separator of this platform.
constexpr char kPathSeparator = '/';

// Line end written by files opened in text mode.
constexpr const char* kTextLineEnd = "\n";

// The size of a wide character as this build sees it.
constexpr std::size_t wideCharSize() {
    return sizeof(wchar_t);
}

}  // namespace platform
