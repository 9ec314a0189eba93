// Frames, frame references, grounds, placements, body references and primitives.

#include <algorithm>
#include <string>

#include "vyr_toolkit/BodyRef.h"
#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/FrameRef.h"
#include "vyr_toolkit/Ground.h"
#include "vyr_toolkit/Primitive.h"
#include "vyr_toolkit/Transform.h"

namespace vyr_toolkit {
namespace {
// The sizes of these defaults, nine values and three, match what the constructors below copy, so
// each can stand in for an array from a caller.
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kZero[3] = {0, 0, 0};
const double kZAxis[3] = {0, 0, 1};
}  // namespace

// Identity rotation, no shift and scale 1. BodyRef and SubsystemRef constructors that don't name
// Transform in their initialiser list get this placement.
Transform::Transform() : Transform(kIdentity, kZero, 1.0) {}

// Reads nine values from rotation_ and three from translation_, so both must point to at least
// that many. The values are copied, so the caller's arrays need not outlive the call.
Transform::Transform(const double* rotation_, const double* translation_, double scale_) : scale(scale_) {
    std::copy(rotation_, rotation_ + 9, rotation);
    std::copy(translation_, translation_ + 3, translation);
}

Transform::~Transform() = default;

Frame::Frame(const std::string& name, int id_, const double* position_, VyrtLengthUnit positionUnit_,
             const std::string& posRefFrame_, const double* orientation_, VyrtAngleUnit orientationUnit_,
             VyrtRotType orientationType_, const std::string& orientationRefFrame_)
    : MBBase(name),
      id(id_),
      positionUnit(positionUnit_),
      posRefFrame(posRefFrame_),
      orientationUnit(orientationUnit_),
      orientationType(orientationType_),
      orientationRefFrame(orientationRefFrame_) {
    std::copy(position_, position_ + 3, position);
    std::copy(orientation_, orientation_ + 9, orientation);
}

// Delegates to the full constructor: position zero, identity orientation as a matrix, and empty
// names for both reference frames. Only the position unit is left to the caller.
Frame::Frame(const std::string& name, int id_, VyrtLengthUnit positionUnit_)
    : Frame(name, id_, kZero, positionUnit_, "", kIdentity, VYRT_RAD, VYRT_ROT_MATRIX, "") {}

void Frame::setPosRefFrame(const std::string& name) {
    posRefFrame = name;
}

void Frame::setOrientationRefFrame(const std::string& name) {
    orientationRefFrame = name;
}

// Overwrites whatever name the frame had; number 7 gives "Frame_7".
void Frame::setAutoName(std::uint64_t number) {
    name_ = "Frame_" + std::to_string(number);
}

FrameRef::FrameRef(const boost::shared_ptr<Frame>& frame) : frame_(frame) {}

// A reference without a frame answers with an empty name instead of following a null pointer.
std::string FrameRef::getName() const {
    return frame_ ? frame_->getName() : std::string();
}

boost::shared_ptr<Frame> FrameRef::getFrame() const {
    return frame_;
}

void FrameRef::setFrame(const boost::shared_ptr<Frame>& frame) {
    frame_ = frame;
}

Ground::Ground(const std::string& name, const boost::shared_ptr<Frame>& frame)
    : MBBase(name), frame_(frame) {}

boost::shared_ptr<Frame> Ground::getFrame() const {
    return frame_;
}

BodyRef::BodyRef(const std::string& name, const boost::shared_ptr<Body>& body, const double* rotation,
                 const double* translation, double scale)
    : MBBase(name), Transform(rotation, translation, scale), body_(body) {}

// Transform is not named here, so its default constructor supplies the neutral placement.
BodyRef::BodyRef(const std::string& name, const boost::shared_ptr<Body>& body) : MBBase(name), body_(body) {}

boost::shared_ptr<Body> BodyRef::getBody() const {
    return body_;
}

Primitive::Primitive(VyrtPrimType type_, const double* axis_, const std::string& refFrame_)
    : type(type_), refFrame(refFrame_) {
    std::copy(axis_, axis_ + 3, axis);
}

// Without an axis from the caller the primitive points along z, with an empty reference frame
// name.
Primitive::Primitive(VyrtPrimType type_) : Primitive(type_, kZAxis, "") {}

// Takes three values as they are: {0, 0, 2} is stored with length 2, not normalised.
void Primitive::setAxis(const double* axis_) {
    std::copy(axis_, axis_ + 3, axis);
}

void Primitive::setRefFrame(const std::string& name) {
    refFrame = name;
}

}  // namespace vyr_toolkit

namespace vyr_toolkit {
Frame::~Frame() = default;
FrameRef::~FrameRef() = default;
Ground::~Ground() = default;
BodyRef::~BodyRef() = default;
Primitive::~Primitive() = default;
}  // namespace vyr_toolkit
