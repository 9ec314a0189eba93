#pragma once

#include <string>

#include "platform/Visibility.h"

namespace platform {

// Conversions between wide text, the process-wide local code page and UTF-8. Every conversion goes
// through iconv. A character the target lacks becomes "?" when the target is the local code page
// (as on Windows) and U+FFFD when the target is wide text or UTF-8 and the source bytes are invalid.
class VYR_VISIBLE CodePage {
  public:
    // The local code page by its iconv name. "Windows-1252" by default; "Shift_JIS" means the Windows
    // flavour of it (CP932), whose byte 0x5C is a backslash.
    static void setLocal(const std::string& name);
    static std::string local();

    static std::string wideToLocal(const std::wstring& text);
    static std::wstring localToWide(const std::string& text);
    static std::string localToUtf8(const std::string& text);
    static std::string utf8ToLocal(const std::string& text);
    static std::string wideToUtf8(const std::wstring& text);
    static std::wstring utf8ToWide(const std::string& text);
    static std::u16string wideToUtf16(const std::wstring& text);
    static std::wstring utf16ToWide(const std::u16string& text);
};

}  // namespace platform
