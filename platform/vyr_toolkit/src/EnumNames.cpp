// The one table of text names of the toolkit's enumerations.

#include <string>

#include "vyr_toolkit/util.h"

namespace {

// Pairs an enumerator with its text. Both search directions use the same rows, so a name that is
// written can be read back.
template <class E>
struct Name {
    E value;
    const char* text;
};

// Linear search with an exact, case-sensitive match. The table size N is deduced from the array,
// so a new row needs no other change. For lengths, "mm" gives VYRT_MM, while "MM" matches no row
// and gives the caller's unknown value.
template <class E, std::size_t N>
E fromText(const Name<E> (&table)[N], const std::string& text, E unknown) {
    for (const auto& entry : table) {
        if (text == entry.text)
            return entry.value;
    }
    return unknown;
}

// Reverse search by value; the first row with the value decides the text.
template <class E, std::size_t N>
std::string toText(const Name<E> (&table)[N], E value) {
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    // Reached for a value without a row, such as VYRT_MASS_UNKNOWN. The XML reader recognises this
    // exact word as the unknown value, so the two must stay the same.
    return "Unknown";
}

// These texts are also stored in model files. Renaming one makes the reader refuse files that
// contain the old name.
const Name<VyrtMassUnit> kMassUnits[] = {
    {VYRT_KG, "kg"},   {VYRT_G, "g"},         {VYRT_MG, "mg"},
    {VYRT_LBM, "lbm"}, {VYRT_OUNCE_M, "ozm"}, {VYRT_SLUG, "slug"},
};

const Name<VyrtLengthUnit> kLengthUnits[] = {
    {VYRT_M, "m"}, {VYRT_CM, "cm"}, {VYRT_MM, "mm"}, {VYRT_IN, "in"}, {VYRT_FT, "ft"},
};

// Squared lengths are part of the text, so "kg*m^2" matches but "kg*m2" does not.
const Name<VyrtInertiaUnit> kInertiaUnits[] = {
    {VYRT_KG_M2, "kg*m^2"},       {VYRT_G_CM2, "g*cm^2"},     {VYRT_G_MM2, "g*mm^2"},
    {VYRT_KG_MM2, "kg*mm^2"},     {VYRT_LBM_IN2, "lbm*in^2"}, {VYRT_LBM_FT2, "lbm*ft^2"},
    {VYRT_SLUG_FT2, "slug*ft^2"},
};

const Name<VyrtVolUnit> kVolUnits[] = {
    {VYRT_M3, "m^3"}, {VYRT_CM3, "cm^3"}, {VYRT_MM3, "mm^3"}, {VYRT_IN3, "in^3"}, {VYRT_FT3, "ft^3"},
};

const Name<VyrtSAreaUnit> kSAreaUnits[] = {
    {VYRT_M2, "m^2"}, {VYRT_CM2, "cm^2"}, {VYRT_MM2, "mm^2"}, {VYRT_IN2, "in^2"}, {VYRT_FT2, "ft^2"},
};

const Name<VyrtAngleUnit> kAngleUnits[] = {
    {VYRT_RAD, "rad"},
    {VYRT_DEG, "deg"},
};

// Tells how a frame's orientation values are to be read; frames made for joints use the
// "RotationMatrix" row.
const Name<VyrtRotType> kRotTypes[] = {
    {VYRT_ROT_MATRIX, "RotationMatrix"},
    {VYRT_ROT_EULER_XYZ, "EulerXYZ"},
    {VYRT_ROT_AXIS_ANGLE, "AxisAngle"},
};

// Some texts, such as "Weld" and "Revolute", also occur among the primitive types. The separate
// tables and enum types keep the two meanings apart.
const Name<VyrtJointType> kJointTypes[] = {
    {VYRT_JOINT_WELD, "Weld"},
    {VYRT_JOINT_REVOLUTE, "Revolute"},
    {VYRT_JOINT_PRISMATIC, "Prismatic"},
    {VYRT_JOINT_CYLINDRICAL, "Cylindrical"},
    {VYRT_JOINT_PLANAR, "Planar"},
    {VYRT_JOINT_SPHERICAL, "Spherical"},
    {VYRT_JOINT_UNIVERSAL, "Universal"},
    {VYRT_JOINT_SIXDOF, "SixDOF"},
    {VYRT_JOINT_RECTANGULAR, "Rectangular"},
    {VYRT_JOINT_BEARING, "Bearing"},
};

const Name<VyrtPrimType> kPrimTypes[] = {
    {VYRT_PRIM_REVOLUTE, "Revolute"},
    {VYRT_PRIM_PRISMATIC, "Prismatic"},
    {VYRT_PRIM_SPHERICAL, "Spherical"},
    {VYRT_PRIM_WELD, "Weld"},
};

const Name<VyrtConstrainType> kConstrainTypes[] = {
    {VYRT_COINCIDENT, "Coincident"}, {VYRT_CONCENTRIC, "Concentric"}, {VYRT_PARALLEL, "Parallel"},
    {VYRT_TANGENT, "Tangent"},       {VYRT_DISTANCE, "Distance"},     {VYRT_ANGLE, "Angle"},
    {VYRT_RIGID, "Rigid"},
};

// The fallback value has a row of its own here, so VYRT_GEOM_OTHER is written as "Other" and not
// as "Unknown".
const Name<VyrtGeomType> kGeomTypes[] = {
    {VYRT_POINT, "Point"}, {VYRT_LINE, "Line"},     {VYRT_PLANE, "Plane"},      {VYRT_CYLINDER, "Cylinder"},
    {VYRT_CONE, "Cone"},   {VYRT_CIRCLE, "Circle"}, {VYRT_GEOM_OTHER, "Other"},
};

// VYRT_UNKNOWN_ERROR is both a named row and the fallback for unrecognised text.
const Name<VyrtError> kErrors[] = {
    {VYRT_NO_ERROR, "NoError"},
    {VYRT_UNKNOWN_ERROR, "UnknownError"},
    {VYRT_INVALID_INPUT, "InvalidInput"},
    {VYRT_INVALID_UNITS, "InvalidUnits"},
    {VYRT_TALVOX_CONNECT_ERROR, "TalvoxConnectError"},
    {VYRT_FILE_OPEN_ERROR, "FileOpenError"},
    {VYRT_FILE_PARSE_ERROR, "FileParseError"},
    {VYRT_FILE_WRITE_ERROR, "FileWriteError"},
};

}  // namespace

namespace util {

// This and the later text-to-value functions do not throw on an unrecognised name; they return the
// fallback given here, which the caller must test for.
VyrtMassUnit fromStrToMassUnit(const std::string& text) {
    return fromText(kMassUnits, text, VYRT_MASS_UNKNOWN);
}
// A value without a row gives "Unknown", so the result is not always a name from the table.
std::string fromMassUnitToStr(VyrtMassUnit value) {
    return toText(kMassUnits, value);
}
VyrtLengthUnit fromStrToLengthUnit(const std::string& text) {
    return fromText(kLengthUnits, text, VYRT_LENGTH_UNKNOWN);
}
std::string fromLengthUnitToStr(VyrtLengthUnit value) {
    return toText(kLengthUnits, value);
}
VyrtInertiaUnit fromStrToInertiaUnit(const std::string& text) {
    return fromText(kInertiaUnits, text, VYRT_INERTIA_UNKNOWN);
}
std::string fromInertiaUnitToStr(VyrtInertiaUnit value) {
    return toText(kInertiaUnits, value);
}
VyrtVolUnit fromStrToVolUnit(const std::string& text) {
    return fromText(kVolUnits, text, VYRT_VOL_UNKNOWN);
}
std::string fromVolUnitToStr(VyrtVolUnit value) {
    return toText(kVolUnits, value);
}
VyrtSAreaUnit fromStrToSAreaUnit(const std::string& text) {
    return fromText(kSAreaUnits, text, VYRT_SAREA_UNKNOWN);
}
std::string fromSAreaUnitToStr(VyrtSAreaUnit value) {
    return toText(kSAreaUnits, value);
}
VyrtAngleUnit fromStrToAngleUnit(const std::string& text) {
    return fromText(kAngleUnits, text, VYRT_ANGLE_UNKNOWN);
}
std::string fromAngleUnitToStr(VyrtAngleUnit value) {
    return toText(kAngleUnits, value);
}
VyrtRotType fromStrToRotType(const std::string& text) {
    return fromText(kRotTypes, text, VYRT_ROT_UNKNOWN);
}
std::string fromRotTypeToStr(VyrtRotType value) {
    return toText(kRotTypes, value);
}
VyrtJointType fromStrToJointType(const std::string& text) {
    return fromText(kJointTypes, text, VYRT_JOINT_UNKNOWN);
}
std::string fromJointTypeToStr(VyrtJointType value) {
    return toText(kJointTypes, value);
}
VyrtPrimType fromStrToPrimType(const std::string& text) {
    return fromText(kPrimTypes, text, VYRT_PRIM_UNKNOWN);
}
std::string fromPrimTypeToStr(VyrtPrimType value) {
    return toText(kPrimTypes, value);
}
VyrtConstrainType fromStrToConstrainType(const std::string& text) {
    return fromText(kConstrainTypes, text, VYRT_CONSTRAIN_UNKNOWN);
}
std::string fromConstrainTypeToStr(VyrtConstrainType value) {
    return toText(kConstrainTypes, value);
}
VyrtGeomType fromStrToGeomType(const std::string& text) {
    // The text "Other" and an unrecognised text give the same result, so a caller cannot tell them
    // apart.
    return fromText(kGeomTypes, text, VYRT_GEOM_OTHER);
}
std::string fromGeomTypeToStr(VyrtGeomType value) {
    return toText(kGeomTypes, value);
}
VyrtError fromStrToError(const std::string& text) {
    // Unrecognised text becomes an error value and not VYRT_NO_ERROR, so a garbled name does not
    // read as success.
    return fromText(kErrors, text, VYRT_UNKNOWN_ERROR);
}
std::string fromErrorToStr(VyrtError value) {
    return toText(kErrors, value);
}

}  // namespace util
