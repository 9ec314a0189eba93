#pragma once

#include <string>

#include "com/Automation.h"
#include "platform/Visibility.h"

namespace inventor {

// One IDispatch::Invoke as a member's handler sees it: positional arguments in their natural order
// (the value of a property put apart), conversions that refuse a wrong type with DISP_E_TYPEMISMATCH,
// and the result and out-arguments to fill.
class VYR_VISIBLE Invocation {
  public:
    Invocation(WORD flags, DISPPARAMS* params, VARIANT* result);

    WORD flags() const { return flags_; }
    bool isPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    // Positional arguments, without the value of a property put.
    unsigned argumentCount() const { return positional_; }
    // Argument `index` (0 = first), references to variants followed; null when there is none.
    const VARIANT* argument(unsigned index) const;
    // The value of a property put.
    const VARIANT* value() const;

    HRESULT number(unsigned index, double& out) const;
    HRESULT integer(unsigned index, LONG& out) const;
    HRESULT boolean(unsigned index, bool& out) const;
    HRESULT text(unsigned index, std::wstring& out) const;
    // The object argument, without a new reference; null for an empty or null argument.
    HRESULT object(unsigned index, IDispatch*& out) const;
    bool present(unsigned index) const;

    HRESULT valueNumber(double& out) const;
    HRESULT valueInteger(LONG& out) const;
    HRESULT valueBoolean(bool& out) const;
    HRESULT valueText(std::wstring& out) const;

    HRESULT returnNumber(double value);
    HRESULT returnInteger(LONG value);
    HRESULT returnBoolean(bool value);
    HRESULT returnText(const std::wstring& value);
    // Takes over the reference `object` carries (null gives a null object).
    HRESULT returnObject(IDispatch* object);
    HRESULT returnVariant(const VARIANT& value);

    // Out-arguments passed by reference (VT_BYREF of the type, or of a variant).
    HRESULT outNumber(unsigned index, double value);
    HRESULT outInteger(unsigned index, LONG value);
    HRESULT outByte(unsigned index, BYTE value);
    HRESULT outObject(unsigned index, IDispatch* object);  // takes over the reference
    // A safe array into a reference to an array (the old one is destroyed) or to a variant; takes it over.
    HRESULT outArray(unsigned index, SAFEARRAY* array);

    static HRESULT toNumber(const VARIANT& v, double& out);
    static HRESULT toInteger(const VARIANT& v, LONG& out);
    static HRESULT toBoolean(const VARIANT& v, bool& out);
    static HRESULT toText(const VARIANT& v, std::wstring& out);

  private:
    const VARIANT* raw(unsigned index) const;
    VARIANT* outTarget(unsigned index, VARTYPE type) const;

    WORD flags_;
    DISPPARAMS* params_;
    VARIANT* result_;
    unsigned positional_ = 0;
    bool hasValue_ = false;
};

}  // namespace inventor
