#pragma once

#include "atl/CAtlModule.h"
#include "atl/CComObjectRoot.h"

namespace atl {

// Completes class T (a CComObjectRoot with an interface map) into a creatable object: its
// IUnknown, with one lock of the module for as long as it lives.
template <class T>
class CComObject : public T {
  public:
    CComObject() {
        if (CAtlModule* module = currentModule())
            module->Lock();
    }
    ~CComObject() override {
        this->FinalRelease();
        if (CAtlModule* module = currentModule())
            module->Unlock();
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        return T::InternalQueryInterface(static_cast<T*>(this), T::interfaceEntries(), riid, object);
    }
    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        const ULONG left = this->InternalRelease();
        if (left == 0)
            delete this;
        return left;
    }

    // A new object with no reference yet, after FinalConstruct succeeded.
    static HRESULT CreateInstance(CComObject** made) {
        if (made == nullptr)
            return E_POINTER;
        *made = nullptr;
        auto* object = new CComObject;
        // Held during FinalConstruct so that references it hands out and takes back cannot free it.
        object->InternalAddRef();
        const HRESULT hr = object->FinalConstruct();
        object->InternalRelease();
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *made = object;
        return S_OK;
    }
};

// T inside an aggregate: its IUnknown is the outer object's.
template <class T>
class CComContainedObject : public T {
  public:
    explicit CComContainedObject(IUnknown* outer) : outer_(outer) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        return outer_->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }

  private:
    IUnknown* outer_;
};

// An aggregated T: this object is the inner, non-delegating IUnknown that the outer object holds;
// every other interface delegates its IUnknown to the outer object.
template <class T>
class CComAggObject final : public IUnknown {
  public:
    explicit CComAggObject(IUnknown* outer) : contained_(outer) {
        if (CAtlModule* module = currentModule())
            module->Lock();
    }
    ~CComAggObject() {
        contained_.FinalRelease();
        if (CAtlModule* module = currentModule())
            module->Unlock();
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return T::InternalQueryInterface(static_cast<T*>(&contained_), T::interfaceEntries(), riid, object);
    }
    ULONG AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG Release() override {
        const ULONG left = static_cast<ULONG>(--references_);
        if (left == 0)
            delete this;
        return left;
    }

    static HRESULT CreateInstance(IUnknown* outer, CComAggObject** made) {
        if (made == nullptr)
            return E_POINTER;
        *made = nullptr;
        if (outer == nullptr)
            return E_INVALIDARG;
        auto* object = new CComAggObject(outer);
        const HRESULT hr = object->contained_.FinalConstruct();
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *made = object;
        return S_OK;
    }

  private:
    long references_ = 0;
    CComContainedObject<T> contained_;
};

}  // namespace atl
