// The exports through which the component runtime starts this bundle.
#include <atomic>

#include "IBuiltinModuleImpl.h"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ComponentInstanceImpl.h"
#include "platform/Visibility.h"

using Brontheim::builtin::IBuiltinModule;
using Brontheim::builtin::_vyr_tvi_builtinimpl_::IBuiltinModuleImpl;
using cppmicroservices::service::component::ComponentInstance;
using cppmicroservices::service::component::detail::ComponentInstanceImpl;

namespace {

// Kept for the framework's sake; the module itself never reads it.
std::atomic<cppmicroservices::BundleContext*> bundleContext{nullptr};

}  // namespace

extern "C" VYR_VISIBLE ComponentInstance*
NewInstance_Brontheim_builtin__vyr_tvi_builtinimpl__IBuiltinModuleImpl() {
    return new ComponentInstanceImpl<IBuiltinModuleImpl, IBuiltinModule>();
}

extern "C" VYR_VISIBLE void DeleteInstance_Brontheim_builtin__vyr_tvi_builtinimpl__IBuiltinModuleImpl(
    ComponentInstance* instance) {
    delete instance;
}

extern "C" VYR_VISIBLE void _us_set_bundle_context_instance_com_brontheim_vyr_tvi_builtinimpl(
    cppmicroservices::BundleContext* context) {
    bundleContext.exchange(context);
}
