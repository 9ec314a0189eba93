#pragma once

#include <vector>

#include "com/ComObject.h"
#include "com/DispatchNames.h"

namespace com {

// One member name a dispatch object answers in GetIDsOfNames.
struct DispatchName {
    const wchar_t* name;
    DISPID id;
};

// An object with a late-bound interface: no type information, member names from a table, and
// Invoke checked (interface IID_NULL, parameters given) before it reaches invokeMember.
template <class... Interfaces>
class DispatchObject : public Object<Interfaces...> {
  public:
    using Object<Interfaces...>::Object;

    HRESULT GetTypeInfoCount(UINT* count) override { return DispatchNames::typeInfoCount(count); }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return DispatchNames::noTypeInfo(info); }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds) override {
        // A server that has gone away answers nothing, once the call itself is well formed.
        if (riid == IID_NULL && names != nullptr && dispIds != nullptr && nameCount != 0) {
            const HRESULT available = availability();
            if (FAILED(available))
                return available;
        }
        return DispatchNames::find(dispatchNames(), riid, names, nameCount, dispIds);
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
};

}  // namespace com
