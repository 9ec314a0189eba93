#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// The part side of a model document; it marks the kind only.
class IPartDoc : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPartDoc; }

  protected:
    ~IPartDoc() = default;
};

VYR_COM_INTERFACE_ID(IPartDoc, IID_IPartDoc);
