/*
 * Turns model items and ids into point, edge, curve and axis handles, and reads geometry through
 * those handles or as data blocks. Lookups go through findGeometryItem, while handles coming back
 * from a caller go through validItem, which checks session and type. Data blocks are copies of an
 * item's fields, tracked by the session until they are freed. A caller reads a block by asking for
 * its type first and then using the getter for that type; surfaces take one more step, through the
 * shape inside the block.
 */
#include "Internal.h"
#include "creo/Datums.h"

using namespace creo;
using namespace creo::detail;

// Point, edge, curve and axis handles are addresses of the session's own item records.
struct CreoPointHandle {};
// Separate empty types let the compiler tell the handle kinds apart, although they all point at
// GeometryItem records.
struct CreoEdgeHandle {};
struct CreoCurveHandle {};
struct CreoAxisHandle {};

namespace {

// The handle kind is deduced from the argument and lost in the cast, so the item's own type has to
// be checked afterwards.
template <class Handle>
GeometryItem* itemOf(Handle* handle) {
    return reinterpret_cast<GeometryItem*>(handle);
}

// `Handle` cannot be deduced from the item, so callers name it, and must have checked the item's
// type before they do.
template <class Handle>
Handle* handleOf(GeometryItem& item) {
    return reinterpret_cast<Handle*>(&item);
}

// The item a handle names, or null when it is none of this session's.
template <class Handle>
GeometryItem* validItem(Session& session, Handle* handle, int type) {
    GeometryItem* item = itemOf(handle);
    // The item needs an owner that the session can still find by its handle.
    if (item == nullptr || item->owner == nullptr || session.model(item->owner->handle()) == nullptr)
        return nullptr;
    // The type test stops a handle cast from one kind to another, for example an axis passed as an
    // edge.
    return item->type == type ? item : nullptr;
}

// Failure key of an item, such as "PART:AXIS_1"; empty for a null item or one without an owner.
std::string itemKey(const GeometryItem* item) {
    return item != nullptr && item->owner != nullptr ? item->owner->narrowName() + ":" + narrow(item->name)
                                                     : std::string();
}

// The geometry item a model item names, with the given own type, or null.
GeometryItem* geometryOf(Session& session, const ProModelitem* modelItem, int type) {
    // The search uses the owner and id of the model item and leaves its type aside; the caller
    // passes the expected type, already mapped by ownType where ends are allowed.
    if (modelItem == nullptr)
        return nullptr;
    Model* model = session.model(modelItem->owner);
    if (model == nullptr)
        return nullptr;
    GeometryItem* item = findGeometryItem(*model, modelItem->id);
    return item != nullptr && item->type == type ? item : nullptr;
}

// The own type of the item a model item names: the ends of an edge or curve name the edge or curve.
int ownType(int itemType) {
    // An end carries the id of its edge or curve, so only the type needs mapping: PRO_EDGE_START
    // with id 7 is looked up as edge 7. Types without ends pass through unchanged.
    switch (itemType) {
        case PRO_EDGE_START:
        case PRO_EDGE_END:
            return PRO_EDGE;
        case PRO_CRV_START:
        case PRO_CRV_END:
            return PRO_CURVE;
        default:
            return itemType;
    }
}

// Fetches the current session itself and accepts a null item, since the key is built before the
// calling function has checked its arguments.
std::string modelItemKey(const ProModelitem* modelItem) {
    Session* session = Session::current();
    if (session == nullptr || modelItem == nullptr)
        return std::string();
    Model* model = session->model(modelItem->owner);
    if (model == nullptr)
        return std::string();
    // Coordinate systems are found through their own lookup, not through findGeometryItem, so they
    // need a branch of their own.
    if (modelItem->type == PRO_CSYS) {
        CoordinateSystem* csys = model->findCoordinateSystem(modelItem->id);
        return csys ? model->narrowName() + ":" + narrow(csys->name) : std::string();
    }
    return itemKey(findGeometryItem(*model, modelItem->id));
}

// A null target is skipped, which is what makes the derivative outputs of evaluate optional.
void copy(const Vector3& from, double* to) {
    if (to != nullptr)
        for (int c = 0; c < 3; ++c)
            to[c] = from[c];
}

// Shared by the edge and curve evaluations. The point is required; either derivative may be null.
// `t` goes to the item as given, with no range check here.
ProError evaluate(const GeometryItem& item, double t, ProVector point, ProVector deriv1, ProVector deriv2) {
    if (point == nullptr)
        return PRO_TK_BAD_INPUTS;
    copy(item.pointAt(t), point);
    copy(item.firstDerivativeAt(t), deriv1);
    copy(item.secondDerivativeAt(t), deriv2);
    return PRO_TK_NO_ERROR;
}

// Copies the whole set of curve fields whatever the type. `curveType` decides which getter will
// accept the block later, so it must match the fields that the item really fills.
ProCurvedata* curveData(const GeometryItem& item, int curveType) {
    auto* data = new ProCurvedata{};
    data->type = curveType;
    copy(item.point, data->point);
    copy(item.end1, data->end1);
    copy(item.end2, data->end2);
    copy(item.vector1, data->vector1);
    copy(item.vector2, data->vector2);
    copy(item.origin, data->origin);
    data->start_angle = item.startAngle;
    data->end_angle = item.endAngle;
    data->radius = item.radius;
    data->minor_radius = item.minorRadius;
    return data;
}

// Copies the frame and the size fields for any kind of surface; the stored type tells the caller
// which of them matter. The item's half angle becomes `alpha`.
ProSurfacedata* surfaceData(const GeometryItem& item) {
    auto* data = new ProSurfacedata{};
    data->type = item.surfaceType;
    data->id = item.id;
    copy(item.vector1, data->shape.e1);
    copy(item.vector2, data->shape.e2);
    copy(item.vector3, data->shape.e3);
    copy(item.origin, data->shape.origin);
    data->shape.radius = item.radius;
    data->shape.minor_radius = item.minorRadius;
    data->shape.alpha = item.halfAngle;
    return data;
}

// Makes an empty block that is already tracked. Callers attach the curve or surface part
// afterwards, which works because releaseGeometryData reads those pointers only when it runs.
ProGeomitemdata* newGeometryData(Session& session, int objectType) {
    auto* data = new ProGeomitemdata{};
    data->obj_type = objectType;
    session.track(data, "geomitemdata", releaseGeometryData);
    return data;
}

}  // namespace

CREO_TOOLKIT_API ProError ProGeomitemToPoint(ProGeomitem* item, ProPoint* point) {
    CREO_ENTER("ProGeomitemToPoint", modelItemKey(item));
    GeometryItem* found =
        item != nullptr && item->type == PRO_POINT ? geometryOf(*session, item, PRO_POINT) : nullptr;
    if (found == nullptr || point == nullptr)
        return PRO_TK_BAD_INPUTS;
    *point = handleOf<CreoPointHandle>(*found);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProPointCoordGet(ProPoint point, ProVector coordinates) {
    CREO_ENTER("ProPointCoordGet", itemKey(itemOf(point)));
    // Handles are checked again on every use, since the model may have left the session after the
    // handle was given out.
    GeometryItem* found = validItem(*session, point, PRO_POINT);
    if (found == nullptr || coordinates == nullptr)
        return PRO_TK_BAD_INPUTS;
    copy(found->point, coordinates);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProGeomitemToEdge(ProGeomitem* item, ProEdge* edge) {
    CREO_ENTER("ProGeomitemToEdge", modelItemKey(item));
    // Ends are accepted too: PRO_EDGE_END with id 7 gives the handle of edge 7, and which end was
    // named is not kept.
    GeometryItem* found =
        item != nullptr && ownType(item->type) == PRO_EDGE ? geometryOf(*session, item, PRO_EDGE) : nullptr;
    if (found == nullptr || edge == nullptr)
        return PRO_TK_BAD_INPUTS;
    *edge = handleOf<CreoEdgeHandle>(*found);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProGeomitemToCurve(ProGeomitem* item, ProCurve* curve) {
    CREO_ENTER("ProGeomitemToCurve", modelItemKey(item));
    // Works as for edges, with PRO_CRV_START and PRO_CRV_END standing for their curve.
    GeometryItem* found =
        item != nullptr && ownType(item->type) == PRO_CURVE ? geometryOf(*session, item, PRO_CURVE) : nullptr;
    if (found == nullptr || curve == nullptr)
        return PRO_TK_BAD_INPUTS;
    *curve = handleOf<CreoCurveHandle>(*found);
    return PRO_TK_NO_ERROR;
}

// A bad handle is refused here and a null point in evaluate, both with PRO_TK_BAD_INPUTS; no
// output is written in either case.
CREO_TOOLKIT_API ProError ProEdgeXyzdataEval(ProEdge edge, double t, ProVector point, ProVector deriv1,
                                             ProVector deriv2) {
    CREO_ENTER("ProEdgeXyzdataEval", itemKey(itemOf(edge)));
    GeometryItem* found = validItem(*session, edge, PRO_EDGE);
    if (found == nullptr)
        return PRO_TK_BAD_INPUTS;
    return evaluate(*found, t, point, deriv1, deriv2);
}

CREO_TOOLKIT_API ProError ProCurveXyzdataEval(ProCurve curve, double t, ProVector point, ProVector deriv1,
                                              ProVector deriv2) {
    CREO_ENTER("ProCurveXyzdataEval", itemKey(itemOf(curve)));
    // Only PRO_CURVE passes, so an edge handle is refused even though both kinds are evaluated by
    // the same code.
    GeometryItem* found = validItem(*session, curve, PRO_CURVE);
    if (found == nullptr)
        return PRO_TK_BAD_INPUTS;
    return evaluate(*found, t, point, deriv1, deriv2);
}

// Finds the axis by id within the given model, without a model item.
CREO_TOOLKIT_API ProError ProAxisInit(ProSolid owner, int id, ProAxis* axis) {
    CREO_ENTER("ProAxisInit", [&] {
        Model* model = session->model(owner);
        GeometryItem* item = model ? findGeometryItem(*model, id) : nullptr;
        return itemKey(item);
    }());
    Model* model = session->model(owner);
    GeometryItem* found = model ? findGeometryItem(*model, id) : nullptr;
    // The id alone may find an item of another type, so the type is checked before the address is
    // handed out as an axis.
    if (found == nullptr || found->type != PRO_AXIS || axis == nullptr)
        return PRO_TK_BAD_INPUTS;
    *axis = handleOf<CreoAxisHandle>(*found);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAxisDataGet(ProAxis axis, ProGeomitemdata** data) {
    CREO_ENTER("ProAxisDataGet", itemKey(itemOf(axis)));
    GeometryItem* found = validItem(*session, axis, PRO_AXIS);
    if (found == nullptr || data == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Allocated after all checks, so a refused call leaves no tracked block behind. The caller
    // gives the block back with ProGeomitemdataFree.
    ProGeomitemdata* result = newGeometryData(*session, PRO_AXIS);
    // An axis is described as a line, so its data can be read with ProLinedataGet.
    result->p_curve_data = curveData(*found, PRO_ENT_LINE);
    *data = result;
    return PRO_TK_NO_ERROR;
}

// One entry for surfaces, edges, curves, axes and coordinate systems; the item's type decides
// which part of the block is filled.
CREO_TOOLKIT_API ProError ProGeomitemdataGet(ProGeomitem* item, ProGeomitemdata** data) {
    CREO_ENTER("ProGeomitemdataGet", modelItemKey(item));
    if (item == nullptr || data == nullptr)
        return PRO_TK_BAD_INPUTS;
    Model* model = session->model(item->owner);
    if (model == nullptr)
        return PRO_TK_BAD_INPUTS;
    if (item->type == PRO_CSYS) {
        CoordinateSystem* csys = model->findCoordinateSystem(item->id);
        if (csys == nullptr)
            return PRO_TK_BAD_INPUTS;
        // Hands over to the public call, which enters the session under its own name. A failure
        // injected for ProCsysDataGet therefore shows up here as well.
        return ProCsysDataGet(reinterpret_cast<ProCsys>(csys), data);
    }
    GeometryItem* found = geometryOf(*session, item, ownType(item->type));
    // Points get no data block; their coordinates are read with ProPointCoordGet.
    if (found == nullptr || found->type == PRO_POINT)
        return PRO_TK_BAD_INPUTS;
    // The block carries the type of the item found, not the one asked for: a PRO_CRV_END request
    // yields PRO_CURVE.
    ProGeomitemdata* result = newGeometryData(*session, found->type);
    // A surface fills the surface part and everything else the curve part. Axes count as lines,
    // while edges and curves bring their own curve type. The other pointers stay null.
    if (found->type == PRO_SURFACE)
        result->p_surface_data = surfaceData(*found);
    else
        result->p_curve_data = curveData(*found, found->type == PRO_AXIS ? PRO_ENT_LINE : found->curveType);
    *data = result;
    return PRO_TK_NO_ERROR;
}

// Callers use this to choose a getter, as the getters for points, lines, arcs and ellipses refuse
// data of a different type.
CREO_TOOLKIT_API ProError ProCurvedataTypeGet(ProCurvedata* data, ProEnttype* type) {
    CREO_ENTER("ProCurvedataTypeGet", std::string());
    if (data == nullptr || type == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProEnttype>(data->type);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProPointdataGet(ProCurvedata* data, ProPoint3d point) {
    CREO_ENTER("ProPointdataGet", std::string());
    // The type is read only after the null test on `data`; the order of the conditions matters.
    if (data == nullptr || point == nullptr || data->type != PRO_ENT_POINT)
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c)
        point[c] = data->point[c];
    return PRO_TK_NO_ERROR;
}

// Both ends are required, and neither is written unless the data is a line.
CREO_TOOLKIT_API ProError ProLinedataGet(ProCurvedata* data, ProPoint3d end1, ProPoint3d end2) {
    CREO_ENTER("ProLinedataGet", std::string());
    if (data == nullptr || end1 == nullptr || end2 == nullptr || data->type != PRO_ENT_LINE)
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c) {
        end1[c] = data->end1[c];
        end2[c] = data->end2[c];
    }
    return PRO_TK_NO_ERROR;
}

// Serves circles as well as arcs, since both use the same fields. The vectors and origin are
// required, while the angles and radius may be null when not wanted.
CREO_TOOLKIT_API ProError ProArcdataGet(ProCurvedata* data, ProVector vector1, ProVector vector2,
                                        ProPoint3d origin, double* startAngle, double* endAngle,
                                        double* radius) {
    CREO_ENTER("ProArcdataGet", std::string());
    if (data == nullptr || vector1 == nullptr || vector2 == nullptr || origin == nullptr ||
        (data->type != PRO_ENT_ARC && data->type != PRO_ENT_CIRCLE))
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c) {
        vector1[c] = data->vector1[c];
        vector2[c] = data->vector2[c];
        origin[c] = data->origin[c];
    }
    if (startAngle)
        *startAngle = data->start_angle;
    if (endAngle)
        *endAngle = data->end_angle;
    if (radius)
        *radius = data->radius;
    return PRO_TK_NO_ERROR;
}

// The centre is the curve's `origin`, and the major radius its `radius`; only the minor radius has
// a field that arcs do not use. Radii and angles are optional outputs.
CREO_TOOLKIT_API ProError ProEllipsedataGet(ProCurvedata* data, ProPoint3d center, ProVector vector1,
                                            ProVector vector2, double* majorRadius, double* minorRadius,
                                            double* startAngle, double* endAngle) {
    CREO_ENTER("ProEllipsedataGet", std::string());
    if (data == nullptr || center == nullptr || vector1 == nullptr || vector2 == nullptr ||
        data->type != PRO_ENT_ELLIPSE)
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c) {
        center[c] = data->origin[c];
        vector1[c] = data->vector1[c];
        vector2[c] = data->vector2[c];
    }
    if (majorRadius)
        *majorRadius = data->radius;
    if (minorRadius)
        *minorRadius = data->minor_radius;
    if (startAngle)
        *startAngle = data->start_angle;
    if (endAngle)
        *endAngle = data->end_angle;
    return PRO_TK_NO_ERROR;
}

// Gives out a pointer into `data`, not a copy, so the shape must not be used after the block that
// holds it is freed. The id is optional.
CREO_TOOLKIT_API ProError ProSurfacedataGet(ProSurfacedata* data, ProSrftype* type,
                                            ProSurfaceshapedata** shape, int* id) {
    CREO_ENTER("ProSurfacedataGet", std::string());
    if (data == nullptr || type == nullptr || shape == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProSrftype>(data->type);
    *shape = &data->shape;
    if (id)
        *id = data->id;
    return PRO_TK_NO_ERROR;
}

namespace {

// Copies the axes and origin that the plane, cylinder and cone getters share. It checks pointers
// only and not the surface kind, so callers pick the getter by the type from ProSurfacedataGet.
ProError frameOf(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3,
                 ProPoint3d origin) {
    if (shape == nullptr || e1 == nullptr || e2 == nullptr || e3 == nullptr || origin == nullptr)
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c) {
        e1[c] = shape->e1[c];
        e2[c] = shape->e2[c];
        e3[c] = shape->e3[c];
        origin[c] = shape->origin[c];
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace

// A plane has no size of its own, so the frame is the whole answer.
CREO_TOOLKIT_API ProError ProPlanedataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2,
                                          ProVector e3, ProPoint3d origin) {
    CREO_ENTER("ProPlanedataGet", std::string());
    return frameOf(shape, e1, e2, e3, origin);
}

CREO_TOOLKIT_API ProError ProCylinderdataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2,
                                             ProVector e3, ProPoint3d origin, double* radius) {
    CREO_ENTER("ProCylinderdataGet", std::string());
    // The frame comes first: when it is refused, the radius is left untouched.
    if (ProError status = frameOf(shape, e1, e2, e3, origin); status != PRO_TK_NO_ERROR)
        return status;
    if (radius)
        *radius = shape->radius;
    return PRO_TK_NO_ERROR;
}

// Returns the frame plus `alpha`, which surfaceData took from the item's half angle; a null
// `alpha` is skipped.
CREO_TOOLKIT_API ProError ProConedataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3,
                                         ProPoint3d origin, double* alpha) {
    CREO_ENTER("ProConedataGet", std::string());
    if (ProError status = frameOf(shape, e1, e2, e3, origin); status != PRO_TK_NO_ERROR)
        return status;
    if (alpha)
        *alpha = shape->alpha;
    return PRO_TK_NO_ERROR;
}
