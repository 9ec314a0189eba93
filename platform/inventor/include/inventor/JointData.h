#pragma once

#include <optional>
#include <string>

#include "com/ComTypes.h"
#include "inventor/InventorCodes.h"
#include "inventor/JointSideData.h"

namespace inventor {

// An assembly joint; side one is the joint's first occurrence (the follower frame of the add-in).
struct JointData {
    std::wstring name;
    LONG type = code::RotationalJoint;
    bool suppressed = false;
    JointSideData one;
    JointSideData two;
    std::optional<double> gap;  // centimetres, held by a parameter
    bool flipAlignment = false;
    bool flipOrigin = false;
};

}  // namespace inventor
