// vyrimport.MBModel, vyrimport.Subsystem and vyrimport.SubsystemRef: whole models and their tree.

#include <boost/pointer_cast.hpp>

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/Subsystem.h"
#include "vyr_toolkit/SubsystemRef.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::BodyRef;
using vyr_toolkit::Frame;
using vyr_toolkit::FrameRef;
using vyr_toolkit::Ground;
using vyr_toolkit::Joint;
using vyr_toolkit::MBModel;
using vyr_toolkit::MechanismSimplifier;
using vyr_toolkit::Subsystem;
using vyr_toolkit::SubsystemRef;

// Turns a pointer to const into a changeable MBBase pointer, the form in which ports and the CG
// and origin frames are handed out. The object is not copied: the result shares its ownership, so
// changes made through it reach the subsystem's own object. An empty pointer stays empty. T has to
// derive from MBBase, otherwise the return does not compile.
template <class T>
boost::shared_ptr<vyr_toolkit::MBBase> changeable(const boost::shared_ptr<const T>& object) {
    return boost::const_pointer_cast<T>(object);
}

VYRM_METHOD(MBModelMBModelCMI0, "MBModel", VyrmCMI, VYRM_TYPES(kText, kText, kText, kText, kText, kSubsystem),
            VYRM_TYPES(kMBModel)) {
    // The five texts sit in slots 0 to 4 and go to the toolkit constructor in that same order. As
    // all have the same type, two swapped texts pass the type list unnoticed.
    std::string texts[5];
    for (std::size_t i = 0; i < 5; ++i)
        texts[i] = c.text(i);
    // Read after the texts, and before the model is allocated, so a refused subsystem leaves
    // nothing half built.
    auto top = c.object<Subsystem>(5);
    c.construct(
        boost::shared_ptr<MBModel>(new MBModel(texts[0], texts[1], texts[2], texts[3], texts[4], top)));
}

VYRM_METHOD(MBModelGetTopSubsystemCMI0, "getTopSubsystem", VyrmCMI, VYRM_TYPES(kMBModel),
            VYRM_TYPES(kSubsystem)) {
    c.setObject(0, c.object<MBModel>(0)->getTopSubsystem());
}

// Advances the model's own frame counter; no toolkit method runs.
VYRM_METHOD(MBModelGetNextFrameIdCMI0, "getNextFrameId", VyrmCMI, VYRM_TYPES(kMBModel), VYRM_TYPES(kInt32)) {
    auto self = c.object<MBModel>(0);
    // Adding in unsigned avoids signed overflow, which is undefined in C++. A counter at
    // 2147483647 wraps to -2147483648 on the usual two's complement platforms instead.
    self->frameCounter = static_cast<int>(static_cast<unsigned>(self->frameCounter) + 1u);
    // The value after the step is returned: a counter of 4 becomes 5, and the caller gets 5. Each
    // call uses up a number.
    c.setInt32(0, self->frameCounter);
}

// A failing status comes back as its text; it is not raised.
VYRM_METHOD(MBModelWriteToXMLCMI0, "writeToXML", VyrmCMI, VYRM_TYPES(kMBModel, kText), VYRM_TYPES(kText)) {
    auto self = c.object<MBModel>(0);
    std::string path = c.text(1);
    // The status text is the whole result, so a caller has to look at it to learn whether the file
    // was written.
    c.setText(0, util::fromErrorToStr(self->writeToXML(path)));
}

// Always two outputs: the model (empty when the toolkit read none) and the status text.
VYRM_METHOD(MBModelReadFromXMLCMI0, "readFromXML", VyrmStaticCMI, VYRM_TYPES(kText, kInt32),
            VYRM_TYPES(kMBModel, kText)) {
    std::string path = c.text(0);
    std::int32_t number = c.int32(1);
    // Only 1 and 2 choose a simplification. Any other number, such as 0, 3 or -1, is accepted and
    // keeps everything.
    MechanismSimplifier::Option option = MechanismSimplifier::KEEP_ALL;
    if (number == 1)
        option = MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS;
    else if (number == 2)
        option = MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS_AND_JOINTS;
    // Passed to the toolkit as an output argument. It starts as no error, so that a read which
    // leaves it untouched still gives a defined text.
    VyrtError status = VYRT_NO_ERROR;
    boost::shared_ptr<MBModel> model = MBModel::readFromXML(status, path, option);
    // Both outputs are set whatever the status says, so the caller can read the text even when the
    // model is empty.
    c.setObject(0, model);
    c.setText(1, util::fromErrorToStr(status));
}

VYRM_METHOD(SubsystemSubsystemCMI0, "Subsystem", VyrmCMI, VYRM_TYPES(kText), VYRM_TYPES(kSubsystem)) {
    c.construct(boost::shared_ptr<Subsystem>(new Subsystem(c.text(0))));
}

// First of the add, count and get-at groups, which follow the same pattern for body references,
// ports, grounds, joints and subsystem references. The type in the input list and the type given
// to c.object name the same class and have to be changed together.
VYRM_METHOD(SubsystemAddBodyRefCMI0, "addBodyRef", VyrmCMI, VYRM_TYPES(kSubsystem, kBodyRef), VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->addBodyRef(c.object<BodyRef>(1));
}

VYRM_METHOD(SubsystemGetBodyRefCountCMI0, "getBodyRefCount", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kInt32)) {
    // Widened to a signed 64-bit value, so that a large count is not cut to 32 bits before
    // setInt32 receives it.
    c.setInt32(0, static_cast<std::int64_t>(c.object<Subsystem>(0)->getBodyRefCount()));
}

VYRM_METHOD(SubsystemGetBodyRefAtCMI0, "getBodyRefAt", VyrmCMI, VYRM_TYPES(kSubsystem, kUInt32),
            VYRM_TYPES(kBodyRef)) {
    auto self = c.object<Subsystem>(0);
    // The index is handed on as it came, so it counts the way the toolkit counts; what happens
    // past the end is up to getBodyRefAt.
    c.setObject(0, self->getBodyRefAt(c.uint32(1)));
}

VYRM_METHOD(SubsystemAddPortCMI0, "addPort", VyrmCMI, VYRM_TYPES(kSubsystem, kFrameRef), VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->addPort(c.object<FrameRef>(1));
}

VYRM_METHOD(SubsystemGetPortCountCMI0, "getPortCount", VyrmCMI, VYRM_TYPES(kSubsystem), VYRM_TYPES(kInt32)) {
    c.setInt32(0, static_cast<std::int64_t>(c.object<Subsystem>(0)->getPortCount()));
}

VYRM_METHOD(SubsystemGetPortAtCMI0, "getPortAt", VyrmCMI, VYRM_TYPES(kSubsystem, kUInt32),
            VYRM_TYPES(kFrameRef)) {
    auto self = c.object<Subsystem>(0);
    // Ports come back as pointers to const, which is why this get-at handler needs changeable and
    // the other four do not.
    c.setObject(0, changeable(self->getPortAt(c.uint32(1))));
}

VYRM_METHOD(SubsystemAddGroundCMI0, "addGround", VyrmCMI, VYRM_TYPES(kSubsystem, kGround), VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->addGround(c.object<Ground>(1));
}

VYRM_METHOD(SubsystemGetGroundCountCMI0, "getGroundCount", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kInt32)) {
    c.setInt32(0, static_cast<std::int64_t>(c.object<Subsystem>(0)->getGroundCount()));
}

VYRM_METHOD(SubsystemGetGroundAtCMI0, "getGroundAt", VyrmCMI, VYRM_TYPES(kSubsystem, kUInt32),
            VYRM_TYPES(kGround)) {
    auto self = c.object<Subsystem>(0);
    c.setObject(0, self->getGroundAt(c.uint32(1)));
}

VYRM_METHOD(SubsystemAddJointCMI0, "addJoint", VyrmCMI, VYRM_TYPES(kSubsystem, kJoint), VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->addJoint(c.object<Joint>(1));
}

VYRM_METHOD(SubsystemGetJointCountCMI0, "getJointCount", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kInt32)) {
    c.setInt32(0, static_cast<std::int64_t>(c.object<Subsystem>(0)->getJointCount()));
}

VYRM_METHOD(SubsystemGetJointAtCMI0, "getJointAt", VyrmCMI, VYRM_TYPES(kSubsystem, kUInt32),
            VYRM_TYPES(kJoint)) {
    auto self = c.object<Subsystem>(0);
    c.setObject(0, self->getJointAt(c.uint32(1)));
}

VYRM_METHOD(SubsystemAddSubsystemRefCMI0, "addSubsystemRef", VyrmCMI, VYRM_TYPES(kSubsystem, kSubsystemRef),
            VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->addSubsystemRef(c.object<SubsystemRef>(1));
}

VYRM_METHOD(SubsystemGetSubsystemRefCountCMI0, "getSubsystemRefCount", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kInt32)) {
    c.setInt32(0, static_cast<std::int64_t>(c.object<Subsystem>(0)->getSubsystemRefCount()));
}

VYRM_METHOD(SubsystemGetSubsystemRefAtCMI0, "getSubsystemRefAt", VyrmCMI, VYRM_TYPES(kSubsystem, kUInt32),
            VYRM_TYPES(kSubsystemRef)) {
    auto self = c.object<Subsystem>(0);
    c.setObject(0, self->getSubsystemRefAt(c.uint32(1)));
}

VYRM_METHOD(SubsystemGetRootBodyRefCMI0, "getRootBodyRef", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kBodyRef)) {
    // Only asks for the root body; the units needed to create one are inputs of
    // getOrCreateRootBodyRef.
    c.setObject(0, c.object<Subsystem>(0)->getRootBodyRef());
}

VYRM_METHOD(SubsystemGetOrCreateRootBodyRefCMI0, "getOrCreateRootBodyRef", VyrmCMI,
            VYRM_TYPES(kSubsystem, kText, kText, kText, kText), VYRM_TYPES(kBodyRef)) {
    auto self = c.object<Subsystem>(0);
    // Four texts in a row: mass, inertia, volume and area unit. Each goes through its own
    // converter, and all are converted before the toolkit call, so a text that throws leaves no
    // new root body behind.
    VyrtMassUnit mass = c.kind(1, util::fromStrToMassUnit);
    VyrtInertiaUnit inertia = c.kind(2, util::fromStrToInertiaUnit);
    VyrtVolUnit volume = c.kind(3, util::fromStrToVolUnit);
    VyrtSAreaUnit area = c.kind(4, util::fromStrToSAreaUnit);
    c.setObject(0, self->getOrCreateRootBodyRef(mass, inertia, volume, area));
}

VYRM_METHOD(SubsystemSetCGFrameCMI0, "setCGFrame", VyrmCMI, VYRM_TYPES(kSubsystem, kFrame), VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->setCGFrame(c.object<Frame>(1));
}

VYRM_METHOD(SubsystemGetCGFrameCMI0, "getCGFrame", VyrmCMI, VYRM_TYPES(kSubsystem), VYRM_TYPES(kFrame)) {
    // The frame is shared, not copied: calling setPosition on the result moves the subsystem's own
    // CG frame.
    c.setObject(0, changeable(c.object<Subsystem>(0)->getCGFrame()));
}

VYRM_METHOD(SubsystemSetOriginFrameCMI0, "setOriginFrame", VyrmCMI, VYRM_TYPES(kSubsystem, kFrame),
            VYRM_TYPES()) {
    auto self = c.object<Subsystem>(0);
    self->setOriginFrame(c.object<Frame>(1));
}

VYRM_METHOD(SubsystemGetOriginFrameCMI0, "getOriginFrame", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kFrame)) {
    // Shared in the same way as the CG frame, so edits to the result act on the frame the toolkit
    // returned.
    c.setObject(0, changeable(c.object<Subsystem>(0)->getOriginFrame()));
}

// Any node, empty ones included; the result shares the node's ownership or is an empty Subsystem.
VYRM_METHOD(SubsystemDynamiccastCMI0, "dynamiccast", VyrmStaticCMI, VYRM_TYPES(kMBBase),
            VYRM_TYPES(kSubsystem)) {
    // heldObjectOrNone gives a null pointer for an empty node, and that null is passed on to the
    // toolkit's cast.
    c.setObject(0, Subsystem::dynamiccast(c.heldObjectOrNone(0)));
}

VYRM_METHOD(SubsystemGetRigidFlagCMI0, "getRigidFlag", VyrmCMI, VYRM_TYPES(kSubsystem),
            VYRM_TYPES(kLogical)) {
    // Reads the field directly; this class offers no setter for it.
    c.setLogical(0, c.object<Subsystem>(0)->rigid);
}

VYRM_METHOD(SubsystemRefSubsystemRefCMI0, "SubsystemRef", VyrmCMI,
            VYRM_TYPES(kText, kSubsystem, kMatrix, kVector), VYRM_TYPES(kSubsystemRef)) {
    // Slot order is name, subsystem, rotation, translation, the same as the constructor's. The
    // matrix and the vector are read before the allocation.
    std::string name = c.text(0);
    auto subsystem = c.object<Subsystem>(1);
    const double* rotation = c.matrix3x3(2);
    const double* translation = c.vector3(3);
    // The fifth argument is fixed at 1.0 and is not among the inputs, so callers cannot choose it.
    c.construct(
        boost::shared_ptr<SubsystemRef>(new SubsystemRef(name, subsystem, rotation, translation, 1.0)));
}

VYRM_METHOD(SubsystemRefSubsystemRefCMI1, "SubsystemRef", VyrmCMI, VYRM_TYPES(kText, kSubsystem),
            VYRM_TYPES(kSubsystemRef)) {
    std::string name = c.text(0);
    auto subsystem = c.object<Subsystem>(1);
    // Without rotation and translation, the placement is whatever the toolkit's two-argument
    // constructor sets.
    c.construct(boost::shared_ptr<SubsystemRef>(new SubsystemRef(name, subsystem)));
}

VYRM_METHOD(SubsystemRefGetSubsystemCMI0, "getSubsystem", VyrmCMI, VYRM_TYPES(kSubsystemRef),
            VYRM_TYPES(kSubsystem)) {
    c.setObject(0, c.object<SubsystemRef>(0)->getSubsystem());
}

}  // namespace

// The static readFromXML is added the same way as the instance methods; its heading, not this
// list, marks it as static.
void MBModelCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<MBModelMBModelCMI0>(classObject);
    add<MBModelGetTopSubsystemCMI0>(classObject);
    add<MBModelGetNextFrameIdCMI0>(classObject);
    add<MBModelWriteToXMLCMI0>(classObject);
    add<MBModelReadFromXMLCMI0>(classObject);
}

// The handlers are added in the order they are defined above, which makes it easy to check that
// none was left out.
void SubsystemCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<SubsystemSubsystemCMI0>(classObject);
    add<SubsystemAddBodyRefCMI0>(classObject);
    add<SubsystemGetBodyRefCountCMI0>(classObject);
    add<SubsystemGetBodyRefAtCMI0>(classObject);
    add<SubsystemAddPortCMI0>(classObject);
    add<SubsystemGetPortCountCMI0>(classObject);
    add<SubsystemGetPortAtCMI0>(classObject);
    add<SubsystemAddGroundCMI0>(classObject);
    add<SubsystemGetGroundCountCMI0>(classObject);
    add<SubsystemGetGroundAtCMI0>(classObject);
    add<SubsystemAddJointCMI0>(classObject);
    add<SubsystemGetJointCountCMI0>(classObject);
    add<SubsystemGetJointAtCMI0>(classObject);
    add<SubsystemAddSubsystemRefCMI0>(classObject);
    add<SubsystemGetSubsystemRefCountCMI0>(classObject);
    add<SubsystemGetSubsystemRefAtCMI0>(classObject);
    add<SubsystemGetRootBodyRefCMI0>(classObject);
    add<SubsystemGetOrCreateRootBodyRefCMI0>(classObject);
    add<SubsystemSetCGFrameCMI0>(classObject);
    add<SubsystemGetCGFrameCMI0>(classObject);
    add<SubsystemSetOriginFrameCMI0>(classObject);
    add<SubsystemGetOriginFrameCMI0>(classObject);
    add<SubsystemDynamiccastCMI0>(classObject);
    add<SubsystemGetRigidFlagCMI0>(classObject);
}

// Both constructors are added under the one name SubsystemRef and are told apart by two or four
// inputs.
void SubsystemRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<SubsystemRefSubsystemRefCMI0>(classObject);
    add<SubsystemRefSubsystemRefCMI1>(classObject);
    add<SubsystemRefGetSubsystemCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
