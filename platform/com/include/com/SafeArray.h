#pragma once

#include <cstddef>

#include "com/Automation.h"
#include "platform/Visibility.h"

// Safe arrays, one-dimensional, of doubles (VT_R8) or bytes (VT_UI1): what the CAD automation
// interfaces pass points, matrices and raw data in.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
    VARTYPE vt;  // the element type, kept with the array as the type-aware Windows arrays do
};

// Null for another element type, more than one dimension or a failed allocation ("SafeArrayCreate"
// of ComFaults fails it on demand). The elements start as zeros.
VYR_VISIBLE SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
VYR_VISIBLE SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Null is accepted; DISP_E_ARRAYISLOCKED while its data is accessed.
VYR_VISIBLE HRESULT SafeArrayDestroy(SAFEARRAY* array);
VYR_VISIBLE HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);
VYR_VISIBLE UINT SafeArrayGetDim(const SAFEARRAY* array);
VYR_VISIBLE UINT SafeArrayGetElemsize(const SAFEARRAY* array);
VYR_VISIBLE HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
// Dimension 1 only; DISP_E_BADINDEX for another.
VYR_VISIBLE HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound);
VYR_VISIBLE HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound);
VYR_VISIBLE HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
VYR_VISIBLE HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// Copies one element out of or into the array; DISP_E_BADINDEX outside its bounds.
VYR_VISIBLE HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value);
VYR_VISIBLE HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);

namespace com {

// Arrays made and not yet destroyed, so tests can prove that every array was freed.
VYR_VISIBLE std::size_t liveSafeArrayCount();

}  // namespace com
