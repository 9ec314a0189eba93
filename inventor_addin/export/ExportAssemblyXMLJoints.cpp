/*
 * Writes the joints of an assembly as XML elements, each holding a base frame and a follower
 * frame. Control runs from the collection to a single joint and then to its two sides, base first,
 * because the base side hands on a direction with which the follower is compared. A frame is built
 * from Inventor's transient points and vectors in the coordinates of the side's occurrence and
 * ends as a matrix. A failed COM call in the free helpers is thrown as _com_error, which nothing
 * here catches, while geometry errors thrown as text cost only the side concerned.
 */
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "ExportAssemblyXML.h"

#include <cmath>

#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "mbixml.h"

using latebound::Object;
using namespace inventor;

namespace {

constexpr const char* kSource = "ExportAssemblyXML";
// Inventor's first major version with joints.
constexpr long kJointsVersion = 20;
// A gap above this moves the base frame along its Z axis.
constexpr double kGap = 1e-5;
// Tolerance handed to IsParallelTo.
constexpr double kParallel = 1e-6;
// Tolerance handed to the intersection of a plane with a line.
constexpr double kIntersection = 1e-8;

// ExportJoint compares the result with UNKNOWN_JOINT by pointer, so the default case must return
// that very constant and not an equal text.
const char* JointKindName(long type) {
    switch (type) {
        case code::RigidJoint:
            return mbixml::WELD;
        case code::RotationalJoint:
            return mbixml::REVOLUTE;
        case code::SlideJoint:
            return mbixml::PRISMATIC;
        case code::CylindricalJoint:
            return mbixml::CYLINDRICAL;
        case code::PlanarJoint:
            return mbixml::PLANAR;
        case code::BallJoint:
            return mbixml::SPHERICAL;
        default:
            return mbixml::UNKNOWN_JOINT;
    }
}

void check(HRESULT hr) {
    if (FAILED(hr))
        throw _com_error(hr);
}

// Calls on Inventor's transient geometry, which reports failures as COM errors.
Object objectCall(IDispatch* object, DISPID id, const std::vector<VARIANT>& args) {
    com::ComVariant result;
    check(latebound::CallMethod(object, id, args, result.put()));
    Object out;
    check(latebound::ToObject(*result, out));
    // A call may succeed and still give no object; refusing that here lets callers use the result
    // without a test.
    if (!out)
        throw _com_error(E_POINTER);
    return out;
}

double numberCall(IDispatch* object, DISPID id, const std::vector<VARIANT>& args) {
    com::ComVariant result;
    check(latebound::CallMethod(object, id, args, result.put()));
    // Only a double is accepted, with no conversion: an integer or single-precision result throws.
    if (result->vt != VT_R8)
        throw _com_error(DISP_E_TYPEMISMATCH);
    return result->dblVal;
}

bool booleanCall(IDispatch* object, DISPID id, const std::vector<VARIANT>& args) {
    com::ComVariant result;
    check(latebound::CallMethod(object, id, args, result.put()));
    if (result->vt != VT_BOOL)
        throw _com_error(DISP_E_TYPEMISMATCH);
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and not against 1.
    return result->boolVal != VARIANT_FALSE;
}

bool readBool(IDispatch* object, DISPID id) {
    bool value = false;
    check(latebound::GetBool(object, id, value));
    return value;
}

// The maker decides whether the three numbers become a point or a vector.
Object newTriple(IDispatch* geometry, DISPID maker, const double v[3]) {
    return objectCall(geometry, maker,
                      {latebound::Double(v[0]), latebound::Double(v[1]), latebound::Double(v[2])});
}

// Changes the vector in place, so whoever holds the same object sees the new length.
void scale(IDispatch* vector, double factor) {
    check(latebound::CallMethod(vector, dispid::ScaleBy, {latebound::Double(factor)}));
}

void translate(IDispatch* point, IDispatch* vector) {
    check(latebound::CallMethod(point, dispid::TranslateBy, {latebound::Dispatch(vector)}));
}

// A copy of `vector` scaled by `factor`.
Object scaledCopy(IDispatch* vector, double factor) {
    // ScaleBy works in place, so the copy comes first and the frame axis passed in keeps its
    // length for later steps.
    Object copy = objectCall(vector, dispid::VectorCopy, {});
    scale(copy.get(), factor);
    return copy;
}

bool parallel(IDispatch* a, IDispatch* b) {
    return booleanCall(a, dispid::IsParallelTo, {latebound::Dispatch(b), latebound::Double(kParallel)});
}

// An exact test: it finds directions that were never filled in, while a tiny but non-zero vector
// still counts as a direction.
bool isZero(const double v[3]) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// A parameter's value; false when the object is none or no parameter.
bool parameterValue(IDispatch* object, double& value) {
    Object parameter;
    if (object == nullptr || FAILED(object->QueryInterface(iid::Parameter, parameter.putVoid())) ||
        !parameter)
        return false;
    // Once the object is known to be a parameter, an unreadable value throws; false is kept for
    // "not a parameter" and leaves the caller's value untouched.
    check(latebound::GetDouble(parameter.get(), dispid::ParameterValue, value));
    return true;
}

// An object member held in a variant; an empty variant or a null object counts as unreadable.
bool readObject(IDispatch* object, DISPID id, Object& out) {
    com::ComVariant value;
    return SUCCEEDED(latebound::GetProperty(object, id, value.put())) &&
           SUCCEEDED(latebound::ToObject(*value, out)) && out;
}

// The members of one side of a joint definition.
struct SideMembers {
    // In both arrays index 0 belongs to the frame's X axis and index 1 to its Y axis, in step with
    // the axes array of the offset loop.
    DISPID occurrence, origin, alignment, originKind, faces, offsetValue[2], offsetGeometry[2];
};

// The base frame reads the members numbered two and the follower those numbered one, the reverse
// of the side numbers 1 and 2 that ExportJoint passes.
const SideMembers kBaseSide{dispid::JointAffectedOccurrenceTwo,
                            dispid::OriginTwo,
                            dispid::AlignmentTwo,
                            dispid::OriginTwoKind,
                            dispid::OriginTwoFaces,
                            {dispid::OriginTwoOffsetXValue, dispid::OriginTwoOffsetYValue},
                            {dispid::OriginTwoOffsetXGeometry, dispid::OriginTwoOffsetYGeometry}};
const SideMembers kFollowerSide{dispid::JointAffectedOccurrenceOne,
                                dispid::OriginOne,
                                dispid::AlignmentOne,
                                dispid::OriginOneKind,
                                dispid::OriginOneFaces,
                                {dispid::OriginOneOffsetXValue, dispid::OriginOneOffsetYValue},
                                {dispid::OriginOneOffsetXGeometry, dispid::OriginOneOffsetYGeometry}};

}  // namespace

void ExportAssemblyXML::ExportJoints(IDispatch* definition) {
    // An older Inventor gets no JOINTS element at all, not an empty one.
    if (InventorVersion() < kJointsVersion)
        return;
    ExportCollection(definition, dispid::Joints, mbixml::JOINTS, &ExportAssemblyXML::ExportJoint);
}

// Everything the start tag needs is read before the tag is opened, so a joint that cannot be read
// leaves nothing in the XML.
void ExportAssemblyXML::ExportJoint(IDispatch* joint) {
    bool suppressed = false;
    if (FAILED(latebound::GetBool(joint, dispid::JointSuppressed, suppressed))) {
        DebugLogLine(kSource, 680, "Get joint suppressed failed.");
        return;
    }
    if (suppressed)
        return;
    std::wstring name;
    if (FAILED(latebound::GetText(joint, dispid::JointName, name))) {
        DebugLogLine(kSource, 688, "Get joint name failed.");
        return;
    }
    Object definition;
    if (FAILED(latebound::GetObject(joint, dispid::JointDefinition, definition)) || !definition) {
        DebugLogLine(kSource, 692, "Get joint definition failed.");
        return;
    }
    long type = 0;
    if (FAILED(latebound::GetInt(definition.get(), dispid::JointType, type))) {
        DebugLogLine(kSource, 699, "Get joint type failed.");
        return;
    }
    const char* element = JointKindName(type);
    // A kind outside the six known ones is still exported, as a weld, and error 1041 is reported
    // for it.
    if (element == mbixml::UNKNOWN_JOINT) {
        element = mbixml::WELD;
        ReportJointError(joint, 1041);
    }
    writer->OpenStartTag(element);
    writer->WriteStringAttribute("name", Narrow(name));
    writer->CloseStartTag();
    // A failed-call text leaves the joint element and its open frame as written.
    Object baseDirection;
    // The base side must come first: it fills baseDirection, which the follower reads to decide
    // whether to turn its axes.
    ExportJointFrame(1, joint, baseDirection);
    ExportJointFrame(2, joint, baseDirection);
    // Reached also when a side gave up early, because ExportJointFrame closes its own frame
    // element before it returns.
    writer->WriteEndTag(element);
}

// Builds one side's frame in steps that depend on each other: Z from the origin geometry, X from
// the alignment, the reversals, the gap, Y from Z and X, then the shifts of the origin. Failures
// before the frame's start tag write nothing for the side.
void ExportAssemblyXML::ExportJointFrame(int side, IDispatch* joint, Object& baseDirection) {
    const bool base = side == 1;
    const SideMembers& members = base ? kBaseSide : kFollowerSide;
    Object definition, occurrence, intent;
    if (FAILED(latebound::GetObject(joint, dispid::JointDefinition, definition)) || !definition) {
        DebugLogLine(kSource, 692, "Get joint definition failed.");
        return;
    }
    if (FAILED(latebound::GetObject(joint, members.occurrence, occurrence))) {
        DebugLogLine(kSource, 743, "Get joint affected occurrence failed.");
        return;
    }
    if (FAILED(latebound::GetObject(definition.get(), members.origin, intent)) || !intent) {
        DebugLogLine(kSource, 749, "Get joint origin failed.");
        return;
    }
    long type = 0;
    if (FAILED(latebound::GetInt(definition.get(), dispid::JointType, type))) {
        DebugLogLine(kSource, 753, "Get joint type failed.");
        return;
    }
    double gap = 0;
    // For the kinds left out, cylindrical and ball among them, the gap stays 0 and the base origin
    // is not moved by it.
    if (type == code::RigidJoint || type == code::RotationalJoint || type == code::SlideJoint ||
        type == code::PlanarJoint) {
        com::ComVariant gapValue;
        if (FAILED(latebound::GetProperty(definition.get(), dispid::Gap, gapValue.put()))) {
            DebugLogLine(kSource, 763, "Get joint gap failed.");
            return;
        }
        // An empty gap is none.
        Object gapParameter;
        if (SUCCEEDED(latebound::ToObject(*gapValue, gapParameter)))
            parameterValue(gapParameter.get(), gap);
    }

    const char* element = base ? mbixml::BASE_FRAME : mbixml::FOLLOWER_FRAME;
    // From here on each early return has to write the end tag itself.
    writer->WriteStartTag(element);
    ExportInstancePath(occurrence.get());
    Object assemblyPoint, geometry;
    if (FAILED(latebound::GetObject(intent.get(), dispid::IntentPoint, assemblyPoint)) || !assemblyPoint) {
        DebugLogLine(kSource, 774, "Get joint origin point failed.");
        writer->WriteEndTag(element);
        return;
    }
    if (FAILED(latebound::GetObject(intent.get(), dispid::IntentGeometry, geometry)) || !geometry) {
        DebugLogLine(kSource, 782, "Get joint origin geometry failed.");
        writer->WriteEndTag(element);
        return;
    }

    Object matrix;
    // Only errors thrown as text are caught below; a _com_error from the helpers passes through
    // and ends the whole joint.
    try {
        IDispatch* const tg = transientGeometry.get();
        double position[3], d[3], local[3], z[3];
        GeometryKind kind = GeometryUnknown;
        // The direction d is kept as delivered, beside its occurrence-local form z, because the
        // comparison between the two sides needs directions in a common system.
        GetEntityGeometry(geometry.get(), position, d, kind);
        ToOccurrenceLocal(occurrence.get(), position, d, local, z);
        // Geometry without a direction gets the Z axis (0, -1, 0), since a zero vector can be
        // neither normalized nor crossed.
        if (isZero(z))
            z[1] = -1;
        // The intent's point is in assembly coordinates; the frame is the occurrence's, like its axes.
        double at[3] = {0, 0, 0}, localAt[3], unused[3];
        check(latebound::GetDouble(assemblyPoint.get(), dispid::PointX, at[0]));
        check(latebound::GetDouble(assemblyPoint.get(), dispid::PointY, at[1]));
        check(latebound::GetDouble(assemblyPoint.get(), dispid::PointZ, at[2]));
        // This second conversion is made for the point alone; d only fills the parameter and its
        // result is dropped. The frame's origin is thus the intent's point, not the position of
        // its geometry.
        ToOccurrenceLocal(occurrence.get(), at, d, localAt, unused);
        Object origin = newTriple(tg, dispid::CreatePoint, localAt);

        Object alignment;
        double x[3] = {0, 0, 0};
        // A missing alignment is no error: x stays zero and the fallback below chooses an axis.
        if (SUCCEEDED(latebound::GetObject(definition.get(), members.alignment, alignment)) && alignment) {
            double alignmentPosition[3], alignmentAxis[3], alignmentLocal[3];
            GetEntityGeometry(alignment.get(), alignmentPosition, alignmentAxis, kind);
            ToOccurrenceLocal(occurrence.get(), alignmentPosition, alignmentAxis, alignmentLocal, x);
        }
        Object Z = newTriple(tg, dispid::CreateVector, z);
        Object X = newTriple(tg, dispid::CreateVector, x);
        // No alignment, or one along Z, would leave no frame: the fallback axis is one not parallel to Z.
        if (isZero(x) || parallel(X.get(), Z.get())) {
            const double k[3] = {0, 0, 1}, i[3] = {1, 0, 0};
            X = newTriple(tg, dispid::CreateVector, k);
            if (parallel(X.get(), Z.get()))
                X = newTriple(tg, dispid::CreateVector, i);
        }

        // Stored before conversion to occurrence coordinates, as the two occurrences may be turned
        // against each other.
        if (base) {
            baseDirection = newTriple(tg, dispid::CreateVector, d);
        } else {
            // Z and d are reversed together so that the dot product below sees the flipped
            // direction. With base d (0, 0, 1) and follower d (0, 0, -1), the flag makes the
            // product 1 and X is kept; without it the product is -1 and Z and X are both reversed.
            if (readBool(definition.get(), dispid::FlipAlignmentDirection)) {
                scale(Z.get(), -1);
                for (double& c : d)
                    c = -c;
            }
            // Side 1 may have ended before it gave a direction: then there is nothing to compare with.
            if (baseDirection) {
                Object D = newTriple(tg, dispid::CreateVector, d);
                if (numberCall(D.get(), dispid::DotProduct, {latebound::Dispatch(baseDirection.get())}) < 0) {
                    // Reversing Z and X together leaves Y = Z × X as it was: a half turn about Y
                    // that keeps the frame right-handed.
                    scale(Z.get(), -1);
                    scale(X.get(), -1);
                }
            }
        }
        // Z needs unit length before the gap step, where a copy scaled by the gap must be exactly
        // that long.
        if (FAILED(latebound::CallMethod(Z.get(), dispid::Normalize, {}))) {
            DebugLogLine(kSource, 871, "Normalize Z axis failed.");
            writer->WriteEndTag(element);
            return;
        }
        // Has to precede the computation of Y, which then reverses along with X: the follower
        // makes a half turn about Z.
        if (!base && readBool(definition.get(), dispid::FlipOriginDirection))
            scale(X.get(), -1);
        // A negative gap moves the origin against Z. The follower is never moved, so the gap is
        // applied once per joint.
        if (base && std::fabs(gap) > kGap)
            translate(origin.get(), scaledCopy(Z.get(), gap).get());
        // The two products remove the part of X that lies along Z. With Z = (0, 0, 1) and X = (1,
        // 0, 1), Y becomes (0, 1, 0) and X becomes (1, 0, 0).
        Object Y = objectCall(Z.get(), dispid::CrossProduct, {latebound::Dispatch(X.get())});
        X = objectCall(Y.get(), dispid::CrossProduct, {latebound::Dispatch(Z.get())});

        long originKind = 0;
        check(latebound::GetInt(definition.get(), members.originKind, originKind));
        if (originKind == code::BetweenTwoFacesOrigin) {
            Object faces, first, second;
            if (!readObject(definition.get(), members.faces, faces)) {
                DebugLogLine(kSource, 911, "Get joint origin referenced faces failed.");
                writer->WriteEndTag(element);
                return;
            }
            if (!CollectionItem(faces.get(), 1, first)) {
                DebugLogLine(kSource, 917, "Get joint face collection 1 failed.");
                writer->WriteEndTag(element);
                return;
            }
            if (!CollectionItem(faces.get(), 2, second)) {
                DebugLogLine(kSource, 919, "Get joint face collection 2 failed.");
                writer->WriteEndTag(element);
                return;
            }
            double q1[3], a1[3], q2[3], a2[3], p[3], n[3];
            GetEntityGeometry(first.get(), p, n, kind);
            // Both faces are brought into this side's occurrence coordinates, where the origin
            // already is.
            ToOccurrenceLocal(occurrence.get(), p, n, q1, a1);
            GetEntityGeometry(second.get(), p, n, kind);
            ToOccurrenceLocal(occurrence.get(), p, n, q2, a2);
            // Halfway between the two face points; with parallel faces, the plane through it along
            // their normal lies midway between them.
            const double middle[3] = {(q1[0] + q2[0]) / 2, (q1[1] + q2[1]) / 2, (q1[2] + q2[2]) / 2};
            Object M = newTriple(tg, dispid::CreatePoint, middle);
            Object N1 = newTriple(tg, dispid::CreateVector, a1);
            Object N2 = newTriple(tg, dispid::CreateVector, a2);
            // Faces that are not parallel have no such middle plane: error 1045 is reported and
            // the frame is written with its origin unmoved.
            if (parallel(N1.get(), N2.get())) {
                Object plane = objectCall(tg, dispid::CreatePlane,
                                          {latebound::Dispatch(M.get()), latebound::Dispatch(N1.get())});
                const double distance = std::fabs(
                    numberCall(plane.get(), dispid::PlaneDistanceTo, {latebound::Dispatch(origin.get())}));
                Object w = objectCall(origin.get(), dispid::VectorTo, {latebound::Dispatch(M.get())});
                const double along = numberCall(w.get(), dispid::DotProduct, {latebound::Dispatch(N1.get())});
                // The distance has lost its sign, so the dot product supplies the direction, and
                // N1 must have unit length for the move to fit. For faces at z = 0 and z = 4 with
                // normal (0, 0, 1), an origin at z = 5 gives distance 3 and along -3, and so moves
                // to z = 2.
                scale(N1.get(), along > 0 ? distance : -distance);
                translate(origin.get(), N1.get());
            } else {
                ReportJointError(joint, 1045);
            }
        } else if (originKind == code::OffsetOrigin) {
            IDispatch* const axes[2] = {X.get(), Y.get()};
            for (int axis = 0; axis < 2; ++axis) {
                Object held;
                double value = 0;
                // A parameter takes precedence over offset geometry. If neither gives an offset,
                // error 1044 is reported for that axis, and the other axis and the frame are still
                // handled.
                if (readObject(definition.get(), members.offsetValue[axis], held) &&
                    parameterValue(held.get(), value)) {
                    translate(origin.get(), scaledCopy(axes[axis], value).get());
                } else if (!readObject(definition.get(), members.offsetGeometry[axis], held) ||
                           !ProjectOriginOntoGeometry(held.get(), occurrence.get(), origin, axes[axis])) {
                    ReportJointError(joint, 1044);
                }
            }
        }

        matrix = objectCall(tg, dispid::CreateMatrix, {});
        // Z already has unit length; X and Y come out of the cross products with whatever length
        // their inputs gave.
        check(latebound::CallMethod(X.get(), dispid::Normalize, {}));
        check(latebound::CallMethod(Y.get(), dispid::Normalize, {}));
        long typeAgain = 0;
        check(latebound::GetInt(definition.get(), dispid::JointType, typeAgain));
        // A prismatic joint slides along the frame's Z axis: the alignment direction becomes Z.
        IDispatch* const axes[3] = {typeAgain == code::SlideJoint ? Y.get() : X.get(),
                                    typeAgain == code::SlideJoint ? Z.get() : Y.get(),
                                    typeAgain == code::SlideJoint ? X.get() : Z.get()};
        // The slide order Y, Z, X is a cyclic shift of X, Y, Z, so the matrix stays right-handed:
        // Y × Z again points along X.
        check(latebound::CallMethod(matrix.get(), dispid::SetCoordinateSystem,
                                    {latebound::Dispatch(origin.get()), latebound::Dispatch(axes[0]),
                                     latebound::Dispatch(axes[1]), latebound::Dispatch(axes[2])}));
    } catch (const std::string&) {
        // Joint geometry this export cannot read: the side is reported and left without a transform.
        ReportJointError(joint, 1044);
        writer->WriteEndTag(element);
        return;
    }
    // Reached only with a complete matrix, since each failure above has returned or thrown.
    ExportTransform(matrix.get());
    writer->WriteEndTag(element);
}

// Replaces the origin by the point where the line through it along the axis meets the plane
// through the geometry's position, with the geometry's direction as normal. From (1, 2, 3) along
// (1, 0, 0), a plane at x = 5 with normal (1, 0, 0) gives (5, 2, 3). On false the origin is
// unchanged.
bool ExportAssemblyXML::ProjectOriginOntoGeometry(IDispatch* geometry, IDispatch* occurrence, Object& origin,
                                                  IDispatch* axis) {
    double position[3], normal[3], p[3], n[3];
    GeometryKind kind = GeometryUnknown;
    GetEntityGeometry(geometry, position, normal, kind);
    ToOccurrenceLocal(occurrence, position, normal, p, n);
    // Without a direction there is no normal and so no plane; the caller reports the error.
    if (isZero(n))
        return false;
    IDispatch* const tg = transientGeometry.get();
    Object P = newTriple(tg, dispid::CreatePoint, p);
    Object N = newTriple(tg, dispid::CreateVector, n);
    Object plane =
        objectCall(tg, dispid::CreatePlane, {latebound::Dispatch(P.get()), latebound::Dispatch(N.get())});
    Object line =
        objectCall(tg, dispid::CreateLine, {latebound::Dispatch(origin.get()), latebound::Dispatch(axis)});
    Object points = objectCall(plane.get(), dispid::PlaneIntersectWithCurve,
                               {latebound::Dispatch(line.get()), latebound::Double(kIntersection)});
    // A line parallel to the plane meets it nowhere: the origin stays.
    Object meeting;
    if (CollectionCount(points.get()) == 0 || !CollectionItem(points.get(), 1, meeting))
        return false;
    // The caller's handle is rebound to the new point, so the pass for the second axis starts from
    // the result of the first.
    origin = meeting;
    return true;
}
