#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Visibility.h"

namespace cppmicroservices::service::component {

// Interface name to the component object seen as that interface.
using InterfaceMap = std::unordered_map<std::string, std::shared_ptr<void>>;

// The wrapper through which the runtime makes, offers and drops one component of a bundle. A bundle
// hands one out from its NewInstance_ export and takes it back in its DeleteInstance_ export.
class VYR_VISIBLE ComponentInstance {
  public:
    virtual ~ComponentInstance();
    // Makes the component object; a second call keeps the first object.
    virtual void CreateAndActivate() = 0;
    // Drops the component object; the interface map is empty afterwards.
    virtual void Deactivate() = 0;
    virtual const InterfaceMap& GetInterfaceMap() const = 0;
};

}  // namespace cppmicroservices::service::component
