/*
 * Turns stored entity data into dispatch objects for faces, edges, vertices and work features,
 * together with the surface and curve objects behind their geometry. referencedEntity finds the
 * data a reference names and passes it to entity, which moves it into the coordinates of the
 * path's top and adds the members that suit its kind. An empty path gives the entity itself, any
 * other path its proxy. Handlers hold copies of the placed data, so an object keeps the geometry
 * it was made with.
 */
#include <cmath>

#include "Objects.h"
#include "inventor/InventorIds.h"
#include "inventor/OccurrenceData.h"

namespace inventor::objects {

namespace {

using Document = std::shared_ptr<DocumentData>;

// One kind's class names and type codes, for the entity itself and for its proxy in an assembly.
struct KindNames {
    const char* own;
    const char* proxy;
    LONG ownType;
    LONG proxyType;
};

KindNames namesOf(EntityKind kind) {
    switch (kind) {
        case EntityKind::Face:
            return {"Face", "FaceProxy", code::Face, code::FaceProxy};
        case EntityKind::Edge:
            return {"Edge", "EdgeProxy", code::Edge, code::EdgeProxy};
        case EntityKind::Vertex:
            return {"Vertex", "VertexProxy", code::Vertex, code::VertexProxy};
        case EntityKind::WorkPlane:
            return {"WorkPlane", "WorkPlaneProxy", code::WorkPlane, code::WorkPlaneProxy};
        case EntityKind::WorkAxis:
            return {"WorkAxis", "WorkAxisProxy", code::WorkAxis, code::WorkAxisProxy};
        case EntityKind::WorkPoint:
            return {"WorkPoint", "WorkPointProxy", code::WorkPoint, code::WorkPointProxy};
    }
    // Reached for a value outside the listed kinds, which gets type code 0.
    return {"Entity", "EntityProxy", 0, 0};
}

// The entity's geometry moved into the coordinates of the path's top.
EntityData placed(const EntityData& e, const Matrix4& m) {
    // Starts from a copy, so radii and the half angle pass through unchanged; the path's
    // transforms must therefore be free of scale. The axis goes through transformVector, as a
    // direction must not take on the translation.
    EntityData out = e;
    out.position = transformPoint(m, e.position);
    out.endPoint = transformPoint(m, e.endPoint);
    out.axis = transformVector(m, e.axis);
    return out;
}

// The point is captured by value, since the caller's data may be gone by the time the property is
// read.
void pointMember(const Session& s, DispatchObject* object, DISPID id, const std::string& name,
                 const Vector3& p) {
    object->property(id, name, [s, p](Invocation& call) { return call.returnObject(point(s, p)); });
}

void unitMember(const Session& s, DispatchObject* object, DISPID id, const std::string& name,
                const Vector3& v) {
    object->property(id, name, [s, v](Invocation& call) { return call.returnObject(unitVector(s, v)); });
}

void numberMember(const Session& s, DispatchObject* object, DISPID id, const std::string& name, double v) {
    object->property(id, name, [s, v](Invocation& call) { return call.returnNumber(v); });
}

// Picks the object by the stored geometry type. The surfaces use the same fields in different
// ways: position is a base point for a cylinder but the centre of a torus, and radius is the
// torus's major radius.
IDispatch* surfaceGeometry(const Session& s, const EntityData& e) {
    switch (e.geometryType) {
        case code::PlaneSurface:
            return plane(s, e.position, e.axis);
        case code::CylinderSurface: {
            DispatchObject* object = make(s, "Cylinder", narrow(e.name));
            pointMember(s, object, dispid::CylinderBasePoint, "BasePoint", e.position);
            unitMember(s, object, dispid::CylinderAxisVector, "AxisVector", e.axis);
            numberMember(s, object, dispid::CylinderRadius, "Radius", e.radius);
            return object;
        }
        case code::ConeSurface: {
            DispatchObject* object = make(s, "Cone", narrow(e.name));
            pointMember(s, object, dispid::ConeBasePoint, "BasePoint", e.position);
            unitMember(s, object, dispid::ConeAxisVector, "AxisVector", e.axis);
            // Stored in degrees but reported in radians: 45 becomes about 0.785.
            numberMember(s, object, dispid::ConeHalfAngle, "HalfAngle",
                         e.halfAngleDegrees * std::acos(-1.0) / 180);
            return object;
        }
        case code::SphereSurface: {
            DispatchObject* object = make(s, "Sphere", narrow(e.name));
            pointMember(s, object, dispid::SphereCenterPoint, "CenterPoint", e.position);
            numberMember(s, object, dispid::SphereRadius, "Radius", e.radius);
            return object;
        }
        case code::TorusSurface: {
            DispatchObject* object = make(s, "Torus", narrow(e.name));
            pointMember(s, object, dispid::TorusCenterPoint, "CenterPoint", e.position);
            unitMember(s, object, dispid::TorusAxisVector, "AxisVector", e.axis);
            numberMember(s, object, dispid::TorusMajorRadius, "MajorRadius", e.radius);
            numberMember(s, object, dispid::TorusMinorRadius, "MinorRadius", e.minorRadius);
            return object;
        }
        default:
            // A type with no case above still gets an object, but with no members added here.
            return make(s, "BSplineSurface", narrow(e.name));
    }
}

// Here position is the start of a segment but the centre of a circle, arc or ellipse, and axis is
// a line's direction but a circle's normal.
IDispatch* curveGeometry(const Session& s, const EntityData& e) {
    switch (e.geometryType) {
        case code::LineCurve:
            return line(s, e.position, e.axis);
        case code::LineSegmentCurve: {
            DispatchObject* object = make(s, "LineSegment", narrow(e.name));
            pointMember(s, object, dispid::SegmentStartPoint, "StartPoint", e.position);
            pointMember(s, object, dispid::SegmentEndPoint, "EndPoint", e.endPoint);
            return object;
        }
        case code::CircleCurve:
        case code::CircularArcCurve: {
            // Circle and arc share member names and values but not ids, so each id is chosen to
            // fit.
            const bool arc = e.geometryType == code::CircularArcCurve;
            DispatchObject* object = make(s, arc ? "Arc3d" : "Circle", narrow(e.name));
            pointMember(s, object, arc ? dispid::ArcCenter : dispid::CircleCenter, "Center", e.position);
            unitMember(s, object, arc ? dispid::ArcNormal : dispid::CircleNormal, "Normal", e.axis);
            numberMember(s, object, arc ? dispid::ArcRadius : dispid::CircleRadius, "Radius", e.radius);
            return object;
        }
        case code::EllipseFullCurve: {
            DispatchObject* object = make(s, "EllipseFull", narrow(e.name));
            pointMember(s, object, dispid::EllipseCenter, "Center", e.position);
            unitMember(s, object, dispid::EllipseNormal, "Normal", e.axis);
            return object;
        }
        default:
            return make(s, "BSplineCurve", narrow(e.name));
    }
}

}  // namespace

// Makes the object for one entity of owner, as seen through path. Class name, type code and label
// follow from whether path is empty: a face F in document Part1 is labelled "Part1:F", while its
// proxy has the path's key before the colon.
IDispatch* entity(const Session& s, const Document& owner, const EntityData& source,
                  const OccurrencePath& path) {
    const KindNames names = namesOf(source.kind);
    const bool proxy = !path.empty();
    // This copy is what the handlers below capture; none of them refers back to source, so owner's
    // entity list may change later.
    const EntityData e = placed(source, pathTransform(path));
    DispatchObject* object =
        make(s, proxy ? names.proxy : names.own,
             (proxy ? pathKey(path) + ":" : narrow(owner->displayName) + ":") + narrow(e.name));
    const LONG type = proxy ? names.proxyType : names.ownType;
    object->property(dispid::Type, "Type", [s, type](Invocation& call) { return call.returnInteger(type); });
    // Some objects answer "Type" only when looked up by name; that lookup leads here.
    object->property(dispid::TypeByName, "TypeByName",
                     [s, type](Invocation& call) { return call.returnInteger(type); });
    object->alias("Type", dispid::TypeByName);
    object->property(dispid::EntityName, "Name",
                     [s, e](Invocation& call) { return call.returnText(e.name); });
    // An entity that is not a proxy has no containing occurrence and returns a null object.
    object->property(dispid::ContainingOccurrence, "ContainingOccurrence", [s, path](Invocation& call) {
        return call.returnObject(path.empty() ? nullptr : occurrence(s, path));
    });
    switch (source.kind) {
        case EntityKind::Face:
            // The type code is returned as stored, even where surfaceGeometry has no case for it.
            object->property(dispid::FaceSurfaceType, "SurfaceType",
                             [s, e](Invocation& call) { return call.returnInteger(e.geometryType); });
            object->property(dispid::FaceGeometry, "Geometry",
                             [s, e](Invocation& call) { return call.returnObject(surfaceGeometry(s, e)); });
            break;
        case EntityKind::Edge:
            object->property(dispid::EdgeCurveType, "CurveType",
                             [s, e](Invocation& call) { return call.returnInteger(e.geometryType); });
            object->property(dispid::EdgeGeometry, "Geometry",
                             [s, e](Invocation& call) { return call.returnObject(curveGeometry(s, e)); });
            break;
        case EntityKind::Vertex:
            pointMember(s, object, dispid::VertexPoint, "Point", e.position);
            break;
        case EntityKind::WorkPoint:
            pointMember(s, object, dispid::WorkPointPoint, "Point", e.position);
            break;
        case EntityKind::WorkPlane:
            object->property(dispid::WorkPlanePlane, "Plane", [s, e](Invocation& call) {
                return call.returnObject(plane(s, e.position, e.axis));
            });
            break;
        case EntityKind::WorkAxis:
            object->property(dispid::WorkAxisLine, "Line", [s, e](Invocation& call) {
                return call.returnObject(line(s, e.position, e.axis));
            });
            break;
    }
    return object;
}

// Looks the name up in the document that the last occurrence of the path places, or in the
// assembly itself for an empty path. For a path A, B the entity comes from B's document and is
// then placed by the whole path. Returns null when the name is not found.
IDispatch* referencedEntity(const Session& s, const Document& assembly, const EntityReference& reference) {
    const Document owner = reference.path.empty() ? assembly : reference.path.back()->definition;
    const EntityData* found = owner->findEntity(reference.entity);
    return found != nullptr ? entity(s, owner, *found, reference.path) : nullptr;
}

}  // namespace inventor::objects
