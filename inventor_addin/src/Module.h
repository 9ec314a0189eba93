#pragma once

#include "atl/CAtlModule.h"
#include "mfc/CWinApp.h"
#include "win32/ResourceModule.h"

// The library's built-in resources (string table, registry script, type library, version).
const win32::ResourceModule& inventorAddinResources();

// The ATL module of the library: class objects, registration and the lock count.
class Cinventor_addinModule : public atl::CAtlDllModule {
  public:
    Cinventor_addinModule();
};

// The MFC application object of the library; it lets the add-in load its own resources.
class Cinventor_addinApp : public mfc::CWinApp {
  public:
    Cinventor_addinApp() : CWinApp(L"inventor_addin") {}
};

Cinventor_addinModule& addinModule();
