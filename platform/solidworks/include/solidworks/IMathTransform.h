#pragma once

#include <vector>

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// A rigid transform. Its array holds 16 numbers: the rotation (3 x 3, row i = the image of axis i),
// the translation (metres), the scale, and three unused zeros. A point p maps to p * R + t.
class IMathTransform : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMathTransform; }

    virtual HRESULT GetArrayData(std::vector<double>* values) = 0;
    virtual HRESULT IInverse(IMathTransform** inverse) = 0;
    // This transform followed by `other`.
    virtual HRESULT IMultiply(IMathTransform* other, IMathTransform** product) = 0;

  protected:
    ~IMathTransform() = default;
};

VYR_COM_INTERFACE_ID(IMathTransform, IID_IMathTransform);
