#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMassProperty;
class IMathTransform;

// More members of a document.
class IModelDocExtension : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IModelDocExtension; }

    virtual HRESULT CreateMassProperty(IMassProperty** massProperty) = 0;
    // The placement of the named coordinate system in the document's coordinates; nothing when the
    // document has none of that name.
    virtual HRESULT GetCoordinateSystemTransformByName(BSTR name, IMathTransform** transform) = 0;

  protected:
    ~IModelDocExtension() = default;
};

VYR_COM_INTERFACE_ID(IModelDocExtension, IID_IModelDocExtension);
