#pragma once

#include <string>

#include "com/IUnknown.h"
#include "platform/Visibility.h"

// Initialisation of COM and OLE, counted per thread. OleInitialize also initialises COM, as on
// Windows; the first call on a thread gives S_OK, each further one S_FALSE, and each needs its
// matching uninitialise call.
VYR_VISIBLE HRESULT OleInitialize(void* reserved);
VYR_VISIBLE void OleUninitialize();
VYR_VISIBLE HRESULT CoInitialize(void* reserved);
VYR_VISIBLE HRESULT CoInitializeEx(void* reserved, DWORD coInit);
VYR_VISIBLE void CoUninitialize();

// The class of a ProgID from the registry (HKEY_CLASSES_ROOT\<ProgID>\CLSID, or through its CurVer);
// CO_E_CLASSSTRING when the ProgID is not registered.
VYR_VISIBLE HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// Class objects and instances of in-process servers, found under the key
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 and loaded on first use. COM must be initialised on the
// calling thread.
VYR_VISIBLE HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid,
                                     void** object);
VYR_VISIBLE HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                                     void** object);
// Unloads the server libraries whose DllCanUnloadNow answers S_OK.
VYR_VISIBLE void CoFreeUnusedLibraries();

namespace com {

// Initialisations of this thread not yet undone.
VYR_VISIBLE int oleInitCount();
VYR_VISIBLE int comInitCount();

// Server libraries currently loaded by this layer.
VYR_VISIBLE std::size_t loadedServerCount();

}  // namespace com
