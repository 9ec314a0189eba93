/*
 * Defines the library's ATL module and MFC application as objects built at load time, and enters
 * the add-in server class in the ATL object map.
 */
#include "Module.h"

#include "AddInIds.h"
#include "CInventor2MbAddInServer.h"
#include "Inventor2MbDefines.h"
#include "mfc/ModuleState.h"

IMPLEMENT_STATIC_MODULE_STATE("inventor_addin", inventorAddinResources().handle())

Cinventor_addinModule::Cinventor_addinModule()
    : CAtlDllModule(inventorAddinResources().handle(), LIBID_inventor_addinLib) {}

namespace {

Cinventor_addinModule theModule;
Cinventor_addinApp theApp;

}  // namespace

Cinventor_addinModule& addinModule() {
    return theModule;
}

OBJECT_ENTRY_AUTO(CInventor2MbAddInServer)
