// vyrimport.BodyRef, vyrimport.FrameRef and vyrimport.Ground: uses of bodies and frames in a model.

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/BodyRef.h"
#include "vyr_toolkit/FrameRef.h"
#include "vyr_toolkit/Ground.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::Body;
using vyr_toolkit::BodyRef;
using vyr_toolkit::Frame;
using vyr_toolkit::FrameRef;
using vyr_toolkit::Ground;

VYRM_METHOD(BodyRefBodyRefCMI0, "BodyRef", VyrmCMI, VYRM_TYPES(kText, kBody, kMatrix, kVector),
            VYRM_TYPES(kBodyRef)) {
    // Inputs are read by their position in the signature list, and each conversion raises a host
    // error on a mismatch. All four run before the BodyRef is made, so a refused call creates no
    // toolkit object.
    std::string name = c.text(0);
    auto body = c.object<Body>(1);
    // Both pointers look straight into the host's arrays and are not copies made here. The nine
    // rotation values lie column by column, so rotation[1] is row 2 of column 1.
    const double* rotation = c.matrix3x3(2);
    const double* translation = c.vector3(3);
    c.construct(boost::shared_ptr<BodyRef>(new BodyRef(name, body, rotation, translation, 1.0)));
}

// Shares the host name "BodyRef" with the description above; only the signature, two inputs
// against four, tells them apart.
VYRM_METHOD(BodyRefBodyRefCMI1, "BodyRef", VyrmCMI, VYRM_TYPES(kText, kBody), VYRM_TYPES(kBodyRef)) {
    std::string name = c.text(0);
    auto body = c.object<Body>(1);
    c.construct(boost::shared_ptr<BodyRef>(new BodyRef(name, body)));
}

VYRM_METHOD(BodyRefGetBodyCMI0, "getBody", VyrmCMI, VYRM_TYPES(kBodyRef), VYRM_TYPES(kBody)) {
    // Each call wraps the result in a new host object that shares the toolkit body. If the toolkit
    // returns none, the host still gets a Body object, with an empty holder.
    c.setObject(0, c.object<BodyRef>(0)->getBody());
}

VYRM_METHOD(FrameRefFrameRefCMI0, "FrameRef", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kFrameRef)) {
    c.construct(boost::shared_ptr<FrameRef>(new FrameRef(c.object<Frame>(0))));
}

VYRM_METHOD(FrameRefGetFrameCMI0, "getFrame", VyrmCMI, VYRM_TYPES(kFrameRef), VYRM_TYPES(kFrame)) {
    c.setObject(0, c.object<FrameRef>(0)->getFrame());
}

VYRM_METHOD(FrameRefSetFrameCMI0, "setFrame", VyrmCMI, VYRM_TYPES(kFrameRef, kFrame), VYRM_TYPES()) {
    auto self = c.object<FrameRef>(0);
    // The frame goes through object<Frame>, which refuses an empty object, so the host cannot use
    // this method to clear the frame.
    self->setFrame(c.object<Frame>(1));
}

// Fills output slot 0 like every constructor, but reports no produced output.
VYRM_METHOD(GroundGroundCMI0, "Ground", VyrmCMI, VYRM_TYPES(kText, kFrame), VYRM_TYPES(kGround)) {
    std::string name = c.text(0);
    auto frame = c.object<Frame>(1);
    c.construct(boost::shared_ptr<Ground>(new Ground(name, frame)));
    // The count starts at 1, taken from the one declared output, and invoke copies it to the host
    // after the call. This line must stay in the body, since nothing later changes the count.
    c.setProduced(0);
}

VYRM_METHOD(GroundGetFrameCMI0, "getFrame", VyrmCMI, VYRM_TYPES(kGround), VYRM_TYPES(kFrame)) {
    c.setObject(0, c.object<Ground>(0)->getFrame());
}

}  // namespace

// A bound method reaches the host class only if it is added here, so a new VYRM_METHOD also needs
// its add line. Overloads are added one by one, each with its own signature.
void BodyRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<BodyRefBodyRefCMI0>(classObject);
    add<BodyRefBodyRefCMI1>(classObject);
    add<BodyRefGetBodyCMI0>(classObject);
}

void FrameRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<FrameRefFrameRefCMI0>(classObject);
    add<FrameRefGetFrameCMI0>(classObject);
    add<FrameRefSetFrameCMI0>(classObject);
}

void GroundCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<GroundGroundCMI0>(classObject);
    add<GroundGetFrameCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
