#pragma once

#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IFeature.h"

namespace sw {

class Mate;

// A feature or sub-feature. Object key: "DOC:feature name".
class VYR_VISIBLE Feature : public ComObject<IFeature> {
  public:
    Feature(const std::string& documentKey, const std::wstring& name, const std::wstring& typeName);
    ~Feature() override;

    HRESULT Name(BSTR* name) override;
    HRESULT GetTypeName2(BSTR* typeName) override;
    HRESULT IsSuppressed(VARIANT_BOOL* suppressed) override;
    HRESULT IGetNextFeature(IFeature** next) override;
    HRESULT IGetFirstSubFeature(IFeature** first) override;
    HRESULT IGetNextSubFeature(IFeature** next) override;
    HRESULT GetSpecificFeature2(IUnknown** specific) override;

    std::string key() const;
    Feature& addSubFeature(const std::wstring& subName, const std::wstring& subTypeName);

    std::string documentKey;
    std::wstring name;
    std::wstring typeName;
    bool suppressed{false};
    std::vector<com::ComPtr<Feature>> subFeatures;
    com::ComPtr<Mate> mate;  // the specific feature of a mate
    // Not owned: the next feature or sub-feature in the list that holds this one.
    Feature* next{nullptr};
};

}  // namespace sw
