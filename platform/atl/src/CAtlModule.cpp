/*
 * Serves the entry points of a COM library: it finds class factories and registers or unregisters
 * the library's classes and type library. The object map, one list shared by the whole library,
 * drives these operations; each entry supplies a class's CLSID, creator and registry update.
 * UpdateRegistryFromResource fetches a script from the library's resources and hands it to a
 * Registrar with the replacements. Constructing a module makes it the one currentModule() returns.
 */
#include "atl/CAtlModule.h"

#include <dlfcn.h>

#include "atl/CComClassFactory.h"
#include "atl/Registrar.h"
#include "atl/TypeLibRegistration.h"
#include "win32/ResourceModule.h"

namespace atl {
namespace {

// This layer is built into each library, so this is the module of the library it is built into.
CAtlModule* theModule = nullptr;

const unsigned kTypeLibResource = 1;

HRESULT typeLibOf(const CAtlModule& module, TypeLibRegistration& registration) {
    const win32::ResourceModule* resources = win32::ResourceModule::fromHandle(module.GetResourceInstance());
    const std::optional<std::string> record =
        resources != nullptr ? resources->resource("TYPELIB", kTypeLibResource) : std::nullopt;
    if (!record || !TypeLibRegistration::fromRecord(*record, registration))
        return TYPE_E_CANTLOADLIBRARY;
    return S_OK;
}

}  // namespace

CAtlModule* currentModule() {
    return theModule;
}

CAtlModule::CAtlModule(HINSTANCE resources, const GUID& libid) : resources_(resources), libid_(libid) {
    theModule = this;
}

CAtlModule::~CAtlModule() {
    // A later module may have taken the slot, so only the current one empties it.
    if (theModule == this)
        theModule = nullptr;
}

std::string CAtlModule::modulePath() {
    Dl_info info{};
    // The address of a function in this library makes dladdr report this library's file rather
    // than the host program's; a failed lookup gives an empty path.
    if (::dladdr(reinterpret_cast<void*>(&currentModule), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

std::vector<ObjectMapEntry>& CAtlModule::objectMap() {
    // Built on first use, so static initialisers in other source files can add entries whatever
    // order they run in.
    static std::vector<ObjectMapEntry> entries;
    return entries;
}

void CAtlModule::AddCommonReplacements(Registrar& registrar) {
    registrar.AddReplacement("MODULE", modulePath());
}

HRESULT CAtlModule::UpdateRegistryFromResource(unsigned resourceId, bool doRegister,
                                               const std::map<std::string, std::string>& replacements) {
    const win32::ResourceModule* resources = win32::ResourceModule::fromHandle(resources_);
    const std::optional<std::string> script =
        resources != nullptr ? resources->resource("REGISTRY", resourceId) : std::nullopt;
    if (!script)
        return E_FAIL;
    Registrar registrar;
    AddCommonReplacements(registrar);
    // These come after the common ones, so a MODULE given by the caller replaces the default path.
    for (const auto& [name, value] : replacements)
        registrar.AddReplacement(name, value);
    return doRegister ? registrar.ResourceRegister(*script) : registrar.ResourceUnregister(*script);
}

HRESULT CAtlDllModule::DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // `riid` is asked of the class factory, not of the object it will create.
    for (const ObjectMapEntry& entry : objectMap())
        if (*entry.clsid() == clsid)
            return com::createObject<CComClassFactory>(riid, object, entry.createInstance);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlDllModule::DllRegisterServer(bool registerTypeLib) {
    for (const ObjectMapEntry& entry : objectMap()) {
        // The first failure ends the run; classes registered before it stay registered.
        const HRESULT hr = entry.updateRegistry(true);
        if (FAILED(hr))
            return hr;
    }
    if (!registerTypeLib)
        return S_OK;
    TypeLibRegistration typeLib;
    const HRESULT found = typeLibOf(*this, typeLib);
    return FAILED(found) ? found : typeLib.registerFor(modulePath());
}

HRESULT CAtlDllModule::DllUnregisterServer(bool unregisterTypeLib) {
    for (const ObjectMapEntry& entry : objectMap()) {
        // After a failure the remaining classes and the type library are not unregistered.
        const HRESULT hr = entry.updateRegistry(false);
        if (FAILED(hr))
            return hr;
    }
    if (!unregisterTypeLib)
        return S_OK;
    TypeLibRegistration typeLib;
    const HRESULT found = typeLibOf(*this, typeLib);
    return FAILED(found) ? found : typeLib.unregister();
}

}  // namespace atl
