#pragma once

#include <utility>

#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace proe2mb {

// One handle of the flat interface, released when its owner goes, on every way out.
class OwnedHandle {
  public:
    OwnedHandle() = default;
    explicit OwnedHandle(vyrt_handle handle) : handle_(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    vyrt_handle get() const { return handle_; }
    // Where a creating function hands out the new handle (any held one is released first).
    vyrt_handle* out() {
        reset();
        return &handle_;
    }
    vyrt_handle release() { return std::exchange(handle_, nullptr); }
    void reset() {
        if (handle_ != nullptr)
            vyrt_release_object(std::exchange(handle_, nullptr));
    }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    vyrt_handle handle_ = nullptr;
};

}  // namespace proe2mb
