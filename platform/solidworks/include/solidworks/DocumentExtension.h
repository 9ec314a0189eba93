#pragma once

#include <array>
#include <string>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IMassProperty.h"
#include "solidworks/IModelDocExtension.h"

namespace sw {

class Document;

// A document's extension; object key as the document's. Holds its document.
class VYR_VISIBLE DocumentExtension : public ComObject<IModelDocExtension> {
  public:
    explicit DocumentExtension(Document* document);
    ~DocumentExtension() override;

    HRESULT CreateMassProperty(IMassProperty** massProperty) override;
    HRESULT GetCoordinateSystemTransformByName(BSTR name, IMathTransform** transform) override;

    com::ComPtr<Document> document;
};

// Mass properties of a document as they were when it was created; object key as the document's.
class VYR_VISIBLE MassProperty : public ComObject<IMassProperty> {
  public:
    explicit MassProperty(const Document& document);
    ~MassProperty() override;

    HRESULT get_Mass(double* mass) override;
    HRESULT IGetCenterOfMass(double* xyz) override;
    HRESULT GetMomentOfInertia(long reference, VariantArray* values) override;

    std::string key;
    double mass;
    std::array<double, 3> centerOfMass;
    std::array<double, 9> inertia;
    // The element type GetMomentOfInertia reports (the document's setting).
    VARTYPE inertiaElementType;
};

}  // namespace sw
