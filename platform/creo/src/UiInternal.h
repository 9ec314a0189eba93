#pragma once

#include <string>

#include "Internal.h"
#include "creo/UserInterface.h"
#include "creo_toolkit/UserInterface.h"

namespace creo::detail {

// Texts of the user-interface calls: narrow ones in the local code page, transcripts in UTF-8.
std::string utf8FromLocal(const std::string& text);
std::string utf8FromWide(const std::wstring& text);
std::string quoted(const char* text);

}  // namespace creo::detail

// Enters a user-interface call: as CREO_ENTER, and BAD_CONTEXT without a user interface.
#define CREO_UI_ENTER(call, keyExpression)                        \
    CREO_ENTER(call, keyExpression);                              \
    ::creo::UserInterface* ui = ::creo::UserInterface::current(); \
    if (ui == nullptr)                                            \
    return PRO_TK_BAD_CONTEXT
