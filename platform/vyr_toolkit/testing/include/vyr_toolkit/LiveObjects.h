#pragma once

#include <cstddef>
#include <string>

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// The live toolkit objects as their LiveCounter members count them, per kind ("CadModel", "Body",
// ...) or in all, so tests can prove that nothing leaks.
class VYR_TOOLKIT_API LiveObjects {
  public:
    static std::size_t count(const std::string& kind);
    static std::size_t total();
};

}  // namespace vyr_toolkit
