/*
 * Supplies what the object map needs to create a class by its identifier. A creator template
 * builds the object and queries it for the requested interface, and the macros select the creator
 * and the registry script. CComCoClass ties these to the class that derives from it.
 */
#pragma once

#include "atl/CComObject.h"

namespace atl {

// Makes instances of T for a class factory: aggregated when an outer object is given (only for
// IUnknown, as COM requires), plain otherwise.
template <class T>
struct CComCreator {
    static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) {
            if (riid != IID_IUnknown)
                return CLASS_E_NOAGGREGATION;
            CComAggObject<T>* aggregate = nullptr;
            const HRESULT hr = CComAggObject<T>::CreateInstance(outer, &aggregate);
            if (FAILED(hr))
                return hr;
            return queryNew(aggregate, riid, object);
        }
        CComObject<T>* made = nullptr;
        const HRESULT hr = CComObject<T>::CreateInstance(&made);
        if (FAILED(hr))
            return hr;
        return queryNew(made, riid, object);
    }

  private:
    // The new object arrives with a count of zero. AddRef makes it 1, a successful query 2, and
    // Release leaves the caller's 1. If the query fails, Release reaches zero and deletes the
    // object, so no separate cleanup is needed.
    template <class Made>
    static HRESULT queryNew(Made* made, REFIID riid, void** object) {
        made->AddRef();
        const HRESULT hr = made->QueryInterface(riid, object);
        made->Release();
        return hr;
    }
};

// As CComCreator, refusing aggregation.
template <class T>
struct CComCreatorNoAggregation {
    static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // Refused before anything is constructed.
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return CComCreator<T>::CreateInstance(nullptr, riid, object);
    }
};

#define DECLARE_NOT_AGGREGATABLE(Class) using CreatorClass = ::atl::CComCreatorNoAggregation<Class>;
#define DECLARE_AGGREGATABLE(Class) using CreatorClass = ::atl::CComCreator<Class>;
#define DECLARE_REGISTRY_RESOURCEID(id)                                                               \
    static HRESULT UpdateRegistry(bool doRegister) {                                                  \
        ::atl::CAtlModule* module = ::atl::currentModule();                                           \
        return module != nullptr ? module->UpdateRegistryFromResource(id, doRegister) : E_UNEXPECTED; \
    }

// A creatable class with its class identifier (given by T's static `classId()`). Aggregatable
// unless T declares otherwise.
template <class T>
class CComCoClass {
  public:
    // The same alias declared in T hides this one, which is how DECLARE_NOT_AGGREGATABLE takes
    // effect.
    DECLARE_AGGREGATABLE(T)

    static const CLSID& GetObjectCLSID() { return T::classId(); }
    // Takes the address of what classId() returns, so that must be a reference to an object that
    // outlives the call.
    static const CLSID* GetObjectCLSIDPointer() { return &T::classId(); }
};

}  // namespace atl
