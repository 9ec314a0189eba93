// The four functions Windows calls on the library.
#include "EntryGuard.h"
#include "Module.h"
#include "mfc/COleObjectFactory.h"
#include "mfc/ModuleState.h"

// C linkage keeps the names unmangled and default visibility exports them, so that the loader can
// find the functions by name.
#define INVENTOR_ADDIN_EXPORT extern "C" __attribute__((visibility("default")))

INVENTOR_ADDIN_EXPORT HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return addinModule().DllCanUnloadNow();
}

INVENTOR_ADDIN_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return guardedEntry(E_UNEXPECTED, [&] {
        const HRESULT hr = addinModule().DllGetClassObject(clsid, riid, object);
        // The ATL class objects are asked first; if they fail, the MFC factories are tried and
        // their result is the one the caller gets.
        return SUCCEEDED(hr) ? hr : mfc::AfxDllGetClassObject(clsid, riid, object);
    });
}

INVENTOR_ADDIN_EXPORT HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return guardedEntry(SELFREG_E_CLASS, [] {
        // The argument true includes the type library. The MFC factories are registered only after
        // this step succeeded.
        const HRESULT hr = addinModule().DllRegisterServer(true);
        if (FAILED(hr))
            return hr;
        return mfc::COleObjectFactory::UpdateRegistryAll(true) ? S_OK : SELFREG_E_CLASS;
    });
}

INVENTOR_ADDIN_EXPORT HRESULT DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return guardedEntry(SELFREG_E_CLASS, [] {
        const HRESULT hr = addinModule().DllUnregisterServer(true);
        if (FAILED(hr))
            return hr;
        // False makes the same MFC call remove the entries instead of adding them.
        return mfc::COleObjectFactory::UpdateRegistryAll(false) ? S_OK : SELFREG_E_CLASS;
    });
}
