/*
 * Represents a named configuration of a document and gives access to the root of its component
 * tree. It identifies itself through the owning document, and both queries clear their output
 * before proceed can end the call.
 */
#include "solidworks/Configuration.h"

#include "Internal.h"
#include "solidworks/Component.h"
#include "solidworks/Document.h"

namespace sw {

using detail::proceed;

Configuration::Configuration(Document* document, const std::wstring& name) : name(name), document(document) {}
Configuration::~Configuration() = default;

// Asks the document each time, so a changed document title shows up here at once. Document "Plate"
// and name "Default" give "Plate:Default"; without a document the key is ":Default".
std::string Configuration::key() const {
    return (document != nullptr ? document->key() : std::string()) + ":" + detail::narrow(name);
}

HRESULT Configuration::GetName(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IConfiguration::GetName", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, name);
}

HRESULT Configuration::IGetRootComponent2(IComponent2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IConfiguration::IGetRootComponent2", [this] { return key(); }, hr))
        return hr;
    return detail::putInterface(out, rootComponent.get());
}

}  // namespace sw
