#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IComponent2.h"
#include "solidworks/Transform.h"

namespace sw {

class Document;

constexpr long swComponentSuppressed = 0;
constexpr long swComponentLightweight = 1;
constexpr long swComponentFullyResolved = 2;
constexpr long swComponentResolved = 3;

// One component of a tree. Object key: "HOLDER:name", the holder being the document whose tree it is
// in ("ROBOT_ARM:UPPER_ARM-1/LINK-1"; the root component has an empty name).
class VYR_VISIBLE Component : public ComObject<IComponent2> {
  public:
    Component(const std::string& holderKey, const std::wstring& name);
    ~Component() override;

    HRESULT Name2(BSTR* name) override;
    HRESULT IGetChildrenCount(long* count) override;
    HRESULT IGetChildren(long count, IComponent2** children) override;
    HRESULT GetSuppression(long* state) override;
    HRESULT IGetModelDoc(IModelDoc2** document) override;
    HRESULT ReferencedConfiguration(BSTR* name) override;
    HRESULT GetFixedState(long* fixed) override;
    HRESULT Visible(long* visible) override;
    HRESULT Solving(long* mode) override;
    HRESULT get_Transform2(IMathTransform** transform) override;
    HRESULT GetMaterialPropertyValues2(std::vector<double>* values) override;

    std::string key() const;
    Component& addChild(const std::wstring& childName, Document* childDocument);
    // This component and every one below it, in tree order.
    void collect(std::vector<Component*>& into);
    // Fully resolves every lightweight component from this one down.
    void resolveLightweight();

    std::string holderKey;
    std::wstring name;
    std::vector<com::ComPtr<Component>> children;
    long suppression{swComponentFullyResolved};
    Document* document{nullptr};  // not owned: the application keeps open documents alive
    std::wstring referencedConfiguration;
    long fixed{0};
    long visible{1};
    long solving{0};
    Transform transform;  // in the holder's coordinates, metres
    // How many numbers the transform's array gives (16; fewer to mimic a short array).
    std::size_t transformArrayLength{16};
    std::optional<std::vector<double>> materialValues;
};

}  // namespace sw
