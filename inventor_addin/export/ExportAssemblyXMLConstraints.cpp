/*
 * Writes the constraints of an assembly definition and gathers error entries for constraints and
 * joints alike. ExportCollection walks a collection and hands each readable item to a member
 * function; ExportConstraint picks the element from the type and offset, then writes both sides as
 * an instance path plus geometry in the occurrence's own coordinates. An insert constraint yields
 * a second element for its planes. Problems do not stop the walk where a side can still be written
 * without geometry: they are appended to errorText, which Export turns into the report once the
 * XML is closed.
 */
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "ExportAssemblyXML.h"

#include <cmath>

#include "ErrorReport.h"
#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "mbixml.h"

using latebound::Object;
using namespace inventor;

namespace {

constexpr const char* kSource = "ExportAssemblyXML";
// Below this a mate or flush offset counts as none: the constraint is a coincidence.
constexpr double kZeroOffset = 1e-12;
// An insert offset above this shifts the first circle's plane along the second one's axis.
constexpr double kInsertOffset = 1e-5;
// Squared distance under which the two circle centres coincide.
constexpr double kCoincidentSquared = 1e-24;

// The read's result is not checked; after a failure the text is whatever GetText left in it.
std::wstring readText(IDispatch* object, DISPID id) {
    std::wstring text;
    latebound::GetText(object, id, text);
    return text;
}

// Maps Inventor's many kinds to the few names of the format. Elliptical shapes take the name of
// their circular counterpart, and arcs and segments that of the full curve, since only a position
// and an axis are written and no extent. An unlisted kind gives UNKNOWN, for which
// ExportConstraintGeometry writes no position or axis.
const char* GeometryKindName(GeometryKind kind) {
    switch (kind) {
        case GeometryPlane:
            return "plane";
        case GeometryCylinder:
        case GeometryEllipticalCylinder:
            return "cylinder";
        case GeometryCone:
        case GeometryEllipticalCone:
            return "cone";
        // A torus is written as the line of its axis through its centre.
        case GeometryTorus:
        case GeometryLine:
        case GeometryLineSegment:
            return "line";
        case GeometrySphere:
            return "sphere";
        case GeometryCircle:
        case GeometryCircularArc:
        case GeometryEllipse:
        case GeometryEllipticalArc:
            return "circle";
        case GeometryPoint:
            return "point";
        default:
            return mbixml::UNKNOWN;
    }
}

// Where an error entry finds its object's name and affected occurrences, with the debug-log lines
// of failed reads.
struct ErrorSource {
    DISPID name;
    DISPID occurrence[2];
    int line[2];
};

const ErrorSource kConstraintSource{
    dispid::ConstraintName, {dispid::AffectedOccurrenceOne, dispid::AffectedOccurrenceTwo}, {1226, 1231}};
const ErrorSource kJointSource{dispid::JointName,
                               {dispid::JointAffectedOccurrenceOne, dispid::JointAffectedOccurrenceTwo},
                               {1257, 1262}};

}  // namespace

// Throws a COM error and not a text, so none of the std::string handlers around its callers stops
// it: neither WithinElement nor ReportError.
long ExportAssemblyXML::CollectionCount(IDispatch* collection) {
    long count = 0;
    // A collection that cannot be counted would silently drop its members.
    const HRESULT counted = latebound::GetInt(collection, dispid::Count, count);
    if (FAILED(counted))
        throw _com_error(counted);
    return count;
}

// The conditions run in order: the value is converted only after the read succeeded, and the
// object is tested for null last. Callers decide what a miss means: ExportCollection skips the
// item, while the path functions fail.
bool ExportAssemblyXML::CollectionItem(IDispatch* collection, long index, Object& item) {
    com::ComVariant value;
    return SUCCEEDED(
               latebound::GetProperty(collection, dispid::Item, {latebound::Int(index)}, value.put())) &&
           SUCCEEDED(latebound::ToObject(*value, item)) && item;
}

// A collection that cannot be read writes no element, whereas a readable but empty one writes an
// empty element. The start tag is complete before the count is taken, so a count failure leaves
// the element open on its way out.
void ExportAssemblyXML::ExportCollection(IDispatch* definition, DISPID member, const char* element,
                                         void (ExportAssemblyXML::*exportOne)(IDispatch*)) {
    Object collection;
    if (FAILED(latebound::GetObject(definition, member, collection)) || !collection)
        return;
    writer->WriteStartTag(element);
    WithinElement(element, [&] {
        const long count = CollectionCount(collection.get());
        for (long index = 1; index <= count; ++index) {
            Object item;
            // Items that cannot be read are passed over without an error entry. The member pointer
            // lets constraints and joints share this loop.
            if (CollectionItem(collection.get(), index, item))
                (this->*exportOne)(item.get());
        }
    });
}

void ExportAssemblyXML::ExportConstraints(IDispatch* definition) {
    ExportCollection(definition, dispid::Constraints, mbixml::CONSTRAINTS,
                     &ExportAssemblyXML::ExportConstraint);
}

// Writes one constraint, and for an insert a companion after it. A suppressed constraint is left
// out; one whose suppression cannot be read is exported.
void ExportAssemblyXML::ExportConstraint(IDispatch* constraint) {
    bool suppressed = false;
    if (SUCCEEDED(latebound::GetBool(constraint, dispid::ConstraintSuppressed, suppressed)) && suppressed)
        return;
    const std::string name = Narrow(readText(constraint, dispid::ConstraintName));
    long type = 0;
    latebound::GetInt(constraint, dispid::Type, type);
    // Stays in place for a type that none of the tests match; such a constraint is still written
    // with both sides and also gets error entry 1042. Mate and flush depend on the offset: 0 gives
    // COINCIDENT, while 0.5 and, through fabs, -0.5 give DISTANCE.
    const char* element = mbixml::UNKNOWN_CONSTRAINT;
    if (type == code::AngleConstraint)
        element = mbixml::ANGLE;
    else if (type == code::InsertConstraint)
        element = mbixml::CONCENTRIC;
    else if (type == code::MateConstraint || type == code::FlushConstraint)
        element = std::fabs(GetConstraintOffset(type, constraint)) < kZeroOffset ? mbixml::COINCIDENT
                                                                                 : mbixml::DISTANCE;

    // The occurrences may be null (a side on the assembly itself); the entities may not.
    Object occurrenceOne, occurrenceTwo, entityOne, entityTwo;
    // All four objects are read before the start tag is opened, so an unreadable side drops the
    // whole constraint with a log line and leaves no half-written element.
    if (FAILED(latebound::GetObject(constraint, dispid::AffectedOccurrenceOne, occurrenceOne))) {
        DebugLogLine(kSource, 612, "  get_AffectedOccurrenceOne failed.");
        return;
    }
    if (FAILED(latebound::GetObject(constraint, dispid::AffectedOccurrenceTwo, occurrenceTwo))) {
        DebugLogLine(kSource, 616, "  get_AffectedOccurrenceTwo failed.");
        return;
    }
    if (FAILED(latebound::GetObject(constraint, dispid::EntityOne, entityOne)) || !entityOne) {
        DebugLogLine(kSource, 620, "  get_EntityOne failed.");
        return;
    }
    if (FAILED(latebound::GetObject(constraint, dispid::EntityTwo, entityTwo)) || !entityTwo) {
        DebugLogLine(kSource, 624, "  get_EntityTwo failed.");
        return;
    }

    writer->OpenStartTag(element);
    writer->WriteStringAttribute("name", name);
    writer->CloseStartTag();
    if (element == mbixml::UNKNOWN_CONSTRAINT)
        ReportConstraintError(constraint, 1042);
    // The result of each side is 0 or the id of the message to report. The sides are independent:
    // if both are unsupported, the constraint gets two entries, in addition to one for an unknown
    // type.
    WithinElement(element, [&] {
        if (const int result = ExportEntityGeometry(occurrenceOne.get(), entityOne.get()))
            ReportConstraintError(constraint, result);
        if (const int result = ExportEntityGeometry(occurrenceTwo.get(), entityTwo.get()))
            ReportConstraintError(constraint, result);
    });
    // Runs after the first element is closed, so the plane element becomes its sibling. An insert
    // both aligns two axes and sets two planes against each other, which the concentric element
    // alone does not express.
    if (type == code::InsertConstraint)
        ExportAxialPlaneConstraint(name, constraint, occurrenceOne.get(), entityOne.get(),
                                   occurrenceTwo.get(), entityTwo.get());
}

// Turns an entity into a kind name, a position and an axis in the coordinates of its occurrence,
// writes them, and returns 0 or message id 1043. The name is assigned last, so it is set only
// after both the geometry and the conversion succeeded.
int ExportAssemblyXML::ExportEntityGeometry(IDispatch* occurrence, IDispatch* entity) {
    std::string kind = mbixml::UNKNOWN;
    int result = 0;
    double position[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
    double localPosition[3] = {0, 0, 0}, localAxis[3] = {0, 0, 0};
    try {
        GeometryKind geometryKind = GeometryUnknown;
        GetEntityGeometry(entity, position, axis, geometryKind);
        ToOccurrenceLocal(occurrence, position, axis, localPosition, localAxis);
        kind = GeometryKindName(geometryKind);
    } catch (const std::string&) {
        // An unsupported surface or curve: the side is written without geometry.
        result = 1043;
        kind = mbixml::UNKNOWN;
    }
    // Kept outside the try block: a failure while writing the side is no unsupported geometry and
    // must travel on to the caller.
    ExportConstraintGeometry(occurrence, kind, localPosition, localAxis);
    return result;
}

// An unknown kind writes just the instance path, so the reader still learns which instance is
// involved. A point has a position but no direction, so its axis is left out; all other kinds
// write both.
void ExportAssemblyXML::ExportConstraintGeometry(IDispatch* occurrence, const std::string& kind,
                                                 const double position[3], const double axis[3]) {
    writer->OpenStartTag(mbixml::CONSTRAINT_GEOMETRY);
    writer->WriteStringAttribute("geomType", kind);
    writer->CloseStartTag();
    WithinElement(mbixml::CONSTRAINT_GEOMETRY, [&] {
        ExportInstancePath(occurrence);
        if (kind != mbixml::UNKNOWN) {
            writer->WriteTripleElement(mbixml::POSITION, position[0], position[1], position[2]);
            if (kind != "point")
                writer->WriteTripleElement(mbixml::AXIS, axis[0], axis[1], axis[2]);
        }
    });
}

// Writes the chain of occurrence names from the outermost down, for example "Sub:1" and then
// "Bolt:2"; they match the uid attributes ExportInstance wrote. A null occurrence means the side
// lies on the assembly itself, and no path is written.
void ExportAssemblyXML::ExportInstancePath(IDispatch* occurrence) {
    if (occurrence == nullptr)
        return;
    Object path;
    if (FAILED(latebound::GetObject(occurrence, dispid::OccurrencePath, path)) || !path)
        Fail(1540, "  get_OccurrencePath failed.");
    const long count = CollectionCount(path.get());
    if (count == 0)
        return;
    writer->WriteStartTag(mbixml::INSTANCE_PATH);
    WithinElement(mbixml::INSTANCE_PATH, [&] {
        for (long index = 1; index <= count; ++index) {
            Object step;
            // A step cannot be skipped as ExportCollection skips items: without it, the path would
            // name a different instance.
            if (!CollectionItem(path.get(), index, step))
                Fail(1561, "  get_Item failed.");
            writer->WriteTextElement(mbixml::UID, Narrow(readText(step.get(), dispid::Name)));
        }
    });
}

// Adds the plane half of an insert constraint. Both sides are written as planes, each from its
// circle's centre and axis, whatever kind GetEntityGeometry reports.
void ExportAssemblyXML::ExportAxialPlaneConstraint(const std::string& name, IDispatch* constraint,
                                                   IDispatch* occurrenceOne, IDispatch* entityOne,
                                                   IDispatch* occurrenceTwo, IDispatch* entityTwo) {
    const char* element = nullptr;
    try {
        double p1[3], a1[3], p2[3], a2[3];
        GeometryKind kind = GeometryUnknown;
        GetEntityGeometry(entityOne, p1, a1, kind);
        GetEntityGeometry(entityTwo, p2, a2, kind);
        const double offset = GetConstraintOffset(code::InsertConstraint, constraint);
        // Moves the first centre by the offset along the second axis. With p1 = (0,0,0), a2 =
        // (0,0,1) and an offset of 2, p1 becomes (0,0,2). If p2 is also (0,0,2), the squared
        // distance is 0 and the planes coincide; with p2 = (0,0,5) it is 9 and a distance is
        // written.
        if (std::fabs(offset) > kInsertOffset)
            for (int i = 0; i < 3; ++i)
                p1[i] += offset * a2[i];
        double local1[3], axis1[3], local2[3], axis2[3];
        ToOccurrenceLocal(occurrenceOne, p1, a1, local1, axis1);
        ToOccurrenceLocal(occurrenceTwo, p2, a2, local2, axis2);
        // Compares the centres as they were before conversion, because local1 and local2 belong to
        // different occurrences and their coordinates have no common origin.
        double squared = 0;
        for (int i = 0; i < 3; ++i)
            squared += (p1[i] - p2[i]) * (p1[i] - p2[i]);
        const bool coincident = squared < kCoincidentSquared;
        writer->OpenStartTag(coincident ? mbixml::COINCIDENT : mbixml::DISTANCE);
        writer->WriteStringAttribute("name", name + (coincident ? "_Coincident" : "_Distance"));
        writer->CloseStartTag();
        // Set only once the start tag is complete, because the handler below uses it to decide
        // whether an end tag is due. A failure while reading the geometry leaves it null and
        // nothing is written.
        element = coincident ? mbixml::COINCIDENT : mbixml::DISTANCE;
        ExportConstraintGeometry(occurrenceOne, "plane", local1, axis1);
        ExportConstraintGeometry(occurrenceTwo, "plane", local2, axis2);
        writer->WriteEndTag(element);
    } catch (const std::string& text) {
        // The plane element is a companion of the concentric one: its failure ends only itself.
        DebugLogLine(kSource, 1196, text);
        if (element != nullptr)
            writer->WriteEndTag(element);
    }
}

void ExportAssemblyXML::ReportConstraintError(IDispatch* constraint, UINT id) {
    ReportError(constraint, true, id);
}

void ExportAssemblyXML::ReportJointError(IDispatch* joint, UINT id) {
    ReportError(joint, false, id);
}

// Appends one entry to errorText and does not let a failed text read escape, so reporting a
// problem cannot end the export that met it.
void ExportAssemblyXML::ReportError(IDispatch* object, bool isConstraint, UINT id) {
    const ErrorSource& source = isConstraint ? kConstraintSource : kJointSource;
    const std::string name = Narrow(readText(object, source.name));
    std::vector<std::string> paths;
    std::string details;
    try {
        // If side two fails, the path of side one is kept, but details stays empty because the
        // message is fetched after the loop.
        for (int side = 0; side < 2; ++side) {
            Object occurrence;
            if (FAILED(latebound::GetObject(object, source.occurrence[side], occurrence)))
                Fail(source.line[side], side == 0 ? "  get_AffectedOccurrenceOne failed."
                                                  : "  get_AffectedOccurrenceTwo failed.");
            paths.push_back(InstancePathText(occurrence.get()));
        }
        details = Narrow(Message(id).str());
    } catch (const std::string&) {
        // The entry is made with what was gathered.
    }
    errorText += FormatErrorEntry(paths, name, details, isConstraint);
}

// Builds the path as one line for the report, such as "Sub:1/Bolt:2", from the same steps
// ExportInstancePath writes to the XML. A null occurrence gives an empty text, which the caller
// still stores, so the first entry remains side one and the second side two.
std::string ExportAssemblyXML::InstancePathText(IDispatch* occurrence) {
    if (occurrence == nullptr)
        return {};
    Object path;
    if (FAILED(latebound::GetObject(occurrence, dispid::OccurrencePath, path)) || !path)
        Fail(1583, "  get_OccurrencePath failed.");
    const long count = CollectionCount(path.get());
    std::string text;
    for (long index = 1; index <= count; ++index) {
        Object step;
        if (!CollectionItem(path.get(), index, step))
            Fail(1596, "  get_Item failed.");
        text += (index > 1 ? "/" : "") + Narrow(readText(step.get(), dispid::Name));
    }
    return text;
}
