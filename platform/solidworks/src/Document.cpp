/*
 * Models an open part, assembly or drawing and serves as the entry point to its configurations,
 * features, units, mass data and saving. Queries check their pointers, clear their outputs, then
 * let proceed stop the call before any state is read or changed. The add methods build up the
 * content that those queries later walk: configurations are reached through an active index,
 * features through a chain from the first one. Saving is passed on to the application.
 */
#include "solidworks/Document.h"

#include "Internal.h"
#include "platform/Path.h"
#include "solidworks/Application.h"
#include "solidworks/Component.h"
#include "solidworks/Configuration.h"
#include "solidworks/DocumentExtension.h"
#include "solidworks/Feature.h"
#include "solidworks/UserUnit.h"

namespace sw {

using detail::proceed;

// The title is whatever follows the last slash of either kind, so "parts\Plate.SLDPRT" gives
// "Plate.SLDPRT". A path without a slash is used whole, and an empty path gives an empty title.
Document::Document(long type, const std::wstring& path) : type(type), path(path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    title = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

Document::~Document() = default;

HRESULT Document::QueryInterface(REFIID riid, void** object) {
    // Only an assembly answers to the assembly interface, only a part to the part interface.
    if ((riid == IAssemblyDoc::iid() && type != swDocASSEMBLY) ||
        (riid == IPartDoc::iid() && type != swDocPART)) {
        // A refused query still nulls the output, as COM callers expect, and a null output pointer
        // is tolerated on this branch.
        if (object != nullptr)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(riid, object);
}

// The title without its last extension: "Plate.v2.SLDPRT" becomes "Plate.v2". Configurations,
// features, transforms and mass properties build on this text, so changing it changes how their
// calls are identified.
std::string Document::key() const {
    std::wstring name = title;
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return detail::narrow(name);
}

HRESULT Document::GetType(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetType", [this] { return key(); }, hr))
        return hr;
    *out = type;
    return S_OK;
}

HRESULT Document::GetTitle(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetTitle", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, title);
}

HRESULT Document::GetPathName(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetPathName", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, path);
}

HRESULT Document::GetUnits(std::vector<long>* values) {
    if (values == nullptr)
        return E_POINTER;
    values->clear();
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetUnits", [this] { return key(); }, hr))
        return hr;
    *values = units;
    return S_OK;
}

// Gives the length in metres of one document unit, chosen by the first entry of units. An empty
// list is treated as code 2, which falls to the default of 1.0, as do codes not listed. No branch
// returns zero, which GetUserUnit relies on when it divides by the result.
double Document::metresPerLengthUnit() const {
    switch (units.empty() ? 2 : units[0]) {
        case 0:
            return 0.001;
        case 1:
            return 0.01;
        case 3:
            return 0.0254;
        case 4:
            return 0.3048;
        case 8:
            return 1e-6;
        default:
            return 1.0;
    }
}

HRESULT Document::GetUserUnit(long unitType, IUserUnit** unit) {
    if (unit == nullptr)
        return E_POINTER;
    *unit = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetUserUnit", [this] { return key(); }, hr))
        return hr;
    // Unit type 0 is the only one served; any other is rejected with the output still null.
    if (unitType != 0)
        return E_INVALIDARG;
    *unit = make<UserUnit>(key(), 1.0 / metresPerLengthUnit()).detach();
    return S_OK;
}

HRESULT Document::GetVisible(VARIANT_BOOL* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetVisible", [this] { return key(); }, hr))
        return hr;
    *out = detail::variantBool(visible);
    return S_OK;
}

HRESULT Document::GetUpdateStamp(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetUpdateStamp", [this] { return key(); }, hr))
        return hr;
    *out = updateStamp;
    return S_OK;
}

// The index can point past the end, for example 0 while no configuration has been added, and the
// result is then null.
Configuration* Document::activeConfiguration() const {
    return activeConfigurationIndex < configurations.size() ? configurations[activeConfigurationIndex].get()
                                                            : nullptr;
}

// Gives the first exact, case-sensitive match, or null. The document keeps ownership.
Configuration* Document::findConfiguration(const std::wstring& name) const {
    for (const auto& configuration : configurations)
        if (configuration->name == name)
            return configuration.get();
    return nullptr;
}

// Names are not checked for duplicates. The first configuration added takes index 0, and adding
// more does not move the active index.
Configuration& Document::addConfiguration(const std::wstring& name) {
    configurations.push_back(make<Configuration>(this, name));
    return *configurations.back().get();
}

// Links the previous last feature to the new one, so following next from IFirstFeature visits
// features in the order they were added. The feature receives the document key as it is now, so a
// later title change does not reach it, unlike a configuration, which asks again each time.
Feature& Document::addFeature(const std::wstring& name, const std::wstring& typeName) {
    com::ComPtr<Feature> feature = make<Feature>(key(), name, typeName);
    // The link must be set before the push, while back() is still the previous feature.
    if (!features.empty())
        features.back()->next = feature.get();
    features.push_back(feature);
    return *features.back().get();
}

HRESULT Document::IGetActiveConfiguration(IConfiguration** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::IGetActiveConfiguration", [this] { return key(); }, hr))
        return hr;
    return detail::putInterface(out, activeConfiguration());
}

// An unknown name is not an error: the result is S_OK, shown stays false and the active
// configuration is unchanged.
HRESULT Document::ShowConfiguration2(BSTR name, VARIANT_BOOL* shown) {
    if (shown == nullptr)
        return E_POINTER;
    *shown = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::ShowConfiguration2", [this] { return key(); }, hr))
        return hr;
    const std::wstring wanted = detail::textOf(name);
    // The loop runs to the end, so among equal names the last one becomes active, whereas
    // findConfiguration returns the first.
    for (std::size_t i = 0; i < configurations.size(); ++i)
        if (configurations[i]->name == wanted) {
            activeConfigurationIndex = i;
            *shown = VARIANT_TRUE;
        }
    return S_OK;
}

HRESULT Document::IFirstFeature(IFeature** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::IFirstFeature", [this] { return key(); }, hr))
        return hr;
    return detail::putInterface(out, features.empty() ? nullptr : features.front().get());
}

// A document without material values answers S_OK with an empty vector, so callers should check
// the size before indexing.
HRESULT Document::GetMaterialPropertyValues(std::vector<double>* values) {
    if (values == nullptr)
        return E_POINTER;
    values->clear();
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::GetMaterialPropertyValues", [this] { return key(); }, hr))
        return hr;
    if (materialValues)
        *values = *materialValues;
    return S_OK;
}

// Every call creates a new extension object around this document, so two calls give different
// pointers, and each must be released by the caller.
HRESULT Document::get_Extension(IModelDocExtension** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::get_Extension", [this] { return key(); }, hr))
        return hr;
    *out = make<DocumentExtension>(this).detach();
    return S_OK;
}

// A failed save is reported through saved and errors while the result stays S_OK; a failing result
// means a null output pointer or a call stopped by proceed. Warnings stay 0 on every path.
HRESULT Document::SaveAs4(BSTR pathText, long version, long options, long* errors, long* warnings,
                          VARIANT_BOOL* saved) {
    if (errors == nullptr || warnings == nullptr || saved == nullptr)
        return E_POINTER;
    *errors = 0;
    *warnings = 0;
    *saved = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed(
            "IModelDoc2::SaveAs4", [this] { return key(); }, hr))
        return hr;
    // The null test comes first, so a document with no application counts as not saved and
    // saveDocument is not called.
    const bool written = application != nullptr &&
                         application->saveDocument(*this, detail::textOf(pathText), version, options);
    if (!written)
        *errors = 1;
    *saved = detail::variantBool(written);
    return S_OK;
}

// Works on every configuration, not just the active one, and skips those without a component tree.
// The flag argument is ignored and status stays 0.
HRESULT Document::ResolveAllLightWeightComponents(VARIANT_BOOL, long* status) {
    if (status == nullptr)
        return E_POINTER;
    *status = 0;
    HRESULT hr;
    if (!proceed(
            "IAssemblyDoc::ResolveAllLightWeightComponents", [this] { return key(); }, hr))
        return hr;
    for (const auto& configuration : configurations)
        if (configuration->rootComponent)
            configuration->rootComponent->resolveLightweight();
    return S_OK;
}

}  // namespace sw
