#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// The assembly side of a model document; a part or drawing document does not answer to it.
class IAssemblyDoc : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IAssemblyDoc; }

    // Resolves every lightweight component of the assembly's tree; `status` 0 when all resolved.
    virtual HRESULT ResolveAllLightWeightComponents(VARIANT_BOOL warnUser, long* status) = 0;

  protected:
    ~IAssemblyDoc() = default;
};

VYR_COM_INTERFACE_ID(IAssemblyDoc, IID_IAssemblyDoc);
