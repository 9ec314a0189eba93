#pragma once

#include <vector>

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMathTransform;
class IModelDoc2;

// One component of an assembly's tree; below the root its name is the path of instance names from
// the tree's document down, joined with "/" ("arm-1/bolt-2").
class IComponent2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IComponent2; }

    virtual HRESULT Name2(BSTR* name) = 0;
    virtual HRESULT IGetChildrenCount(long* count) = 0;
    // Fills `count` entries of `children` (the caller's array), in the tree's order; each entry holds
    // one reference.
    virtual HRESULT IGetChildren(long count, IComponent2** children) = 0;
    // 0 suppressed, 1 lightweight, 2 fully resolved, 3 resolved.
    virtual HRESULT GetSuppression(long* state) = 0;
    virtual HRESULT IGetModelDoc(IModelDoc2** document) = 0;
    virtual HRESULT ReferencedConfiguration(BSTR* name) = 0;
    // 1 fixed in place, 0 floating.
    virtual HRESULT GetFixedState(long* fixed) = 0;
    // 1 shown, 0 hidden.
    virtual HRESULT Visible(long* visible) = 0;
    // 0 rigid, 1 flexible (the sub-assembly's own solving mode).
    virtual HRESULT Solving(long* mode) = 0;
    // Placement in the coordinates of the tree's document, in metres.
    virtual HRESULT get_Transform2(IMathTransform** transform) = 0;
    // Nine values as IModelDoc2::GetMaterialPropertyValues; nothing when the component has no look
    // of its own.
    virtual HRESULT GetMaterialPropertyValues2(std::vector<double>* values) = 0;

  protected:
    ~IComponent2() = default;
};

VYR_COM_INTERFACE_ID(IComponent2, IID_IComponent2);
