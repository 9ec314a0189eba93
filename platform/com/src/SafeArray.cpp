/*
 * Implements one-dimensional safe arrays of doubles and bytes. SafeArrayCreate makes the
 * descriptor and a separate zeroed data block, and SafeArrayDestroy frees both unless the array is
 * locked. SafeArrayAccessData raises the lock count and SafeArrayUnaccessData lowers it, so the
 * two must be paired before destruction can succeed. Element access goes through offsetOf, which
 * checks the index against the bounds. A process-wide atomic count tracks the arrays now alive.
 */
#include "com/SafeArray.h"

#include <atomic>
#include <cstring>

#include "com/ComFaults.h"

namespace {

std::atomic<std::size_t> liveArrays{0};

ULONG elementSize(VARTYPE vt) {
    switch (vt) {
        case VT_R8:
            return sizeof(double);
        case VT_UI1:
            return sizeof(BYTE);
        default:
            // Zero marks an element type that SafeArrayCreate refuses.
            return 0;
    }
}

// The element's offset, or false outside the bounds.
bool offsetOf(const SAFEARRAY* array, const LONG* indices, std::size_t& offset) {
    if (indices == nullptr)
        return false;
    // Indices count from the lower bound: with lower bound -2 and 5 elements, index 1 is position
    // 3, byte offset 24 for doubles. Widening before the subtraction keeps the difference of two
    // 32-bit values from overflowing.
    const long long position = static_cast<long long>(indices[0]) - array->rgsabound[0].lLbound;
    if (position < 0 || position >= static_cast<long long>(array->rgsabound[0].cElements))
        return false;
    offset = static_cast<std::size_t>(position) * array->cbElements;
    return true;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
    const ULONG size = elementSize(vt);
    if (size == 0 || dims != 1 || bounds == nullptr)
        return nullptr;
    HRESULT ignored;
    // The forced error code is dropped because this function can only report failure as null.
    if (com::ComFaults::take("SafeArrayCreate", ignored))
        return nullptr;
    SAFEARRAY* array = new SAFEARRAY{};
    array->cDims = 1;
    array->cbElements = size;
    array->rgsabound[0] = bounds[0];
    array->vt = vt;
    // The extra byte keeps the block non-empty for an array without elements, and the trailing
    // parentheses set all bytes to zero.
    array->pvData = new BYTE[static_cast<std::size_t>(bounds[0].cElements) * size + 1]();
    ++liveArrays;
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
    SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (array == nullptr)
        return S_OK;
    // A caller may still hold the data pointer, so nothing is freed while the lock count is above
    // zero.
    if (array->cLocks != 0)
        return DISP_E_ARRAYISLOCKED;
    // Must be deleted as BYTE, the type it was allocated with.
    delete[] static_cast<BYTE*>(array->pvData);
    delete array;
    --liveArrays;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
    if (copy == nullptr)
        return E_INVALIDARG;
    *copy = nullptr;
    // Copying a null array succeeds and yields null.
    if (array == nullptr)
        return S_OK;
    SAFEARRAYBOUND bound = array->rgsabound[0];
    // The copy starts with a lock count of zero even if the source is locked. Any failure to
    // create it is reported as out of memory.
    SAFEARRAY* made = SafeArrayCreate(array->vt, 1, &bound);
    if (made == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(made->pvData, array->pvData, static_cast<std::size_t>(bound.cElements) * array->cbElements);
    *copy = made;
    return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* array) {
    return array != nullptr ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(const SAFEARRAY* array) {
    return array != nullptr ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt) {
    if (array == nullptr || vt == nullptr)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
    if (array == nullptr || bound == nullptr)
        return E_INVALIDARG;
    // Dimensions are numbered from 1, unlike the index into rgsabound.
    if (dim != 1)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
    if (array == nullptr || bound == nullptr)
        return E_INVALIDARG;
    if (dim != 1)
        return DISP_E_BADINDEX;
    *bound = static_cast<LONG>(array->rgsabound[0].lLbound +
                               static_cast<long long>(array->rgsabound[0].cElements) - 1);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (array == nullptr || data == nullptr)
        return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (array == nullptr)
        return E_INVALIDARG;
    // Refuses a surplus call, which would otherwise push the count below zero.
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value) {
    if (array == nullptr || value == nullptr)
        return E_INVALIDARG;
    std::size_t offset = 0;
    if (!offsetOf(array, indices, offset))
        return DISP_E_BADINDEX;
    // The caller's buffer must hold at least one element, as its size cannot be checked here.
    std::memcpy(value, static_cast<const BYTE*>(array->pvData) + offset, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
    if (array == nullptr || value == nullptr)
        return E_INVALIDARG;
    std::size_t offset = 0;
    if (!offsetOf(array, indices, offset))
        return DISP_E_BADINDEX;
    std::memcpy(static_cast<BYTE*>(array->pvData) + offset, value, array->cbElements);
    return S_OK;
}

namespace com {

std::size_t liveSafeArrayCount() {
    return liveArrays;
}

}  // namespace com
