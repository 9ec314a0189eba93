#pragma once

#include <vector>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

namespace mfc {

// MFC's OLE message filter of a thread: how long a call to a busy server waits before the busy
// dialog. A thread has one once its application registered it (tests install one).
class VYR_VISIBLE COleMessageFilter {
  public:
    void SetMessagePendingDelay(DWORD milliseconds = 5000);
    DWORD GetMessagePendingDelay() const { return delay_; }
    // Every delay set, in order.
    const std::vector<DWORD>& delaysSet() const { return set_; }

  private:
    DWORD delay_ = 5000;
    std::vector<DWORD> set_;
};

// The calling thread's message filter, null when it has none.
VYR_VISIBLE COleMessageFilter* AfxOleGetMessageFilter();
// Gives the calling thread a fresh message filter, or takes it away.
VYR_VISIBLE void AfxOleInstallMessageFilter(bool install);

}  // namespace mfc
