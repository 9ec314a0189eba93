#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// What the application calls on an add-in it loads.
class ISwAddin : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_ISwAddin; }

    virtual HRESULT ConnectToSW(IDispatch* application, long cookie, VARIANT_BOOL* connected) = 0;
    virtual HRESULT DisconnectFromSW(VARIANT_BOOL* disconnected) = 0;

  protected:
    ~ISwAddin() = default;
};

VYR_COM_INTERFACE_ID(ISwAddin, IID_ISwAddin);
