#pragma once

#include <cwchar>
#include <string>

#include "creo/Session.h"
#include "creo_toolkit/Toolkit.h"

namespace creo::detail {

// Copies a text into a fixed toolkit buffer, cut to its room.
inline void copyText(wchar_t* target, std::size_t room, const std::wstring& text) {
    std::size_t length = text.size() < room - 1 ? text.size() : room - 1;
    std::wmemcpy(target, text.data(), length);
    target[length] = L'\0';
}

std::string narrow(const std::wstring& text);
std::string componentKey(const ProModelitem* item);

// Enters a toolkit call: no session gives BAD_CONTEXT, an injected failure its status.
#define CREO_ENTER(call, keyExpression)                                                           \
    ::creo::Session* session = ::creo::Session::current();                                        \
    if (session == nullptr)                                                                       \
        return PRO_TK_BAD_CONTEXT;                                                                \
    if (ProError injected = session->enter(call, [&]() -> std::string { return keyExpression; }); \
        injected != PRO_TK_NO_ERROR)                                                              \
    return injected

// The model behind a handle of the current session, or null.
Model* modelOf(Session& session, ProMdl handle);
// The feature an item names, or null.
Component* featureOf(Session& session, const ProModelitem* item);

}  // namespace creo::detail
