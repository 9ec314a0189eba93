#pragma once

#include "com/Automation.h"
#include "com/IDispatch.h"

namespace sldwks2mb {

// Hands an interface a property getter gave to a late-bound caller's result (or lets it go when
// the caller wants no result); the getter's result passes through.
inline HRESULT GiveDispatchResult(HRESULT hr, IDispatch* value, VARIANT* result) {
    if (result == nullptr) {
        if (value != nullptr)
            value->Release();
        return hr;
    }
    VariantClear(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = value;
    return hr;
}

}  // namespace sldwks2mb
