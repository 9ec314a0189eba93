// vyrimport.MBBase: the common base of every class of the package.

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/MBBase.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::MBBase;

// Binds the toolkit's MBBase, the class that the other bindings declare as their superclass. The
// handlers cover construction, name, node ID and parent, and each one passes its inputs to the
// toolkit object found in slot 0 or creates a new one. isEmpty stands apart, since it only looks
// at whether such an object is there.
VYRM_METHOD(MBBaseMBBaseCMI0, "MBBase", VyrmCMI, VYRM_TYPES(kText), VYRM_TYPES(kMBBase)) {
    c.construct(boost::shared_ptr<MBBase>(new MBBase(c.text(0))));
}

// Whether the object reaches a toolkit object at all; the toolkit is not called.
VYRM_METHOD(MBBaseIsEmptyCMI0, "isEmpty", VyrmCMI, VYRM_TYPES(kMBBase), VYRM_TYPES(kInt32)) {
    // A null pointer tests false, so an object with nothing behind it gives 1 and a filled one
    // gives 0. The answer is an int32, not a logical.
    c.setInt32(0, c.heldObjectOrNone(0) ? 0 : 1);
}

VYRM_METHOD(MBBaseMBBaseCMI1, "MBBase", VyrmCMI, VYRM_TYPES(), VYRM_TYPES(kMBBase)) {
    c.construct(boost::shared_ptr<MBBase>(new MBBase()));
}

VYRM_METHOD(MBBaseSetNameCMI0, "setName", VyrmCMI, VYRM_TYPES(kMBBase, kText), VYRM_TYPES()) {
    auto self = c.object<MBBase>(0);
    self->setName(c.text(1));
}

VYRM_METHOD(MBBaseGetNameCMI0, "getName", VyrmCMI, VYRM_TYPES(kMBBase), VYRM_TYPES(kText)) {
    std::string name = c.object<MBBase>(0)->getName();
    c.setText(0, name);
}

VYRM_METHOD(MBBaseSetNodeIDCMI0, "setNodeID", VyrmCMI, VYRM_TYPES(kMBBase, kText), VYRM_TYPES()) {
    auto self = c.object<MBBase>(0);
    self->setNodeID(c.text(1));
}

VYRM_METHOD(MBBaseGetNodeIDCMI0, "getNodeID", VyrmCMI, VYRM_TYPES(kMBBase), VYRM_TYPES(kText)) {
    c.setText(0, c.object<MBBase>(0)->getNodeID());
}

VYRM_METHOD(MBBaseSetParentCMI0, "setParent", VyrmCMI, VYRM_TYPES(kMBBase, kMBBase), VYRM_TYPES()) {
    auto self = c.object<MBBase>(0);
    // Slot 0 is the child and slot 1 its new parent; both have the same type, so a swapped call is
    // not caught by the type list.
    self->setParent(c.object<MBBase>(1));
}

// Always wrapped as vyrimport.MBBase, whatever the parent's toolkit class; no parent gives an empty
// object.
VYRM_METHOD(MBBaseGetParentCMI0, "getParent", VyrmCMI, VYRM_TYPES(kMBBase), VYRM_TYPES(kMBBase)) {
    c.setObject(0, c.object<MBBase>(0)->getParent());
}

}  // namespace

// No declareMBBaseSuperclass here, because this class is that superclass itself.
void MBBaseCCI::defineClass(COSClass* classObject) {
    add<MBBaseMBBaseCMI0>(classObject);
    add<MBBaseIsEmptyCMI0>(classObject);
    add<MBBaseMBBaseCMI1>(classObject);
    add<MBBaseSetNameCMI0>(classObject);
    add<MBBaseGetNameCMI0>(classObject);
    add<MBBaseSetNodeIDCMI0>(classObject);
    add<MBBaseGetNodeIDCMI0>(classObject);
    add<MBBaseSetParentCMI0>(classObject);
    add<MBBaseGetParentCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
