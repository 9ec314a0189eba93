#pragma once

#include <string>

#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

// Failures of the CAD side on demand, for tests. An operation is named as in the toolkit: a class
// name for its constructor ("CadModel", "Cad2MB", ...) or "Class::method" ("CadModel::addCS",
// "AssemComp::createAssemComp", "Cad2MB::writeToXML", "CadUnit::set", ...). The next `count` calls
// of it throw std::runtime_error, or, for "Cad2MB::writeToXML", return `status` after filling the text.
// The model side takes part where a test must tell a toolkit call from a binding that writes a
// member itself ("Joint::setType").
class VYR_TOOLKIT_API CadFaults {
  public:
    static void throwNext(const std::string& operation, int count = 1);
    static void failNext(const std::string& operation, VyrtError status, int count = 1);
    // The first `passFirst` calls still succeed, then the next `count` throw.
    static void throwAfter(const std::string& operation, int passFirst, int count = 1);
    static void clear();

    // How often an operation was entered since the last reset, so a sweep can fail each call.
    static int calls(const std::string& operation);
    static void resetCalls();

    // Called by the toolkit at the start of each operation: throws when a throw is due.
    static void enter(const std::string& operation);
    // The status due for the operation, VYRT_NO_ERROR when none is.
    static VyrtError statusOf(const std::string& operation);
};

}  // namespace vyr_toolkit
