#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

class AssemComp;
class CadModelRef;

// An assembly constraint between two components, each with the geometry it constrains. A side
// without a component lies in the constraint's own model.
class VYR_TOOLKIT_API Constrain {
  public:
    // The components' instance chains are copied when the constraint is made; the components
    // themselves are not kept. Positions and axes hold three values each.
    Constrain(const std::string& name, VyrtConstrainType type, const boost::shared_ptr<AssemComp>& component1,
              const boost::shared_ptr<AssemComp>& component2, VyrtGeomType geomType1, VyrtGeomType geomType2,
              const double* position1, const double* axis1, const double* position2, const double* axis2);
    virtual ~Constrain();

    struct Side {
        bool hasComponent = false;
        std::vector<boost::shared_ptr<CadModelRef>> refs;
        VyrtGeomType geomType = VYRT_GEOM_OTHER;
        double position[3] = {0, 0, 0};
        double axis[3] = {0, 0, 0};
    };

    std::string name;
    VyrtConstrainType type;
    Side side1;
    Side side2;

  private:
    LiveCounter counter_{"Constrain"};
};

}  // namespace vyr_toolkit
