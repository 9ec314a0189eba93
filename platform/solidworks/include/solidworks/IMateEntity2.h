#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IComponent2;

// One side of a mate: the component it belongs to and its geometry in the coordinates of the assembly
// that holds the mate (metres): a point, then a direction, then the kind's own numbers.
class IMateEntity2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IMateEntity2; }

    virtual HRESULT ReferenceComponent(IComponent2** component) = 0;
    // 0 point, 1 line, 2 circle, 3 plane, 4 cylinder, 5 sphere, 6 set, 7 cone, 11 circular arc, ...
    virtual HRESULT get_ReferenceType(long* referenceType) = 0;
    virtual HRESULT GetEntityParamsSize(long* size) = 0;
    // Writes min(size, own count) numbers into the caller's array.
    virtual HRESULT IGetEntityParams(long size, double* parameters) = 0;

  protected:
    ~IMateEntity2() = default;
};

VYR_COM_INTERFACE_ID(IMateEntity2, IID_IMateEntity2);
