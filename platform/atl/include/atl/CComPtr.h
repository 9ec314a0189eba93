/*
 * Ties a COM reference count to C++ scope and builds the argument blocks for late-bound IDispatch
 * calls. Copying takes a further reference, while moving, Attach and Detach pass on the existing
 * one uncounted; the destructor gives back whatever is still held. The late-bound methods other
 * than PutProperty go through call(), which turns the arguments round for Invoke. On an empty
 * pointer these calls and QueryInterface answer E_POINTER.
 */
#pragma once

#include <utility>
#include <vector>

#include "com/ComObject.h"
#include "com/Ole.h"

namespace atl {

// Holds one reference to an interface. `p` is the raw pointer; `&ptr` gives the address to fill
// for an out parameter (the pointer must be empty then, as ATL demands). On an IDispatch it also
// makes late-bound calls by DISPID.
template <class T>
class CComPtr {
  public:
    CComPtr() = default;
    CComPtr(T* other) : p(other) {
        if (p != nullptr)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(T* other) {
        // The new reference is taken before the old one is dropped; assigning the pointer already
        // held could otherwise destroy the object in between.
        if (other != nullptr)
            other->AddRef();
        Release();
        p = other;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept {
        // Without this test a self-move would release the object and end up null.
        if (this != &other) {
            Release();
            p = std::exchange(other.p, nullptr);
        }
        return *this;
    }

    operator T*() const { return p; }
    T* operator->() const { return p; }
    T** operator&() { return &p; }
    bool operator!() const { return p == nullptr; }

    void Release() {
        // `p` is emptied before the object's Release runs, so code re-entering through that call
        // finds nothing to release twice.
        if (p != nullptr)
            std::exchange(p, nullptr)->Release();
    }
    // Takes over the caller's reference, so there is no AddRef.
    void Attach(T* other) {
        Release();
        p = other;
    }
    T* Detach() { return std::exchange(p, nullptr); }
    HRESULT CopyTo(T** target) const {
        if (target == nullptr)
            return E_POINTER;
        *target = p;
        if (p != nullptr)
            p->AddRef();
        return S_OK;
    }

    template <class Q>
    HRESULT QueryInterface(Q** target) const {
        if (target == nullptr)
            return E_POINTER;
        *target = nullptr;
        if (p == nullptr)
            return E_POINTER;
        return p->QueryInterface(com::InterfaceId<Q>::value(), reinterpret_cast<void**>(target));
    }
    HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
        Release();
        return ::CoCreateInstance(clsid, outer, context, com::InterfaceId<T>::value(),
                                  reinterpret_cast<void**>(&p));
    }

    // Late-bound calls (T an IDispatch). Arguments in written order; `result` may be null.
    HRESULT GetProperty(DISPID id, VARIANT* result) const {
        return call(id, DISPATCH_PROPERTYGET, {}, result);
    }
    HRESULT GetPropertyWith(DISPID id, const VARIANT& argument, VARIANT* result) const {
        // Both flags are sent because a server may implement a property with arguments as either a
        // property or a method.
        return call(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {argument}, result);
    }
    HRESULT PutProperty(DISPID id, const VARIANT& value) const {
        if (p == nullptr)
            return E_POINTER;
        VARIANT copy = value;
        // IDispatch wants the new value of a property put as a named argument with this DISPID.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&copy, &named, 1, 1};
        return p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                         nullptr);
    }
    HRESULT Invoke0(DISPID id, VARIANT* result = nullptr) const {
        return call(id, DISPATCH_METHOD, {}, result);
    }
    HRESULT Invoke1(DISPID id, const VARIANT& argument, VARIANT* result = nullptr) const {
        return call(id, DISPATCH_METHOD, {argument}, result);
    }
    HRESULT InvokeN(DISPID id, const std::vector<VARIANT>& arguments, VARIANT* result = nullptr) const {
        return call(id, DISPATCH_METHOD, arguments, result);
    }

    T* p = nullptr;

  private:
    // DISPPARAMS lists arguments last first: for (a, b, c) the array is c, b, a, so rgvarg[0] is
    // c.
    HRESULT call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) const {
        if (p == nullptr)
            return E_POINTER;
        // Shallow copies: the arguments stay the caller's.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                          static_cast<UINT>(reversed.size()), 0};
        // `result` must hold a valid VARIANT on entry, as its old value is freed here, and must
        // not share contents with an argument, whose shallow copy would then dangle.
        if (result != nullptr)
            VariantClear(result);
        return p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
    }
};

// A CComPtr filled by asking another interface for T.
template <class T>
class CComQIPtr : public CComPtr<T> {
  public:
    CComQIPtr() = default;
    // The HRESULT of the query is dropped, so callers test for null to see whether T is supported.
    // QueryInterface already counts the reference.
    CComQIPtr(IUnknown* other) {
        if (other != nullptr)
            other->QueryInterface(com::InterfaceId<T>::value(), reinterpret_cast<void**>(&this->p));
    }
    CComQIPtr& operator=(IUnknown* other) {
        // The query comes before the old pointer is let go; after the swap `fresh` holds the old
        // one and releases it.
        CComQIPtr fresh(other);
        std::swap(this->p, fresh.p);
        return *this;
    }
};

}  // namespace atl
