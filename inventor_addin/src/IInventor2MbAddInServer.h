#pragma once

#include "AddInIds.h"
#include "com/ComObject.h"
#include "com/IDispatch.h"

// The add-in's dual interface: Inventor's add-in server interface, member for member.
class IInventor2MbAddInServer : public IDispatch {
  public:
    virtual HRESULT Activate(IDispatch* pDisp, VARIANT_BOOL FirstTime) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT ExecuteCommand(LONG CommandID) = 0;
    virtual HRESULT get_Automation(IDispatch** Result) = 0;

  protected:
    ~IInventor2MbAddInServer() = default;
};

VYR_COM_INTERFACE_ID(IInventor2MbAddInServer, IID_IInventor2MbAddInServer);
