/*
 * Answers registration and class-object requests from one shared call ledger, where failures can
 * be planned.
 */
#include "mfc/COleObjectFactory.h"

namespace mfc {

com::CallLedger& COleObjectFactory::ledger() {
    static com::CallLedger calls;
    return calls;
}

bool COleObjectFactory::UpdateRegistryAll(bool) {
    return SUCCEEDED(ledger().answer("UpdateRegistryAll"));
}

HRESULT AfxDllGetClassObject(REFCLSID, REFIID, void** object) {
    // Cleared before the ledger is asked, so a planned failure also hands back null.
    if (object != nullptr)
        *object = nullptr;
    const HRESULT due = COleObjectFactory::ledger().answer("AfxDllGetClassObject");
    if (FAILED(due))
        return due;
    return object == nullptr ? E_POINTER : CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace mfc
