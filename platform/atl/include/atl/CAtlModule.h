#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "com/IUnknown.h"
#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace atl {

class Registrar;

// The class of the object map: what the module needs of each creatable class.
struct ObjectMapEntry {
    const CLSID* (*clsid)();
    HRESULT (*updateRegistry)(bool doRegister);
    HRESULT (*createInstance)(IUnknown* outer, REFIID riid, void** object);
};

// The module of one library (one static instance per library; this layer is linked statically
// into each library, so each has its own): the lock count that keeps the library loaded, the
// library's resources, its type-library identifier and the object map.
class CAtlModule {
  public:
    explicit CAtlModule(HINSTANCE resources, const GUID& libid = GUID_NULL);
    virtual ~CAtlModule();
    CAtlModule(const CAtlModule&) = delete;
    CAtlModule& operator=(const CAtlModule&) = delete;

    LONG Lock() { return ++m_nLockCnt; }
    LONG Unlock() { return --m_nLockCnt; }
    LONG GetLockCount() const { return m_nLockCnt; }

    HINSTANCE GetResourceInstance() const { return resources_; }
    const GUID& libid() const { return libid_; }
    // The full path of the library this module is part of.
    static std::string modulePath();

    // Runs registry script `resourceId` of the library's resources, with %MODULE% and the
    // module's own replacements.
    HRESULT UpdateRegistryFromResource(unsigned resourceId, bool doRegister,
                                       const std::map<std::string, std::string>& replacements = {});
    virtual void AddCommonReplacements(Registrar& registrar);

    // The object map: every class entered with OBJECT_ENTRY_AUTO.
    static std::vector<ObjectMapEntry>& objectMap();

  private:
    std::atomic<LONG> m_nLockCnt{0};
    HINSTANCE resources_;
    GUID libid_;
};

// The module of this library, or null before it is made.
CAtlModule* currentModule();

// A DLL's module: the four library functions.
class CAtlDllModule : public CAtlModule {
  public:
    using CAtlModule::CAtlModule;

    HRESULT DllCanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }
    // The class object of a class of the object map; CLASS_E_CLASSNOTAVAILABLE for another class.
    HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
    // Each class's registry script, then (when asked) the type library TYPELIB 1 of the resources.
    HRESULT DllRegisterServer(bool registerTypeLib = true);
    HRESULT DllUnregisterServer(bool unregisterTypeLib = true);
};

// Enters a class into the object map when the library is loaded.
struct ObjectMapEntryRegistration {
    explicit ObjectMapEntryRegistration(const ObjectMapEntry& entry) {
        CAtlModule::objectMap().push_back(entry);
    }
};

#define OBJECT_ENTRY_AUTO(Class)                                                                 \
    static const ::atl::ObjectMapEntryRegistration objectMapEntry_##Class(::atl::ObjectMapEntry{ \
        &Class::GetObjectCLSIDPointer, &Class::UpdateRegistry, &Class::CreatorClass::CreateInstance});

}  // namespace atl
