#pragma once

#include <atomic>

#include "com/IClassFactory.h"

namespace com {

// The class object of one class in a server library: a static instance whose references and locks
// count as locks of the library (for DllCanUnloadNow). The creator makes one new object and asks it
// for the interface; aggregation is not offered.
class StaticClassFactory final : public IClassFactory {
  public:
    using Creator = HRESULT (*)(REFIID riid, void** object);
    explicit StaticClassFactory(Creator creator) : creator_(creator) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++locks_); }
    ULONG Release() override { return static_cast<ULONG>(--locks_); }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return creator_(riid, object);
    }
    HRESULT LockServer(BOOL lock) override {
        lock ? ++locks_ : --locks_;
        return S_OK;
    }

    bool locked() const { return locks_ > 0; }

  private:
    Creator creator_;
    std::atomic<long> locks_{0};
};

}  // namespace com
