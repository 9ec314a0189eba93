#pragma once

#include "VyrmCCI.h"

// The eleven class descriptions of the package, in registration order.
namespace vyr_toolkit_tvi {

VYRM_DECLARE_CLASS(MBBase);
VYRM_DECLARE_CLASS(Body);
VYRM_DECLARE_CLASS(BodyRef);
VYRM_DECLARE_CLASS(Frame);
VYRM_DECLARE_CLASS(FrameRef);
VYRM_DECLARE_CLASS(Ground);
VYRM_DECLARE_CLASS(Joint);
VYRM_DECLARE_CLASS(Primitive);
VYRM_DECLARE_CLASS(MBModel);
VYRM_DECLARE_CLASS(Subsystem);
VYRM_DECLARE_CLASS(SubsystemRef);

}  // namespace vyr_toolkit_tvi
