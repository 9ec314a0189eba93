#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cppmicroservices/ComponentDescription.h"
#include "platform/Visibility.h"

namespace cppmicroservices {

// The parts of a bundle's manifest.json that the runtime acts on.
class VYR_VISIBLE BundleManifest {
  public:
    // None, with the reason in `error`, when the text is no JSON object or a key the runtime needs
    // is missing or of the wrong kind.
    static std::optional<BundleManifest> parse(const std::string& text, std::string& error);

    const std::string& symbolicName() const { return symbolicName_; }
    const std::vector<ComponentDescription>& components() const { return components_; }

    std::string contextExport() const { return "_us_set_bundle_context_instance_" + symbolicName_; }

  private:
    std::string symbolicName_;
    std::vector<ComponentDescription> components_;
};

}  // namespace cppmicroservices
