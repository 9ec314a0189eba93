/*
 * Abstract COM factory interface that turns plain arrays of doubles into points, vectors and
 * transforms, each handed back through an out pointer.
 */
#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMathPoint;
class IMathTransform;
class IMathVector;

// Makes math objects.
class IMathUtility : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMathUtility; }

    // The bare pointer carries no length, so the caller must supply all three coordinates.
    virtual HRESULT ICreatePoint(const double* xyz, IMathPoint** point) = 0;
    virtual HRESULT ICreateVector(const double* xyz, IMathVector** vector) = 0;
    // From a 16-number array as IMathTransform::GetArrayData gives it.
    virtual HRESULT ICreateTransform(const double* values, IMathTransform** transform) = 0;

  protected:
    ~IMathUtility() = default;
};

VYR_COM_INTERFACE_ID(IMathUtility, IID_IMathUtility);
