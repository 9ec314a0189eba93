/*
 * Holds the words for the fixture's enumerations and offers them as nameOf overloads. Each array
 * of value and word pairs is wrapped by table() into a NameTable, which the header makes visible
 * to other sources, and each overload passes its value to the matching table. Adding an enumerator
 * therefore takes one new row here; without it, nameOf answers "?" and find does not accept the
 * word.
 */
#include "fixture/Names.h"

#include <iterator>

#include "NameTables.h"

namespace fixture {

namespace {

// The arrays must stay at namespace scope, as the tables below keep pointers to them for the whole
// run of the program. Within one array each word and each value should occur once, since a search
// stops at the first match.
const NameEntry<ModelKind> modelKinds[] = {{ModelKind::Part, "part"}, {ModelKind::Assembly, "assembly"}};
const NameEntry<PrimitiveKind> primitiveKinds[] = {{PrimitiveKind::Box, "box"},
                                                   {PrimitiveKind::Cylinder, "cylinder"},
                                                   {PrimitiveKind::Cone, "cone"},
                                                   {PrimitiveKind::Sphere, "sphere"}};
// The words are shorter than the enumerators: "mass" stands for MassLengthTime and "force" for
// ForceLengthTime. A word cannot be derived from its enumerator's name, so both are spelled out.
const NameEntry<UnitSystemType> unitSystemTypes[] = {{UnitSystemType::MassLengthTime, "mass"},
                                                     {UnitSystemType::ForceLengthTime, "force"}};
const NameEntry<ComponentStatus> componentStatuses[] = {{ComponentStatus::Active, "active"},
                                                        {ComponentStatus::Suppressed, "suppressed"},
                                                        {ComponentStatus::Unregenerated, "unregenerated"}};
// The order of rows has no effect on finding a value or a word, but choices() lists the words in
// this order in error messages.
const NameEntry<ConstraintKind> constraintKinds[] = {
    {ConstraintKind::Coincident, "coincident"},
    {ConstraintKind::Concentric, "concentric"},
    {ConstraintKind::Parallel, "parallel"},
    {ConstraintKind::Perpendicular, "perpendicular"},
    {ConstraintKind::Distance, "distance"},
    {ConstraintKind::Angle, "angle"},
    {ConstraintKind::Tangent, "tangent"},
    {ConstraintKind::Rigid, "rigid"},
    {ConstraintKind::Fix, "fix"},
    {ConstraintKind::Default, "default"},
    {ConstraintKind::CoordinateSystem, "coordinateSystem"},
    {ConstraintKind::PointOnSurface, "pointOnSurface"},
    {ConstraintKind::EdgeOnSurface, "edgeOnSurface"},
    {ConstraintKind::PointOnLine, "pointOnLine"},
    {ConstraintKind::Unsupported, "unsupported"},
};
// Unspecified has a word of its own, so a document can state it outright and nameOf can print it.
const NameEntry<Orientation> orientations[] = {{Orientation::Unspecified, "unspecified"},
                                               {Orientation::Aligned, "aligned"},
                                               {Orientation::Opposed, "opposed"}};
const NameEntry<CurveKind> curveKinds[] = {{CurveKind::Line, "line"},
                                           {CurveKind::Arc, "arc"},
                                           {CurveKind::Circle, "circle"},
                                           {CurveKind::Ellipse, "ellipse"}};
const NameEntry<SurfaceKind> surfaceKinds[] = {{SurfaceKind::Plane, "plane"},
                                               {SurfaceKind::Cylinder, "cylinder"},
                                               {SurfaceKind::Cone, "cone"},
                                               {SurfaceKind::Torus, "torus"},
                                               {SurfaceKind::Spline, "spline"}};
// Some words occur in several tables, such as "plane" here and among the surface kinds, or
// "cylinder" for primitives and surfaces. They do not clash, because a search covers only the
// table of the enumeration that is wanted.
const NameEntry<DatumKind> datumKinds[] = {{DatumKind::Point, "point"},
                                           {DatumKind::Axis, "axis"},
                                           {DatumKind::Plane, "plane"},
                                           {DatumKind::Edge, "edge"},
                                           {DatumKind::Curve, "curve"},
                                           {DatumKind::Surface, "surface"},
                                           {DatumKind::CoordinateSystem, "coordinateSystem"}};
const NameEntry<CurvePoint> curvePoints[] = {
    {CurvePoint::Whole, "whole"}, {CurvePoint::Start, "start"}, {CurvePoint::End, "end"}};

// Taking the array by reference lets the compiler deduce N, so a table's size follows its rows:
// two for modelKinds, four for primitiveKinds. Passed as a plain pointer, the array would lose its
// length.
template <typename E, std::size_t N>
constexpr NameTable<E> table(const NameEntry<E> (&entries)[N]) {
    return NameTable<E>{entries, N};
}

}  // namespace

// A const object at namespace scope is normally private to its source file; the extern
// declarations in NameTables.h give these tables external linkage. Their values are constant
// expressions, so they are ready before any dynamic initialisation elsewhere in the program looks
// up a name.
const NameTable<ModelKind> kModelKinds = table(modelKinds);
const NameTable<PrimitiveKind> kPrimitiveKinds = table(primitiveKinds);
const NameTable<UnitSystemType> kUnitSystemTypes = table(unitSystemTypes);
const NameTable<ComponentStatus> kComponentStatuses = table(componentStatuses);
const NameTable<ConstraintKind> kConstraintKinds = table(constraintKinds);
const NameTable<Orientation> kOrientations = table(orientations);
const NameTable<CurveKind> kCurveKinds = table(curveKinds);
const NameTable<SurfaceKind> kSurfaceKinds = table(surfaceKinds);
const NameTable<DatumKind> kDatumKinds = table(datumKinds);
const NameTable<CurvePoint> kCurvePoints = table(curvePoints);

// The argument's enumeration type picks the overload and with it the table. The result is a string
// literal, so the caller neither frees it nor needs to copy it, and it is not null even for a
// value without a row.
const char* nameOf(ModelKind kind) {
    return kModelKinds.nameOf(kind);
}
const char* nameOf(PrimitiveKind kind) {
    return kPrimitiveKinds.nameOf(kind);
}
const char* nameOf(UnitSystemType type) {
    return kUnitSystemTypes.nameOf(type);
}
const char* nameOf(ComponentStatus status) {
    return kComponentStatuses.nameOf(status);
}
const char* nameOf(ConstraintKind kind) {
    return kConstraintKinds.nameOf(kind);
}
const char* nameOf(Orientation orientation) {
    return kOrientations.nameOf(orientation);
}
const char* nameOf(CurveKind kind) {
    return kCurveKinds.nameOf(kind);
}
const char* nameOf(SurfaceKind kind) {
    return kSurfaceKinds.nameOf(kind);
}
const char* nameOf(DatumKind kind) {
    return kDatumKinds.nameOf(kind);
}
const char* nameOf(CurvePoint point) {
    return kCurvePoints.nameOf(point);
}

}  // namespace fixture
