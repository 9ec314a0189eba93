/*
 * Turns a type's runtime name into its source-level form, or returns the raw name when demangling
 * fails.
 */
#include "cppmicroservices/InterfaceName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cppmicroservices {

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

}  // namespace cppmicroservices
