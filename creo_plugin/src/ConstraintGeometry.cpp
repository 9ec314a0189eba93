/*
 * Describes a constraint reference as a kind, a position and an axis. GeometryKindName sends an
 * item to the curve or the surface evaluator; each first resets the outputs to Unknown and zero
 * vectors, then fetches the geometry data and fills in what the shape offers. A shape without a
 * matching kind keeps those reset values, while a failing toolkit call throws. GeometryData owns
 * the fetched data, so the throws in between need no clean-up of their own.
 */
#include "ConstraintGeometry.h"

#include "mbixml.h"

namespace {

void set(ProVector target, const double* source) {
    for (int c = 0; c < 3; ++c)
        target[c] = source[c];
}

void clear(ProVector target) {
    target[0] = target[1] = target[2] = 0.0;
}

// Right-handed product: (1,0,0) and (0,1,0) give (0,0,1). The result must not be the same array as
// a or b, because it is written while they are still being read.
void cross(const ProVector a, const ProVector b, ProVector result) {
    result[0] = a[1] * b[2] - a[2] * b[1];
    result[1] = a[2] * b[0] - a[0] * b[2];
    result[2] = a[0] * b[1] - a[1] * b[0];
}

// Geometry data freed on every way out, also when a reader throws.
class GeometryData {
  public:
    GeometryData() = default;
    ~GeometryData() {
        if (data != nullptr)
            ProGeomitemdataFree(&data);
    }
    // Two owners of one pointer would free the data twice, hence no copies.
    GeometryData(const GeometryData&) = delete;
    GeometryData& operator=(const GeometryData&) = delete;
    // Public because the toolkit calls fill it through its address; null means there is nothing to
    // free.
    ProGeomitemdata* data = nullptr;
};

// A line's position is its first end and its axis runs to the second.
void ReadLine(ProCurvedata* curve, ProVector position, ProVector axis) {
    ProPoint3d end1{}, end2{};
    if (curve == nullptr || ProLinedataGet(curve, end1, end2) != PRO_TK_NO_ERROR)
        throw std::string("ProLinedataGet failed");
    set(position, end1);
    // The length of the line stays in the axis: ends (1,2,3) and (1,2,8) give (0,0,5).
    for (int c = 0; c < 3; ++c)
        axis[c] = end2[c] - end1[c];
}

// Fills the outputs from one curve's data and expects the caller to have reset them, since points
// leave the axis alone and unlisted curve types leave everything alone. A null curve throws, as a
// failing call does.
void ReadCurveData(ProCurvedata* curve, std::string& kind, ProVector position, ProVector axis) {
    ProEnttype type = PRO_ENT_POINT;
    if (curve == nullptr || ProCurvedataTypeGet(curve, &type) != PRO_TK_NO_ERROR)
        throw std::string("ProCurvedataTypeGet failed");
    switch (type) {
        case PRO_ENT_POINT: {
            kind = "point";
            ProPoint3d point{};
            if (ProPointdataGet(curve, point) != PRO_TK_NO_ERROR)
                throw std::string("ProPointdataGet failed");
            set(position, point);
            break;
        }
        case PRO_ENT_LINE:
            kind = "line";
            ReadLine(curve, position, axis);
            break;
        case PRO_ENT_ARC:
        // An arc is reported as the full circle it lies on; its angles and radius are read but not
        // passed on.
        case PRO_ENT_CIRCLE: {
            kind = "circle";
            ProVector v1{}, v2{};
            ProPoint3d origin{};
            double start = 0, end = 0, radius = 0;
            if (ProArcdataGet(curve, v1, v2, origin, &start, &end, &radius) != PRO_TK_NO_ERROR)
                throw std::string("ProArcdataGet failed");
            set(position, origin);
            // The two vectors span the plane of the arc, so their product is the normal through
            // the centre. With (1,0,0) and (0,1,0) the axis is (0,0,1).
            cross(v1, v2, axis);
            break;
        }
        case PRO_ENT_ELLIPSE: {
            // An ellipse shares the circle kind: centre and normal describe it here, and the two
            // radii are dropped.
            kind = "circle";
            ProPoint3d center{};
            ProVector v1{}, v2{};
            double major = 0, minor = 0, start = 0, end = 0;
            if (ProEllipsedataGet(curve, center, v1, v2, &major, &minor, &start, &end) != PRO_TK_NO_ERROR)
                throw std::string("ProEllipsedataGet failed");
            set(position, center);
            cross(v1, v2, axis);
            break;
        }
        // Splines and other types keep Unknown and the zero vectors, which is not an error.
        default:
            break;
    }
}

}  // namespace

// Touches no output itself: the evaluators do the resetting, so after the throw for an unsupported
// type the caller's values are unchanged.
void GeometryKindName(ProModelitem& item, std::string& kind, ProVector position, ProVector axis) {
    switch (item.type) {
        case PRO_SURFACE:
            EvaluateSurfaceGeometry(item, kind, position, axis);
            return;
        case PRO_EDGE:
        case PRO_AXIS:
        case PRO_CURVE:
        case PRO_EDGE_START:
        case PRO_EDGE_END:
        case PRO_CRV_START:
        case PRO_CRV_END:
            EvaluateCurveGeometry(item, kind, position, axis);
            return;
        default:
            throw std::string("Unsupported geometry type");
    }
}

// Ends of edges and curves become points with a zero axis, datum axes become lines, and whole
// edges and curves are classified by their curve data. An item type outside the switch returns the
// reset values without throwing.
void EvaluateCurveGeometry(ProModelitem& item, std::string& kind, ProVector position, ProVector axis) {
    clear(position);
    clear(axis);
    kind = mbixml::UNKNOWN;
    switch (item.type) {
        case PRO_EDGE_START:
        case PRO_EDGE_END: {
            kind = "point";
            ProEdge edge = nullptr;
            if (ProGeomitemToEdge(&item, &edge) != PRO_TK_NO_ERROR)
                throw std::string("ProGeomitemToEge failed");
            ProVector d1{}, d2{};
            // Edge parameters run from 0 to 1, so the start is evaluated at 0.0 and the end at
            // 1.0. The two derivative vectors are required by the call and then ignored.
            if (ProEdgeXyzdataEval(edge, item.type == PRO_EDGE_START ? 0.0 : 1.0, position, d1, d2) !=
                PRO_TK_NO_ERROR)
                throw std::string("ProEdgeXyzdataEval failed");
            return;
        }
        case PRO_CRV_START:
        case PRO_CRV_END: {
            kind = "point";
            ProCurve curve = nullptr;
            if (ProGeomitemToCurve(&item, &curve) != PRO_TK_NO_ERROR)
                throw std::string("ProGeomitemToCurve failed");
            ProVector d1{}, d2{};
            if (ProCurveXyzdataEval(curve, item.type == PRO_CRV_START ? 0.0 : 1.0, position, d1, d2) !=
                PRO_TK_NO_ERROR)
                throw std::string("ProCurveXyzdataEval failed");
            return;
        }
        case PRO_AXIS: {
            ProAxis axisItem = nullptr;
            if (ProAxisInit(item.owner, item.id, &axisItem) != PRO_TK_NO_ERROR)
                throw std::string("ProAxisInit failed");
            GeometryData geometry;
            if (ProAxisDataGet(axisItem, &geometry.data) != PRO_TK_NO_ERROR)
                throw std::string("ProAxisDataGet failed");
            // An axis can be read successfully and still have no geometry; it then stays Unknown
            // with zero vectors instead of throwing.
            if (geometry.data == nullptr)
                return;
            kind = "line";
            ReadLine(geometry.data->p_curve_data, position, axis);
            return;
        }
        case PRO_EDGE:
        case PRO_CURVE: {
            GeometryData geometry;
            if (ProGeomitemdataGet(&item, &geometry.data) != PRO_TK_NO_ERROR || geometry.data == nullptr)
                throw std::string("ProGeomitemdataGet failed");
            ReadCurveData(geometry.data->p_curve_data, kind, position, axis);
            return;
        }
        default:
            return;
    }
}

// Plane, cylinder and cone each deliver a local frame and an origin; the third frame vector
// becomes the axis, being the plane's normal or the axis of revolution. Radius and cone angle are
// not passed on.
void EvaluateSurfaceGeometry(ProModelitem& item, std::string& kind, ProVector position, ProVector axis) {
    clear(position);
    clear(axis);
    kind = mbixml::UNKNOWN;
    GeometryData geometry;
    if (ProGeomitemdataGet(&item, &geometry.data) != PRO_TK_NO_ERROR || geometry.data == nullptr)
        throw std::string("ProGeomitemdataGet failed");
    ProSrftype type = PRO_SRF_PLANE;
    ProSurfaceshapedata* shape = nullptr;
    int id = 0;
    if (geometry.data->p_surface_data == nullptr ||
        ProSurfacedataGet(geometry.data->p_surface_data, &type, &shape, &id) != PRO_TK_NO_ERROR)
        throw std::string("ProSurfacedataGet failed");
    ProVector e1{}, e2{}, e3{};
    ProPoint3d origin{};
    switch (type) {
        case PRO_SRF_PLANE:
            kind = "plane";
            if (ProPlanedataGet(shape, e1, e2, e3, origin) != PRO_TK_NO_ERROR)
                throw std::string("ProPlanedataGet failed");
            break;
        case PRO_SRF_CYL: {
            kind = "cylinder";
            double radius = 0;
            if (ProCylinderdataGet(shape, e1, e2, e3, origin, &radius) != PRO_TK_NO_ERROR)
                throw std::string("ProCylinderdataGet failed");
            break;
        }
        case PRO_SRF_CONE: {
            kind = "cone";
            double alpha = 0;
            if (ProConedataGet(shape, e1, e2, e3, origin, &alpha) != PRO_TK_NO_ERROR)
                throw std::string("ProConedataGet failed");
            break;
        }
        default:
            // Leaves before the frame is copied, so position and axis stay zero along with the
            // Unknown kind.
            return;
    }
    set(axis, e3);
    set(position, origin);
}
