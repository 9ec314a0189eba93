/*
 * Gives each view an event source, offered through the view's interface fallback.
 */
#include "solidworks/ModelView.h"

namespace sw {

ModelView::ModelView(const std::string& name)
    : events_(make<EventSource>(std::vector<IID>{DIID_DModelViewEvents}, "view:" + name)) {
    setInterfaceFallback(com::ComPtr<IUnknown>(events_.get()));
}

}  // namespace sw
