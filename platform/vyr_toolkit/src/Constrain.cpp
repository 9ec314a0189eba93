/*
 * Records a constraint between two components, each described by a side with its model references,
 * geometry type, position and axis. The constructor copies these values, so the caller's arrays
 * are needed only during the call.
 */
#include "vyr_toolkit/Constrain.h"

#include "CadValues.h"
#include "vyr_toolkit/AssemComp.h"
#include "vyr_toolkit/CadFaults.h"

namespace vyr_toolkit {
namespace {

Constrain::Side makeSide(const boost::shared_ptr<AssemComp>& component, VyrtGeomType geomType,
                         const double* position, const double* axis) {
    Constrain::Side side;
    // The flag separates an absent component from a present one whose reference list is empty.
    side.hasComponent = static_cast<bool>(component);
    if (component)
        side.refs = component->getCadModelRefs();
    side.geomType = geomType;
    // A null array throws here, even for a side without a component, and the constraint is then
    // not created.
    copyValues(side.position, position, 3, "position");
    copyValues(side.axis, axis, 3, "axis");
    return side;
}

}  // namespace

Constrain::Constrain(const std::string& name, VyrtConstrainType type,
                     const boost::shared_ptr<AssemComp>& component1,
                     const boost::shared_ptr<AssemComp>& component2, VyrtGeomType geomType1,
                     VyrtGeomType geomType2, const double* position1, const double* axis1,
                     const double* position2, const double* axis2)
    : name(name), type(type) {
    CadFaults::enter("Constrain");
    side1 = makeSide(component1, geomType1, position1, axis1);
    side2 = makeSide(component2, geomType2, position2, axis2);
}

Constrain::~Constrain() = default;

}  // namespace vyr_toolkit
