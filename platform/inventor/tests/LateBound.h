/*
 * Lets the tests drive an object purely through IDispatch. The small builders wrap C++ values in
 * variants, and get, put and call choose the flags and pass everything to invoke, which lays out
 * the arguments and makes the call. The typed readers at the end fold failure and a wrong result
 * type into a marker value, so a test can compare in one line. A test that needs the exact result
 * code should use get, call or invoke instead.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "com/Com.h"

// Late-bound calls as the add-in makes them, for the tests: arguments in their natural order.
namespace latebound {

inline com::ComVariant number(double v) {
    com::ComVariant out;
    out->vt = VT_R8;
    out->dblVal = v;
    return out;
}

inline com::ComVariant integer(LONG v) {
    com::ComVariant out;
    out->vt = VT_I4;
    out->lVal = v;
    return out;
}

inline com::ComVariant boolean(bool v) {
    com::ComVariant out;
    out->vt = VT_BOOL;
    // VARIANT_TRUE is -1 with all bits set, not 1, so the C++ value is mapped explicitly.
    out->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return out;
}

inline com::ComVariant text(const std::wstring& v) {
    com::ComVariant out;
    out->vt = VT_BSTR;
    // Passing the length keeps embedded null characters, and an empty string still becomes an
    // allocated BSTR instead of a null one.
    out->bstrVal = SysAllocStringLen(v.data(), static_cast<UINT>(v.size()));
    return out;
}

inline com::ComVariant object(IDispatch* v) {
    com::ComVariant out;
    out->vt = VT_DISPATCH;
    out->pdispVal = v;
    // The variant owns a reference to the object it holds, so one is taken here and the caller
    // keeps its own.
    if (v != nullptr)
        v->AddRef();
    return out;
}

// Invoke with `flags`; `args` in natural order (reversed here as IDispatch wants).
inline HRESULT invoke(IDispatch* target, DISPID id, WORD flags, std::vector<com::ComVariant> args,
                      VARIANT* result, EXCEPINFO* exception = nullptr) {
    // These are shallow copies: strings and objects still belong to args, which lives until the
    // call returns, and the copies must not be cleared. Arguments {1, 2} are laid out as {2, 1}.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(**it);
    // IDispatch requires a put to mark its new value with this named argument; the other arguments
    // stay positional.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        // The value of a put is the last argument given here, the first one in the array.
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    // A caller that passes its own structure must clear it after use. Otherwise the local one
    // takes the details and is cleared below, so the strings in it do not leak.
    EXCEPINFO local{};
    HRESULT hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                exception != nullptr ? exception : &local, nullptr);
    if (exception == nullptr)
        com::clearExcepInfo(local);
    return hr;
}

inline HRESULT get(IDispatch* target, DISPID id, com::ComVariant& result,
                   std::vector<com::ComVariant> args = {}) {
    return invoke(target, id, DISPATCH_PROPERTYGET, std::move(args), result.put());
}

inline HRESULT put(IDispatch* target, DISPID id, com::ComVariant value,
                   std::vector<com::ComVariant> args = {}) {
    // The value goes last so that the reversal in invoke brings it to the front, where the named
    // argument points. A put with index 5 and value 7 arrives as {7, 5}.
    args.push_back(std::move(value));
    return invoke(target, id, DISPATCH_PROPERTYPUT, std::move(args), nullptr);
}

inline HRESULT call(IDispatch* target, DISPID id, std::vector<com::ComVariant> args,
                    com::ComVariant& result) {
    return invoke(target, id, DISPATCH_METHOD, std::move(args), result.put());
}

inline HRESULT call(IDispatch* target, DISPID id, std::vector<com::ComVariant> args = {}) {
    com::ComVariant ignored;
    return call(target, id, std::move(args), ignored);
}

// The object a property gives, or null.
inline com::ComPtr<IDispatch> getObject(IDispatch* target, DISPID id,
                                        std::vector<com::ComVariant> args = {}) {
    com::ComVariant v;
    com::ComPtr<IDispatch> out;
    // The type check matters because a call can succeed with an empty variant, whose pointer field
    // has no meaning.
    if (SUCCEEDED(get(target, id, v, std::move(args))) && v->vt == VT_DISPATCH)
        out = com::ComPtr<IDispatch>(v->pdispVal);
    return out;
}

inline com::ComPtr<IDispatch> callObject(IDispatch* target, DISPID id,
                                         std::vector<com::ComVariant> args = {}) {
    com::ComVariant v;
    com::ComPtr<IDispatch> out;
    if (SUCCEEDED(call(target, id, std::move(args), v)) && v->vt == VT_DISPATCH)
        out = com::ComPtr<IDispatch>(v->pdispVal);
    return out;
}

inline double getNumber(IDispatch* target, DISPID id) {
    com::ComVariant v;
    if (FAILED(get(target, id, v)))
        return -1e300;
    // A 32-bit integer is accepted and widened; other types give the same marker as a failed call.
    return v->vt == VT_R8 ? v->dblVal : v->vt == VT_I4 ? v->lVal : -1e300;
}

inline LONG getInteger(IDispatch* target, DISPID id) {
    com::ComVariant v;
    // There is no conversion: a value returned as a double counts as a failure here.
    if (FAILED(get(target, id, v)) || v->vt != VT_I4)
        return -999999;
    return v->lVal;
}

inline bool getBoolean(IDispatch* target, DISPID id) {
    com::ComVariant v;
    return SUCCEEDED(get(target, id, v)) && v->vt == VT_BOOL && v->boolVal != VARIANT_FALSE;
}

inline std::wstring getText(IDispatch* target, DISPID id) {
    com::ComVariant v;
    if (FAILED(get(target, id, v)) || v->vt != VT_BSTR)
        return L"<failed>";
    // A null BSTR is a valid empty string, so it gives empty text and not the failure marker. The
    // stored length is used, which preserves embedded nulls.
    return v->bstrVal != nullptr ? std::wstring(v->bstrVal, SysStringLen(v->bstrVal)) : std::wstring();
}

}  // namespace latebound
