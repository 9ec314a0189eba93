#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

#include "com/ComPtr.h"
#include "com/IUnknown.h"
#include "platform/Visibility.h"

namespace sw {

// Objects of the stand-in alive now, so tests can prove every reference was released.
VYR_VISIBLE std::size_t liveObjects();

namespace detail {
VYR_VISIBLE void objectCreated();
VYR_VISIBLE void objectDestroyed();
}  // namespace detail

// Reference counting and interface discovery for a stand-in object implementing `Interfaces`; each
// interface names its identifier with a static iid(). Interfaces it lacks can be answered by a
// fallback object, so the application side can add event connection points to a document without
// changing its class.
template <class First, class... Rest>
class ComObject : public First, public Rest... {
  public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown)
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            *object = find<First, Rest...>(riid);
        if (*object != nullptr) {
            AddRef();
            return S_OK;
        }
        if (fallback_)
            return fallback_->QueryInterface(riid, object);
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    void setInterfaceFallback(com::ComPtr<IUnknown> fallback) { fallback_ = std::move(fallback); }

  protected:
    ComObject() { detail::objectCreated(); }
    virtual ~ComObject() { detail::objectDestroyed(); }

  private:
    template <class Interface, class... More>
    void* find(REFIID riid) {
        if (riid == Interface::iid())
            return static_cast<Interface*>(this);
        if constexpr (sizeof...(More) > 0)
            return find<More...>(riid);
        return nullptr;
    }

    std::atomic<ULONG> references_{0};
    com::ComPtr<IUnknown> fallback_;
};

// A new object held by one reference.
template <class Object, class... Args>
com::ComPtr<Object> make(Args&&... args) {
    return com::ComPtr<Object>(new Object(std::forward<Args>(args)...));
}

}  // namespace sw
