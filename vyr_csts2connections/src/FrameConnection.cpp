/*
 * Builds the results: a frame is a placement with the uids of its instance, and a connection joins
 * a base and a follower frame under a joint type. Copied frames share one uid list through a
 * pointer that may be null, which reads as an empty list. A connection either copies its
 * constraints when built or starts with none.
 */
#include "vyr_csts2connections/Connection.h"
#include "vyr_csts2connections/Frame.h"

namespace vyr {
namespace csts2connections {

Frame::Frame() = default;
// Copies the list once into a block of its own, which copies of the frame then share.
Frame::Frame(const Transform3& transform_, const std::vector<std::string>& instUids_)
    : transform(transform_), instUids(std::make_shared<const std::vector<std::string>>(instUids_)) {}
// Takes the pointer as it is, so a list from ConstraintGeometry::sharedInstUids is shared with the
// geometry's instance and keeps it alive.
Frame::Frame(const Transform3& transform_, SharedUids instUids_)
    : transform(transform_), instUids(std::move(instUids_)) {}
Frame::Frame(const Frame&) = default;
Frame::Frame(Frame&&) noexcept = default;
Frame& Frame::operator=(const Frame&) = default;
Frame& Frame::operator=(Frame&&) noexcept = default;
Frame::~Frame() = default;

const std::vector<std::string>& Frame::getInstUids() const {
    static const std::vector<std::string> none;
    return instUids ? *instUids : none;
}

Connection::Connection(Type type_, const std::vector<Constraint>& constraints_)
    : type(type_), constraints(constraints_) {}

Connection::Connection(Type type_, const Frame& base, const Frame& follower,
                       const std::vector<Constraint>& constraints_)
    : type(type_), constraints(constraints_), baseFrame(base), followerFrame(follower) {}

// Starts without constraints, which avoids a copy; computeConnection moves them in through
// setConstraints afterwards.
Connection::Connection(Type type_, const Frame& base, const Frame& follower, FromRules)
    : type(type_), baseFrame(base), followerFrame(follower) {}

Connection::Connection(Type type_, const Frame& base, const Frame& follower, const std::u16string& name_)
    : type(type_), baseFrame(base), followerFrame(follower), isTranslated(false), name(name_) {}

Connection::Connection(const Connection&) = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(const Connection&) = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

std::string Connection::getTypeName() const {
    // Indexed by the value of Type, so the order must follow the enum: value 12 reads as
    // "Revolute". A type inserted in the enum needs its name at the same place here.
    static const char* const names[] = {
        "SixDof",      "Bearing",   "Bushing", "Cartesian", "ConstantVelocity", "Cylindrical",   "Gimbal",
        "LeadScrew",   "PinSlot",   "Planar",  "Prismatic", "Rectangular",      "Revolute",      "Spherical",
        "Telescoping", "Universal", "Weld",    "Parallel",  "Distance",         "Perpendicular", "Unknown",
        "Failed"};
    const int index = static_cast<int>(type);
    // The bound follows the array's length; with 22 names, -1 and 22 both give "Unknown".
    if (index < 0 || index >= static_cast<int>(sizeof(names) / sizeof(names[0]))) {
        return "Unknown";
    }
    return names[index];
}

}  // namespace csts2connections
}  // namespace vyr
