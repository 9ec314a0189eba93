// The geometry behind constraint and joint entities, and its move into an occurrence's coordinates.
#include "ComError.h"
#include "ExportBase.h"
#include "com/ComBstr.h"

namespace {

constexpr DISPID kObjectType = 0x7F000003;
constexpr DISPID kPointX = 0x4000933;
constexpr DISPID kVectorX = 0x4000A33;
constexpr DISPID kUnitVectorX = 0x4000B33;
constexpr DISPID kTransformation = 0x4001336;
constexpr DISPID kInvert = 0x4000835;
constexpr DISPID kCreatePoint = 0x4004685;
constexpr DISPID kCreateVector = 0x4004687;
constexpr DISPID kPointTransformBy = 0x4000936;
constexpr DISPID kVectorTransformBy = 0x4000A36;
constexpr DISPID kParameterValue = 0x3003B08;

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
    HRESULT hr = latebound::GetProperty(entity, kObjectType, value.put());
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
        case 0x4002930:
        case 0x40029A0: {
            long surfaceType = 0;
            if (FAILED(latebound::GetInt(entity, 0x4002937, surfaceType)))
                Fail(line(0x4002930, 365, 344), "  get_SurfaceType failed");
            if (FAILED(latebound::GetObject(entity, 0x400293E, geometry)))
                Fail(line(0x4002930, 369, 348), "  get_Geometry failed");
            GetSurfaceGeometry(geometry.get(), surfaceType, position, axis);
            kind = surfaceKind(surfaceType);
            return;
        }
        case 0x4002C30:
        case 0x4002CA0: {
            long curveType = 0;
            if (FAILED(latebound::GetInt(entity, 0x4002C40, curveType)))
                Fail(line(0x4002C30, 407, 386), "  get_CurveType failed");
            if (FAILED(latebound::GetObject(entity, 0x4002C3B, geometry)))
                Fail(line(0x4002C30, 411, 390), "  get_Geometry failed");
            GetCurveGeometry(geometry.get(), curveType, position, axis);
            kind = curveKind(curveType);
            return;
        }
        case 0x4002D30:
        case 0x4002DA0:
            if (FAILED(latebound::GetObject(entity, 0x4002D34, geometry)) ||
                FAILED(readXyz(geometry.get(), kPointX, position)))
                Fail(line(0x4002D30, 445, 428), "  get_Point failed");
            kind = GeometryPoint;
            return;
        case 0x5000600:
        case 0x50006A0:
            if (FAILED(latebound::GetObject(entity, 0x5000609, geometry)))
                Fail(line(0x5000600, 479, 462), "  get_Plane failed");
            GetSurfaceGeometry(geometry.get(), 5890, position, axis);
            kind = GeometryPlane;
            return;
        case 0x5001400:
        case 0x50014A0:
            if (FAILED(latebound::GetObject(entity, 0x5001408, geometry)))
                Fail(line(0x5001400, 513, 496), "  get_Line failed");
            GetCurveGeometry(geometry.get(), 5122, position, axis);
            kind = GeometryLine;
            return;
        case 0x5001D00:
        case 0x5001DA0:
            if (FAILED(latebound::GetObject(entity, 0x5001D08, geometry)) ||
                FAILED(readXyz(geometry.get(), kPointX, position)))
                Fail(line(0x5001D00, 547, 530), "  get_Point failed");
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
        {5890, 0x4000D34, 0x4000D33, 1816, 1820, "  get_Normal failed.", "  get_RootPoint failed."},
        {5891, 0x4003804, 0x4003803, 600, 604, "  get_AxisVector failed.", "  get_BasePoint failed."},
        {5893, 0x4003934, 0x4003933, 617, 621, "  get_AxisVector failed.", "  get_BasePoint failed."},
        {5895, 0x4003B34, 0x4003B33, 646, 650, "  get_AxisVector failed.", "  get_CenterPoint failed."},
        {5896, 0, 0x4003A33, 0, 634, nullptr, "  get_CenterPoint failed."},
    };
    for (const GeometryReads& read : reads) {
        if (read.type != surfaceType)
            continue;
        latebound::Object value;
        if (read.axisText != nullptr && (FAILED(latebound::GetObject(geometry, read.axis, value)) ||
                                         FAILED(readXyz(value.get(), kUnitVectorX, axis))))
            Fail(read.axisLine, read.axisText);
        if (FAILED(latebound::GetObject(geometry, read.position, value)) ||
            FAILED(readXyz(value.get(), kPointX, position)))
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
    if (curveType == 5123) {
        // A segment's axis is end minus start, not normalised.
        double end[3];
        if (FAILED(latebound::GetObject(geometry, 0x4005203, value)) ||
            FAILED(readXyz(value.get(), kPointX, position)))
            Fail(702, "  get_StartPoint failed.");
        if (FAILED(latebound::GetObject(geometry, 0x4005204, value)) ||
            FAILED(readXyz(value.get(), kPointX, end)))
            Fail(706, "  get_EndPoint failed.");
        for (int i = 0; i < 3; ++i)
            axis[i] = end[i] - position[i];
        return;
    }
    static const GeometryReads reads[] = {
        {5122, 0x4000C34, 0x4000C33, 1840, 1844, "  get_Direction failed.", "  get_RootPoint failed."},
        {5124, 0x4001A34, 0x4001A33, 719, 723, "  get_Normal failed.", "  get_Center failed."},
        {5125, 0x4005304, 0x4005303, 736, 740, "  get_Normal failed.", "  get_Center failed."},
        {5126, 0x4001B34, 0x4001B33, 753, 757, "  get_Normal failed.", "  get_Center failed."},
    };
    for (const GeometryReads& read : reads) {
        if (read.type != curveType)
            continue;
        if (FAILED(latebound::GetObject(geometry, read.axis, value)) ||
            FAILED(readXyz(value.get(), kUnitVectorX, axis)))
            Fail(read.axisLine, read.axisText);
        if (FAILED(latebound::GetObject(geometry, read.position, value)) ||
            FAILED(readXyz(value.get(), kPointX, position)))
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
    if (FAILED(latebound::GetObject(occurrence, kTransformation, matrix)) || !matrix) {
        Log(1415, "  get_Transformation failed.");
        return;
    }
    if (FAILED(latebound::CallMethod(matrix.get(), kInvert, {}))) {
        Log(1418, "  get_Invert failed.");
        return;
    }
    com::ComVariant pointValue;
    com::ComVariant vectorValue;
    latebound::Object point;
    latebound::Object vector;
    if (FAILED(latebound::CallMethod(
            transientGeometry.get(), kCreatePoint,
            {latebound::Double(position[0]), latebound::Double(position[1]), latebound::Double(position[2])},
            pointValue.put())) ||
        FAILED(latebound::ToObject(*pointValue, point)) ||
        FAILED(latebound::CallMethod(
            transientGeometry.get(), kCreateVector,
            {latebound::Double(axis[0]), latebound::Double(axis[1]), latebound::Double(axis[2])},
            vectorValue.put())) ||
        FAILED(latebound::ToObject(*vectorValue, vector)))
        return;
    if (FAILED(latebound::CallMethod(point.get(), kPointTransformBy, {latebound::Dispatch(matrix.get())})) ||
        FAILED(latebound::CallMethod(vector.get(), kVectorTransformBy, {latebound::Dispatch(matrix.get())})))
        return;
    double p[3];
    double v[3];
    if (FAILED(readXyz(point.get(), kPointX, p)) || FAILED(readXyz(vector.get(), kVectorX, v)))
        return;
    for (int i = 0; i < 3; ++i) {
        localPosition[i] = p[i];
        localAxis[i] = v[i];
    }
}

double ExportBase::GetConstraintOffset(long constraintType, IDispatch* constraint) {
    DISPID parameterId = 0;
    switch (constraintType) {
        case 0x6000800:
            parameterId = 0x6000801;
            break;
        case 0x6000A00:
            parameterId = 0x6000A01;
            break;
        case 0x6000C00:
            parameterId = 0x6000C01;
            break;
        default:
            throw std::string("Unsupported constraint type for getting offset.");
    }
    latebound::Object parameter;
    if (FAILED(latebound::GetObject(constraint, parameterId, parameter)) || !parameter)
        return 0.0;
    double value = 0.0;
    const HRESULT hr = latebound::GetDouble(parameter.get(), kParameterValue, value);
    if (FAILED(hr))
        throw ComError(hr);
    return value;
}
