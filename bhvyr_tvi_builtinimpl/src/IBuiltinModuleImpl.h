#pragma once

#include <memory>
#include <string>

#include "builtin/IBuiltinModule.h"

namespace Brontheim::builtin::_vyr_tvi_builtinimpl_ {

// The builtin module through which the host finds the class bindings of vyr_tvi: initialising it
// registers the package vyrimport. The module itself registers no functions and no factories.
class IBuiltinModuleImpl : public IBuiltinModule {
  public:
    IBuiltinModuleImpl() = default;
    ~IBuiltinModuleImpl() override;

    void initialize(int options, InitializeCallback callback) override;
    void terminate() override;
    const BuiltinEntry* findByWideName(const std::wstring& name) override;
    std::shared_ptr<void> createByName(const std::string& name, void* argument) override;
    void extraHook() override;
};

}  // namespace Brontheim::builtin::_vyr_tvi_builtinimpl_
