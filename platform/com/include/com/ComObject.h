#pragma once

#include <atomic>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/IClassFactory.h"
#include "com/IDispatch.h"
#include "com/IUnknown.h"
#include "com/ObjectCount.h"

namespace com {

// The identifier of an interface, for the interfaces this layer and its users declare:
// specialise with VYR_COM_INTERFACE_ID(Interface, iid) at global scope.
template <class Interface>
struct InterfaceId;

#define VYR_COM_INTERFACE_ID(Interface, iid)                \
    template <>                                             \
    struct com::InterfaceId<Interface> {                    \
        static constexpr const IID& value() { return iid; } \
    }

// A COM object implementing `Interfaces...` (each derived from IUnknown): one real reference count,
// freed by its last Release, and QueryInterface answering IUnknown, each listed interface and
// IDispatch when a listed interface derives from it. A server passes its ObjectCount so that its
// live objects keep the library loaded. Created with a count of 0; see createObject.
template <class... Interfaces>
class Object : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");

  public:
    explicit Object(ObjectCount* count = nullptr) : count_(count) {
        if (count_ != nullptr)
            count_->up();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = findInterface(riid);
        if (*object == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    ULONG references() const { return references_; }

  protected:
    virtual ~Object() {
        if (count_ != nullptr)
            count_->down();
    }

    // The interface pointer for `riid`, without a reference; null when not implemented. An object
    // with further interfaces (reached through members) extends this.
    virtual void* findInterface(REFIID riid) {
        if (riid == IID_IUnknown)
            return static_cast<IUnknown*>(static_cast<First*>(this));
        void* found = nullptr;
        ((found = found != nullptr ? found : listed<Interfaces>(riid)), ...);
        return found;
    }

  private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    template <class Interface>
    void* listed(REFIID riid) {
        if (riid == InterfaceId<Interface>::value())
            return static_cast<Interface*>(this);
        if constexpr (std::is_base_of_v<IDispatch, Interface> && !std::is_same_v<IDispatch, Interface>) {
            if (riid == IID_IDispatch)
                return static_cast<IDispatch*>(static_cast<Interface*>(this));
        }
        return nullptr;
    }

    std::atomic<ULONG> references_{0};
    ObjectCount* count_;
};

// Makes one object and asks it for `riid`; the object goes again when the interface is refused.
template <class T, class... Arguments>
HRESULT createObject(REFIID riid, void** object, Arguments&&... arguments) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    T* created = new T(std::forward<Arguments>(arguments)...);
    created->AddRef();
    const HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
}

}  // namespace com

VYR_COM_INTERFACE_ID(IUnknown, IID_IUnknown);
VYR_COM_INTERFACE_ID(IDispatch, IID_IDispatch);
VYR_COM_INTERFACE_ID(IClassFactory, IID_IClassFactory);
