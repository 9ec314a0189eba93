/*
 * Implements COM and OLE start-up, class lookup and object creation on top of the JSON registry
 * and loadable server libraries. CoCreateInstance asks CoGetClassObject for a factory, which finds
 * the server path in the registry, loads the library once and calls its DllGetClassObject.
 * Initialisation is counted for each thread, and both creation calls refuse to work on a thread
 * whose count is zero. The table of loaded libraries is shared by the threads and guarded by its
 * own mutex. Several entry points first ask ComFaults whether they should fail, which lets a
 * caller force an error.
 */
#include "com/Ole.h"

#include <map>
#include <memory>
#include <mutex>

#include "com/ComFaults.h"
#include "com/IClassFactory.h"
#include "com/Registry.h"
#include "com/ServerExports.h"
#include "platform/CodePage.h"
#include "platform/Library.h"
#include "platform/Path.h"

namespace {

thread_local int oleCount = 0;
thread_local int comCount = 0;

// Server libraries by path. Never destroyed: interfaces released during process exit still need
// their code, whatever the order in which the statics go.
struct ServerTable {
    std::mutex mutex;
    std::map<std::string, platform::Library> libraries;
};

ServerTable& servers() {
    static ServerTable* table = new ServerTable;
    return *table;
}

std::string narrow(LPCOLESTR text) {
    return platform::CodePage::wideToUtf8(text);
}

// The loaded server library of a path; null when it cannot be loaded.
const platform::Library* serverLibrary(const std::string& path) {
    ServerTable& table = servers();
    // Held during the load as well, so two threads asking for the same path load it once.
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.libraries.find(path);
    if (it != table.libraries.end())
        return &it->second;
    const platform::PathParts parts = platform::splitPath(path);
    platform::Library library = platform::Library::load(parts.folder, parts.name);
    // A failed load is not remembered; the next request for the path tries again.
    if (!library.isLoaded())
        return nullptr;
    // Map nodes do not move, so the returned pointer survives later insertions and ends with its
    // own entry.
    return &table.libraries.emplace(path, std::move(library)).first->second;
}

}  // namespace

HRESULT CoInitializeEx(void*, DWORD) {
    HRESULT failure;
    // Asked before counting, so a forced failure leaves nothing to uninitialise.
    if (com::ComFaults::take("CoInitializeEx", failure))
        return failure;
    return ++comCount == 1 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(void* reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (comCount > 0)
        --comCount;
}

HRESULT OleInitialize(void*) {
    HRESULT failure;
    if (com::ComFaults::take("OleInitialize", failure))
        return failure;
    // Each successful OLE initialisation also holds one COM initialisation, which OleUninitialize
    // gives back. The result below depends on oleCount alone: the first OLE call returns S_OK even
    // when COM was already running on the thread.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr))
        return hr;
    return ++oleCount == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    // Without this return a surplus call would take away a COM initialisation that OLE never made.
    if (oleCount == 0)
        return;
    --oleCount;
    CoUninitialize();
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    HRESULT failure;
    if (com::ComFaults::take("CLSIDFromProgID", failure))
        return failure;
    const std::string key = "HKEY_CLASSES_ROOT\\" + narrow(progId);
    auto text = com::Registry::getString(key + "\\CLSID", "");
    // Follows one step only: if App has no CLSID but its CurVer says App.2, the CLSID of App.2 is
    // used, and a CurVer found there is not followed.
    if (!text) {
        // A version-independent ProgID may name its current version only.
        if (auto current = com::Registry::getString(key + "\\CurVer", ""))
            text = com::Registry::getString("HKEY_CLASSES_ROOT\\" + *current + "\\CLSID", "");
    }
    if (!text || !com::guidFromString(*text, *clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (comCount == 0)
        return CO_E_NOTINITIALIZED;
    HRESULT failure;
    if (com::ComFaults::take("CoGetClassObject", failure))
        return failure;
    // Other context bits are ignored as long as the in-process bit is set.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;  // only in-process servers exist here
    // guidToString writes upper-case digits, but registry names match without regard to case, so a
    // key registered in lower case is found too.
    auto path = com::Registry::getString(
        "HKEY_CLASSES_ROOT\\CLSID\\" + com::guidToString(clsid) + "\\InprocServer32", "");
    if (!path || path->empty())
        return REGDB_E_CLASSNOTREG;
    const platform::Library* library = serverLibrary(*path);
    if (library == nullptr)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = library->function<DllGetClassObjectFunction>("DllGetClassObject");
    if (getClassObject == nullptr)
        return CO_E_ERRORINDLL;
    return getClassObject(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (comCount == 0)
        return CO_E_NOTINITIALIZED;
    HRESULT failure;
    if (com::ComFaults::take("CoCreateInstance", failure))
        return failure;
    IClassFactory* factory = nullptr;
    // A fault set for CoGetClassObject therefore also makes this function fail.
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, riid, object);
    // The factory is needed for this one call, so its reference goes back whether or not creation
    // worked.
    factory->Release();
    // Callers get null on failure even if the factory left something in the pointer.
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}

void CoFreeUnusedLibraries() {
    ServerTable& table = servers();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (auto it = table.libraries.begin(); it != table.libraries.end();) {
        auto canUnload = it->second.function<DllCanUnloadNowFunction>("DllCanUnloadNow");
        // A library that does not export DllCanUnloadNow, or answers anything but S_OK, stays in
        // the table. erase returns the next entry, so the loop advances by hand only when it keeps
        // one.
        if (canUnload != nullptr && canUnload() == S_OK)
            it = table.libraries.erase(it);
        else
            ++it;
    }
}

namespace com {

int oleInitCount() {
    return oleCount;
}

int comInitCount() {
    return comCount;
}

std::size_t loadedServerCount() {
    ServerTable& table = servers();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.libraries.size();
}

}  // namespace com
