// An in-process server for the tests: one class whose objects answer IUnknown only, with counts
// the tests read back.
#include <atomic>

#include "com/Com.h"

namespace {

// {0B9E2D4C-1A7F-4E3B-9C5D-6F8A1B2C3D4E}
constexpr CLSID kProbeClass = {0x0B9E2D4C, 0x1A7F, 0x4E3B, {0x9C, 0x5D, 0x6F, 0x8A, 0x1B, 0x2C, 0x3D, 0x4E}};

// Atomic, as objects may be created and released on different threads. Raised by the constructor
// and lowered by the destructor, it also decides whether the module may be unloaded.
std::atomic<int> liveObjects{0};

class ProbeObject final : public IUnknown {
  public:
    ProbeObject() { ++liveObjects; }
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The new count is kept in a local because references_ no longer exists after the delete.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

  private:
    // Private, so that only Release can destroy an object.
    ~ProbeObject() { --liveObjects; }
    std::atomic<ULONG> references_{1};
};

// The new object starts with one reference, held here. A successful query raises it to 2 and
// Release leaves the caller's 1; a refused one leaves 1, so Release frees the object.
HRESULT createProbe(REFIID riid, void** object) {
    ProbeObject* created = new ProbeObject;
    HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
}

com::StaticClassFactory factory(createProbe);

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (clsid != kProbeClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, object);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    // A live object or a locked factory keeps the module loaded, since unloading would take away
    // code still in use.
    return liveObjects == 0 && !factory.locked() ? S_OK : S_FALSE;
}

__attribute__((visibility("default"))) int probe_live_objects() {
    return liveObjects;
}
}
