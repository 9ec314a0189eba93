#pragma once

#include "com/ComObject.h"

namespace atl {

// One row of a class's interface map: the interface's identifier and how to reach it from the
// object. The first row also answers IUnknown.
struct InterfaceEntry {
    const IID* iid;
    void* (*cast)(void* object);
};

template <class Class, class Interface>
void* castToInterface(void* object) {
    return static_cast<Interface*>(static_cast<Class*>(object));
}
// For an interface reached through one of several bases (IDispatch of a dual interface).
template <class Class, class Interface, class Via>
void* castToInterfaceVia(void* object) {
    return static_cast<Interface*>(static_cast<Via*>(static_cast<Class*>(object)));
}

// The interface map of a class, as a static table read by the object's QueryInterface:
//   BEGIN_COM_MAP(CMine) COM_INTERFACE_ENTRY(IMine) COM_INTERFACE_ENTRY2(IDispatch, IMine) END_COM_MAP()
#define BEGIN_COM_MAP(Class)                                 \
    using ComMapClass = Class;                               \
    static const ::atl::InterfaceEntry* interfaceEntries() { \
        static const ::atl::InterfaceEntry entries[] = {
#define COM_INTERFACE_ENTRY(Interface) \
    {&::com::InterfaceId<Interface>::value(), &::atl::castToInterface<ComMapClass, Interface>},
#define COM_INTERFACE_ENTRY2(Interface, Via) \
    {&::com::InterfaceId<Interface>::value(), &::atl::castToInterfaceVia<ComMapClass, Interface, Via>},
// An interface answered under another identifier as well (one with the same members and layout).
#define COM_INTERFACE_ENTRY_IID(iid, Interface) {&iid, &::atl::castToInterface<ComMapClass, Interface>},
#define END_COM_MAP()    \
    { nullptr, nullptr } \
    }                    \
    ;                    \
    return entries;      \
    }

// The root of a single-threaded object: its reference count and its interface lookup. The COM
// methods themselves come from the class that completes the object (CComObject and relatives).
class CComObjectRoot {
  public:
    CComObjectRoot() = default;
    virtual ~CComObjectRoot() = default;
    CComObjectRoot(const CComObjectRoot&) = delete;
    CComObjectRoot& operator=(const CComObjectRoot&) = delete;

    ULONG InternalAddRef() { return static_cast<ULONG>(++m_dwRef); }
    ULONG InternalRelease() { return static_cast<ULONG>(--m_dwRef); }

    // Called once after construction; a failure ends the creation. Called before destruction.
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

    // The interface pointer for `riid` from `entries`, referenced; `object` is the class's `this`.
    static HRESULT InternalQueryInterface(void* object, const InterfaceEntry* entries, REFIID riid,
                                          void** result) {
        if (result == nullptr)
            return E_POINTER;
        *result = nullptr;
        if (entries == nullptr || entries[0].iid == nullptr)
            return E_NOINTERFACE;
        const InterfaceEntry* found = nullptr;
        if (riid == IID_IUnknown)
            found = &entries[0];
        for (const InterfaceEntry* entry = entries; found == nullptr && entry->iid != nullptr; ++entry)
            if (*entry->iid == riid)
                found = entry;
        if (found == nullptr)
            return E_NOINTERFACE;
        *result = found->cast(object);
        static_cast<IUnknown*>(*result)->AddRef();
        return S_OK;
    }

    long m_dwRef = 0;
};

using CComSingleThreadModel = void;
template <class ThreadModel = CComSingleThreadModel>
using CComObjectRootEx = CComObjectRoot;

}  // namespace atl
