#pragma once

#include <string>
#include <vector>

namespace cppmicroservices {

// One declarative-services component as a bundle's manifest lists it under "scr" / "components".
struct ComponentDescription {
    std::string implementationClass;      // "Brontheim::builtin::_vyr_tvi_builtinimpl_::IBuiltinModuleImpl"
    std::vector<std::string> interfaces;  // "service" / "interfaces"
    std::string builtinModule;            // "properties" / "bh" / "builtin_module"; empty when absent

    // The class name as it appears in the bundle's exports: every "::" becomes "_".
    std::string exportStem() const;
    std::string newInstanceExport() const { return "NewInstance_" + exportStem(); }
    std::string deleteInstanceExport() const { return "DeleteInstance_" + exportStem(); }
};

}  // namespace cppmicroservices
