#pragma once

#include <vector>

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMathTransform;

// A direction: a transform rotates it and leaves out the translation.
class IMathVector : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMathVector; }

    virtual HRESULT GetArrayData(std::vector<double>* values) = 0;
    virtual HRESULT IMultiplyTransform(IMathTransform* transform, IMathVector** result) = 0;

  protected:
    ~IMathVector() = default;
};

VYR_COM_INTERFACE_ID(IMathVector, IID_IMathVector);
