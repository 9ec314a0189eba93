#pragma once

#include "dw_math/comp_trace/Numeric.h"
#include "math3d/Matrix3x3_T.h"
#include "math3d/Quaternion_T.h"
#include "math3d/Transform3_T.h"
#include "math3d/Vector3_T.h"

namespace vyr {
namespace csts2connections {

using Vector3 = math3d::Vector3_T<dw_math::comp_trace::Numeric>;
using Matrix3x3 = math3d::Matrix3x3_T<dw_math::comp_trace::Numeric>;
using Quaternion = math3d::Quaternion_T<dw_math::comp_trace::Numeric>;
using Transform3 = math3d::Transform3_T<dw_math::comp_trace::Numeric>;

}  // namespace csts2connections
}  // namespace vyr
