/*
 * Supplies mass properties and named coordinate systems for a document. The extension reads the
 * document at the time of each call, while a mass property object takes its figures once, when
 * created, and answers from its own members afterwards. Both identify their calls by the
 * document's key and clear most outputs before proceed can end the call.
 */
#include "solidworks/DocumentExtension.h"

#include "Internal.h"
#include "solidworks/Document.h"
#include "solidworks/MathObjects.h"

namespace sw {

using detail::proceed;

DocumentExtension::DocumentExtension(Document* document) : document(document) {}
DocumentExtension::~DocumentExtension() = default;

HRESULT DocumentExtension::CreateMassProperty(IMassProperty** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDocExtension::CreateMassProperty", [this] { return document->key(); }, hr))
        return hr;
    *out = make<MassProperty>(*document.get()).detach();
    return S_OK;
}

// An unknown name gives S_OK with a null transform, so the pointer is the only sign of a miss.
// With equal names the first entry wins.
HRESULT DocumentExtension::GetCoordinateSystemTransformByName(BSTR name, IMathTransform** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDocExtension::GetCoordinateSystemTransformByName", [this] { return document->key(); }, hr))
        return hr;
    const std::wstring wanted = detail::textOf(name);
    // The transform's key adds the system's name to the document's: "Plate" and "Datum" give
    // "Plate:Datum".
    for (const CoordinateSystemEntry& entry : document->coordinateSystems)
        if (entry.name == wanted) {
            *out =
                make<MathTransform>(document->key() + ":" + detail::narrow(wanted), entry.placement).detach();
            return S_OK;
        }
    return S_OK;
}

// Takes everything the getters need, including the key, so none of them goes back to the document.
MassProperty::MassProperty(const Document& document)
    : key(document.key()),
      mass(document.massValues.mass),
      centerOfMass(document.massValues.centerOfMass),
      inertia(document.massValues.inertia),
      inertiaElementType(document.inertiaElementType) {}
MassProperty::~MassProperty() = default;

HRESULT MassProperty::get_Mass(double* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0.0;
    HRESULT hr;
    if (!proceed(
            "IMassProperty::get_Mass", [this] { return key; }, hr))
        return hr;
    *out = mass;
    return S_OK;
}

// Needs room for three doubles. Unlike the other getters it does not clear them first, so the
// caller's values are left untouched when proceed ends the call.
HRESULT MassProperty::IGetCenterOfMass(double* xyz) {
    if (xyz == nullptr)
        return E_POINTER;
    HRESULT hr;
    if (!proceed(
            "IMassProperty::IGetCenterOfMass", [this] { return key; }, hr))
        return hr;
    for (int i = 0; i < 3; ++i)
        xyz[i] = centerOfMass[static_cast<std::size_t>(i)];
    return S_OK;
}

// Accepts reference 0 only; any other gives E_INVALIDARG with a freshly reset array.
HRESULT MassProperty::GetMomentOfInertia(long reference, VariantArray* values) {
    if (values == nullptr)
        return E_POINTER;
    *values = VariantArray();
    HRESULT hr;
    if (!proceed(
            "IMassProperty::GetMomentOfInertia", [this] { return key; }, hr))
        return hr;
    if (reference != 0)
        return E_INVALIDARG;
    values->elementType = inertiaElementType;
    // Numbers are filled in only when the element type is VT_R8. For another type the caller gets
    // S_OK, that type and no inertia values, so elementType must be checked before reading.
    if (inertiaElementType == VT_R8)
        values->values.assign(inertia.begin(), inertia.end());
    return S_OK;
}

}  // namespace sw
