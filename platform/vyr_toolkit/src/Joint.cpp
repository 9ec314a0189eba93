/*
 * Connects a base and a follower node through two frames and a list of primitives that describe
 * the allowed motion. The factory functions derive both frames from one position and axis, then
 * set the type and status. The other constructor takes ready frames and leaves type and primitives
 * to its caller, as the XML reader needs. The type and the primitive list are separate state:
 * setType changes only the type, while addMassLessConnectorPrims sets the type and appends
 * matching primitives.
 */
#include "vyr_toolkit/Joint.h"

#include <cmath>
#include <stdexcept>

#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit {
namespace {

// A rotation matrix whose third column is the unit axis; the identity for a zero axis.
void orientationAlong(const double* axis, double* matrix) {
    double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // The negated test also catches NaN, for which n > 0 is false. An infinite length is rejected
    // too, because dividing by it would leave no usable direction.
    if (!(n > 0) || !std::isfinite(n)) {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::copy(identity, identity + 9, matrix);
        return;
    }
    double z[3] = {axis[0] / n, axis[1] / n, axis[2] / n};
    // Any direction not parallel to z gives x.
    double helper[3] = {1, 0, 0};
    // If z lay along the helper, their cross product would be zero and the division by xn would
    // fail. Above 0.9 the helper therefore switches from the first to the second coordinate axis.
    if (std::fabs(z[0]) > 0.9) {
        helper[0] = 0;
        helper[1] = 1;
    }
    double x[3] = {helper[1] * z[2] - helper[2] * z[1], helper[2] * z[0] - helper[0] * z[2],
                   helper[0] * z[1] - helper[1] * z[0]};
    double xn = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& v : x)
        v /= xn;
    // y is z cross x, which makes the three columns right-handed. For axis (0,0,2), z is (0,0,1),
    // x is (0,-1,0) and y is (1,0,0). Both inputs are perpendicular unit vectors, so y needs no
    // scaling.
    double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    // Column by column, as the host stores a matrix and as a frame hands its values out.
    for (int r = 0; r < 3; ++r) {
        matrix[0 * 3 + r] = x[r];
        matrix[1 * 3 + r] = y[r];
        matrix[2 * 3 + r] = z[r];
    }
}

// Builds a frame whose position and orientation are both given relative to the node, which is
// referred to by name.
boost::shared_ptr<FrameRef> jointFrame(const boost::shared_ptr<MBModel>& model, const std::string& name,
                                       const boost::shared_ptr<MBBase>& node, const double* position,
                                       const double* axis, VyrtLengthUnit unit) {
    double orientation[9];
    orientationAlong(axis, orientation);
    // Each call draws a new id from the model, so a joint uses up two of them. Without a model the
    // id is 0.
    int id = model ? model->nextFrameId() : 0;
    // The name is copied at this moment; renaming the node later does not change the frame's
    // reference.
    std::string reference = node ? node->getName() : std::string();
    auto frame = boost::shared_ptr<Frame>(
        new Frame(name, id, position, unit, reference, orientation, VYRT_RAD, VYRT_ROT_MATRIX, reference));
    return boost::shared_ptr<FrameRef>(new FrameRef(frame));
}

}  // namespace

Joint::~Joint() = default;

// Both frames get the same position and axis and differ in name, id and reference node. A joint
// named "J" gets the frames "J_B" and "J_F".
Joint::Joint(const boost::shared_ptr<MBModel>& model, const boost::shared_ptr<MBBase>& base,
             const boost::shared_ptr<MBBase>& follower, const double* position, const double* axis,
             VyrtLengthUnit unit, const std::string& name)
    : MBBase(name),
      type(VYRT_JOINT_UNKNOWN),
      base_(base),
      follower_(follower),
      baseFrame_(jointFrame(model, name + "_B", base, position, axis, unit)),
      followerFrame_(jointFrame(model, name + "_F", follower, position, axis, unit)) {}

// Takes frames that already exist, so no frame ids are drawn. The type stays unknown until the
// caller sets it.
Joint::Joint(const std::string& name, const boost::shared_ptr<MBBase>& base,
             const boost::shared_ptr<MBBase>& follower, const boost::shared_ptr<FrameRef>& baseFrame,
             const boost::shared_ptr<FrameRef>& followerFrame)
    : MBBase(name),
      type(VYRT_JOINT_UNKNOWN),
      base_(base),
      follower_(follower),
      baseFrame_(baseFrame),
      followerFrame_(followerFrame) {}

Joint* Joint::mbCreateWeldJoint(const boost::shared_ptr<MBModel>& model,
                                const boost::shared_ptr<MBBase>& base,
                                const boost::shared_ptr<MBBase>& follower, const double* position,
                                const double* axis, VyrtLengthUnit unit, const std::string& name) {
    // A joint needs two different nodes. The test compares pointers, so two separate nodes with
    // equal names are accepted. On null the caller has no object to release; otherwise it owns the
    // raw pointer.
    if (!base || !follower || base == follower)
        return nullptr;
    auto* joint = new Joint(model, base, follower, position, axis, unit, name);
    joint->type = VYRT_JOINT_WELD;
    // The primitive names its frame by text, so this suffix must match the one the constructor
    // gives the base frame.
    joint->addPrimitive(VYRT_PRIM_WELD, axis, name + "_B");
    joint->status = "Created";
    return joint;
}

Joint* Joint::mbCreateSixDOFJoint(const boost::shared_ptr<MBModel>& model,
                                  const boost::shared_ptr<MBBase>& base,
                                  const boost::shared_ptr<MBBase>& follower, const double* position,
                                  const double* axis, VyrtLengthUnit unit, const std::string& name) {
    if (!base || !follower || base == follower)
        return nullptr;
    auto* joint = new Joint(model, base, follower, position, axis, unit, name);
    // All motion is free, so no primitive is added. Reading a model with
    // DROP_EMPTY_SUBSYSTEMS_AND_JOINTS removes such a joint, because it tests for an empty
    // primitive list.
    joint->type = VYRT_JOINT_SIXDOF;
    joint->status = "Created";
    return joint;
}

void Joint::addPrimitive(const boost::shared_ptr<Primitive>& primitive) {
    // Null is refused here, so users of getPrimitiveAt, such as the XML writer, can rely on a real
    // object.
    if (!primitive)
        throw std::invalid_argument("Joint " + name_ + ": no primitive to add");
    primitives_.push_back(primitive);
}

void Joint::addPrimitive(VyrtPrimType primitiveType, const double* axis, const std::string& refFrame) {
    primitives_.push_back(boost::shared_ptr<Primitive>(new Primitive(primitiveType, axis, refFrame)));
}

std::size_t Joint::getPrimitiveCount() const {
    return primitives_.size();
}

boost::shared_ptr<const Primitive> Joint::getPrimitiveAt(std::size_t index) const {
    // With two primitives the valid indexes are 0 and 1; index 2 throws.
    if (index >= primitives_.size())
        throw std::out_of_range("Joint " + name_ + " has no primitive " + std::to_string(index) +
                                " (it has " + std::to_string(primitives_.size()) + ")");
    return primitives_[index];
}

void Joint::setType(std::string typeName) {
    CadFaults::enter("Joint::setType");
    // An unrecognised name gives VYRT_JOINT_UNKNOWN without an error. The primitives stay as they
    // were.
    type = util::fromStrToJointType(typeName);
}

void Joint::setStatus(const std::string& status_) {
    status = status_;
}

std::string Joint::getTypeName() const {
    return util::fromJointTypeToStr(type);
}

// Translates a joint type into primitives and appends them without clearing earlier ones, so a
// second call adds to the list. The second vector and frame are read only for universal,
// rectangular and planar joints.
void Joint::addMassLessConnectorPrims(VyrtJointType jointType, const double* vector1,
                                      const std::string& frame1, const double* vector2,
                                      const std::string& frame2) {
    type = jointType;
    switch (jointType) {
        case VYRT_JOINT_REVOLUTE:
            addPrimitive(VYRT_PRIM_REVOLUTE, vector1, frame1);
            break;
        case VYRT_JOINT_PRISMATIC:
            addPrimitive(VYRT_PRIM_PRISMATIC, vector1, frame1);
            break;
        case VYRT_JOINT_CYLINDRICAL:
            // Sliding and turning share one axis, so both primitives use the first vector and
            // frame.
            addPrimitive(VYRT_PRIM_PRISMATIC, vector1, frame1);
            addPrimitive(VYRT_PRIM_REVOLUTE, vector1, frame1);
            break;
        case VYRT_JOINT_UNIVERSAL:
            addPrimitive(VYRT_PRIM_REVOLUTE, vector1, frame1);
            addPrimitive(VYRT_PRIM_REVOLUTE, vector2, frame2);
            break;
        case VYRT_JOINT_RECTANGULAR:
            addPrimitive(VYRT_PRIM_PRISMATIC, vector1, frame1);
            addPrimitive(VYRT_PRIM_PRISMATIC, vector2, frame2);
            break;
        // The braces limit the scope of normal; without them the later case labels would jump past
        // its initialisation, which does not compile.
        case VYRT_JOINT_PLANAR: {
            addPrimitive(VYRT_PRIM_PRISMATIC, vector1, frame1);
            addPrimitive(VYRT_PRIM_PRISMATIC, vector2, frame2);
            // The rotation axis is the cross product of the two sliding directions. For (1,0,0)
            // and (0,1,0) it is (0,0,1). It is passed on without being scaled to unit length.
            double normal[3] = {vector1[1] * vector2[2] - vector1[2] * vector2[1],
                                vector1[2] * vector2[0] - vector1[0] * vector2[2],
                                vector1[0] * vector2[1] - vector1[1] * vector2[0]};
            addPrimitive(VYRT_PRIM_REVOLUTE, normal, frame1);
            break;
        }
        case VYRT_JOINT_SPHERICAL:
            addPrimitive(VYRT_PRIM_SPHERICAL, vector1, frame1);
            break;
        case VYRT_JOINT_WELD:
            addPrimitive(VYRT_PRIM_WELD, vector1, frame1);
            break;
        default:
            break;  // six degrees of freedom and unknown types need no primitive
    }
}

boost::shared_ptr<FrameRef> Joint::getBaseFrame() const {
    return baseFrame_;
}

boost::shared_ptr<FrameRef> Joint::getFollowerFrame() const {
    return followerFrame_;
}

boost::shared_ptr<MBBase> Joint::getBase() const {
    return base_;
}

boost::shared_ptr<MBBase> Joint::getFollower() const {
    return follower_;
}

}  // namespace vyr_toolkit
