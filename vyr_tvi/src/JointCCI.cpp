// vyrimport.Joint and vyrimport.Primitive: joints between model nodes and their primitives.

#include <boost/pointer_cast.hpp>

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/Joint.h"
#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/Primitive.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::Joint;
using vyr_toolkit::MBBase;
using vyr_toolkit::MBModel;
using vyr_toolkit::Primitive;

// The seven inputs shared by the constructor and both factories, read in their fixed order: the three
// objects, then the two vectors (refused before anything is made), then unit and name.
struct JointInputs {
    // C++ initialises members in the order they are declared here, whatever the order of the
    // initialiser list. Moving a field would therefore change which input is read, and refused,
    // first.
    boost::shared_ptr<MBModel> model;
    // Base and follower have the same type, so swapping them would still compile; slot 1 is the
    // base and slot 2 the follower.
    boost::shared_ptr<MBBase> base;
    boost::shared_ptr<MBBase> follower;
    // Both vectors are plain pointers to the three numbers that vector3 hands out. The struct
    // neither copies nor frees them, so it is meant to live no longer than the handler that builds
    // it.
    const double* position;
    const double* axis;
    VyrtLengthUnit unit;
    std::string name;

    // The slot numbers 0 to 6 have to agree with the type list VYRM_JOINT_INPUTS, which the
    // handlers using this struct declare as their inputs.
    explicit JointInputs(const VyrmCall& c)
        : model(c.object<MBModel>(0)),
          base(c.object<MBBase>(1)),
          follower(c.object<MBBase>(2)),
          position(c.vector3(3)),
          axis(c.vector3(4)),
          unit(c.kind(5, util::fromStrToLengthUnit)),
          name(c.text(6)) {}
};

using Factory = Joint* (*)(const boost::shared_ptr<MBModel>&, const boost::shared_ptr<MBBase>&,
                           const boost::shared_ptr<MBBase>&, const double*, const double*, VyrtLengthUnit,
                           const std::string&);

// The factory's joint belongs to nobody yet: the binding becomes its first owner. No joint gives an
// empty Joint object.
void createWith(VyrmCall& c, Factory factory) {
    JointInputs in(c);
    // The raw pointer is adopted exactly once, here. If the factory returns null, the shared_ptr
    // holds a null pointer and tests false.
    boost::shared_ptr<Joint> joint(
        factory(in.model, in.base, in.follower, in.position, in.axis, in.unit, in.name));
    c.setObject(0, joint);
}

// One list for the constructor and both factories, so that a single JointInputs can read them all.
// An input added or moved here needs the same change in the struct's slot numbers and in the
// Factory signature.
#define VYRM_JOINT_INPUTS kMBModel, kMBBase, kMBBase, kVector, kVector, kText, kText

// Unlike the factories, this creates the Joint directly and hands it over with construct, which
// the constructors use in place of setObject.
VYRM_METHOD(JointJointCMI0, "Joint", VyrmCMI, VYRM_TYPES(VYRM_JOINT_INPUTS), VYRM_TYPES(kJoint)) {
    JointInputs in(c);
    c.construct(boost::shared_ptr<Joint>(
        new Joint(in.model, in.base, in.follower, in.position, in.axis, in.unit, in.name)));
}

// A static method, so there is no joint in slot 0: the model takes that slot, just as in the
// constructor. This is why both can share JointInputs.
VYRM_METHOD(JointMbCreateWeldJointCMI0, "mbCreateWeldJoint", VyrmStaticCMI, VYRM_TYPES(VYRM_JOINT_INPUTS),
            VYRM_TYPES(kJoint)) {
    createWith(c, &Joint::mbCreateWeldJoint);
}

// Differs from the weld factory only in the toolkit function passed on; reading the inputs and
// taking ownership happen in createWith.
VYRM_METHOD(JointMbCreateSixDOFJointCMI0, "mbCreateSixDOFJoint", VyrmStaticCMI, VYRM_TYPES(VYRM_JOINT_INPUTS),
            VYRM_TYPES(kJoint)) {
    createWith(c, &Joint::mbCreateSixDOFJoint);
}

// Takes a finished Primitive object; the overload below takes the parts and leaves making the
// primitive to the toolkit.
VYRM_METHOD(JointAddPrimitiveCMI0, "addPrimitive", VyrmCMI, VYRM_TYPES(kJoint, kPrimitive), VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    self->addPrimitive(c.object<Primitive>(1));
}

VYRM_METHOD(JointAddPrimitiveCMI1, "addPrimitive", VyrmCMI, VYRM_TYPES(kJoint, kText, kVector, kText),
            VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    // The three parts are converted in slot order before the toolkit is called, so a conversion
    // that throws leaves the joint unchanged.
    VyrtPrimType type = c.kind(1, util::fromStrToPrimType);
    const double* axis = c.vector3(2);
    std::string frame = c.text(3);
    self->addPrimitive(type, axis, frame);
}

VYRM_METHOD(JointGetPrimitiveCountCMI0, "getPrimitiveCount", VyrmCMI, VYRM_TYPES(kJoint),
            VYRM_TYPES(kInt32)) {
    // The cast goes to 64 bits, so a count such as 2147483648 would still be positive when it is
    // passed to setInt32.
    c.setInt32(0, static_cast<std::int64_t>(c.object<Joint>(0)->getPrimitiveCount()));
}

VYRM_METHOD(JointGetPrimitiveAtCMI0, "getPrimitiveAt", VyrmCMI, VYRM_TYPES(kJoint, kUInt32),
            VYRM_TYPES(kPrimitive)) {
    auto self = c.object<Joint>(0);
    // Removes const without copying: the result shares ownership with the pointer the toolkit
    // returned. Calling setAxis on it therefore changes that same primitive. The index is handed
    // on unchanged, with no shift between counting from 0 and from 1.
    c.setObject(0, boost::const_pointer_cast<Primitive>(self->getPrimitiveAt(c.uint32(1))));
}

VYRM_METHOD(JointGetTypeCMI0, "getType", VyrmCMI, VYRM_TYPES(kJoint), VYRM_TYPES(kText)) {
    // Converts the type field itself, whereas getTypeName asks the toolkit for its own text.
    c.setText(0, util::fromJointTypeToStr(c.object<Joint>(0)->type));
}

// Stores the converted type; no toolkit method of the joint runs.
VYRM_METHOD(JointSetTypeCMI0, "setType", VyrmCMI, VYRM_TYPES(kJoint, kText), VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    self->type = c.kind(1, util::fromStrToJointType);
}

// The toolkit reads the text itself.
VYRM_METHOD(JointSetTypeCMI1, "setType", VyrmCMI, VYRM_TYPES(kJoint, kText), VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    self->setType(c.text(1));
}

VYRM_METHOD(JointGetStatusCMI0, "getStatus", VyrmCMI, VYRM_TYPES(kJoint), VYRM_TYPES(kText)) {
    // The status is copied into a local string, so the text given to setText no longer depends on
    // the joint.
    std::string status = c.object<Joint>(0)->status;
    c.setText(0, status);
}

VYRM_METHOD(JointSetStatusCMI0, "setStatus", VyrmCMI, VYRM_TYPES(kJoint, kText), VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    self->setStatus(c.text(1));
}

VYRM_METHOD(JointGetTypeNameCMI0, "getTypeName", VyrmCMI, VYRM_TYPES(kJoint), VYRM_TYPES(kText)) {
    c.setText(0, c.object<Joint>(0)->getTypeName());
}

VYRM_METHOD(JointAddMassLessConnectorPrimsCMI0, "addMassLessConnectorPrims", VyrmCMI,
            VYRM_TYPES(kJoint, kText, kVector, kText, kVector, kText), VYRM_TYPES()) {
    auto self = c.object<Joint>(0);
    // Inputs come as one type followed by two pairs of vector and frame: slots 2 and 3, then 4 and
    // 5. All are read before the toolkit is called, so a bad second vector cannot leave the first
    // half applied.
    VyrtJointType type = c.kind(1, util::fromStrToJointType);
    const double* vector1 = c.vector3(2);
    std::string frame1 = c.text(3);
    const double* vector2 = c.vector3(4);
    std::string frame2 = c.text(5);
    self->addMassLessConnectorPrims(type, vector1, frame1, vector2, frame2);
}

VYRM_METHOD(JointGetBaseFrameCMI0, "getBaseFrame", VyrmCMI, VYRM_TYPES(kJoint), VYRM_TYPES(kFrameRef)) {
    c.setObject(0, c.object<Joint>(0)->getBaseFrame());
}

VYRM_METHOD(JointGetFollowerFrameCMI0, "getFollowerFrame", VyrmCMI, VYRM_TYPES(kJoint),
            VYRM_TYPES(kFrameRef)) {
    c.setObject(0, c.object<Joint>(0)->getFollowerFrame());
}

// Both Primitive constructors fill output slot 0 but report no produced output.
VYRM_METHOD(PrimitivePrimitiveCMI0, "Primitive", VyrmCMI, VYRM_TYPES(kText, kVector, kText),
            VYRM_TYPES(kPrimitive)) {
    VyrtPrimType type = c.kind(0, util::fromStrToPrimType);
    const double* axis = c.vector3(1);
    std::string frame = c.text(2);
    c.construct(boost::shared_ptr<Primitive>(new Primitive(type, axis, frame)));
    c.setProduced(0);
}

VYRM_METHOD(PrimitivePrimitiveCMI1, "Primitive", VyrmCMI, VYRM_TYPES(kText), VYRM_TYPES(kPrimitive)) {
    // Only the type is given; axis and reference frame keep what the one-argument toolkit
    // constructor sets.
    c.construct(boost::shared_ptr<Primitive>(new Primitive(c.kind(0, util::fromStrToPrimType))));
    c.setProduced(0);
}

VYRM_METHOD(PrimitiveGetAxisCMI0, "getAxis", VyrmCMI, VYRM_TYPES(kPrimitive), VYRM_TYPES(kVector)) {
    c.setVector(0, c.object<Primitive>(0)->axis);
}

VYRM_METHOD(PrimitiveGetAxisStringCMI0, "getAxisString", VyrmCMI, VYRM_TYPES(kPrimitive), VYRM_TYPES(kText)) {
    std::string text;
    // Formats three components, then adds the brackets, the same layout as getPositionString of
    // Frame.
    util::to_string(text, c.object<Primitive>(0)->axis, 3);
    c.setText(0, "[" + text + "]");
}

VYRM_METHOD(PrimitiveSetAxisCMI0, "setAxis", VyrmCMI, VYRM_TYPES(kPrimitive, kVector), VYRM_TYPES()) {
    auto self = c.object<Primitive>(0);
    // The axis goes through the toolkit's setter, while getAxis and getAxisString read the field
    // directly.
    self->setAxis(c.vector3(1));
}

VYRM_METHOD(PrimitiveGetRefFrameCMI0, "getRefFrame", VyrmCMI, VYRM_TYPES(kPrimitive), VYRM_TYPES(kText)) {
    std::string frame = c.object<Primitive>(0)->refFrame;
    c.setText(0, frame);
}

VYRM_METHOD(PrimitiveSetRefFrameCMI0, "setRefFrame", VyrmCMI, VYRM_TYPES(kPrimitive, kText), VYRM_TYPES()) {
    auto self = c.object<Primitive>(0);
    self->setRefFrame(c.text(1));
}

VYRM_METHOD(PrimitiveGetTypeCMI0, "getType", VyrmCMI, VYRM_TYPES(kPrimitive), VYRM_TYPES(kText)) {
    c.setText(0, util::fromPrimTypeToStr(c.object<Primitive>(0)->type));
}

}  // namespace

// Overloads such as the two addPrimitive handlers are added one by one under their shared method
// name. The superclass declaration comes before them.
void JointCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<JointJointCMI0>(classObject);
    add<JointMbCreateWeldJointCMI0>(classObject);
    add<JointMbCreateSixDOFJointCMI0>(classObject);
    add<JointAddPrimitiveCMI0>(classObject);
    add<JointAddPrimitiveCMI1>(classObject);
    add<JointGetPrimitiveCountCMI0>(classObject);
    add<JointGetPrimitiveAtCMI0>(classObject);
    add<JointGetTypeCMI0>(classObject);
    add<JointSetTypeCMI0>(classObject);
    add<JointSetTypeCMI1>(classObject);
    add<JointGetStatusCMI0>(classObject);
    add<JointSetStatusCMI0>(classObject);
    add<JointGetTypeNameCMI0>(classObject);
    add<JointAddMassLessConnectorPrimsCMI0>(classObject);
    add<JointGetBaseFrameCMI0>(classObject);
    add<JointGetFollowerFrameCMI0>(classObject);
}

// Primitive also gets MBBase as superclass, so a primitive can be used with the methods bound
// there, such as getName.
void PrimitiveCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<PrimitivePrimitiveCMI0>(classObject);
    add<PrimitivePrimitiveCMI1>(classObject);
    add<PrimitiveGetAxisCMI0>(classObject);
    add<PrimitiveGetAxisStringCMI0>(classObject);
    add<PrimitiveSetAxisCMI0>(classObject);
    add<PrimitiveGetRefFrameCMI0>(classObject);
    add<PrimitiveSetRefFrameCMI0>(classObject);
    add<PrimitiveGetTypeCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
