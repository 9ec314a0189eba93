#pragma once

#include <string>

#include "com/ComPtr.h"
#include "solidworks/ComObject.h"
#include "solidworks/EventSource.h"
#include "solidworks/IModelView.h"

namespace sw {

// One view of a document, with its event connection point (DIID_DModelViewEvents).
class VYR_VISIBLE ModelView final : public ComObject<IModelView> {
  public:
    explicit ModelView(const std::string& name);

    EventSource& events() { return *events_.get(); }
    HRESULT fireEvent(DISPID dispId) { return events_->fire(DIID_DModelViewEvents, dispId); }

  private:
    ~ModelView() override = default;

    com::ComPtr<EventSource> events_;
};

}  // namespace sw
