#pragma once

#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

// The units of a CAD model: one mass and one length unit. Starts as kg and m.
class VYR_TOOLKIT_API CadUnit {
  public:
    CadUnit() = default;
    virtual ~CadUnit();

    // Takes the pair when both are units the toolkit knows (mass kg, g, mg, lbm, ounce-m, slug;
    // length m, cm, mm, in, ft); any other pair leaves -1 in both.
    void set(VyrtMassUnit mass, VyrtLengthUnit length);
    // The same for values that arrive as plain numbers.
    void set(int mass, int length);
    // Whether the last pair was taken.
    bool isValid() const;

    VyrtMassUnit massUnit = VYRT_KG;
    VyrtLengthUnit lengthUnit = VYRT_M;
};

// The process-wide unit of the CAD models being converted.
VYR_TOOLKIT_API CadUnit& s_getDefaultCadUnit();

}  // namespace vyr_toolkit
