#pragma once

#include <utility>

#include "com/Ole.h"

namespace com {

// Holds one reference to an interface and releases it when it goes.
template <class Interface>
class ComPtr {
  public:
    ComPtr() = default;
    // Takes a new reference to `p`.
    explicit ComPtr(Interface* p) : p_(p) {
        if (p_ != nullptr)
            p_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(const ComPtr& other) {
        ComPtr copy(other);
        swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~ComPtr() { reset(); }

    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset() {
        if (p_ != nullptr)
            std::exchange(p_, nullptr)->Release();
    }
    // Takes over a reference the caller owns.
    void attach(Interface* p) {
        reset();
        p_ = p;
    }
    // Hands the reference over to the caller.
    Interface* detach() { return std::exchange(p_, nullptr); }
    // For an out parameter: releases what is held and gives the address to fill.
    Interface** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

    template <class Other>
    HRESULT queryInterface(REFIID riid, ComPtr<Other>& out) const {
        if (p_ == nullptr)
            return E_POINTER;
        return p_->QueryInterface(riid, out.putVoid());
    }

    HRESULT createInstance(REFCLSID clsid, REFIID riid, IUnknown* outer = nullptr,
                           DWORD context = CLSCTX_ALL) {
        return CoCreateInstance(clsid, outer, context, riid, putVoid());
    }

  private:
    Interface* p_ = nullptr;
};

}  // namespace com
