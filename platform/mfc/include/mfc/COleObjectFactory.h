#pragma once

#include "com/CallLedger.h"
#include "com/IUnknown.h"
#include "platform/Visibility.h"

namespace mfc {

// MFC's OLE class factories. The add-ins register none of their own; the calls answer as MFC does
// then, count themselves and fail on demand through ledger(): "UpdateRegistryAll" (gives false)
// and "AfxDllGetClassObject" (gives the failure).
class VYR_VISIBLE COleObjectFactory {
  public:
    static bool UpdateRegistryAll(bool doRegister = true);
    static com::CallLedger& ledger();
};

// CLASS_E_CLASSNOTAVAILABLE, as no MFC factory makes any class.
VYR_VISIBLE HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID riid, void** object);

}  // namespace mfc
