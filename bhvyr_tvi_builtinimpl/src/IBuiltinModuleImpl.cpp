#include "IBuiltinModuleImpl.h"

#include "BuiltinNameTables.h"
#include "builtin/BuiltinReg.h"
#include "vyr_tvi/vyr_tvi.h"

namespace Brontheim::builtin::_vyr_tvi_builtinimpl_ {

namespace {

// Drops the host's callback on every way out of initialize, a failed path query included.
class CallbackRelease {
  public:
    explicit CallbackRelease(InitializeCallback& callback) : callback_(callback) {}
    ~CallbackRelease() { callback_ = nullptr; }
    CallbackRelease(const CallbackRelease&) = delete;
    CallbackRelease& operator=(const CallbackRelease&) = delete;

  private:
    InitializeCallback& callback_;
};

}  // namespace

IBuiltinModuleImpl::~IBuiltinModuleImpl() = default;

void IBuiltinModuleImpl::initialize(int, InitializeCallback callback) {
    CallbackRelease release(callback);
    // The same relative path as the manifest's "bhbuiltin_path". Only the host's consent matters here:
    // when it raises an error, the bindings are not initialised.
    builtinreg::getBuiltinLibraryPath(L"bin/win64/vyr_tvi.dll");
    TVInitialize_vyr_tvi();
}

void IBuiltinModuleImpl::terminate() {
    TVTerminate_vyr_tvi();
}

const BuiltinEntry* IBuiltinModuleImpl::findByWideName(const std::wstring& name) {
    const WideNameTable& table = wideNameTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

std::shared_ptr<void> IBuiltinModuleImpl::createByName(const std::string& name, void* argument) {
    const FactoryTable& table = factoryTable();
    const auto it = table.find(name);
    if (it == table.end() || !it->second)
        return nullptr;
    return it->second(argument);
}

void IBuiltinModuleImpl::extraHook() {}

}  // namespace Brontheim::builtin::_vyr_tvi_builtinimpl_
