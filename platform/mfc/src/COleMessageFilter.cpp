/*
 * Keeps at most one message filter per thread; installing replaces it with a fresh one and
 * removing destroys it, so pointers obtained earlier must not be used afterwards.
 */
#include "mfc/COleMessageFilter.h"

#include <memory>

namespace mfc {
namespace {

std::unique_ptr<COleMessageFilter>& threadFilter() {
    thread_local std::unique_ptr<COleMessageFilter> filter;
    return filter;
}

}  // namespace

void COleMessageFilter::SetMessagePendingDelay(DWORD milliseconds) {
    delay_ = milliseconds;
    set_.push_back(milliseconds);
}

COleMessageFilter* AfxOleGetMessageFilter() {
    return threadFilter().get();
}

void AfxOleInstallMessageFilter(bool install) {
    threadFilter() = install ? std::make_unique<COleMessageFilter>() : nullptr;
}

}  // namespace mfc
