#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// One feature of a document's feature tree ("MateGroup", "CoordSys", ...) or a sub-feature of one
// (a mate below its mate group).
class IFeature : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IFeature; }

    virtual HRESULT Name(BSTR* name) = 0;
    virtual HRESULT GetTypeName2(BSTR* typeName) = 0;
    virtual HRESULT IsSuppressed(VARIANT_BOOL* suppressed) = 0;
    virtual HRESULT IGetNextFeature(IFeature** next) = 0;
    virtual HRESULT IGetFirstSubFeature(IFeature** first) = 0;
    virtual HRESULT IGetNextSubFeature(IFeature** next) = 0;
    // The object of the feature's own kind (a mate for a mate feature).
    virtual HRESULT GetSpecificFeature2(IUnknown** specific) = 0;

  protected:
    ~IFeature() = default;
};

VYR_COM_INTERFACE_ID(IFeature, IID_IFeature);
