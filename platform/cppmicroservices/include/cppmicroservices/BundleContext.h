#pragma once

#include <string>

#include "platform/Visibility.h"

namespace cppmicroservices {

// What the runtime tells a bundle about itself; handed to the bundle through its bundle-context export
// and valid until the runtime takes it back (by handing the bundle a null context).
class VYR_VISIBLE BundleContext {
  public:
    BundleContext(std::string symbolicName, std::string location);
    ~BundleContext();

    const std::string& symbolicName() const { return symbolicName_; }
    // Full path of the bundle's module.
    const std::string& location() const { return location_; }

  private:
    std::string symbolicName_;
    std::string location_;
};

}  // namespace cppmicroservices
