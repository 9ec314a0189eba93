#include "Module.h"

#include "AddInIds.h"
#include "CInventor2MbAddInServer.h"
#include "StubCalls.h"
#include "Inventor2MbDefines.h"
#include "mfc/ModuleState.h"

#ifdef INVENTOR_ADDIN_WITH_EXPORT
#include "ExportMessages.h"
#endif

IMPLEMENT_STATIC_MODULE_STATE("inventor_addin", inventorAddinResources().handle())

Cinventor_addinModule::Cinventor_addinModule()
    : CAtlDllModule(inventorAddinResources().handle(), LIBID_inventor_addinLib) {}

namespace {

Cinventor_addinModule theModule;
Cinventor_addinApp theApp;

#ifdef INVENTOR_ADDIN_WITH_EXPORT
// The exporter's texts are the library's string table.
std::wstring exportText(int id) {
    return LoadResourceString(inventorAddinResources().handle(), static_cast<UINT>(id)).str();
}
const bool exportTextsInstalled = (ExportMessages::Install(&exportText), true);
#endif

}  // namespace

Cinventor_addinModule& addinModule() {
    return theModule;
}

OBJECT_ENTRY_AUTO(CInventor2MbAddInServer)

std::vector<std::string>& stubCalls() {
    static std::vector<std::string> calls;
    return calls;
}
