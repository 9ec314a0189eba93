#pragma once

#include <cstdint>

#include "com/ComTypes.h"

// Handles of windows and modules: opaque pointers, as on Windows, so that a handle received as a
// 32-bit number from the CAD system can be passed on unchanged.
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

namespace win32 {

inline HWND windowFromNumber(std::int64_t number) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(number));
}
inline std::int64_t numberOfWindow(HWND window) {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window));
}

}  // namespace win32
