#pragma once

#include <cstddef>
#include <utility>

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ObjectCount.h"
#include "platform/Visibility.h"

namespace sw {

// Every object of the stand-in counts here, so tests can prove every reference was released.
VYR_VISIBLE com::ObjectCount& objectCount();
inline std::size_t liveObjects() {
    return static_cast<std::size_t>(objectCount().live());
}

// A stand-in object implementing `Interfaces`. Interfaces it lacks can be answered by a fallback
// object, so the application side can add event connection points to a document without changing
// its class.
template <class... Interfaces>
class ComObject : public com::Object<Interfaces...> {
  public:
    ComObject() : com::Object<Interfaces...>(&objectCount()) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        const HRESULT hr = com::Object<Interfaces...>::QueryInterface(riid, object);
        if (hr == E_NOINTERFACE && fallback_)
            return fallback_->QueryInterface(riid, object);
        return hr;
    }

    void setInterfaceFallback(com::ComPtr<IUnknown> fallback) { fallback_ = std::move(fallback); }

  private:
    com::ComPtr<IUnknown> fallback_;
};

// A new object held by one reference.
template <class Object, class... Args>
com::ComPtr<Object> make(Args&&... args) {
    return com::ComPtr<Object>(new Object(std::forward<Args>(args)...));
}

}  // namespace sw
