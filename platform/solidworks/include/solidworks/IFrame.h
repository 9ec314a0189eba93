#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// The application's main frame window.
class IFrame : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IFrame; }

    // The window handle, 0 when the frame has no window.
    virtual HRESULT GetHWnd(long* window) = 0;

  protected:
    ~IFrame() = default;
};

VYR_COM_INTERFACE_ID(IFrame, IID_IFrame);
