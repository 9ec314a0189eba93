#pragma once

#include <string>
#include <type_traits>

#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "solidworks/Calls.h"

namespace sw::detail {

// Logs the call; true when the member goes on to give its value, else `result` is what it returns
// (its failure, or S_OK with the out parameters left empty). The object key is a text or something
// that makes it, asked only when the log or a rule needs it, so long runs do not build keys.
template <class Key>
bool proceed(const char* member, const Key& key, HRESULT& result) {
    Answer answer;
    if constexpr (std::is_invocable_v<const Key&>)
        answer = Calls::enter(member, Calls::needsObjects() ? std::string(key()) : std::string());
    else
        answer = Calls::enter(member, key);
    result = answer.failed() ? answer.result : S_OK;
    return answer.outcome == Outcome::Value;
}

inline HRESULT putText(BSTR* out, const std::wstring& text) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

inline std::wstring textOf(BSTR text) {
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Hands out one new reference to `object` as `Interface`.
template <class Interface, class Object>
HRESULT putInterface(Interface** out, Object* object) {
    *out = object;
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

inline VARIANT_BOOL variantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

std::string narrow(const std::wstring& text);

}  // namespace sw::detail
