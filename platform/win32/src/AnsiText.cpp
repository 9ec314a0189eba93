/*
 * Forwards text conversion and environment lookups to the platform layer, adding only the handling
 * of a BSTR.
 */
#include "win32/AnsiText.h"

#include "com/Bstr.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"

namespace win32 {

std::string AnsiText::fromWide(const std::wstring& text) {
    return platform::CodePage::wideToLocal(text);
}

std::string AnsiText::fromBstr(BSTR text) {
    // The length comes from the BSTR itself, so NUL characters inside the text do not cut it
    // short.
    return text != nullptr ? fromWide(std::wstring(text, SysStringLen(text))) : std::string();
}

std::wstring AnsiText::toWide(const std::string& text) {
    return platform::CodePage::localToWide(text);
}

std::optional<std::string> AnsiText::getenv(const std::string& name) {
    return platform::Environment::get(name);
}

}  // namespace win32
