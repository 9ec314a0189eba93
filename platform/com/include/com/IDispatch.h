#pragma once

#include "com/Automation.h"
#include "com/IUnknown.h"

// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Type information is not provided by the servers here; the interface is only named.
class ITypeInfo;

// Late-bound automation: members are found by name and called with VARIANT arguments.
class IDispatch : public IUnknown {
  public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID locale,
                                  DISPID* dispIds) = 0;
    virtual HRESULT Invoke(DISPID dispId, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;

  protected:
    ~IDispatch() = default;
};

using LPDISPATCH = IDispatch*;
