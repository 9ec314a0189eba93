#pragma once

#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IFrame.h"

namespace sw {

// The application's main frame window; object key "".
class VYR_VISIBLE Frame : public ComObject<IFrame> {
  public:
    explicit Frame(long window) : window(window) {}

    HRESULT GetHWnd(long* window) override;

    long window;
};

}  // namespace sw
