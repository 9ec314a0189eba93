/*
 * Turns the neutral datums of a fixture into geometry items and later connects the constraints to
 * them. addFixtureDatums works on one model alone. addFixtureReferences looks names up inside
 * components, so it needs the datums, components and constraints of all models involved to be in
 * place.
 */
#include "creo/FixtureDatums.h"

#include "creo/Datums.h"
#include "creo_toolkit/Toolkit.h"
#include "fixture/Model.h"
#include "platform/CodePage.h"

namespace creo {

namespace {

Vector3 vector(const fixture::Vec3& v) {
    return {v[0], v[1], v[2]};
}

// 0 stands for no id, and makes addGeometryItem choose one.
int givenId(const fixture::CadBlocks& cad) {
    return cad.creo.is_object() && cad.creo.contains("id") ? cad.creo.at("id").get<int>() : 0;
}

// The x and y axes become vector1 and vector2, the directions in which pointAt measures cosine and
// sine; angle 0 therefore lies on the frame's x axis.
void setFrame(GeometryItem& item, const fixture::Frame& frame) {
    item.vector1 = vector(frame.xAxis);
    item.vector2 = vector(frame.yAxis);
    item.vector3 = vector(frame.zAxis);
    item.origin = vector(frame.origin);
}

// Ends, frame, radii and angles are copied whatever the kind; curveType then tells the evaluators
// which of them to read. The type, edge or curve, later selects the codes for start and end
// references.
GeometryItem curveItem(int type, const fixture::Curve& curve) {
    GeometryItem item;
    item.type = type;
    item.id = givenId(curve.cad);
    item.name = platform::CodePage::utf8ToWide(curve.name);
    switch (curve.kind) {
        case fixture::CurveKind::Line:
            item.curveType = PRO_ENT_LINE;
            break;
        case fixture::CurveKind::Arc:
            item.curveType = PRO_ENT_ARC;
            break;
        case fixture::CurveKind::Circle:
            item.curveType = PRO_ENT_CIRCLE;
            break;
        case fixture::CurveKind::Ellipse:
            item.curveType = PRO_ENT_ELLIPSE;
            break;
    }
    item.end1 = vector(curve.start);
    item.end2 = vector(curve.end);
    setFrame(item, curve.frame);
    item.radius = curve.radius;
    item.minorRadius = curve.minorRadius;
    item.startAngle = curve.startAngle;
    item.endAngle = curve.endAngle;
    return item;
}

int surfaceType(fixture::SurfaceKind kind) {
    switch (kind) {
        case fixture::SurfaceKind::Plane:
            return PRO_SRF_PLANE;
        case fixture::SurfaceKind::Cylinder:
            return PRO_SRF_CYL;
        case fixture::SurfaceKind::Cone:
            return PRO_SRF_CONE;
        case fixture::SurfaceKind::Torus:
            return PRO_SRF_TORUS;
        case fixture::SurfaceKind::Spline:
            break;
    }
    return PRO_SRF_B_SPL;
}

// Translates one side of a constraint. The point is heeded for edges and curves alone, since
// referenceTo throws when an end is asked of another geometry item.
ConstraintReference reference(Model& assembly, const fixture::ConstraintReference& side) {
    const bool hasEnds =
        side.datumKind == fixture::DatumKind::Edge || side.datumKind == fixture::DatumKind::Curve;
    int end = 0;
    if (hasEnds && side.point == fixture::CurvePoint::Start)
        end = 1;
    else if (hasEnds && side.point == fixture::CurvePoint::End)
        end = 2;
    return referenceTo(assembly, side.path, platform::CodePage::utf8ToWide(side.datum), end);
}

}  // namespace

// The order of the lists matters twice. Items without an id are numbered as they come, so two
// points and an axis in an otherwise empty model get 1, 2 and 3; and where names repeat, the
// earlier item is the one a reference finds.
void addFixtureDatums(Model& model, const fixture::Model& source) {
    for (const fixture::DatumPoint& point : source.points) {
        GeometryItem item;
        item.type = PRO_POINT;
        item.id = givenId(point.cad);
        item.name = platform::CodePage::utf8ToWide(point.name);
        item.point = vector(point.position);
        addGeometryItem(model, item);
    }
    for (const fixture::DatumAxis& axis : source.axes) {
        GeometryItem item;
        item.type = PRO_AXIS;
        item.id = givenId(axis.cad);
        item.name = platform::CodePage::utf8ToWide(axis.name);
        item.end1 = vector(axis.start);
        item.end2 = vector(axis.end);
        addGeometryItem(model, item);
    }
    // A datum plane is referenced as a plane surface.
    for (const fixture::DatumPlane& plane : source.planes) {
        GeometryItem item;
        item.type = PRO_SURFACE;
        item.surfaceType = PRO_SRF_PLANE;
        item.id = givenId(plane.cad);
        item.name = platform::CodePage::utf8ToWide(plane.name);
        setFrame(item, plane.frame);
        addGeometryItem(model, item);
    }
    for (const fixture::Curve& edge : source.edges)
        addGeometryItem(model, curveItem(PRO_EDGE, edge));
    for (const fixture::Curve& curve : source.curves)
        addGeometryItem(model, curveItem(PRO_CURVE, curve));
    // The dimensions are copied for each kind of surface, and surfaceType says which of them have
    // a meaning.
    for (const fixture::Surface& surface : source.surfaces) {
        GeometryItem item;
        item.type = PRO_SURFACE;
        item.surfaceType = surfaceType(surface.kind);
        item.id = givenId(surface.cad);
        item.name = platform::CodePage::utf8ToWide(surface.name);
        setFrame(item, surface.frame);
        item.radius = surface.radius;
        item.minorRadius = surface.minorRadius;
        item.halfAngle = surface.halfAngle;
        addGeometryItem(model, item);
    }
}

void addFixtureReferences(Model& assembly, const fixture::Model& source) {
    for (const fixture::Component& c : source.components) {
        // A component with its own constraint list did not take the neutral constraints, so
        // positions in the two lists do not correspond.
        if (c.cad.creo.is_object() && c.cad.creo.contains("constraints"))
            continue;
        Component* component = assembly.findFeature(c.id);
        if (component == nullptr)
            continue;
        // Matches by position: this loop must pick constraints by the same test and in the same
        // order as fillSession did. If the constraints belong to components 5, 7 and 5, then for
        // component 5 index 0 is the first and index 1 the third.
        std::size_t index = 0;
        for (const fixture::Constraint& constraint : source.constraints) {
            if (constraint.second.path.empty() || constraint.second.path.front() != c.id)
                continue;
            if (index >= component->constraints.size())
                break;
            // The index moves on before fixed and default constraints are skipped. They occupy a
            // place in the component's list too, and without this the references after them would
            // land one place early.
            Constraint& placed = component->constraints[index++];
            if (constraint.kind == fixture::ConstraintKind::Fix ||
                constraint.kind == fixture::ConstraintKind::Default)
                continue;
            // Both paths start at the assembly, also the one of the placed side, whose first id is
            // the component itself. A path or name that is not found throws out of this function.
            placed.assemblyReference = reference(assembly, constraint.first);
            placed.componentReference = reference(assembly, constraint.second);
        }
    }
}

}  // namespace creo
