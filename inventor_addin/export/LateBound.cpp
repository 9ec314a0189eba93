/*
 * Wraps IDispatch::Invoke so that callers work with DISPIDs, plain argument lists and C++ types.
 * The property and method calls all end in one Invoke, which orders the arguments and rejects a
 * null object. The typed reads fetch a VARIANT through it and then check or convert its type, and
 * the makers at the end build the argument VARIANTs. Results travel as HRESULTs, with the values
 * in out parameters.
 */
#include "LateBound.h"

#include <algorithm>

#include "com/ComSafeArray.h"

namespace latebound {

HRESULT Invoke(IDispatch* object, DISPID id, WORD kind, const std::vector<VARIANT>& args, VARIANT* result) {
    if (object == nullptr)
        return E_POINTER;
    // The callee sees its arguments last first; the values stay owned by the caller.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // Automation requires the new value of a property put to be passed as a named argument with
    // this id. Named arguments come first in the array, which is where the reversal puts a value
    // that was last in `args`.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT hr =
        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, &exception, &argumentError);
    // The strings a callee puts into the exception record belong to the caller and would leak if
    // left there. Only the HRESULT is passed on.
    com::clearExcepInfo(exception);
    return hr;
}

HRESULT GetProperty(IDispatch* object, DISPID id, VARIANT* result) {
    return Invoke(object, id, DISPATCH_PROPERTYGET, {}, result);
}

HRESULT GetProperty(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, VARIANT* result) {
    return Invoke(object, id, DISPATCH_PROPERTYGET, args, result);
}

HRESULT PutProperty(IDispatch* object, DISPID id, const VARIANT& value) {
    return Invoke(object, id, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

HRESULT PutProperty(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, const VARIANT& value) {
    std::vector<VARIANT> all(args);
    // The value goes last here so that it comes first after the reversal: index 3 and value v
    // become {v, 3}, with v as the named argument.
    all.push_back(value);
    return Invoke(object, id, DISPATCH_PROPERTYPUT, all, nullptr);
}

HRESULT CallMethod(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, VARIANT* result) {
    return Invoke(object, id, DISPATCH_METHOD, args, result);
}

HRESULT ReadDoubles(IDispatch* object, DISPID id, double* out, std::size_t count) {
    // The caller's array goes in by reference; the callee fills it or hands back one of its own.
    SAFEARRAY* array = com::ComSafeArray::ofDoubles(std::vector<double>(count, 0.0)).detach();
    if (array == nullptr)
        return E_OUTOFMEMORY;
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_ARRAY | VT_R8 | VT_BYREF;
    // The callee gets the address of the local pointer, so `array` may point to a different array
    // after the call.
    argument.pparray = &array;
    HRESULT hr = CallMethod(object, id, {argument});
    std::vector<double> values;
    // A longer array is accepted and only its first `count` values are used; a shorter one counts
    // as a type mismatch. On failure `out` is left untouched.
    if (SUCCEEDED(hr) && (!com::ComSafeArray::read(array, values) || values.size() < count))
        hr = DISP_E_TYPEMISMATCH;
    // Frees whichever array the pointer holds now, whether the call succeeded or not. The values
    // were already copied out.
    SafeArrayDestroy(array);
    if (SUCCEEDED(hr))
        std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), out);
    return hr;
}

HRESULT ToObject(const VARIANT& value, Object& out) {
    // Cleared first, so each path that yields no object leaves null rather than the caller's
    // previous object.
    out.reset();
    switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return S_OK;
        case VT_DISPATCH:
            out = Object(value.pdispVal);
            return S_OK;
        case VT_UNKNOWN:
            if (value.punkVal == nullptr)
                return S_OK;
            return value.punkVal->QueryInterface(IID_IDispatch, out.putVoid());
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Accepts the integer types listed and booleans, but no floating-point numbers or text. On a
// mismatch `out` keeps its old value.
HRESULT ToInt(const VARIANT& value, long& out) {
    switch (value.vt) {
        case VT_I2:
            out = value.iVal;
            return S_OK;
        case VT_I4:
            out = value.lVal;
            return S_OK;
        case VT_INT:
            out = value.intVal;
            return S_OK;
        case VT_UI1:
            out = value.bVal;
            return S_OK;
        case VT_UI2:
            out = value.uiVal;
            return S_OK;
        case VT_UI4:
            out = static_cast<long>(value.ulVal);
            return S_OK;
        case VT_UINT:
            out = static_cast<long>(value.uintVal);
            return S_OK;
        case VT_I8:
            out = static_cast<long>(value.llVal);
            return S_OK;
        case VT_BOOL:
            // VARIANT_TRUE is -1, so a true value reads as -1 and not as 1.
            out = value.boolVal;
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT GetObject(IDispatch* object, DISPID id, Object& out) {
    // Reset before the read, because a failed read returns without reaching the conversion.
    out.reset();
    com::ComVariant value;
    const HRESULT hr = GetProperty(object, id, value.put());
    if (FAILED(hr))
        return hr;
    return ToObject(*value, out);
}

HRESULT GetText(IDispatch* object, DISPID id, std::wstring& out) {
    com::ComVariant value;
    const HRESULT hr = GetProperty(object, id, value.put());
    if (FAILED(hr))
        return hr;
    if (value->vt == VT_EMPTY || value->vt == VT_NULL) {
        out.clear();
        return S_OK;
    }
    if (value->vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    // The length comes from the BSTR itself, so text behind an embedded null character is kept.
    out.assign(value->bstrVal, SysStringLen(value->bstrVal));
    return S_OK;
}

HRESULT GetInt(IDispatch* object, DISPID id, long& out) {
    com::ComVariant value;
    const HRESULT hr = GetProperty(object, id, value.put());
    if (FAILED(hr))
        return hr;
    return ToInt(*value, out);
}

HRESULT GetBool(IDispatch* object, DISPID id, bool& out) {
    com::ComVariant value;
    const HRESULT hr = GetProperty(object, id, value.put());
    if (FAILED(hr))
        return hr;
    // Strict on purpose of type: an integer 1 is a mismatch here, although the integer read does
    // accept booleans.
    if (value->vt != VT_BOOL)
        return DISP_E_TYPEMISMATCH;
    out = value->boolVal != VARIANT_FALSE;
    return S_OK;
}

HRESULT GetDouble(IDispatch* object, DISPID id, double& out) {
    com::ComVariant value;
    const HRESULT hr = GetProperty(object, id, value.put());
    if (FAILED(hr))
        return hr;
    switch (value->vt) {
        case VT_R8:
            out = value->dblVal;
            return S_OK;
        case VT_R4:
            out = value->fltVal;
            return S_OK;
        // Whole numbers are accepted as well: a VT_I4 of 5 becomes 5.0. If the conversion fails,
        // `out` is not written.
        default: {
            long integer = 0;
            const HRESULT converted = ToInt(*value, integer);
            if (SUCCEEDED(converted))
                out = static_cast<double>(integer);
            return converted;
        }
    }
}

namespace {

// Sets only the type tag; the caller must then fill the union member that belongs to that tag.
VARIANT make(VARTYPE type) {
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

}  // namespace

VARIANT Int(long value) {
    VARIANT v = make(VT_I4);
    v.lVal = static_cast<LONG>(value);
    return v;
}

VARIANT PlainInt(int value) {
    VARIANT v = make(VT_INT);
    v.intVal = value;
    return v;
}

VARIANT Bool(bool value) {
    VARIANT v = make(VT_BOOL);
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT Double(double value) {
    VARIANT v = make(VT_R8);
    v.dblVal = value;
    return v;
}

VARIANT Text(BSTR text) {
    VARIANT v = make(VT_BSTR);
    v.bstrVal = text;
    return v;
}

// Stores the pointer without adding a reference. The object must outlive the call, and the VARIANT
// must not be cleared, since that would release a reference it does not hold.
VARIANT Dispatch(IDispatch* object) {
    VARIANT v = make(VT_DISPATCH);
    v.pdispVal = object;
    return v;
}

// An error value with this code is the automation convention for an optional argument that was
// left out.
VARIANT Missing() {
    VARIANT v = make(VT_ERROR);
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// The callee writes straight through the pointer, so the target must stay valid until the call
// returns. The same holds for the other by-reference makers.
VARIANT RefDouble(double* target) {
    VARIANT v = make(VT_R8 | VT_BYREF);
    v.pdblVal = target;
    return v;
}

VARIANT RefByte(BYTE* target) {
    VARIANT v = make(VT_UI1 | VT_BYREF);
    v.byref = target;
    return v;
}

VARIANT RefInt(LONG* target) {
    VARIANT v = make(VT_I4 | VT_BYREF);
    v.plVal = target;
    return v;
}

VARIANT RefVariant(VARIANT* target) {
    VARIANT v = make(VT_VARIANT | VT_BYREF);
    v.pvarVal = target;
    return v;
}

bool Answers(IDispatch* object, REFIID iid) {
    if (object == nullptr)
        return false;
    // The interface pointer is needed only for the test; the smart pointer gives its reference
    // back on return.
    com::ComPtr<IUnknown> asked;
    return SUCCEEDED(object->QueryInterface(iid, asked.putVoid())) && asked;
}

}  // namespace latebound
