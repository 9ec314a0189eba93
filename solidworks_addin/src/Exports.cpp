// The four functions of the add-in library, exported by name.
#include "CDocView.h"
#include "CPMPageHandler.h"
#include "CSldwks2mbApp.h"
#include "CSldwks2mbPage.h"
#include "CSwDocument.h"
#include "EntryGuard.h"
#include "Module.h"
#include "com/ServerExports.h"
#include "mfc/COleObjectFactory.h"

// C linkage keeps the names unmangled and default visibility keeps them in the dynamic symbol
// table, so a loader can find them by name.
#define SLDWKS2MB_EXPORT extern "C" __attribute__((visibility("default")))

// Each entry puts its class in ATL's object map, which the module functions below work from.
OBJECT_ENTRY_AUTO(CSldwks2mbApp)
OBJECT_ENTRY_AUTO(CSldwks2mbPage)
OBJECT_ENTRY_AUTO(CPMPageHandler)
OBJECT_ENTRY_AUTO(CSwDocument)
OBJECT_ENTRY_AUTO(CDocView)

SLDWKS2MB_EXPORT HRESULT DllCanUnloadNow() {
    return sldwks2mb::Module().DllCanUnloadNow();
}

SLDWKS2MB_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    // The ATL module is asked first, and only a class it does not know goes on to the MFC
    // factories. Other results, failures included, are final.
    return sldwks2mb::GuardEntry([&] {
        const HRESULT hr = sldwks2mb::Module().DllGetClassObject(clsid, riid, object);
        if (hr != CLASS_E_CLASSNOTAVAILABLE)
            return hr;
        return mfc::AfxDllGetClassObject(clsid, riid, object);
    });
}

SLDWKS2MB_EXPORT HRESULT DllRegisterServer() {
    // The MFC factories are registered only after the ATL part returned exactly S_OK; even another
    // success code such as S_FALSE ends here.
    return sldwks2mb::GuardEntry([&] {
        const HRESULT hr = sldwks2mb::Module().DllRegisterServer();
        if (hr != S_OK)
            return hr;
        return mfc::COleObjectFactory::UpdateRegistryAll(true) ? S_OK : SELFREG_E_CLASS;
    });
}

SLDWKS2MB_EXPORT HRESULT DllUnregisterServer() {
    // Same order as registration: unless the ATL part returns S_OK, the MFC entries are left
    // alone.
    return sldwks2mb::GuardEntry([&] {
        const HRESULT hr = sldwks2mb::Module().DllUnregisterServer();
        if (hr != S_OK)
            return hr;
        return mfc::COleObjectFactory::UpdateRegistryAll(false) ? S_OK : SELFREG_E_CLASS;
    });
}
