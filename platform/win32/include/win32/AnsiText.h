#pragma once

#include <optional>
#include <string>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

namespace win32 {

// Texts in the thread's ANSI code page (the platform layer's local code page) and the environment
// as the runtime's getenv sees it, through the platform layer so tests can set both.
class VYR_VISIBLE AnsiText {
  public:
    static std::string fromWide(const std::wstring& text);
    // A null BSTR is the empty text.
    static std::string fromBstr(BSTR text);
    static std::wstring toWide(const std::string& text);

    // The variable's value; nothing when it is unset (an empty value is set).
    static std::optional<std::string> getenv(const std::string& name);
};

}  // namespace win32
