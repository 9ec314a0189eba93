#pragma once

// An independent count of the freedom an instance pair keeps. Each constraint, linearised at the
// assembly's configuration, gives rows r with r . (w, v) = 0 on the twist of the follower instance
// relative to the base (w its angular velocity, v the velocity of the point at the assembly origin,
// so a point x of the follower moves with v + w x x). The rank of the stacked rows, taken by SVD,
// is the number of freedoms removed. A joint gives rows from its own frames in the same way, so the
// two sets can be compared as spaces, not only counted.

#include <Eigen/Dense>
#include <optional>
#include <vector>

#include "FrameReadback.h"

namespace dof {

using namespace fixture;
using Row = Eigen::Matrix<double, 1, 6>;
using Rows = std::vector<Row>;
using E3 = Eigen::Vector3d;

inline Row rotationRow(const E3& e) {
    Row r;
    r << e.transpose(), 0, 0, 0;
    return r;
}

// The follower's point x must not move along e.
inline Row pointRow(const E3& x, const E3& e) {
    Row r;
    r << x.cross(e).transpose(), e.transpose();
    return r;
}

inline void addPoint(Rows& rows, const E3& x) {
    for (int i = 0; i < 3; ++i) {
        rows.push_back(pointRow(x, E3::Unit(i)));
    }
}

inline void addAllRotations(Rows& rows) {
    for (int i = 0; i < 3; ++i) {
        rows.push_back(rotationRow(E3::Unit(i)));
    }
}

// Two unit directions across d.
inline std::pair<E3, E3> across(const E3& d) {
    const E3 helper = std::abs(d.x()) < 0.9 ? E3::UnitX() : E3::UnitY();
    const E3 e1 = d.cross(helper).normalized();
    return {e1, d.cross(e1).normalized()};
}

// Rotations across d are locked.
inline void addDirection(Rows& rows, const E3& d) {
    const auto [e1, e2] = across(d);
    rows.push_back(rotationRow(e1));
    rows.push_back(rotationRow(e2));
}

// The point x of the follower stays on the line along d.
inline void addOnLine(Rows& rows, const E3& x, const E3& d) {
    const auto [e1, e2] = across(d);
    rows.push_back(pointRow(x, e1));
    rows.push_back(pointRow(x, e2));
}

struct WorldGeometry {
    G::Type type;
    G::Type originalType;
    E3 position;
    E3 axis;
};

inline WorldGeometry inWorld(const G& g) {
    const Vector3 p = g.getTransform().xformPoint(g.getPosition());
    const Vector3 d = g.getTransform().xformDir(g.getAxis());
    return {g.getType(), g.getOriginalType(), p.eigen(), d.eigen().normalized()};
}

// The rows of one constraint, with `follower` the instance that moves; nothing for a constraint
// this model does not describe (tangency, unknown types).
inline std::optional<Rows> constraintRows(const C& c, const std::string& follower) {
    const bool oneMoves = c.getGeometryOne().getInstUidPath() == follower;
    const WorldGeometry f = inWorld(oneMoves ? c.getGeometryTwo() : c.getGeometryOne());
    const WorldGeometry m = inWorld(oneMoves ? c.getGeometryOne() : c.getGeometryTwo());
    auto both = [&](G::Type a, G::Type b) { return f.type == a && m.type == b; };
    auto either = [&](G::Type a, G::Type b) { return both(a, b) || both(b, a); };
    const WorldGeometry& point = f.type == G::Point ? f : m;
    const WorldGeometry& other = f.type == G::Point ? m : f;
    Rows rows;
    switch (c.getType()) {
        case C::Rigid:
            addAllRotations(rows);
            addPoint(rows, m.position);
            return rows;
        case C::Coincident:
            if (f.originalType == G::Circle && m.originalType == G::Circle) {
                // Two circles on one another: same centre and axis.
                addDirection(rows, f.axis);
                addPoint(rows, m.position);
            } else if (both(G::Point, G::Point)) {
                addPoint(rows, m.position);
            } else if (both(G::Line, G::Line)) {
                addDirection(rows, f.axis);
                addOnLine(rows, m.position, f.axis);
            } else if (both(G::Plane, G::Plane)) {
                addDirection(rows, f.axis);
                rows.push_back(pointRow(m.position, f.axis));
            } else if (either(G::Point, G::Line)) {
                addOnLine(rows, point.position, other.axis);
            } else if (either(G::Point, G::Plane)) {
                rows.push_back(pointRow(point.position, other.axis));
            } else {
                return std::nullopt;
            }
            return rows;
        case C::Concentric:
            if (!both(G::Cylinder, G::Cylinder)) {
                return std::nullopt;
            }
            addDirection(rows, f.axis);
            addOnLine(rows, m.position, f.axis);
            return rows;
        case C::Distance:
            if (both(G::Point, G::Point)) {
                rows.push_back(pointRow(m.position, m.position - f.position));
            } else if (both(G::Plane, G::Plane)) {
                addDirection(rows, f.axis);
                rows.push_back(pointRow(m.position, f.axis));
            } else if (both(G::Line, G::Line)) {
                // Parallel lines at a fixed distance.
                const E3 offset = m.position - f.position;
                addDirection(rows, f.axis);
                rows.push_back(pointRow(m.position, (offset - offset.dot(f.axis) * f.axis).normalized()));
            } else if (either(G::Point, G::Plane)) {
                rows.push_back(pointRow(point.position, other.axis));
            } else {
                return std::nullopt;
            }
            return rows;
        case C::Parallel:
            addDirection(rows, f.axis);
            return rows;
        case C::Perpendicular:
        case C::Angle:
            rows.push_back(rotationRow(m.axis.cross(f.axis).normalized()));
            return rows;
        default:
            return std::nullopt;
    }
}

// The rows of a joint, from its frames.
inline Rows jointRows(const Connection& connection, const std::vector<C>& group) {
    const Transform3 base = worldPlacement(group, connection.getBaseFrame());
    const E3 o = base.getTranslation().eigen();
    const E3 x = axisOf(base, Vector3::I()).eigen();
    const E3 y = axisOf(base, Vector3::J()).eigen();
    const E3 z = axisOf(base, Vector3::K()).eigen();
    Rows rows;
    switch (connection.getType()) {
        case Connection::Weld:
            addAllRotations(rows);
            addPoint(rows, o);
            break;
        case Connection::Revolute:
            addPoint(rows, o);
            rows.push_back(rotationRow(x));
            rows.push_back(rotationRow(y));
            break;
        case Connection::Prismatic:
            addAllRotations(rows);
            rows.push_back(pointRow(o, x));
            rows.push_back(pointRow(o, y));
            break;
        case Connection::Cylindrical:
            rows.push_back(rotationRow(x));
            rows.push_back(rotationRow(y));
            rows.push_back(pointRow(o, x));
            rows.push_back(pointRow(o, y));
            break;
        case Connection::Planar:
            rows.push_back(rotationRow(x));
            rows.push_back(rotationRow(y));
            rows.push_back(pointRow(o, z));
            break;
        case Connection::Spherical:
            addPoint(rows, o);
            break;
        case Connection::Universal:
            addPoint(rows, o);
            rows.push_back(rotationRow(z));
            break;
        case Connection::Rectangular:
            addAllRotations(rows);
            rows.push_back(pointRow(o, z));
            break;
        case Connection::Cartesian:
            addAllRotations(rows);
            break;
        case Connection::Parallel:
            rows.push_back(rotationRow(x));
            rows.push_back(rotationRow(y));
            break;
        case Connection::Perpendicular: {
            const Transform3 follower = worldPlacement(group, connection.getFollowerFrame());
            rows.push_back(rotationRow(axisOf(follower, Vector3::K()).eigen().cross(z)));
            break;
        }
        case Connection::Distance: {
            const E3 f = worldPlacement(group, connection.getFollowerFrame()).getTranslation().eigen();
            rows.push_back(pointRow(f, f - o));
            break;
        }
        default:
            ADD_FAILURE() << "no model for joint " << connection.getTypeName();
    }
    return rows;
}

inline int rankOf(const Rows& rows) {
    if (rows.empty()) {
        return 0;
    }
    Eigen::MatrixXd m(rows.size(), 6);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m.row(static_cast<Eigen::Index>(i)) = rows[i];
    }
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(m);
    const auto& s = svd.singularValues();
    const double threshold = 1e-9 * std::max(1.0, s(0));
    int rank = 0;
    for (Eigen::Index i = 0; i < s.size(); ++i) {
        rank += s(i) > threshold ? 1 : 0;
    }
    return rank;
}

inline Rows stacked(Rows a, const Rows& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace dof
