#pragma once

#include <optional>
#include <string>

#include "com/ComTypes.h"
#include "inventor/EntityReference.h"
#include "inventor/InventorCodes.h"

namespace inventor {

// An assembly constraint between two entities; `offset` in centimetres (radians for angles) is held
// by the constraint's parameter.
struct ConstraintData {
    std::wstring name;
    LONG type = code::MateConstraint;
    bool suppressed = false;
    bool proxy = false;  // seen through an occurrence: answers the proxy's interface, not its own
    EntityReference one;
    EntityReference two;
    std::optional<double> offset;
};

}  // namespace inventor
