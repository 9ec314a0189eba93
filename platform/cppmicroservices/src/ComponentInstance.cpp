/*
 * Defines the ComponentInstance destructor, which adds no steps of its own.
 */
#include "cppmicroservices/ComponentInstance.h"

namespace cppmicroservices::service::component {

ComponentInstance::~ComponentInstance() = default;

}  // namespace cppmicroservices::service::component
