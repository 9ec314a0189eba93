#pragma once

#include <string>
#include <typeinfo>

#include "platform/Visibility.h"

namespace cppmicroservices {

// The source-level name of a type ("Brontheim::builtin::IBuiltinModule"), the form manifests use to
// name the interfaces a component offers.
VYR_VISIBLE std::string demangledName(const std::type_info& type);

template <class Interface>
std::string interfaceName() {
    return demangledName(typeid(Interface));
}

}  // namespace cppmicroservices
