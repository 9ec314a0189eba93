/*
 * Abstract COM interface for a point, which a transform both rotates and translates, unlike an
 * IMathVector.
 */
#pragma once

#include <vector>

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMathTransform;

// A point in space.
class IMathPoint : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMathPoint; }

    virtual HRESULT GetArrayData(std::vector<double>* values) = 0;
    virtual HRESULT IMultiplyTransform(IMathTransform* transform, IMathPoint** result) = 0;

  protected:
    // Protected, so callers cannot delete through the interface and must use Release.
    ~IMathPoint() = default;
};

VYR_COM_INTERFACE_ID(IMathPoint, IID_IMathPoint);
