/*
 * Keeps the contents of a subsystem in lists of shared pointers and lets subsystems place one
 * another through SubsystemRef, which adds a placement to a shared Subsystem. The add methods go
 * through checkedAdd, which refuses null, and the indexed getters and removals go through
 * checkedAt, which refuses a bad index; both put the subsystem's name into the exception text.
 * Adding a subsystem reference first walks the tree below it, so that ownership never closes into
 * a ring. The root body sits outside the lists and can be made on first request.
 */
#include "vyr_toolkit/Subsystem.h"

#include <set>
#include <stdexcept>

#include "vyr_toolkit/SubsystemRef.h"

namespace vyr_toolkit {
namespace {

// Returns a reference into the list, so it holds only until the list changes. An index equal to
// the size is already out of range: index 2 in a list of two throws, with "it has 2" in the text.
// The argument what serves only the message.
template <class T>
const T& checkedAt(const std::vector<T>& list, std::size_t index, const std::string& owner,
                   const char* what) {
    if (index >= list.size())
        throw std::out_of_range("Subsystem " + owner + " has no " + what + " " + std::to_string(index) +
                                " (it has " + std::to_string(list.size()) + ")");
    return list[index];
}

template <class T>
void checkedAdd(std::vector<T>& list, const T& element, const std::string& owner, const char* what) {
    // The test comes before the list is touched, so a refused element leaves it unchanged.
    if (!element)
        throw std::invalid_argument("Subsystem " + owner + ": no " + what + " to add");
    list.push_back(element);
}

}  // namespace

Subsystem::~Subsystem() = default;
SubsystemRef::~SubsystemRef() = default;

Subsystem::Subsystem(const std::string& name) : MBBase(name), rigid(false) {}

// Gives null when the node is null or not a Subsystem; otherwise the result shares ownership with
// the node.
boost::shared_ptr<Subsystem> Subsystem::dynamiccast(const boost::shared_ptr<MBBase>& node) {
    return boost::dynamic_pointer_cast<Subsystem>(node);
}

void Subsystem::addBodyRef(const boost::shared_ptr<BodyRef>& bodyRef) {
    checkedAdd(bodyRefs_, bodyRef, name_, "body reference");
}
std::size_t Subsystem::getBodyRefCount() const {
    return bodyRefs_.size();
}
boost::shared_ptr<BodyRef> Subsystem::getBodyRefAt(std::size_t index) const {
    return checkedAt(bodyRefs_, index, name_, "body reference");
}

void Subsystem::addPort(const boost::shared_ptr<FrameRef>& port) {
    checkedAdd(ports_, port, name_, "port");
}
std::size_t Subsystem::getPortCount() const {
    return ports_.size();
}
boost::shared_ptr<const FrameRef> Subsystem::getPortAt(std::size_t index) const {
    return checkedAt(ports_, index, name_, "port");
}

void Subsystem::addGround(const boost::shared_ptr<Ground>& ground) {
    checkedAdd(grounds_, ground, name_, "ground");
}
std::size_t Subsystem::getGroundCount() const {
    return grounds_.size();
}
boost::shared_ptr<Ground> Subsystem::getGroundAt(std::size_t index) const {
    return checkedAt(grounds_, index, name_, "ground");
}

void Subsystem::addJoint(const boost::shared_ptr<Joint>& joint) {
    checkedAdd(joints_, joint, name_, "joint");
}
std::size_t Subsystem::getJointCount() const {
    return joints_.size();
}
boost::shared_ptr<Joint> Subsystem::getJointAt(std::size_t index) const {
    return checkedAt(joints_, index, name_, "joint");
}
void Subsystem::removeJointAt(std::size_t index) {
    // Called only for its exception; erasing at or past the end would be undefined behaviour.
    checkedAt(joints_, index, name_, "joint");
    // Later joints move down by one: after removing index 1 of three, the old index 2 is index 1.
    // A loop that removes several should therefore run from the back.
    joints_.erase(joints_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Subsystem::addSubsystemRef(const boost::shared_ptr<SubsystemRef>& reference) {
    // Subsystems keep what they reference alive, so one that placed itself, directly or further down,
    // would never be freed (and its tree would have no end).
    std::vector<const Subsystem*> pending;
    // A null reference leaves the walk with nothing to do and is refused by checkedAdd at the end.
    if (reference)
        pending.push_back(reference->getSubsystem().get());
    std::set<const Subsystem*> seen;
    while (!pending.empty()) {
        const Subsystem* s = pending.back();
        pending.pop_back();
        // Skips references without a subsystem, and subsystems already visited. One that is placed
        // many times is thus expanded only once, however often the tree leads to it.
        if (s == nullptr || !seen.insert(s).second)
            continue;
        // If A already places B, adding a reference to A in B starts with A, goes on to A's
        // reference to B, and throws there. A direct self-placement is caught on the first round.
        if (s == this)
            throw std::invalid_argument("Subsystem " + name_ + " cannot contain itself");
        // The elements can be followed without a null test because checkedAdd let no null
        // reference into the list.
        for (const auto& r : s->subsystemRefs_)
            pending.push_back(r->getSubsystem().get());
    }
    // Comes last, so the list is still unchanged when the walk throws.
    checkedAdd(subsystemRefs_, reference, name_, "subsystem reference");
}
std::size_t Subsystem::getSubsystemRefCount() const {
    return subsystemRefs_.size();
}
boost::shared_ptr<SubsystemRef> Subsystem::getSubsystemRefAt(std::size_t index) const {
    return checkedAt(subsystemRefs_, index, name_, "subsystem reference");
}
void Subsystem::removeSubsystemRefAt(std::size_t index) {
    // As for joints, this call is there for its exception, and later references move down by one.
    checkedAt(subsystemRefs_, index, name_, "subsystem reference");
    subsystemRefs_.erase(subsystemRefs_.begin() + static_cast<std::ptrdiff_t>(index));
}

boost::shared_ptr<BodyRef> Subsystem::getRootBodyRef() const {
    return rootBodyRef_;
}

// Null is accepted and drops the root, after which getOrCreateRootBodyRef builds a new one.
void Subsystem::setRootBodyRef(const boost::shared_ptr<BodyRef>& root) {
    rootBodyRef_ = root;
}

boost::shared_ptr<BodyRef> Subsystem::getOrCreateRootBodyRef(VyrtMassUnit massUnit,
                                                             VyrtInertiaUnit inertiaUnit,
                                                             VyrtVolUnit volumeUnit,
                                                             VyrtSAreaUnit sAreaUnit) {
    // The units count only when the body is made. Once a root exists, later calls return it
    // unchanged, whatever units they pass.
    if (!rootBodyRef_) {
        const double noInertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The body starts with zero mass, inertia, volume and area. A subsystem "Arm" gets the
        // body "Arm_RootBody" and the reference "Arm_RootBodyRef", named from its name at this
        // moment.
        boost::shared_ptr<Body> body(new Body(name_ + "_RootBody", 0.0, massUnit, noInertia, inertiaUnit, 0.0,
                                              volumeUnit, 0.0, sAreaUnit, ""));
        rootBodyRef_.reset(new BodyRef(name_ + "_RootBodyRef", body));
    }
    return rootBodyRef_;
}

void Subsystem::setCGFrame(const boost::shared_ptr<Frame>& frame) {
    cgFrame_ = frame;
}
boost::shared_ptr<const Frame> Subsystem::getCGFrame() const {
    return cgFrame_;
}
void Subsystem::setOriginFrame(const boost::shared_ptr<Frame>& frame) {
    originFrame_ = frame;
}
boost::shared_ptr<const Frame> Subsystem::getOriginFrame() const {
    return originFrame_;
}

// The CG and origin frames are not looked at: a subsystem that has only those still counts as
// empty, while one with just a root body does not.
bool Subsystem::isEmpty() const {
    return bodyRefs_.empty() && ports_.empty() && grounds_.empty() && joints_.empty() &&
           subsystemRefs_.empty() && !rootBodyRef_;
}

SubsystemRef::SubsystemRef(const std::string& name, const boost::shared_ptr<Subsystem>& subsystem,
                           const double* rotation, const double* translation, double scale)
    : MBBase(name), Transform(rotation, translation, scale), subsystem_(subsystem) {}

SubsystemRef::SubsystemRef(const std::string& name, const boost::shared_ptr<Subsystem>& subsystem)
    : MBBase(name), subsystem_(subsystem) {}

boost::shared_ptr<Subsystem> SubsystemRef::getSubsystem() const {
    return subsystem_;
}

}  // namespace vyr_toolkit
