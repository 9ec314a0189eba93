#include "Module.h"

#include <cstdint>

#include "AddinIds.h"
#include "mfc/ModuleState.h"

IMPLEMENT_STATIC_MODULE_STATE("solidworks_addin", sldwks2mbResources().handle())

namespace sldwks2mb {

namespace {

// Made when the library is loaded, so every object made later counts as a lock of it.
atl::CAtlDllModule theModule(sldwks2mbResources().handle(), LIBID_sldwks2mb);

HINSTANCE& resourceHandle() {
    static HINSTANCE handle = nullptr;
    return handle;
}

}  // namespace

atl::CAtlDllModule& Module() {
    return theModule;
}

long ModuleHandleNumber() {
    return static_cast<long>(reinterpret_cast<std::intptr_t>(sldwks2mbResources().handle()));
}

void UseModuleResources() {
    resourceHandle() = sldwks2mbResources().handle();
}

HINSTANCE ResourceHandle() {
    return resourceHandle();
}

}  // namespace sldwks2mb
