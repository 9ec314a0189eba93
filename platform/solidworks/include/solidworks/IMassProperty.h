#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"
#include "solidworks/VariantArray.h"

// Mass properties of a document in kilograms and metres.
class IMassProperty : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMassProperty; }

    virtual HRESULT get_Mass(double* mass) = 0;
    // Three numbers into the caller's array.
    virtual HRESULT IGetCenterOfMass(double* xyz) = 0;
    // Nine numbers, row by row: with `reference` 0 about the centre of mass, the moments on the
    // diagonal and the products of inertia off it.
    virtual HRESULT GetMomentOfInertia(long reference, sw::VariantArray* values) = 0;

  protected:
    ~IMassProperty() = default;
};

VYR_COM_INTERFACE_ID(IMassProperty, IID_IMassProperty);
