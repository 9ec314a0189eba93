// vyrimport.Frame: coordinate frames with their position, orientation, units and reference frames.

#include <algorithm>

#include "VyrmCMI.h"
#include "VyrmClasses.h"
#include "VyrmTypes.h"
#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit_tvi {
namespace {

using namespace types;
using vyr_toolkit::Frame;

// Binds the toolkit's Frame as a class whose methods are small call handlers. Each handler reads
// its inputs by slot number from the call object c, works on one Frame and fills at most one
// output. Slot numbers follow the input type list in the heading: in the methods slot 0 is the
// frame itself and the arguments start at 1, while the constructors' arguments start at 0. Units
// and the rotation type cross the boundary as text and live in the Frame as enum values.
// FrameCCI::defineClass at the end registers the handlers.
VYRM_METHOD(FrameFrameCMI0, "Frame", VyrmCMI,
            VYRM_TYPES(kText, kInt32, kVector, kText, kText, kMatrix, kText, kText, kText),
            VYRM_TYPES(kFrame)) {
    // The nine inputs go into locals, one statement each, because C++ does not fix the evaluation
    // order of constructor arguments. They are thus converted in slot order, and a conversion that
    // throws ends the call before a Frame is allocated.
    std::string name = c.text(0);
    std::int32_t id = c.int32(1);
    const double* position = c.vector3(2);
    VyrtLengthUnit lengthUnit = c.kind(3, util::fromStrToLengthUnit);
    std::string posRef = c.text(4);
    const double* orientation = c.matrix3x3(5);
    VyrtAngleUnit angleUnit = c.kind(6, util::fromStrToAngleUnit);
    VyrtRotType rotType = c.kind(7, util::fromStrToRotType);
    std::string orientationRef = c.text(8);
    c.construct(boost::shared_ptr<Frame>(
        new Frame(name, id, position, lengthUnit, posRef, orientation, angleUnit, rotType, orientationRef)));
}

// Shares the method name with the nine-input constructor and differs from it by the input types.
// Position, orientation and both reference frames keep what the toolkit's three-argument
// constructor gives them.
VYRM_METHOD(FrameFrameCMI1, "Frame", VyrmCMI, VYRM_TYPES(kText, kInt32, kText), VYRM_TYPES(kFrame)) {
    std::string name = c.text(0);
    std::int32_t id = c.int32(1);
    VyrtLengthUnit lengthUnit = c.kind(2, util::fromStrToLengthUnit);
    c.construct(boost::shared_ptr<Frame>(new Frame(name, id, lengthUnit)));
}

VYRM_METHOD(FrameGetIDCMI0, "getID", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kInt32)) {
    c.setInt32(0, c.object<Frame>(0)->id);
}

VYRM_METHOD(FrameGetPositionCMI0, "getPosition", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kVector)) {
    c.setVector(0, c.object<Frame>(0)->position);
}

VYRM_METHOD(FrameGetPositionStringCMI0, "getPositionString", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kText)) {
    std::string text;
    // Formats the three components; the brackets are added below, so a text of "1 2 3" would come
    // out as "[1 2 3]".
    util::to_string(text, c.object<Frame>(0)->position, 3);
    c.setText(0, "[" + text + "]");
}

VYRM_METHOD(FrameSetPositionCMI0, "setPosition", VyrmCMI, VYRM_TYPES(kFrame, kVector), VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    const double* position = c.vector3(1);
    // Copies three doubles into the frame's own array, so the frame keeps no pointer into the
    // call's input. The unit is left as it was.
    std::copy(position, position + 3, self->position);
}

VYRM_METHOD(FrameGetPositionUnitsCMI0, "getPositionUnits", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kText)) {
    c.setText(0, util::fromLengthUnitToStr(c.object<Frame>(0)->positionUnit));
}

VYRM_METHOD(FrameSetPositionUnitsCMI0, "setPositionUnits", VyrmCMI, VYRM_TYPES(kFrame, kText), VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    // Only the unit changes: a position of 1, 2, 3 keeps those numbers and counts in the new unit
    // from then on. If the conversion throws, the assignment does not happen and the old unit
    // stays.
    self->positionUnit = c.kind(1, util::fromStrToLengthUnit);
}

VYRM_METHOD(FrameGetPosRefFrameCMI0, "getPosRefFrame", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kText)) {
    c.setText(0, c.object<Frame>(0)->posRefFrame);
}

VYRM_METHOD(FrameSetPosRefFrameCMI0, "setPosRefFrame", VyrmCMI, VYRM_TYPES(kFrame, kText), VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    // Goes through the toolkit's setter, while getPosRefFrame reads the field directly.
    self->setPosRefFrame(c.text(1));
}

VYRM_METHOD(FrameGetOrientationCMI0, "getOrientation", VyrmCMI, VYRM_TYPES(kFrame), VYRM_TYPES(kMatrix)) {
    c.setMatrix(0, c.object<Frame>(0)->orientation);
}

VYRM_METHOD(FrameGetOrientationStringCMI0, "getOrientationString", VyrmCMI, VYRM_TYPES(kFrame),
            VYRM_TYPES(kText)) {
    std::string text;
    // The two sizes tell to_string to format the nine numbers as 3 by 3. No brackets are added
    // here, unlike in getPositionString.
    util::to_string(text, c.object<Frame>(0)->orientation, 3, 3);
    c.setText(0, text);
}

VYRM_METHOD(FrameSetOrientationCMI0, "setOrientation", VyrmCMI, VYRM_TYPES(kFrame, kMatrix), VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    const double* orientation = c.matrix3x3(1);
    // All nine doubles are copied in the order matrix3x3 delivers them; nothing is transposed
    // here.
    std::copy(orientation, orientation + 9, self->orientation);
}

VYRM_METHOD(FrameGetOrientationUnitsCMI0, "getOrientationUnits", VyrmCMI, VYRM_TYPES(kFrame),
            VYRM_TYPES(kText)) {
    c.setText(0, util::fromAngleUnitToStr(c.object<Frame>(0)->orientationUnit));
}

VYRM_METHOD(FrameSetOrientationUnitsCMI0, "setOrientationUnits", VyrmCMI, VYRM_TYPES(kFrame, kText),
            VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    self->orientationUnit = c.kind(1, util::fromStrToAngleUnit);
}

VYRM_METHOD(FrameGetOrientationTypeCMI0, "getOrientationType", VyrmCMI, VYRM_TYPES(kFrame),
            VYRM_TYPES(kText)) {
    c.setText(0, util::fromRotTypeToStr(c.object<Frame>(0)->orientationType));
}

VYRM_METHOD(FrameSetOrientationTypeCMI0, "setOrientationType", VyrmCMI, VYRM_TYPES(kFrame, kText),
            VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    // Relabels the orientation without converting it: the nine numbers stay, so a caller who
    // changes the type has to set a matching orientation too.
    self->orientationType = c.kind(1, util::fromStrToRotType);
}

VYRM_METHOD(FrameGetOrientationRefFrameCMI0, "getOrientationRefFrame", VyrmCMI, VYRM_TYPES(kFrame),
            VYRM_TYPES(kText)) {
    c.setText(0, c.object<Frame>(0)->orientationRefFrame);
}

VYRM_METHOD(FrameSetOrientationRefFrameCMI0, "setOrientationRefFrame", VyrmCMI, VYRM_TYPES(kFrame, kText),
            VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    self->setOrientationRefFrame(c.text(1));
}

VYRM_METHOD(FrameSetAutoNameCMI0, "setAutoName", VyrmCMI, VYRM_TYPES(kFrame, kUInt32), VYRM_TYPES()) {
    auto self = c.object<Frame>(0);
    // The widening is unsigned, so the largest input, 4294967295, keeps its value in 64 bits.
    self->setAutoName(static_cast<std::uint64_t>(c.uint32(1)));
}

}  // namespace

// Declares the superclass first, then adds the handlers. A handler joins the class through its add
// line here, so a new VYRM_METHOD above needs one as well.
void FrameCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
    add<FrameFrameCMI0>(classObject);
    add<FrameFrameCMI1>(classObject);
    add<FrameGetIDCMI0>(classObject);
    add<FrameGetPositionCMI0>(classObject);
    add<FrameGetPositionStringCMI0>(classObject);
    add<FrameSetPositionCMI0>(classObject);
    add<FrameGetPositionUnitsCMI0>(classObject);
    add<FrameSetPositionUnitsCMI0>(classObject);
    add<FrameGetPosRefFrameCMI0>(classObject);
    add<FrameSetPosRefFrameCMI0>(classObject);
    add<FrameGetOrientationCMI0>(classObject);
    add<FrameGetOrientationStringCMI0>(classObject);
    add<FrameSetOrientationCMI0>(classObject);
    add<FrameGetOrientationUnitsCMI0>(classObject);
    add<FrameSetOrientationUnitsCMI0>(classObject);
    add<FrameGetOrientationTypeCMI0>(classObject);
    add<FrameSetOrientationTypeCMI0>(classObject);
    add<FrameGetOrientationRefFrameCMI0>(classObject);
    add<FrameSetOrientationRefFrameCMI0>(classObject);
    add<FrameSetAutoNameCMI0>(classObject);
}

}  // namespace vyr_toolkit_tvi
