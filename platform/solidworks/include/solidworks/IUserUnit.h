#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// A unit the user works in.
class IUserUnit : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IUserUnit; }

    // Factor from metres (or radians) to the user's unit.
    virtual HRESULT GetConversionFactor(double* factor) = 0;

  protected:
    ~IUserUnit() = default;
};

VYR_COM_INTERFACE_ID(IUserUnit, IID_IUserUnit);
