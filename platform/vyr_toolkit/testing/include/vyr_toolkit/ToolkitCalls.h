#pragma once

#include <cstddef>
#include <string>

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// How often the toolkit answered an operation, named as CadFaults names it ("CadModel::addCS",
// "Joint::setType", ...), so a test can tell a toolkit call from a binding that writes a member
// itself. Every CAD-side operation counts; on the model side, the operations that a binding may
// also bypass.
class VYR_TOOLKIT_API ToolkitCalls {
  public:
    static void record(const std::string& operation);
    static std::size_t count(const std::string& operation);
};

}  // namespace vyr_toolkit
