#pragma once

#include "com/ComTypes.h"

// Inventor's enumeration values that the add-in reads or passes, and the few the stand-in adds.
namespace inventor::code {

// Document types.
constexpr LONG UnknownDocument = 12289;
constexpr LONG PartDocument = 12290;
constexpr LONG AssemblyDocument = 12291;

// Length units.
constexpr LONG Centimeter = 11268;
constexpr LONG Millimeter = 11269;
constexpr LONG Meter = 11270;
constexpr LONG Micron = 11271;
constexpr LONG Inch = 11272;
constexpr LONG Foot = 11273;
constexpr LONG Yard = 11274;
constexpr LONG Mile = 11275;
// Mass units.
constexpr LONG Kilogram = 11283;
constexpr LONG Gram = 11284;
constexpr LONG Slug = 11285;
constexpr LONG LbMass = 11286;
constexpr LONG Ounce = 11287;

// Object types (the Type property); each entity with the type of its proxy in an assembly.
constexpr LONG Face = 0x4002930;
constexpr LONG FaceProxy = 0x40029A0;
constexpr LONG Edge = 0x4002C30;
constexpr LONG EdgeProxy = 0x4002CA0;
constexpr LONG Vertex = 0x4002D30;
constexpr LONG VertexProxy = 0x4002DA0;
constexpr LONG WorkPlane = 0x5000600;
constexpr LONG WorkPlaneProxy = 0x50006A0;
constexpr LONG WorkAxis = 0x5001400;
constexpr LONG WorkAxisProxy = 0x50014A0;
constexpr LONG WorkPoint = 0x5001D00;
constexpr LONG WorkPointProxy = 0x5001DA0;
constexpr LONG Occurrence = 0x4001300;      // ours
constexpr LONG GenericObject = 0x7F000000;  // ours: objects without a type of their own

// Surface types.
constexpr LONG PlaneSurface = 5890;
constexpr LONG CylinderSurface = 5891;
constexpr LONG EllipticalCylinderSurface = 5892;
constexpr LONG ConeSurface = 5893;
constexpr LONG EllipticalConeSurface = 5894;
constexpr LONG TorusSurface = 5895;
constexpr LONG SphereSurface = 5896;
constexpr LONG BSplineSurface = 5897;
// Curve types.
constexpr LONG LineCurve = 5122;
constexpr LONG LineSegmentCurve = 5123;
constexpr LONG CircleCurve = 5124;
constexpr LONG CircularArcCurve = 5125;
constexpr LONG EllipseFullCurve = 5126;
constexpr LONG EllipticalArcCurve = 5127;
constexpr LONG BSplineCurve = 5128;

// Constraint types.
constexpr LONG AngleConstraint = 0x6000700;
constexpr LONG InsertConstraint = 0x6000800;
constexpr LONG MateConstraint = 0x6000A00;
constexpr LONG FlushConstraint = 0x6000C00;
constexpr LONG TangentConstraint = 0x6000E00;  // ours: a kind the exporter does not translate
// Joint types.
constexpr LONG RigidJoint = 102401;
constexpr LONG RotationalJoint = 102402;
constexpr LONG SlideJoint = 102403;
constexpr LONG CylindricalJoint = 102404;
constexpr LONG PlanarJoint = 102405;
constexpr LONG BallJoint = 102406;
constexpr LONG AutomaticJoint = 102407;  // ours: a type without a kind
// Joint origin kinds.
constexpr LONG OffsetOrigin = 106498;
constexpr LONG BetweenTwoFacesOrigin = 106499;
constexpr LONG PlainOrigin = 106497;  // ours

// Where an occurrence's colour style comes from.
constexpr LONG PartStyleSource = 37121;
constexpr LONG MaterialStyleSource = 37122;
constexpr LONG OverrideStyleSource = 37123;
constexpr LONG NoStyleSource = 37124;  // ours

// Translation context type of a file export.
constexpr LONG FileBrowseIOMechanism = 13059;

// Options of the translators.
constexpr LONG TranslatorUnitsYardOrMile = 1;

// Button and bar options passed by the add-in.
constexpr LONG ButtonDisplay = 43010;
constexpr LONG RegularCommandBar = 43266;

}  // namespace inventor::code
