#pragma once

namespace dw_math {
namespace comp_trace {

// The number type of the math library family; plain double precision here.
using Numeric = double;

}  // namespace comp_trace
}  // namespace dw_math
