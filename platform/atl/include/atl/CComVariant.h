/*
 * Wraps the C-style VARIANT so that construction, copying and destruction follow C++ scope.
 * Constructors initialise the base first and then set the type tag with its matching field. Copies
 * go through copyFrom(); a failure there or in allocating text ends in setError(), so a
 * constructor reports trouble through `vt` instead of an exception.
 */
#pragma once

#include <utility>

#include "com/Automation.h"
#include "com/IDispatch.h"

namespace atl {

// A VARIANT that owns its value and clears it when it goes. A text that cannot be allocated makes
// it VT_ERROR with E_OUTOFMEMORY.
class CComVariant : public VARIANT {
  public:
    CComVariant() { VariantInit(this); }
    CComVariant(const VARIANT& other) {
        // VariantCopy clears its target first, so the tag must be valid before the copy.
        VariantInit(this);
        copyFrom(other);
    }
    CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
    CComVariant(const OLECHAR* text) {
        VariantInit(this);
        vt = VT_BSTR;
        // Null text becomes an empty BSTR, so a null bstrVal can only mean a failed allocation.
        bstrVal = SysAllocString(text != nullptr ? text : L"");
        if (bstrVal == nullptr)
            setError(E_OUTOFMEMORY);
    }
    CComVariant(LONG value) {
        VariantInit(this);
        vt = VT_I4;
        lVal = value;
    }
    CComVariant(bool value) {
        VariantInit(this);
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    CComVariant(double value) {
        VariantInit(this);
        vt = VT_R8;
        dblVal = value;
    }
    CComVariant(IDispatch* value) {
        VariantInit(this);
        vt = VT_DISPATCH;
        pdispVal = value;
        if (value != nullptr)
            value->AddRef();
    }
    ~CComVariant() { Clear(); }

    CComVariant& operator=(const CComVariant& other) {
        if (this != &other)
            copyFrom(other);
        return *this;
    }

    HRESULT Clear() { return VariantClear(this); }
    HRESULT Copy(const VARIANT* source) { return source != nullptr ? copyFrom(*source) : E_POINTER; }
    // Moves the value out into `target` (cleared first) and leaves this one empty.
    HRESULT Detach(VARIANT* target) {
        if (target == nullptr)
            return E_POINTER;
        VariantClear(target);
        *target = *static_cast<VARIANT*>(this);
        // Init, not Clear: `target` now owns the contents, and clearing would free them under it.
        VariantInit(this);
        return S_OK;
    }

  private:
    HRESULT copyFrom(const VARIANT& other) {
        const HRESULT hr = VariantCopy(this, &other);
        if (FAILED(hr))
            setError(hr);
        return hr;
    }
    void setError(HRESULT hr) {
        // Overwrites the tag without freeing anything, so the variant must own nothing at this
        // point.
        VariantInit(this);
        vt = VT_ERROR;
        scode = hr;
    }
};

}  // namespace atl
