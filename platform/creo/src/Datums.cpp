/*
 * Evaluates datum geometry at a parameter t and builds the references by which assembly
 * constraints name it. An item is a fixed point, an arc-like curve in its own frame or a straight
 * run between two ends, and the evaluators must agree on which of these it is. Items are added to
 * a model first; referenceTo then follows a path of component ids to a model and looks the name up
 * there, and addConstraint stores a finished pair of references on a component.
 */
#include "creo/Datums.h"

#include <cmath>
#include <stdexcept>

#include "creo_toolkit/Toolkit.h"
#include "platform/CodePage.h"

namespace creo {

namespace {

Vector3 combine(double a, const Vector3& u, double b, const Vector3& v) {
    return {a * u[0] + b * v[0], a * u[1] + b * v[1], a * u[2] + b * v[2]};
}

bool isCircular(const GeometryItem& item) {
    return item.curveType == PRO_ENT_ARC || item.curveType == PRO_ENT_CIRCLE ||
           item.curveType == PRO_ENT_ELLIPSE;
}

double minorOf(const GeometryItem& item) {
    return item.curveType == PRO_ENT_ELLIPSE ? item.minorRadius : item.radius;
}

}  // namespace

// The curve starts at t = 0 and ends at t = 1; t is not clamped. An arc of radius 2 from angle 0
// to pi has angle pi/2 at t = 0.5, which gives origin + 2 * vector2.
Vector3 GeometryItem::pointAt(double t) const {
    if (type == PRO_POINT || curveType == PRO_ENT_POINT)
        return point;
    // An axis stays out of the circular branch whatever its curveType holds, so it runs from end1
    // to end2.
    if (type != PRO_AXIS && isCircular(*this)) {
        const double angle = startAngle + t * (endAngle - startAngle);
        Vector3 offset =
            combine(radius * std::cos(angle), vector1, minorOf(*this) * std::sin(angle), vector2);
        return {origin[0] + offset[0], origin[1] + offset[1], origin[2] + offset[2]};
    }
    return combine(1.0 - t, end1, t, end2);
}

// Differentiates by t, not by angle, so the chain rule brings in the sweep: radius 2 over 0 to pi
// gives 2 * pi * vector2 at t = 0.
Vector3 GeometryItem::firstDerivativeAt(double t) const {
    if (type == PRO_POINT || curveType == PRO_ENT_POINT)
        return {0, 0, 0};
    if (type != PRO_AXIS && isCircular(*this)) {
        const double sweep = endAngle - startAngle;
        const double angle = startAngle + t * sweep;
        return combine(-sweep * radius * std::sin(angle), vector1, sweep * minorOf(*this) * std::cos(angle),
                       vector2);
    }
    return combine(-1.0, end1, 1.0, end2);
}

// The sweep enters squared here; points and straight runs have no second derivative.
Vector3 GeometryItem::secondDerivativeAt(double t) const {
    if (type != PRO_POINT && curveType != PRO_ENT_POINT && type != PRO_AXIS && isCircular(*this)) {
        const double sweep = endAngle - startAngle;
        const double angle = startAngle + t * sweep;
        return combine(-sweep * sweep * radius * std::cos(angle), vector1,
                       -sweep * sweep * minorOf(*this) * std::sin(angle), vector2);
    }
    return {0, 0, 0};
}

GeometryItem& addGeometryItem(Model& model, GeometryItem item) {
    // Zero or less asks for a number, the highest id among the geometry items plus one: after 4
    // and 9 comes 10, in an empty model 1. A positive id is kept without a check for duplicates,
    // and a lookup returns the first match.
    if (item.id <= 0) {
        int last = 0;
        for (const GeometryItem& existing : model.geometryItems)
            last = existing.id > last ? existing.id : last;
        item.id = last + 1;
    }
    item.owner = &model;
    model.geometryItems.push_back(std::move(item));
    return model.geometryItems.back();
}

GeometryItem* findGeometryItem(Model& model, int id) {
    for (GeometryItem& item : model.geometryItems)
        if (item.id == id)
            return &item;
    return nullptr;
}

GeometryItem* findGeometryItem(Model& model, const std::wstring& name) {
    for (GeometryItem& item : model.geometryItems)
        if (item.name == name)
            return &item;
    return nullptr;
}

// An empty path gives the assembly itself. A step that finds no component, or one without a model,
// gives null.
Model* modelAtPath(Model& assembly, const std::vector<int>& path) {
    Model* level = &assembly;
    for (int id : path) {
        Component* component = level->findFeature(id);
        if (component == nullptr || component->featureType != PRO_FEAT_COMPONENT ||
            component->model == nullptr)
            return nullptr;
        level = component->model;
    }
    return level;
}

// An end of 0 refers to the whole item, 1 to its start and another value to its end.
ConstraintReference referenceTo(Model& assembly, const std::vector<int>& path, const std::wstring& name,
                                int end) {
    Model* model = modelAtPath(assembly, path);
    if (model == nullptr)
        throw std::invalid_argument("no model at that component path of " + assembly.narrowName());
    ConstraintReference reference;
    reference.path = path;
    if (GeometryItem* item = findGeometryItem(*model, name)) {
        reference.itemId = item->id;
        reference.itemType = item->type;
        if (end != 0) {
            if (item->type == PRO_EDGE)
                reference.itemType = end == 1 ? PRO_EDGE_START : PRO_EDGE_END;
            else if (item->type == PRO_CURVE)
                reference.itemType = end == 1 ? PRO_CRV_START : PRO_CRV_END;
            else
                throw std::invalid_argument("only edges and curves have ends: " +
                                            platform::CodePage::wideToUtf8(name));
        }
        return reference;
    }
    // Reached when no geometry item has the name, so such an item hides a coordinate system of the
    // same name. The end is not looked at here.
    for (const CoordinateSystem& csys : model->coordinateSystems) {
        if (csys.name == name) {
            reference.itemId = csys.id;
            reference.itemType = PRO_CSYS;
            return reference;
        }
    }
    throw std::invalid_argument(model->narrowName() + " has no datum " +
                                platform::CodePage::wideToUtf8(name));
}

Constraint& addConstraint(Component& component, int type, ConstraintReference assemblySide,
                          ConstraintReference componentSide, int attributes) {
    Constraint constraint;
    constraint.type = type;
    constraint.attributes = attributes;
    constraint.assemblyReference = std::move(assemblySide);
    constraint.componentReference = std::move(componentSide);
    component.constraints.push_back(std::move(constraint));
    return component.constraints.back();
}

}  // namespace creo
