#pragma once

#include <cstdint>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

// A named coordinate frame: an identifier, a position measured in a reference frame, and an
// orientation (nine values in the order given; a rotation matrix column by column, as the host
// stores matrices) measured in a reference frame. An empty reference
// name means the frame the owner is placed in.
class VYR_TOOLKIT_API Frame : public MBBase {
  public:
    ~Frame() override;
    Frame(const std::string& name, int id, const double* position, VyrtLengthUnit positionUnit,
          const std::string& posRefFrame, const double* orientation, VyrtAngleUnit orientationUnit,
          VyrtRotType orientationType, const std::string& orientationRefFrame);
    // At the origin, with the identity orientation in radians as a rotation matrix.
    Frame(const std::string& name, int id, VyrtLengthUnit positionUnit);

    void setPosRefFrame(const std::string& name);
    void setOrientationRefFrame(const std::string& name);
    // Names the frame "Frame_<number>".
    void setAutoName(std::uint64_t number);

    int id;
    double position[3];
    VyrtLengthUnit positionUnit;
    std::string posRefFrame;
    double orientation[9];
    VyrtAngleUnit orientationUnit;
    VyrtRotType orientationType;
    std::string orientationRefFrame;

  private:
    LiveCounter counter_{"Frame"};
};

}  // namespace vyr_toolkit
