// A bundle with one builtin-module component that records every call the runtime makes. Built in
// variants that each lack one export, to show how the runtime refuses them.
#include <stdexcept>

#include "ProbeState.h"
#include "builtin/IBuiltinModule.h"
#include "cppmicroservices/ComponentInstanceImpl.h"

using cppmicroservices::service::component::ComponentInstance;
using cppmicroservices::service::component::detail::ComponentInstanceImpl;

// Lets a test steer and observe a component through one shared ProbeState, created on the first
// call to the accessor. The context setter, the factory pair and the module's own methods append
// short text events to it in call order. Two of its flags work the other way: one makes the
// factory answer null, the other makes initialization throw.
ProbeState* probe_state() {
    static ProbeState state;
    return &state;
}

namespace Probe {

class ProbeModule : public Brontheim::builtin::IBuiltinModule {
  public:
    ProbeModule() { probe_state()->events.push_back("construct"); }
    ~ProbeModule() override { probe_state()->events.push_back("destruct"); }
    void initialize(int, Brontheim::builtin::InitializeCallback) override {
        // Recorded before the flag is tested, so a refused initialization still leaves its event.
        probe_state()->events.push_back("initialize");
        if (probe_state()->failInitialize)
            throw std::runtime_error("probe refuses to initialize");
    }
    void terminate() override { probe_state()->events.push_back("terminate"); }
    const Brontheim::builtin::BuiltinEntry* findByWideName(const std::wstring&) override { return nullptr; }
    std::shared_ptr<void> createByName(const std::string&, void*) override { return nullptr; }
    void extraHook() override {}
};

}  // namespace Probe

#ifndef PROBE_NO_CONTEXT_EXPORT
extern "C" VYR_VISIBLE void _us_set_bundle_context_instance_com_test_probe(
    cppmicroservices::BundleContext* context) {
    probe_state()->context = context;
    // Null is tested before the name is read; a bundle named "a" gives "context:a".
    probe_state()->events.push_back(context != nullptr ? "context:" + context->symbolicName()
                                                       : "context:null");
}
#endif

#ifndef PROBE_NO_NEW_INSTANCE_EXPORT
extern "C" VYR_VISIBLE ComponentInstance* NewInstance_Probe_ProbeModule() {
    probe_state()->events.push_back("new-instance");
    // A null answer leaves "new-instance" as this call's only event.
    if (probe_state()->answerNoInstance)
        return nullptr;
    return new ComponentInstanceImpl<Probe::ProbeModule, Brontheim::builtin::IBuiltinModule>();
}
#endif

extern "C" VYR_VISIBLE void DeleteInstance_Probe_ProbeModule(ComponentInstance* instance) {
    // A null instance gets its own event, and deleting null does nothing.
    probe_state()->events.push_back(instance != nullptr ? "delete-instance" : "delete-instance:null");
    delete instance;
}
