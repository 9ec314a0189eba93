#include "Registry.h"

namespace tcos {

Registry& Registry::instance() {
    // Never destroyed: host objects may die during process exit and still look their class up.
    static Registry* registry = new Registry;
    return *registry;
}

Registry::Package* Registry::findPackage(const std::string& name) {
    for (auto& package : packages) {
        if (package->name == name)
            return package.get();
    }
    return nullptr;
}

void Registry::ensureRegistered(Package& package) {
    if (package.registered)
        return;
    package.registered = true;  // set first, so a failing registration is not retried endlessly
    package.info->registerClasses(package.registrar.get());
}

}  // namespace tcos
