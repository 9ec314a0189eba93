/*
 * Wraps a SAFEARRAY pointer in a move-only owner and copies values between such arrays and vectors
 * of doubles or bytes. Building creates a one-dimensional array and fills its data block directly;
 * reading takes a plain pointer, so it also serves arrays that no wrapper owns.
 */
#pragma once

#include <utility>
#include <vector>

#include "com/SafeArray.h"

namespace com {

// Owns one safe array and destroys it when it goes.
class ComSafeArray {
  public:
    ComSafeArray() = default;
    // Takes over the array without copying it, so the caller must not destroy it as well.
    explicit ComSafeArray(SAFEARRAY* array) : array_(array) {}
    ComSafeArray(const ComSafeArray&) = delete;
    ComSafeArray& operator=(const ComSafeArray&) = delete;
    ComSafeArray(ComSafeArray&& other) noexcept : array_(std::exchange(other.array_, nullptr)) {}
    // The array held before moves into `other` and lives until that object is destroyed.
    ComSafeArray& operator=(ComSafeArray&& other) noexcept {
        std::swap(array_, other.array_);
        return *this;
    }
    ~ComSafeArray() { SafeArrayDestroy(array_); }

    // Arrays of the values with lower bound 0; null on a failed allocation.
    static ComSafeArray ofDoubles(const std::vector<double>& values) { return of(VT_R8, values); }
    static ComSafeArray ofBytes(const std::vector<BYTE>& values) { return of(VT_UI1, values); }

    SAFEARRAY* get() const { return array_; }
    // From here on the caller must destroy the array.
    SAFEARRAY* detach() { return std::exchange(array_, nullptr); }

    // The elements when the array holds that type; false (and `values` empty) otherwise.
    static bool read(const SAFEARRAY* array, std::vector<double>& values) {
        return readAs(array, VT_R8, values);
    }
    static bool read(const SAFEARRAY* array, std::vector<BYTE>& values) {
        return readAs(array, VT_UI1, values);
    }

  private:
    template <class T>
    static ComSafeArray of(VARTYPE vt, const std::vector<T>& values) {
        // The element size that `vt` implies must equal sizeof(T), as it does for VT_R8 with
        // double and VT_UI1 with BYTE.
        ComSafeArray made(SafeArrayCreateVector(vt, 0, static_cast<ULONG>(values.size())));
        if (made.array_ != nullptr)
            for (std::size_t i = 0; i < values.size(); ++i)
                static_cast<T*>(made.array_->pvData)[i] = values[i];
        return made;
    }
    template <class T>
    static bool readAs(const SAFEARRAY* array, VARTYPE vt, std::vector<T>& values) {
        values.clear();
        // One dimension is required because only rgsabound[0] is used for the element count.
        if (array == nullptr || array->vt != vt || array->cDims != 1)
            return false;
        const T* data = static_cast<const T*>(array->pvData);
        values.assign(data, data + array->rgsabound[0].cElements);
        return true;
    }

    SAFEARRAY* array_ = nullptr;
};

}  // namespace com
