#pragma once

#include "com/IUnknown.h"
#include "solidworks/SwGuids.h"

// The part side of a model document; it marks the kind only.
class IPartDoc : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPartDoc; }

  protected:
    ~IPartDoc() = default;
};
