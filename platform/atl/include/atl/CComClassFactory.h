#pragma once

#include "atl/CAtlModule.h"
#include "com/ComObject.h"

namespace atl {

// The class object of one class. Its own references do not lock the module; LockServer does.
class CComClassFactory final : public com::Object<IClassFactory> {
  public:
    using Creator = HRESULT (*)(IUnknown* outer, REFIID riid, void** object);
    explicit CComClassFactory(Creator creator) : creator_(creator) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        return creator_(outer, riid, object);
    }
    HRESULT LockServer(BOOL lock) override {
        if (CAtlModule* module = currentModule())
            lock ? module->Lock() : module->Unlock();
        return S_OK;
    }

  private:
    Creator creator_;
};

}  // namespace atl
