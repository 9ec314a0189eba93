#pragma once

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// A rigid placement with a scale: nine rotation values (kept in the order given), a translation and a
// scale. The default is the identity.
class VYR_TOOLKIT_API Transform {
  public:
    Transform();
    Transform(const double* rotation, const double* translation, double scale);
    virtual ~Transform();

    double rotation[9];
    double translation[3];
    double scale;
};

}  // namespace vyr_toolkit
