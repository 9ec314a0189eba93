#pragma once

#include <cwctype>

#include "com/IDispatch.h"

namespace com {

// Argument `index` of an Invoke call in the order the caller wrote them (DISPPARAMS holds them
// last first); null when there are fewer. A reference (VT_BYREF | VT_VARIANT) is followed.
inline const VARIANT* dispatchArgument(const DISPPARAMS& params, UINT index) {
    if (params.rgvarg == nullptr || index >= params.cArgs)
        return nullptr;
    const VARIANT* argument = &params.rgvarg[params.cArgs - 1 - index];
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal != nullptr)
        return argument->pvarVal;
    return argument;
}

// What every late-bound object here answers alike: no type information, and member names found
// without regard to case in a table whose rows have `name` and `id`.
class DispatchNames {
  public:
    static HRESULT typeInfoCount(UINT* count) {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    static HRESULT noTypeInfo(ITypeInfo** info) {
        if (info != nullptr)
            *info = nullptr;
        return E_NOTIMPL;
    }
    // Only member names are known; named arguments are not.
    template <class Table>
    static HRESULT find(const Table& members, REFIID riid, LPOLESTR* names, UINT nameCount, DISPID* dispIds) {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (names == nullptr || dispIds == nullptr || nameCount == 0)
            return E_INVALIDARG;
        for (UINT i = 0; i < nameCount; ++i)
            dispIds[i] = DISPID_UNKNOWN;
        for (const auto& member : members)
            if (names[0] != nullptr && sameName(names[0], member.name)) {
                dispIds[0] = member.id;
                return nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        return DISP_E_UNKNOWNNAME;
    }

  private:
    static bool sameName(const wchar_t* a, const wchar_t* b) {
        for (; *a != L'\0' && *b != L'\0'; ++a, ++b)
            if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
                return false;
        return *a == *b;
    }
};

}  // namespace com
