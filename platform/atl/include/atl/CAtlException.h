#pragma once

#include "com/ComTypes.h"

namespace atl {

// The exception the ATL-style helpers throw, carrying the failure (E_OUTOFMEMORY for a text that
// could not be allocated).
class CAtlException {
  public:
    explicit CAtlException(HRESULT hr = E_FAIL) : m_hr(hr) {}
    operator HRESULT() const { return m_hr; }

    HRESULT m_hr;
};

[[noreturn]] inline void AtlThrow(HRESULT hr) {
    throw CAtlException(hr);
}

}  // namespace atl
