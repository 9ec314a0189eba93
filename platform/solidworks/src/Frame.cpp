/*
 * Hands out the stored window handle once the call log lets the call through.
 */
#include "solidworks/Frame.h"

#include "Internal.h"

namespace sw {

HRESULT Frame::GetHWnd(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!detail::proceed("IFrame::GetHWnd", "", hr))
        return hr;
    *out = window;
    return S_OK;
}

}  // namespace sw
