#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// One view of a document. It answers IConnectionPointContainer for its events
// (DIID_DModelViewEvents); nothing else of it is used.
class IModelView : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IModelView; }

  protected:
    ~IModelView() = default;
};

VYR_COM_INTERFACE_ID(IModelView, IID_IModelView);
