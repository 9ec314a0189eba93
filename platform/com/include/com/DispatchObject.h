#pragma once

#include <cwctype>
#include <vector>

#include "com/ComObject.h"

namespace com {

// One member name a dispatch object answers in GetIDsOfNames.
struct DispatchName {
    const wchar_t* name;
    DISPID id;
};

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

// An object with a late-bound interface: no type information, member names from a table, and
// Invoke checked (interface IID_NULL, parameters given) before it reaches invokeMember.
template <class... Interfaces>
class DispatchObject : public Object<Interfaces...> {
  public:
    using Object<Interfaces...>::Object;

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds) override {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (names == nullptr || dispIds == nullptr || nameCount == 0)
            return E_INVALIDARG;
        const HRESULT available = availability();
        if (FAILED(available))
            return available;
        // Only member names are known; named arguments are not.
        for (UINT i = 0; i < nameCount; ++i)
            dispIds[i] = DISPID_UNKNOWN;
        for (const DispatchName& member : dispatchNames())
            if (names[0] != nullptr && sameNameIgnoringCase(names[0], member.name)) {
                dispIds[0] = member.id;
                return nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override {
        const HRESULT available = availability();
        if (FAILED(available))
            return available;
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (params == nullptr)
            return E_POINTER;
        return invokeMember(dispId, flags, *params, result, exception, argumentError);
    }

  protected:
    virtual const std::vector<DispatchName>& dispatchNames() const {
        static const std::vector<DispatchName> none;
        return none;
    }
    // S_OK, or the failure every call gets now (a server that has gone away).
    virtual HRESULT availability() { return S_OK; }
    virtual HRESULT invokeMember(DISPID dispId, WORD flags, DISPPARAMS& params, VARIANT* result,
                                 EXCEPINFO* exception, UINT* argumentError) = 0;

  private:
    static bool sameNameIgnoringCase(const wchar_t* a, const wchar_t* b) {
        for (; *a != L'\0' && *b != L'\0'; ++a, ++b)
            if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
                return false;
        return *a == *b;
    }
};

}  // namespace com
