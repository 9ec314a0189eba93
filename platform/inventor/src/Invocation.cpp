/*
 * Wraps the raw parameters of one IDispatch::Invoke call, so that handlers can count arguments
 * from 0 and hand back results without touching variants. Readers go through argument, which
 * follows variant references, and then through the static conversions. The out functions start
 * from raw instead, because they need the reference itself to write through. Return functions fill
 * the result variant, or drop the value when the caller wants none. Objects passed to returnObject
 * or outObject, and arrays passed to outArray, change owner with the call, whether it succeeds or
 * not.
 */
#include "inventor/Invocation.h"

#include <cmath>

#include "com/IDispatch.h"
#include "com/SafeArray.h"

namespace inventor {

namespace {

// Follows nested references to the variant that holds the value. The result is null if the start
// or a link in the chain is null.
const VARIANT* followed(const VARIANT* v) {
    while (v != nullptr && v->vt == (VT_BYREF | VT_VARIANT))
        v = v->pvarVal;
    return v;
}

}  // namespace

Invocation::Invocation(WORD flags, DISPPARAMS* params, VARIANT* result)
    : flags_(flags), params_(params), result_(result) {
    const unsigned count = params_ != nullptr ? params_->cArgs : 0;
    // In a property put, the new value is one of the parameters. It is taken out of the positional
    // count, so a put with 3 parameters has 2 positional arguments.
    hasValue_ = isPut() && count > 0;
    positional_ = hasValue_ ? count - 1 : count;
    // VariantInit marks the variant empty without freeing anything, since the caller may pass
    // uninitialised memory. VariantCopy in returnVariant relies on this, as it clears its target
    // first.
    if (result_ != nullptr)
        VariantInit(result_);
}

const VARIANT* Invocation::raw(unsigned index) const {
    // This also covers null params_, for which the count is 0.
    if (index >= positional_)
        return nullptr;
    // Automation stores arguments last to first. With 3 arguments, index 0 is rgvarg[2] and index
    // 2 is rgvarg[0].
    return &params_->rgvarg[params_->cArgs - 1 - index];
}

const VARIANT* Invocation::argument(unsigned index) const {
    return followed(raw(index));
}

const VARIANT* Invocation::value() const {
    // The put value comes last in the call and therefore sits first in the reversed array.
    return hasValue_ ? followed(&params_->rgvarg[0]) : nullptr;
}

bool Invocation::present(unsigned index) const {
    const VARIANT* v = argument(index);
    // A caller that skips an optional argument sends this error code in its place, so a non-null
    // variant alone does not mean that an argument was given.
    return v != nullptr && !(v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

// Takes numeric variants only: text and booleans are a mismatch. A mismatch leaves out unchanged,
// which lets callers keep a default or an old value there.
HRESULT Invocation::toNumber(const VARIANT& v, double& out) {
    switch (v.vt) {
        case VT_R8:
            out = v.dblVal;
            return S_OK;
        case VT_R4:
            out = v.fltVal;
            return S_OK;
        case VT_I2:
            out = v.iVal;
            return S_OK;
        case VT_I4:
            out = v.lVal;
            return S_OK;
        case VT_INT:
            out = v.intVal;
            return S_OK;
        case VT_UI1:
            out = v.bVal;
            return S_OK;
        case VT_I8:
            out = static_cast<double>(v.llVal);
            return S_OK;
        case VT_BYREF | VT_R8:
            out = *v.pdblVal;
            return S_OK;
        case VT_BYREF | VT_I4:
            out = *v.plVal;
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Invocation::toInteger(const VARIANT& v, LONG& out) {
    switch (v.vt) {
        case VT_I2:
            out = v.iVal;
            return S_OK;
        case VT_I4:
            out = v.lVal;
            return S_OK;
        case VT_INT:
            out = v.intVal;
            return S_OK;
        case VT_UI1:
            out = v.bVal;
            return S_OK;
        case VT_UI2:
            out = v.uiVal;
            return S_OK;
        case VT_BOOL:
            out = v.boolVal != VARIANT_FALSE ? 1 : 0;
            return S_OK;
        case VT_BYREF | VT_I4:
            out = *v.plVal;
            return S_OK;
        case VT_R8:
            // Scripts often pass whole numbers as doubles: 2.0 is taken as 2, while 2.5 is refused
            // rather than rounded.
            if (std::floor(v.dblVal) != v.dblVal)
                return DISP_E_TYPEMISMATCH;
            out = static_cast<LONG>(v.dblVal);
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Invocation::toBoolean(const VARIANT& v, bool& out) {
    switch (v.vt) {
        case VT_BOOL:
            // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and takes any other value
            // as true.
            out = v.boolVal != VARIANT_FALSE;
            return S_OK;
        case VT_BYREF | VT_BOOL:
            out = *v.pboolVal != VARIANT_FALSE;
            return S_OK;
        case VT_I2:
            out = v.iVal != 0;
            return S_OK;
        case VT_I4:
            out = v.lVal != 0;
            return S_OK;
        case VT_INT:
            out = v.intVal != 0;
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Invocation::toText(const VARIANT& v, std::wstring& out) {
    if (v.vt == VT_BSTR) {
        // A null BSTR is a valid empty text. SysStringLen gives the stored length, so embedded
        // null characters survive.
        out = v.bstrVal != nullptr ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
        return S_OK;
    }
    if (v.vt == (VT_BYREF | VT_BSTR)) {
        const BSTR text = *v.pbstrVal;
        out = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT Invocation::number(unsigned index, double& out) const {
    const VARIANT* v = argument(index);
    return v == nullptr ? DISP_E_BADPARAMCOUNT : toNumber(*v, out);
}

HRESULT Invocation::integer(unsigned index, LONG& out) const {
    const VARIANT* v = argument(index);
    return v == nullptr ? DISP_E_BADPARAMCOUNT : toInteger(*v, out);
}

HRESULT Invocation::boolean(unsigned index, bool& out) const {
    const VARIANT* v = argument(index);
    return v == nullptr ? DISP_E_BADPARAMCOUNT : toBoolean(*v, out);
}

HRESULT Invocation::text(unsigned index, std::wstring& out) const {
    const VARIANT* v = argument(index);
    return v == nullptr ? DISP_E_BADPARAMCOUNT : toText(*v, out);
}

// The pointer is borrowed from the argument: no reference is added, so a caller that keeps it must
// add its own.
HRESULT Invocation::object(unsigned index, IDispatch*& out) const {
    const VARIANT* v = argument(index);
    if (v == nullptr)
        return DISP_E_BADPARAMCOUNT;
    switch (v->vt) {
        case VT_DISPATCH:
            out = v->pdispVal;
            return S_OK;
        case VT_BYREF | VT_DISPATCH:
            out = *v->ppdispVal;
            return S_OK;
        // Empty and null variants stand for no object. This succeeds with a null pointer, which
        // callers have to expect.
        case VT_EMPTY:
        case VT_NULL:
            out = nullptr;
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Invocation::valueNumber(double& out) const {
    return value() == nullptr ? DISP_E_BADPARAMCOUNT : toNumber(*value(), out);
}

HRESULT Invocation::valueInteger(LONG& out) const {
    return value() == nullptr ? DISP_E_BADPARAMCOUNT : toInteger(*value(), out);
}

HRESULT Invocation::valueBoolean(bool& out) const {
    return value() == nullptr ? DISP_E_BADPARAMCOUNT : toBoolean(*value(), out);
}

HRESULT Invocation::valueText(std::wstring& out) const {
    return value() == nullptr ? DISP_E_BADPARAMCOUNT : toText(*value(), out);
}

HRESULT Invocation::returnNumber(double value) {
    if (result_ != nullptr) {
        result_->vt = VT_R8;
        result_->dblVal = value;
    }
    return S_OK;
}

HRESULT Invocation::returnInteger(LONG value) {
    if (result_ != nullptr) {
        result_->vt = VT_I4;
        result_->lVal = value;
    }
    return S_OK;
}

HRESULT Invocation::returnBoolean(bool value) {
    if (result_ != nullptr) {
        result_->vt = VT_BOOL;
        result_->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT Invocation::returnText(const std::wstring& value) {
    if (result_ == nullptr)
        return S_OK;
    // The length is passed along, so the text may contain null characters. The BSTR belongs to the
    // result variant, and the receiver frees it.
    const BSTR text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (text == nullptr)
        return E_OUTOFMEMORY;
    result_->vt = VT_BSTR;
    result_->bstrVal = text;
    return S_OK;
}

HRESULT Invocation::returnObject(IDispatch* object) {
    if (result_ == nullptr) {
        // Nobody will receive the object, so the reference handed in is released here.
        if (object != nullptr)
            object->Release();
        return S_OK;
    }
    result_->vt = VT_DISPATCH;
    // The caller's reference moves into the result, so there is no AddRef.
    result_->pdispVal = object;
    return S_OK;
}

HRESULT Invocation::returnVariant(const VARIANT& value) {
    if (result_ == nullptr)
        return S_OK;
    // VariantCopy duplicates text and arrays and adds a reference to objects, so the caller still
    // owns what value holds.
    return VariantCopy(result_, &value);
}

// Prepares a referenced variant for a new value. Its old content is cleared, and its type is set
// before there is a payload, so the caller must store one straight away. Any other kind of
// argument gives null.
VARIANT* Invocation::outTarget(unsigned index, VARTYPE type) const {
    const VARIANT* v = raw(index);
    if (v == nullptr)
        return nullptr;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal != nullptr) {
        VariantClear(v->pvarVal);
        v->pvarVal->vt = type;
        return v->pvarVal;
    }
    return nullptr;
}

namespace {

// Stores a plain value where an out-argument points: straight through a reference of its own type,
// or into a referenced variant, which becomes of that type.
template <class T>
HRESULT storeOut(const VARIANT* v, VARIANT* variantTarget, VARTYPE vt, T value, T VARIANT::*field) {
    // The type must match exactly, because byref is then written as a T.
    if (v != nullptr && v->vt == (VT_BYREF | vt) && v->byref != nullptr) {
        *static_cast<T*>(v->byref) = value;
        return S_OK;
    }
    if (variantTarget == nullptr)
        return DISP_E_TYPEMISMATCH;
    // outTarget has already set the type, so only the payload is missing.
    variantTarget->*field = value;
    return S_OK;
}

}  // namespace

HRESULT Invocation::outNumber(unsigned index, double value) {
    const VARIANT* v = raw(index);
    // For a direct reference outTarget is not asked; storeOut writes through byref.
    const bool direct = v != nullptr && v->vt == (VT_BYREF | VT_R8);
    return storeOut(v, direct ? nullptr : outTarget(index, VT_R8), VT_R8, value, &VARIANT::dblVal);
}

HRESULT Invocation::outInteger(unsigned index, LONG value) {
    const VARIANT* v = raw(index);
    const bool direct = v != nullptr && v->vt == (VT_BYREF | VT_I4);
    return storeOut(v, direct ? nullptr : outTarget(index, VT_I4), VT_I4, value, &VARIANT::lVal);
}

HRESULT Invocation::outByte(unsigned index, BYTE value) {
    const VARIANT* v = raw(index);
    const bool direct = v != nullptr && v->vt == (VT_BYREF | VT_UI1);
    return storeOut(v, direct ? nullptr : outTarget(index, VT_UI1), VT_UI1, value, &VARIANT::bVal);
}

HRESULT Invocation::outObject(unsigned index, IDispatch* object) {
    const VARIANT* v = raw(index);
    if (v != nullptr && v->vt == (VT_BYREF | VT_DISPATCH) && v->ppdispVal != nullptr) {
        // The variable may already hold an object, whose reference must be given up before it is
        // overwritten.
        if (*v->ppdispVal != nullptr)
            (*v->ppdispVal)->Release();
        *v->ppdispVal = object;
        return S_OK;
    }
    VARIANT* target = outTarget(index, VT_DISPATCH);
    // With nowhere to store it, the object is released so that the caller need not clean up after
    // a failure.
    if (target == nullptr) {
        if (object != nullptr)
            object->Release();
        return DISP_E_TYPEMISMATCH;
    }
    target->pdispVal = object;
    return S_OK;
}

HRESULT Invocation::outArray(unsigned index, SAFEARRAY* array) {
    const VARIANT* v = raw(index);
    if (v != nullptr && (v->vt & VT_BYREF) != 0 && (v->vt & VT_ARRAY) != 0 && v->pparray != nullptr) {
        // The array already in the caller's variable is freed before its pointer is replaced.
        SafeArrayDestroy(*v->pparray);
        *v->pparray = array;
        return S_OK;
    }
    // The variant's type joins the array flag with the element type: an array of doubles gives
    // VT_ARRAY | VT_R8.
    VARIANT* target = outTarget(index, static_cast<VARTYPE>(VT_ARRAY | array->vt));
    if (target == nullptr) {
        // As in outObject, ownership was taken on entry, so failure frees the array.
        SafeArrayDestroy(array);
        return DISP_E_TYPEMISMATCH;
    }
    target->parray = array;
    return S_OK;
}

}  // namespace inventor
