/*
 * Sets up, empties and duplicates VARIANT values and frees the strings of an EXCEPINFO. What a
 * variant owns follows from its vt: an array, a BSTR or one interface reference is its own, while
 * content marked VT_BYREF belongs to someone else and is neither freed nor duplicated. VariantCopy
 * empties its target through VariantClear, which reads vt, so a target must be initialised before
 * either call.
 */
#include "com/Automation.h"

#include <cstring>

#include "com/IDispatch.h"
#include "com/SafeArray.h"

void VariantInit(VARIANTARG* variant) {
    if (variant == nullptr)
        return;
    std::memset(variant, 0, sizeof *variant);
    variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
    if (variant == nullptr)
        return E_INVALIDARG;
    // VT_ARRAY is a flag added to the element type, so it is tested before the switch, where
    // VT_ARRAY | VT_R8 would match no case. If the array cannot be destroyed, say because it is
    // locked, the variant keeps it.
    if ((variant->vt & VT_BYREF) == 0 && (variant->vt & VT_ARRAY) != 0) {
        const HRESULT hr = SafeArrayDestroy(variant->parray);
        if (FAILED(hr))
            return hr;
    } else if ((variant->vt & VT_BYREF) == 0) {
        switch (variant->vt) {
            case VT_BSTR:
                SysFreeString(variant->bstrVal);
                break;
            case VT_UNKNOWN:
                if (variant->punkVal != nullptr)
                    variant->punkVal->Release();
                break;
            case VT_DISPATCH:
                if (variant->pdispVal != nullptr)
                    variant->pdispVal->Release();
                break;
            case VT_EMPTY:
            case VT_NULL:
            case VT_I2:
            case VT_I4:
            case VT_R4:
            case VT_R8:
            case VT_CY:
            case VT_DATE:
            case VT_ERROR:
            case VT_BOOL:
            case VT_I1:
            case VT_UI1:
            case VT_UI2:
            case VT_UI4:
            case VT_I8:
            case VT_UI8:
            case VT_INT:
            case VT_UINT:
                break;
            // Nothing is known about what such a type owns, so the variant is left as it was
            // instead of being reset.
            default:
                return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source) {
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    HRESULT hr = VariantClear(target);
    if (FAILED(hr))
        return hr;
    // The flat copy carries vt and plain values; only owned content is duplicated or counted
    // below. It reaches the target last, so a failed duplication leaves the target VT_EMPTY, not
    // sharing the source's pointer.
    VARIANT copy = *source;
    if ((source->vt & VT_BYREF) == 0 && (source->vt & VT_ARRAY) != 0) {
        if (source->parray != nullptr) {
            hr = SafeArrayCopy(source->parray, &copy.parray);
            if (FAILED(hr))
                return hr;
        }
    } else if ((source->vt & VT_BYREF) == 0) {
        switch (source->vt) {
            case VT_BSTR:
                if (source->bstrVal != nullptr) {
                    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
                    if (copy.bstrVal == nullptr)
                        return E_OUTOFMEMORY;
                }
                break;
            case VT_UNKNOWN:
                if (source->punkVal != nullptr)
                    source->punkVal->AddRef();
                break;
            case VT_DISPATCH:
                if (source->pdispVal != nullptr)
                    source->pdispVal->AddRef();
                break;
            default:
                break;
        }
    }
    *target = copy;
    return S_OK;
}

namespace com {

// Zeroing leaves null string pointers, so clearing the same structure again frees nothing twice.
void clearExcepInfo(EXCEPINFO& info) {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    std::memset(&info, 0, sizeof info);
}

}  // namespace com
