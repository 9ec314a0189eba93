// vyrimport.Body: bodies with their mass properties, geometry file, links and frames.

#include <boost/pointer_cast.hpp>

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/Body.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::Body;
using vyr_toolkit::Frame;

// The toolkit hands frames out read-only; the host object wraps that same frame as a changeable one.
boost::shared_ptr<vyr_toolkit::MBBase> changeable(const boost::shared_ptr<const Frame>& frame) {
    // The cast pointer shares ownership with the original, so no frame is copied: a change made
    // through the host object reaches the frame the body holds. An empty pointer stays empty.
    return boost::const_pointer_cast<Frame>(frame);
}

// Builds a body from ten inputs: the name, four quantities each followed by the text of its unit,
// and the geometry file name. The slot numbers used below follow the order of the input type list,
// so the two must be changed together.
VYRM_METHOD(BodyBodyCMI0, "Body", VyrmCMI,
            VYRM_TYPES(kText, kDouble, kText, kMatrix, kText, kDouble, kText, kDouble, kText, kText),
            VYRM_TYPES(kBody)) {
    std::string name = c.text(0);
    double mass = c.number(1);
    // The conversion function turns the unit text into the toolkit's enum. All inputs are read
    // before the body is created, so an exception from one of them leaves no body behind.
    VyrtMassUnit massUnit = c.kind(2, util::fromStrToMassUnit);
    const double* inertia = c.matrix3x3(3);
    VyrtInertiaUnit inertiaUnit = c.kind(4, util::fromStrToInertiaUnit);
    double volume = c.number(5);
    VyrtVolUnit volumeUnit = c.kind(6, util::fromStrToVolUnit);
    double area = c.number(7);
    VyrtSAreaUnit areaUnit = c.kind(8, util::fromStrToSAreaUnit);
    std::string fileName = c.text(9);
    c.construct(boost::shared_ptr<Body>(
        new Body(name, mass, massUnit, inertia, inertiaUnit, volume, volumeUnit, area, areaUnit, fileName)));
}

VYRM_METHOD(BodyGetMassCMI0, "getMass", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kDouble)) {
    // Input slot 0 is the body the method is called on. Output slots are counted separately, also
    // from 0.
    c.setNumber(0, c.object<Body>(0)->mass);
}

VYRM_METHOD(BodyGetMassStringCMI0, "getMassString", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    c.setText(0, util::to_string(c.object<Body>(0)->mass));
}

VYRM_METHOD(BodyGetMassUnitsCMI0, "getMassUnits", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    // The text is made from the stored enum, not kept from the string given to the constructor;
    // the other unit getters work the same way.
    c.setText(0, util::fromMassUnitToStr(c.object<Body>(0)->massUnit));
}

VYRM_METHOD(BodyGetInertiaCMI0, "getInertia", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kMatrix)) {
    c.setMatrix(0, c.object<Body>(0)->inertia);
}

// The run of nine values as a host matrix literal: the third and sixth "," become ";", in brackets.
VYRM_METHOD(BodyGetInertiaStringCMI0, "getInertiaString", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    // For example, "1,0,0,0,1,0,0,0,1" becomes "[1,0,0;0,1,0;0,0,1]".
    std::string text;
    util::to_string(text, c.object<Body>(0)->inertia, 9);
    int commas = 0;
    for (char& ch : text) {
        if (ch == ',') {
            ++commas;
            // The third and sixth commas follow the last value of a row. The replacement is one
            // character for one, so changing the text while looping over it is harmless.
            if (commas == 3 || commas == 6)
                ch = ';';
        }
    }
    c.setText(0, "[" + text + "]");
}

VYRM_METHOD(BodyGetInertiaUnitsCMI0, "getInertiaUnits", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    c.setText(0, util::fromInertiaUnitToStr(c.object<Body>(0)->inertiaUnit));
}

VYRM_METHOD(BodyGetVolumeCMI0, "getVolume", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kDouble)) {
    c.setNumber(0, c.object<Body>(0)->volume);
}

VYRM_METHOD(BodyGetVolumeUnitsCMI0, "getVolumeUnits", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    c.setText(0, util::fromVolUnitToStr(c.object<Body>(0)->volumeUnit));
}

VYRM_METHOD(BodyGetSAreaCMI0, "getSArea", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kDouble)) {
    c.setNumber(0, c.object<Body>(0)->sArea);
}

VYRM_METHOD(BodyGetSAreaUnitsCMI0, "getSAreaUnits", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    c.setText(0, util::fromSAreaUnitToStr(c.object<Body>(0)->sAreaUnit));
}

VYRM_METHOD(BodyGetFileNameCMI0, "getFileName", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kText)) {
    c.setText(0, c.object<Body>(0)->fileName);
}

VYRM_METHOD(BodyAddLinkCMI0, "addLink", VyrmCMI, VYRM_TYPES(kBody, kFrame), VYRM_TYPES()) {
    auto self = c.object<Body>(0);
    self->addLink(c.object<Frame>(1));
}

VYRM_METHOD(BodyGetLinkCountCMI0, "getLinkCount", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kInt32)) {
    // The count is widened to a signed 64-bit value, not cut to 32 bits here, so the setter
    // receives the full number.
    c.setInt32(0, static_cast<std::int64_t>(c.object<Body>(0)->getLinkCount()));
}

VYRM_METHOD(BodyGetLinkAtCMI0, "getLinkAt", VyrmCMI, VYRM_TYPES(kBody, kInt32), VYRM_TYPES(kFrame)) {
    auto self = c.object<Body>(0);
    // Slot 1 holds the index, which is passed on as given: no shift between host and toolkit
    // counting takes place here. The frame returned is the body's own, so changes to it show in
    // the body.
    c.setObject(0, changeable(self->getLinkAt(c.int32(1))));
}

VYRM_METHOD(BodySetOriginFrameCMI0, "setOriginFrame", VyrmCMI, VYRM_TYPES(kBody, kFrame), VYRM_TYPES()) {
    auto self = c.object<Body>(0);
    self->setOriginFrame(c.object<Frame>(1));
}

VYRM_METHOD(BodyGetOriginFrameCMI0, "getOriginFrame", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kFrame)) {
    // As with the links, the host receives the body's own frame, not a copy.
    c.setObject(0, changeable(c.object<Body>(0)->getOriginFrame()));
}

VYRM_METHOD(BodySetCGFrameCMI0, "setCGFrame", VyrmCMI, VYRM_TYPES(kBody, kFrame), VYRM_TYPES()) {
    auto self = c.object<Body>(0);
    self->setCGFrame(c.object<Frame>(1));
}

VYRM_METHOD(BodyGetCGFrameCMI0, "getCGFrame", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kFrame)) {
    c.setObject(0, changeable(c.object<Body>(0)->getCGFrame()));
}

// Red, green and blue of the visual material; -1, -1, -1 without one.
VYRM_METHOD(BodyGetColorCMI0, "getColor", VyrmCMI, VYRM_TYPES(kBody), VYRM_TYPES(kVector)) {
    auto self = c.object<Body>(0);
    // The defaults reach the host unchanged when there is no visual material, so a caller can tell
    // that case from black, which is 0, 0, 0.
    double rgb[3] = {-1, -1, -1};
    // The colour fields are read only when the flag says the body has a visual.
    if (self->hasVisual) {
        rgb[0] = self->visual.red;
        rgb[1] = self->visual.green;
        rgb[2] = self->visual.blue;
    }
    c.setVector(0, rgb);
}

}  // namespace

// Fills in the class object it is given: first the superclass, then each method class defined
// above, once. A new method needs both its definition and a line here.
void BodyCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<BodyBodyCMI0>(classObject);
    add<BodyGetMassCMI0>(classObject);
    add<BodyGetMassStringCMI0>(classObject);
    add<BodyGetMassUnitsCMI0>(classObject);
    add<BodyGetInertiaCMI0>(classObject);
    add<BodyGetInertiaStringCMI0>(classObject);
    add<BodyGetInertiaUnitsCMI0>(classObject);
    add<BodyGetVolumeCMI0>(classObject);
    add<BodyGetVolumeUnitsCMI0>(classObject);
    add<BodyGetSAreaCMI0>(classObject);
    add<BodyGetSAreaUnitsCMI0>(classObject);
    add<BodyGetFileNameCMI0>(classObject);
    add<BodyAddLinkCMI0>(classObject);
    add<BodyGetLinkCountCMI0>(classObject);
    add<BodyGetLinkAtCMI0>(classObject);
    add<BodySetOriginFrameCMI0>(classObject);
    add<BodyGetOriginFrameCMI0>(classObject);
    add<BodySetCGFrameCMI0>(classObject);
    add<BodyGetCGFrameCMI0>(classObject);
    add<BodyGetColorCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
