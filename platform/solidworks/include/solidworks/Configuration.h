#pragma once

#include <string>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IConfiguration.h"

namespace sw {

class Component;
class Document;

// One configuration; an assembly's has its own component tree. Object key: "DOC:configuration".
class VYR_VISIBLE Configuration : public ComObject<IConfiguration> {
  public:
    Configuration(Document* document, const std::wstring& name);
    ~Configuration() override;

    HRESULT GetName(BSTR* name) override;
    HRESULT IGetRootComponent2(IComponent2** root) override;

    std::string key() const;

    std::wstring name;
    com::ComPtr<Component> rootComponent;  // assemblies only
    Document* document;                    // not owned
};

}  // namespace sw
