#pragma once

#include <vector>

#include "com/Automation.h"

namespace sw {

// An array result as a variant carries it: its element type and, for doubles, the values.
struct VariantArray {
    VARTYPE elementType{VT_EMPTY};
    std::vector<double> values;
};

}  // namespace sw
