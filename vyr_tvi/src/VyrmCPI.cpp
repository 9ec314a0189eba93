/*
 * Builds the package "vyrimport" and its class descriptions. The host calls TVInitialize_vyr_tvi,
 * which hands over a package description; registerClasses then runs each creator once and passes
 * the result to the registrar. A class missing from the creator table is never registered, even if
 * its description exists.
 */
#include "VyrmCPI.h"

#include "VyrmClasses.h"
#include "tcos/COSPackage.h"
#include "vyr_tvi/vyr_tvi.h"

namespace vyr_toolkit_tvi {

VyrmCPI::~VyrmCPI() = default;

const char* VyrmCPI::getName() const {
    return "vyrimport";
}

void VyrmCPI::registerClasses(COSRegistrar* registrar) {
    registrar_ = registrar;
    using Creator = VyrmCCI* (*)();
    // MBBase stands first, and the classes after it name it as their superclass. A new class needs
    // an entry here as well as its declaration and creator.
    const Creator creators[] = {
        create_MBBaseCCI,   create_bodycci,      create_BodyRefCCI,      create_FrameCCI,
        create_FrameRefCCI, create_GroundCCI,    create_JointCCI,        create_PrimitiveCCI,
        create_MBModelCCI,  create_SubsystemCCI, create_SubsystemRefCCI,
    };
    for (Creator create : creators)
        registrar_->addClass(create(), 2);
}

// A description the host cannot allocate throws std::bad_alloc here, so it never reaches the host as
// null.
VyrmCCI* create_bodycci() {
    return new BodyCCI;
}

VyrmCCI* create_MBBaseCCI() {
    return new MBBaseCCI;
}
// Forwards to create_bodycci, so both names build the same kind of description; the exports test
// expects the lower-case one among the library's visible symbols.
VyrmCCI* create_BodyCCI() {
    return create_bodycci();
}
VyrmCCI* create_BodyRefCCI() {
    return new BodyRefCCI;
}
VyrmCCI* create_FrameCCI() {
    return new FrameCCI;
}
VyrmCCI* create_FrameRefCCI() {
    return new FrameRefCCI;
}
VyrmCCI* create_GroundCCI() {
    return new GroundCCI;
}
VyrmCCI* create_JointCCI() {
    return new JointCCI;
}
VyrmCCI* create_PrimitiveCCI() {
    return new PrimitiveCCI;
}
VyrmCCI* create_MBModelCCI() {
    return new MBModelCCI;
}
VyrmCCI* create_SubsystemCCI() {
    return new SubsystemCCI;
}
VyrmCCI* create_SubsystemRefCCI() {
    return new SubsystemRefCCI;
}

}  // namespace vyr_toolkit_tvi

void TVInitialize_vyr_tvi() {
    COSPackage::addPackage(new vyr_toolkit_tvi::VyrmCPI);
}

// Does nothing; the package added at initialization is not withdrawn here.
void TVTerminate_vyr_tvi() {}
