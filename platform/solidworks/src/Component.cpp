/*
 * Models one node of an assembly tree, which holds its children and answers interface queries
 * about itself. The query methods share one pattern: check the output pointer, clear the output,
 * ask proceed whether to go on, and only then fill in the answer. Clearing first means a call that
 * proceed stops still leaves a defined output. The key is passed as a lambda, so its text is built
 * only if proceed asks for it.
 */
#include "solidworks/Component.h"

#include "Internal.h"
#include "solidworks/Document.h"
#include "solidworks/MathObjects.h"

namespace sw {

using detail::proceed;

Component::Component(const std::string& holderKey, const std::wstring& name)
    : holderKey(holderKey), name(name) {}
Component::~Component() = default;

// Holder key and full path joined by a colon: holder "Frame" and name "Sub-1/Bolt-2" give
// "Frame:Sub-1/Bolt-2". The root has an empty name, so its key ends in the colon.
std::string Component::key() const {
    return holderKey + ":" + detail::narrow(name);
}

// Stores the full path as the child's name, which is how key and Name2 can give it without a link
// to the parent. Under "Sub-1", adding "Bolt-2" stores "Sub-1/Bolt-2"; under the unnamed root it
// stays "Bolt-2". Renaming a parent later does not rename its children. The returned reference is
// to an object held by this node's child list.
Component& Component::addChild(const std::wstring& childName, Document* childDocument) {
    const std::wstring full = name.empty() ? childName : name + L"/" + childName;
    children.push_back(make<Component>(holderKey, full));
    children.back()->document = childDocument;
    return *children.back().get();
}

// Appends this node before its children, depth first, so a parent precedes its descendants. The
// pointers are plain ones and stay usable only while the tree holds the nodes.
void Component::collect(std::vector<Component*>& into) {
    into.push_back(this);
    for (const auto& child : children)
        child->collect(into);
}

// Changes lightweight nodes only, so suppressed ones stay suppressed, but the walk still goes on
// into the children of every node.
void Component::resolveLightweight() {
    if (suppression == swComponentLightweight)
        suppression = swComponentFullyResolved;
    for (const auto& child : children)
        child->resolveLightweight();
}

HRESULT Component::Name2(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IComponent2::Name2", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, name);
}

HRESULT Component::IGetChildrenCount(long* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    HRESULT hr;
    if (!proceed(
            "IComponent2::IGetChildrenCount", [this] { return key(); }, hr))
        return hr;
    *count = static_cast<long>(children.size());
    return S_OK;
}

// The caller supplies an array of count slots, normally sized from IGetChildrenCount. A null array
// is accepted when count is 0.
HRESULT Component::IGetChildren(long count, IComponent2** out) {
    if (out == nullptr && count > 0)
        return E_POINTER;
    // All slots are cleared before proceed, so slots beyond the last child stay null: a count of 3
    // with two children leaves out[2] null.
    for (long i = 0; i < count; ++i)
        out[i] = nullptr;
    HRESULT hr;
    if (!proceed(
            "IComponent2::IGetChildren", [this] { return key(); }, hr))
        return hr;
    for (long i = 0; i < count && static_cast<std::size_t>(i) < children.size(); ++i)
        detail::putInterface(&out[i], children[static_cast<std::size_t>(i)].get());
    return S_OK;
}

HRESULT Component::GetSuppression(long* state) {
    if (state == nullptr)
        return E_POINTER;
    *state = 0;
    HRESULT hr;
    if (!proceed(
            "IComponent2::GetSuppression", [this] { return key(); }, hr))
        return hr;
    *state = suppression;
    return S_OK;
}

// A suppressed component gives S_OK with a null document, so callers must test the pointer as well
// as the result.
HRESULT Component::IGetModelDoc(IModelDoc2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IComponent2::IGetModelDoc", [this] { return key(); }, hr))
        return hr;
    // A suppressed component has no document loaded.
    if (suppression == swComponentSuppressed)
        return S_OK;
    return detail::putInterface<IModelDoc2>(out, document);
}

HRESULT Component::ReferencedConfiguration(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IComponent2::ReferencedConfiguration", [this] { return key(); }, hr))
        return hr;
    return detail::putText(out, referencedConfiguration);
}

HRESULT Component::GetFixedState(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IComponent2::GetFixedState", [this] { return key(); }, hr))
        return hr;
    *out = fixed;
    return S_OK;
}

HRESULT Component::Visible(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IComponent2::Visible", [this] { return key(); }, hr))
        return hr;
    *out = visible;
    return S_OK;
}

HRESULT Component::Solving(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IComponent2::Solving", [this] { return key(); }, hr))
        return hr;
    *out = solving;
    return S_OK;
}

// The root answers S_FALSE with a null transform. That code passes a SUCCEEDED test, so the
// pointer has to be checked too.
HRESULT Component::get_Transform2(IMathTransform** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IComponent2::get_Transform2", [this] { return key(); }, hr))
        return hr;
    // The root of a tree has no placement of its own.
    if (name.empty())
        return S_FALSE;
    // Each call builds a new transform object from the stored placement, and detach hands its
    // reference to the caller, who must release it.
    com::ComPtr<MathTransform> t = make<MathTransform>(key(), transform);
    t->arrayLength = transformArrayLength;
    *out = t.detach();
    return S_OK;
}

// Success with an empty vector means the component has no material values of its own.
HRESULT Component::GetMaterialPropertyValues2(std::vector<double>* values) {
    if (values == nullptr)
        return E_POINTER;
    values->clear();
    HRESULT hr;
    if (!proceed(
            "IComponent2::GetMaterialPropertyValues2", [this] { return key(); }, hr))
        return hr;
    if (materialValues)
        *values = *materialValues;
    return S_OK;
}

}  // namespace sw
