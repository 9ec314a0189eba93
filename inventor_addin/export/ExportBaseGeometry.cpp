// The geometry behind constraint and joint entities, and its move into an occurrence's coordinates.
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "atl/ComError.h"
#include "ExportBase.h"
#include "com/ComBstr.h"

using namespace inventor;

namespace {

HRESULT readXyz(IDispatch* object, DISPID first, double out[3]) {
    for (int i = 0; i < 3; ++i) {
        const HRESULT hr = latebound::GetDouble(object, first + i, out[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The entity's object type; DISPID 0x7F000003 or, for an entity that does not know it, "Type".
bool readObjectType(IDispatch* entity, long& type) {
    com::ComVariant value;
    HRESULT hr = latebound::GetProperty(entity, dispid::Type, value.put());
    if (hr == DISP_E_MEMBERNOTFOUND && entity != nullptr) {
        wchar_t name[] = L"Type";
        LPOLESTR names[] = {name};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(entity->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
            return false;
        hr = latebound::GetProperty(entity, id, value.put());
    }
    return SUCCEEDED(hr) && SUCCEEDED(latebound::ToInt(*value, type));
}

struct EntityReads {
    long objectType;
    long proxyType;
};

const char* surfaceName(long type) {
    static const char* names[] = {
        "Plane", "Cylinder", "EllipticalCylinder", "Cone", "EllipticalCone", "Torus", "Sphere", "BSpline"};
    return type >= 5890 && type <= 5897 ? names[type - 5890] : "UnknownSurface";
}

const char* curveName(long type) {
    static const char* names[] = {"Line",    "LineSegment",   "Circle", "CircularArc",
                                  "Ellipse", "EllipticalArc", "BSpline"};
    return type >= 5122 && type <= 5128 ? names[type - 5122] : "UnknownCurve";
}

GeometryKind surfaceKind(long type) {
    return type >= 5890 && type <= 5897 ? static_cast<GeometryKind>(type - 5890 + GeometryPlane)
                                        : GeometryUnknown;
}

GeometryKind curveKind(long type) {
    return type >= 5122 && type <= 5128 ? static_cast<GeometryKind>(type - 5122 + GeometryLine)
                                        : GeometryUnknown;
}

}  // namespace

void ExportBase::GetEntityGeometry(IDispatch* entity, double position[3], double axis[3],
                                   GeometryKind& kind) {
    axis[0] = axis[1] = axis[2] = 0.0;
    long type = 0;
    if (!readObjectType(entity, type))
        throw std::string("Unknown entity type encountered.");
    // Each entity comes as itself or as its proxy in an assembly; the log lines differ.
    auto line = [&](long objectType, int objectLine, int proxyLine) {
        return type == objectType ? objectLine : proxyLine;
    };
    latebound::Object geometry;
    switch (type) {
        case code::Face:
        case code::FaceProxy: {
            long surfaceType = 0;
            if (FAILED(latebound::GetInt(entity, dispid::FaceSurfaceType, surfaceType)))
                Fail(line(code::Face, 365, 344), "  get_SurfaceType failed");
            if (FAILED(latebound::GetObject(entity, dispid::FaceGeometry, geometry)))
                Fail(line(code::Face, 369, 348), "  get_Geometry failed");
            GetSurfaceGeometry(geometry.get(), surfaceType, position, axis);
            kind = surfaceKind(surfaceType);
            return;
        }
        case code::Edge:
        case code::EdgeProxy: {
            long curveType = 0;
            if (FAILED(latebound::GetInt(entity, dispid::EdgeCurveType, curveType)))
                Fail(line(code::Edge, 407, 386), "  get_CurveType failed");
            if (FAILED(latebound::GetObject(entity, dispid::EdgeGeometry, geometry)))
                Fail(line(code::Edge, 411, 390), "  get_Geometry failed");
            GetCurveGeometry(geometry.get(), curveType, position, axis);
            kind = curveKind(curveType);
            return;
        }
        case code::Vertex:
        case code::VertexProxy:
            if (FAILED(latebound::GetObject(entity, dispid::VertexPoint, geometry)) ||
                FAILED(readXyz(geometry.get(), dispid::PointX, position)))
                Fail(line(code::Vertex, 445, 428), "  get_Point failed");
            kind = GeometryPoint;
            return;
        case code::WorkPlane:
        case code::WorkPlaneProxy:
            if (FAILED(latebound::GetObject(entity, dispid::WorkPlanePlane, geometry)))
                Fail(line(code::WorkPlane, 479, 462), "  get_Plane failed");
            GetSurfaceGeometry(geometry.get(), code::PlaneSurface, position, axis);
            kind = GeometryPlane;
            return;
        case code::WorkAxis:
        case code::WorkAxisProxy:
            if (FAILED(latebound::GetObject(entity, dispid::WorkAxisLine, geometry)))
                Fail(line(code::WorkAxis, 513, 496), "  get_Line failed");
            GetCurveGeometry(geometry.get(), code::LineCurve, position, axis);
            kind = GeometryLine;
            return;
        case code::WorkPoint:
        case code::WorkPointProxy:
            if (FAILED(latebound::GetObject(entity, dispid::WorkPointPoint, geometry)) ||
                FAILED(readXyz(geometry.get(), dispid::PointX, position)))
                Fail(line(code::WorkPoint, 547, 530), "  get_Point failed");
            kind = GeometryPoint;
            return;
        default:
            throw std::string("Unknown entity type encountered.");
    }
}

namespace {

// One way of reading a geometry: the axis member (none for a sphere), the position member, and
// their log lines.
struct GeometryReads {
    long type;
    DISPID axis;
    DISPID position;
    int axisLine;
    int positionLine;
    const char* axisText;
    const char* positionText;
};

}  // namespace

void ExportBase::GetSurfaceGeometry(IDispatch* geometry, long surfaceType, double position[3],
                                    double axis[3]) {
    axis[0] = axis[1] = axis[2] = 0.0;
    if (geometry == nullptr)
        throw std::string("Null geometry dispatch pointer");
    static const GeometryReads reads[] = {
        {code::PlaneSurface, dispid::PlaneNormal, dispid::PlaneRootPoint, 1816, 1820, "  get_Normal failed.",
         "  get_RootPoint failed."},
        {code::CylinderSurface, dispid::CylinderAxisVector, dispid::CylinderBasePoint, 600, 604,
         "  get_AxisVector failed.", "  get_BasePoint failed."},
        {code::ConeSurface, dispid::ConeAxisVector, dispid::ConeBasePoint, 617, 621,
         "  get_AxisVector failed.", "  get_BasePoint failed."},
        {code::TorusSurface, dispid::TorusAxisVector, dispid::TorusCenterPoint, 646, 650,
         "  get_AxisVector failed.", "  get_CenterPoint failed."},
        {code::SphereSurface, 0, dispid::SphereCenterPoint, 0, 634, nullptr, "  get_CenterPoint failed."},
    };
    for (const GeometryReads& read : reads) {
        if (read.type != surfaceType)
            continue;
        latebound::Object value;
        if (read.axisText != nullptr && (FAILED(latebound::GetObject(geometry, read.axis, value)) ||
                                         FAILED(readXyz(value.get(), dispid::UnitVectorX, axis))))
            Fail(read.axisLine, read.axisText);
        if (FAILED(latebound::GetObject(geometry, read.position, value)) ||
            FAILED(readXyz(value.get(), dispid::PointX, position)))
            Fail(read.positionLine, read.positionText);
        return;
    }
    throw std::string("Unuspported geometry type: ") + surfaceName(surfaceType);
}

void ExportBase::GetCurveGeometry(IDispatch* geometry, long curveType, double position[3], double axis[3]) {
    axis[0] = axis[1] = axis[2] = 0.0;
    if (geometry == nullptr)
        throw std::string("Null geometry dispatch pointer");
    latebound::Object value;
    if (curveType == code::LineSegmentCurve) {
        // A segment's axis is end minus start, not normalised.
        double end[3];
        if (FAILED(latebound::GetObject(geometry, dispid::SegmentStartPoint, value)) ||
            FAILED(readXyz(value.get(), dispid::PointX, position)))
            Fail(702, "  get_StartPoint failed.");
        if (FAILED(latebound::GetObject(geometry, dispid::SegmentEndPoint, value)) ||
            FAILED(readXyz(value.get(), dispid::PointX, end)))
            Fail(706, "  get_EndPoint failed.");
        for (int i = 0; i < 3; ++i)
            axis[i] = end[i] - position[i];
        return;
    }
    static const GeometryReads reads[] = {
        {code::LineCurve, dispid::LineDirection, dispid::LineRootPoint, 1840, 1844, "  get_Direction failed.",
         "  get_RootPoint failed."},
        {code::CircleCurve, dispid::CircleNormal, dispid::CircleCenter, 719, 723, "  get_Normal failed.",
         "  get_Center failed."},
        {code::CircularArcCurve, dispid::ArcNormal, dispid::ArcCenter, 736, 740, "  get_Normal failed.",
         "  get_Center failed."},
        {code::EllipseFullCurve, dispid::EllipseNormal, dispid::EllipseCenter, 753, 757,
         "  get_Normal failed.", "  get_Center failed."},
    };
    for (const GeometryReads& read : reads) {
        if (read.type != curveType)
            continue;
        if (FAILED(latebound::GetObject(geometry, read.axis, value)) ||
            FAILED(readXyz(value.get(), dispid::UnitVectorX, axis)))
            Fail(read.axisLine, read.axisText);
        if (FAILED(latebound::GetObject(geometry, read.position, value)) ||
            FAILED(readXyz(value.get(), dispid::PointX, position)))
            Fail(read.positionLine, read.positionText);
        return;
    }
    throw std::string("Unuspported geometry type: ") + curveName(curveType);
}

void ExportBase::ToOccurrenceLocal(IDispatch* occurrence, const double position[3], const double axis[3],
                                   double localPosition[3], double localAxis[3]) {
    for (int i = 0; i < 3; ++i) {
        localPosition[i] = position[i];
        localAxis[i] = axis[i];
    }
    if (occurrence == nullptr)
        return;
    latebound::Object matrix;
    if (FAILED(latebound::GetObject(occurrence, dispid::Transformation, matrix)) || !matrix) {
        Log(1415, "  get_Transformation failed.");
        return;
    }
    if (FAILED(latebound::CallMethod(matrix.get(), dispid::Invert, {}))) {
        Log(1418, "  get_Invert failed.");
        return;
    }
    com::ComVariant pointValue;
    com::ComVariant vectorValue;
    latebound::Object point;
    latebound::Object vector;
    if (FAILED(latebound::CallMethod(
            transientGeometry.get(), dispid::CreatePoint,
            {latebound::Double(position[0]), latebound::Double(position[1]), latebound::Double(position[2])},
            pointValue.put())) ||
        FAILED(latebound::ToObject(*pointValue, point)) ||
        FAILED(latebound::CallMethod(
            transientGeometry.get(), dispid::CreateVector,
            {latebound::Double(axis[0]), latebound::Double(axis[1]), latebound::Double(axis[2])},
            vectorValue.put())) ||
        FAILED(latebound::ToObject(*vectorValue, vector)))
        return;
    if (FAILED(latebound::CallMethod(point.get(), dispid::PointTransformBy,
                                     {latebound::Dispatch(matrix.get())})) ||
        FAILED(latebound::CallMethod(vector.get(), dispid::VectorTransformBy,
                                     {latebound::Dispatch(matrix.get())})))
        return;
    double p[3];
    double v[3];
    if (FAILED(readXyz(point.get(), dispid::PointX, p)) || FAILED(readXyz(vector.get(), dispid::VectorX, v)))
        return;
    for (int i = 0; i < 3; ++i) {
        localPosition[i] = p[i];
        localAxis[i] = v[i];
    }
}

double ExportBase::GetConstraintOffset(long constraintType, IDispatch* constraint) {
    struct OffsetRead {
        long type;
        IID own;
        IID proxy;
        DISPID parameter;
    };
    static const OffsetRead reads[] = {
        {code::InsertConstraint, iid::InsertConstraint, iid::InsertConstraintProxy, dispid::InsertOffset},
        {code::MateConstraint, iid::MateConstraint, iid::MateConstraintProxy, dispid::MateOffset},
        {code::FlushConstraint, iid::FlushConstraint, iid::FlushConstraintProxy, dispid::FlushOffset},
    };
    for (const OffsetRead& read : reads) {
        if (read.type != constraintType)
            continue;
        latebound::Object typed;
        if (constraint == nullptr || (FAILED(constraint->QueryInterface(read.own, typed.putVoid())) &&
                                      FAILED(constraint->QueryInterface(read.proxy, typed.putVoid()))))
            return 0.0;
        latebound::Object parameter;
        if (FAILED(latebound::GetObject(typed.get(), read.parameter, parameter)) || !parameter)
            return 0.0;
        double value = 0.0;
        const HRESULT hr = latebound::GetDouble(parameter.get(), dispid::ParameterValue, value);
        if (FAILED(hr))
            throw _com_error(hr);
        return value;
    }
    throw std::string("Unsupported constraint type for getting offset.");
}
