#pragma once

#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

// One primitive of a joint: a type, an axis and the name of the frame the axis refers to.
class VYR_TOOLKIT_API Primitive : public MBBase {
  public:
    ~Primitive() override;
    Primitive(VyrtPrimType type, const double* axis, const std::string& refFrame);
    // About (or along) z of the joint's own frame.
    explicit Primitive(VyrtPrimType type);

    void setAxis(const double* axis);
    void setRefFrame(const std::string& name);

    VyrtPrimType type;
    double axis[3];
    std::string refFrame;

  private:
    LiveCounter counter_{"Primitive"};
};

}  // namespace vyr_toolkit
