#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMateEntity2;

// A mate: its type (0 coincident, 1 concentric, 2 perpendicular, 3 parallel, 4 tangent, 5 distance,
// 6 angle, higher: kinds of its own) and the entities it joins.
class IMate2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMate2; }

    virtual HRESULT Type(long* mateType) = 0;
    virtual HRESULT GetMateEntityCount(long* count) = 0;
    virtual HRESULT MateEntity(long index, IMateEntity2** entity) = 0;

  protected:
    ~IMate2() = default;
};

VYR_COM_INTERFACE_ID(IMate2, IID_IMate2);
