#pragma once

#include <cstdint>

namespace vyr {
namespace csts2connections {

// The instance keys of a constraint's two geometries, in the constraint's order.
struct ConstraintKey {
    std::uint32_t one = 0;
    std::uint32_t two = 0;
};

}  // namespace csts2connections
}  // namespace vyr
