#pragma once

#include <string>

namespace vyr {
namespace csts2connections {

// The library's one failure: a constraint asked for a geometry on an instance it does not touch.
// Callers catch the text itself (std::string).
[[noreturn]] inline void throwKeyNotAssociated() {
    throw std::string("Given key is not associated with both the geometries in the constraint.");
}

}  // namespace csts2connections
}  // namespace vyr
