#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IComponent2;

// One configuration of a document.
class IConfiguration : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IConfiguration; }

    virtual HRESULT GetName(BSTR* name) = 0;
    // The root of the assembly's component tree in this configuration; nothing for a part.
    virtual HRESULT IGetRootComponent2(IComponent2** root) = 0;

  protected:
    ~IConfiguration() = default;
};

VYR_COM_INTERFACE_ID(IConfiguration, IID_IConfiguration);
