#pragma once

#include "AddinTestHost.h"
#include "CSldwks2mbApp.h"
#include "CSldwks2mbPage.h"
#include "atl/CComObject.h"

// The add-in object made and connected as SolidWorks does it, inside the test (so its internals
// and the translator seam are the test's own); disconnected when it goes.
class AddinObject {
  public:
    explicit AddinObject(AddinTestHost& test) : test_(test) {
        atl::CComObject<CSldwks2mbApp>* made = nullptr;
        atl::CComObject<CSldwks2mbApp>::CreateInstance(&made);
        addin = com::ComPtr<atl::CComObject<CSldwks2mbApp>>(made);
        VARIANT_BOOL connected = VARIANT_FALSE;
        addin->ConnectToSW(static_cast<ISldWorks*>(test.application.get()), 1, &connected);
    }
    ~AddinObject() {
        VARIANT_BOOL disconnected = VARIANT_FALSE;
        addin->DisconnectFromSW(&disconnected);
    }
    AddinObject(const AddinObject&) = delete;
    AddinObject& operator=(const AddinObject&) = delete;

    CSldwks2mbApp* operator->() const { return addin.get(); }

    com::ComPtr<atl::CComObject<CSldwks2mbApp>> addin;

  private:
    AddinTestHost& test_;
};
