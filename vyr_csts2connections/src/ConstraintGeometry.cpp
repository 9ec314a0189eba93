/*
 * Ties a typed position and axis to a part instance named by a path of uids. The uids, the joined
 * path and the placement sit in one constant block behind a shared pointer, so copies of a
 * geometry share it, and a 32-bit hash of the path is kept beside it. Instance tests go from
 * pointer to hash to path text, and equivalence runs them before it compares positions or axes.
 * Type names are read through a lookup table and written back through switches.
 */
#include "vyr_csts2connections/ConstraintGeometry.h"

#include "TextCase.h"
#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

namespace {

// An empty list still gives a path that is not empty; {"a", "b"} gives "a/b".
std::string joinPath(const std::vector<std::string>& instUids) {
    if (instUids.empty()) {
        return "CAD_Assembly";
    }
    std::string path = instUids.front();
    for (std::size_t i = 1; i < instUids.size(); ++i) {
        path += '/';
        path += instUids[i];
    }
    return path;
}

// h = h * 31 + c over the bytes, c as a signed 8-bit value, in 32 bits with wrap-around.
std::uint32_t hashPath(const std::string& path) {
    std::uint32_t h = 0;
    for (char c : path) {
        // The signed char cast gives the same hash on platforms where plain char is unsigned: a
        // byte 0xFF adds -1. The sum is kept unsigned because signed overflow would be undefined.
        // "ab" gives 97 * 31 + 98 = 3105.
        h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

// Exact on purpose of use: a match lets one placement stand in for the other, so no value may
// change. A quaternion and its negative describe one rotation but do not match here.
bool samePlacement(const Transform3& a, const Transform3& b) {
    const Quaternion& p = a.getRotation();
    const Quaternion& q = b.getRotation();
    const Vector3& s = a.getTranslation();
    const Vector3& t = b.getTranslation();
    return p.w() == q.w() && p.x() == q.x() && p.y() == q.y() && p.z() == q.z() && s.x() == t.x() &&
           s.y() == t.y() && s.z() == t.z();
}

}  // namespace

// What depends on the instance alone. It is reached through a pointer to const, so geometries can
// share it without one changing it for another; path is joinPath of uids.
struct ConstraintGeometry::Instance {
    std::vector<std::string> uids;
    std::string path;
    Transform3 transform;
};

const std::map<std::string, ConstraintGeometry::Type> ConstraintGeometry::s_zMapEnum =
    ConstraintGeometry::createEnumMap();

// Several names fold onto one type: a cone is handled as a Cylinder and an ellipse as a Circle.
// Keys must be lower case, since getType lowers its text before the lookup.
std::map<std::string, ConstraintGeometry::Type> ConstraintGeometry::createEnumMap() {
    std::map<std::string, Type> map;
    const std::pair<const char*, Type> entries[] = {{"point", Point},
                                                    {"line", Line},
                                                    {"plane", Plane},
                                                    {"cylinder", Cylinder},
                                                    {"ellipticalcylinder", Cylinder},
                                                    {"cone", Cylinder},
                                                    {"circle", Circle},
                                                    {"ellipse", Circle},
                                                    {"sphere", Sphere}};
    for (const auto& entry : entries) {
        map.insert(entry);  // never overwrites an existing key
    }
    return map;
}

ConstraintGeometry::ConstraintGeometry(Type type_, const std::vector<std::string>& instUids_,
                                       const Transform3& transform_, const Vector3& position_,
                                       const Vector3& axis_)
    : type(type_),
      originalType(type_),
      key(0),
      instance(std::make_shared<const Instance>(Instance{instUids_, joinPath(instUids_), transform_})),
      position(position_),
      axis(axis_) {
    // Taken in the body, where the instance exists whatever order the members are declared in.
    key = hashPath(instance->path);
}

ConstraintGeometry::ConstraintGeometry(Type type_, const std::vector<std::string>& instUids_,
                                       const Transform3& transform_, const Vector3& position_)
    : ConstraintGeometry(type_, instUids_, transform_, position_, Vector3(0, 0, 1)) {}

// Copies share the instance block instead of duplicating its strings; a move leaves the source's
// pointer null, which the accessors below allow for.
ConstraintGeometry::ConstraintGeometry(const ConstraintGeometry&) = default;
ConstraintGeometry::ConstraintGeometry(ConstraintGeometry&&) noexcept = default;
ConstraintGeometry& ConstraintGeometry::operator=(const ConstraintGeometry&) = default;
ConstraintGeometry& ConstraintGeometry::operator=(ConstraintGeometry&&) noexcept = default;
ConstraintGeometry::~ConstraintGeometry() = default;

// A geometry moved from has no instance; it reads as one with no uids and an empty path.
const std::vector<std::string>& ConstraintGeometry::getInstUids() const {
    // Static, so that the returned reference outlives the call.
    static const std::vector<std::string> none;
    return instance ? instance->uids : none;
}

const std::string& ConstraintGeometry::getInstUidPath() const {
    static const std::string none;
    return instance ? instance->path : none;
}

// A geometry moved from has the identity placement.
const Transform3& ConstraintGeometry::getTransform() const {
    static const Transform3 identity;
    return instance ? instance->transform : identity;
}

// The result points at the uids but owns the whole Instance, so the list stays valid after this
// geometry is gone and nothing is copied.
std::shared_ptr<const std::vector<std::string>> ConstraintGeometry::sharedInstUids() const {
    if (!instance) {
        return nullptr;
    }
    return std::shared_ptr<const std::vector<std::string>>(instance, &instance->uids);
}

// A name missing from the map is no error; it gives Unknown.
ConstraintGeometry::Type ConstraintGeometry::getType(const std::string& text) {
    const auto found = s_zMapEnum.find(toLowerAscii(text));
    return found == s_zMapEnum.end() ? Unknown : found->second;
}

std::string ConstraintGeometry::typeToString() const {
    switch (type) {
        case Point:
            return "Point";
        case Line:
            return "Line";
        case Plane:
            return "Plane";
        case Cylinder:
            return "Cylinder";
        case Circle:
            return "Circle";
        case Sphere:
            return "Sphere";
        default:
            return "Unknown";
    }
}

// The same three-letter texts as kGeometryKeyTexts in KeyRank.h; changing one side alone would
// make the two spellings of a kind differ.
std::string ConstraintGeometry::typeToShortString() const {
    switch (type) {
        case Point:
            return "Pnt";
        case Line:
            return "Lin";
        case Plane:
            return "Pln";
        case Cylinder:
            return "Cyl";
        case Circle:
            return "Cir";
        case Sphere:
            return "Sph";
        default:
            return "Unk";
    }
}

bool ConstraintGeometry::isOnInstanceOf(const ConstraintGeometry& other) const {
    if (instance == other.instance) {
        return true;
    }
    // Different hashes prove different paths, but equal ones prove nothing: "Aa" and "BB" both
    // give 2112. That is why the texts are still compared below.
    if (key != other.key) {
        return false;
    }
    // Read here rather than through getInstUidPath, which the library may not inline.
    static const std::string none;
    return (instance ? instance->path : none) == (other.instance ? other.instance->path : none);
}

// The caller must already know that both paths are equal, as Constraints2Connections::file does
// from isOnInstanceOf: only the placements are checked here, and key is left alone, so another
// path would no longer fit its hash. Sharing drops a duplicate block and lets later isOnInstanceOf
// calls stop at the pointer test.
void ConstraintGeometry::shareSamePathInstance(const ConstraintGeometry& other) {
    if (instance && other.instance && instance != other.instance &&
        samePlacement(instance->transform, other.instance->transform)) {
        instance = other.instance;
    }
}

bool ConstraintGeometry::isEquivalent(const ConstraintGeometry& other) const {
    if (type != other.type || !isOnInstanceOf(other)) {
        return false;
    }
    switch (type) {
        // The axis plays no part for points.
        case Point:
            return (position - other.position).norm2() < 1e-16;
        case Plane:
            // Parallel planes of one instance count as one: the positions are not compared.
            return Constraint::isParallel(axis, other.axis);
        // Also covers Sphere and Unknown. A shift along the common axis makes no difference: with
        // axis (0, 0, 1) through the origin, a position of (0, 0, 5) matches and (1, 0, 0) does
        // not.
        default:
            return Constraint::isParallel(axis, other.axis) &&
                   Constraint::isPointOnLine(position, axis, other.position);
    }
}

}  // namespace csts2connections
}  // namespace vyr
