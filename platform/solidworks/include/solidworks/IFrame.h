#pragma once

#include "com/IUnknown.h"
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
