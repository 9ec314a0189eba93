#pragma once

#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// A coordinate system of a CAD model, to become a frame.
class VYR_TOOLKIT_API CadCS {
  public:
    // `axes`: the x, y and z directions (nine values); `origin`: three values.
    CadCS(const std::string& name, const std::string& secondName, const double* axes, const double* origin);
    virtual ~CadCS();

    std::string name;
    std::string secondName;
    double axes[9];
    double origin[3];

  private:
    LiveCounter counter_{"CadCS"};
};

}  // namespace vyr_toolkit
