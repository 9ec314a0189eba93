#pragma once

#include <memory>
#include <string>

#include "builtin/BuiltinTypes.h"
#include "platform/Visibility.h"

namespace Brontheim::builtin {

// A module the host loads to make its functions, packages and classes known. The host calls
// initialize once after creating it and terminate once at shutdown.
class VYR_VISIBLE IBuiltinModule {
  public:
    virtual ~IBuiltinModule();
    // `options` is the host's start-up value; `callback` lets the module report back.
    virtual void initialize(int options, InitializeCallback callback) = 0;
    virtual void terminate() = 0;
    // The entry registered under `name`, or none.
    virtual const BuiltinEntry* findByWideName(const std::wstring& name) = 0;
    // The object made by the factory registered under `name`, or an empty one.
    virtual std::shared_ptr<void> createByName(const std::string& name, void* argument) = 0;
    virtual void extraHook() = 0;
};

}  // namespace Brontheim::builtin
