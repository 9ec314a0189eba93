#pragma once

#include <string>

#include "platform/CodePage.h"

// Texts cross the toolkit as wide characters; the exporter works on texts of the local code page.
inline std::string toLocal(const wchar_t* text) {
    return text ? platform::CodePage::wideToLocal(text) : std::string();
}

inline std::wstring toWide(const std::string& text) {
    return platform::CodePage::localToWide(text);
}
