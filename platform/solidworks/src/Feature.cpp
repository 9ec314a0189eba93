/*
 * Models one node of a feature tree as a COM object whose getters share one pattern. Each rejects
 * a null out pointer, clears the result and asks proceed whether to go on. A refusal returns the
 * code left in hr, with the result still cleared. Siblings are chained through next, while
 * children are kept in subFeatures.
 */
#include "solidworks/Feature.h"

#include "Internal.h"
#include "solidworks/Mate.h"

namespace sw {

using detail::proceed;

Feature::Feature(const std::string& documentKey, const std::wstring& name, const std::wstring& typeName)
    : documentKey(documentKey), name(name), typeName(typeName) {}
Feature::~Feature() = default;

// With document key "D" and name "Mate1" this gives "D:Mate1".
std::string Feature::key() const {
    return documentKey + ":" + detail::narrow(name);
}

Feature& Feature::addSubFeature(const std::wstring& subName, const std::wstring& subTypeName) {
    com::ComPtr<Feature> feature = make<Feature>(documentKey, subName, subTypeName);
    // The link must come before push_back: back() is still the previous sibling here, and
    // afterwards it would be the new feature, pointing to itself.
    if (!subFeatures.empty())
        subFeatures.back()->next = feature.get();
    subFeatures.push_back(feature);
    return *subFeatures.back().get();
}

HRESULT Feature::Name(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    // The key goes in as a lambda, so its text is built only if proceed asks for it.
    if (!proceed(
            "IFeature::Name", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, name);
}

HRESULT Feature::GetTypeName2(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IFeature::GetTypeName2", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, typeName);
}

HRESULT Feature::IsSuppressed(VARIANT_BOOL* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed(
            "IFeature::IsSuppressed", [this] { return key(); }, hr))
        return hr;
    *out = detail::variantBool(suppressed);
    return S_OK;
}

HRESULT Feature::IGetNextFeature(IFeature** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IFeature::IGetNextFeature", [this] { return key(); }, hr))
        return hr;
    return detail::putInterface(out, next);
}

HRESULT Feature::IGetFirstSubFeature(IFeature** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IFeature::IGetFirstSubFeature", [this] { return key(); }, hr))
        return hr;
    return detail::putInterface(out, subFeatures.empty() ? nullptr : subFeatures.front().get());
}

HRESULT Feature::IGetNextSubFeature(IFeature** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IFeature::IGetNextSubFeature", [this] { return key(); }, hr))
        return hr;
    // A child's siblings hang on the same field that IGetNextFeature reads.
    return detail::putInterface(out, next);
}

HRESULT Feature::GetSpecificFeature2(IUnknown** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IFeature::GetSpecificFeature2", [this] { return key(); }, hr))
        return hr;
    // Going through IMate2 fixes which base leads to IUnknown. A feature without a mate gives
    // null, which the cast keeps.
    return detail::putInterface<IUnknown>(out, static_cast<IMate2*>(mate.get()));
}

}  // namespace sw
