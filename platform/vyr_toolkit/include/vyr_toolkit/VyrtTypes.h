/*
 * Defines the plain enumerations that carry units, kinds and result codes through the toolkit. The
 * unit and kind enumerations use -1 for a value that is not known, and their real values start at
 * 0. The enumerators are unscoped and share the global namespace, so a new one needs a name that
 * no other enumeration uses.
 */
#pragma once

// Enumerations of the model toolkit. The values the callers pass are fixed; the rest are the toolkit's own.

enum VyrtError {
    VYRT_NO_ERROR = 0,
    VYRT_UNKNOWN_ERROR = 1,
    VYRT_INVALID_INPUT = 5,
    VYRT_INVALID_UNITS = 6,
    VYRT_TALVOX_CONNECT_ERROR = 7,
    // The toolkit's own failures.
    VYRT_FILE_OPEN_ERROR = 100,
    VYRT_FILE_PARSE_ERROR = 101,
    // Reported when the target could be opened but writing or closing it failed.
    VYRT_FILE_WRITE_ERROR = 102,
};

enum VyrtMassUnit {
    VYRT_MASS_UNKNOWN = -1,
    VYRT_KG = 0,
    VYRT_G = 1,
    VYRT_MG = 2,
    VYRT_LBM = 3,
    VYRT_OUNCE_M = 4,
    VYRT_SLUG = 5,
};

// The numbering has a gap: 3 names no unit, so a table or loop over 0 to 5 must allow for it. The
// volume and area units follow the same numbering, so 2 means mm, mm3 and mm2 alike.
enum VyrtLengthUnit {
    VYRT_LENGTH_UNKNOWN = -1,
    VYRT_M = 0,
    VYRT_CM = 1,
    VYRT_MM = 2,
    VYRT_IN = 4,
    VYRT_FT = 5,
};

// The value 2 is unused here, so the numbers do not run on without a break.
enum VyrtConstrainType {
    VYRT_CONSTRAIN_UNKNOWN = -1,
    VYRT_COINCIDENT = 0,
    VYRT_CONCENTRIC = 1,
    VYRT_PARALLEL = 3,
    VYRT_TANGENT = 4,
    VYRT_DISTANCE = 5,
    VYRT_ANGLE = 6,
    VYRT_RIGID = 7,
};

enum VyrtGeomType {
    VYRT_GEOM_OTHER = -1,
    VYRT_POINT = 0,
    VYRT_LINE = 1,
    VYRT_PLANE = 2,
    VYRT_CYLINDER = 3,
    VYRT_CONE = 4,
    VYRT_CIRCLE = 5,
};

// Model side: units of the derived quantities, angles, and the kinds of joints, primitives and
// orientation representations.

enum VyrtInertiaUnit {
    VYRT_INERTIA_UNKNOWN = -1,
    VYRT_KG_M2 = 0,
    VYRT_G_CM2 = 1,
    VYRT_G_MM2 = 2,
    VYRT_KG_MM2 = 3,
    VYRT_LBM_IN2 = 4,
    VYRT_LBM_FT2 = 5,
    VYRT_SLUG_FT2 = 6,
};

enum VyrtVolUnit {
    VYRT_VOL_UNKNOWN = -1,
    VYRT_M3 = 0,
    VYRT_CM3 = 1,
    VYRT_MM3 = 2,
    VYRT_IN3 = 4,
    VYRT_FT3 = 5,
};

enum VyrtSAreaUnit {
    VYRT_SAREA_UNKNOWN = -1,
    VYRT_M2 = 0,
    VYRT_CM2 = 1,
    VYRT_MM2 = 2,
    VYRT_IN2 = 4,
    VYRT_FT2 = 5,
};

enum VyrtAngleUnit {
    VYRT_ANGLE_UNKNOWN = -1,
    VYRT_RAD = 0,
    VYRT_DEG = 1,
};

enum VyrtRotType {
    VYRT_ROT_UNKNOWN = -1,
    VYRT_ROT_MATRIX = 0,
    VYRT_ROT_EULER_XYZ = 1,
    VYRT_ROT_AXIS_ANGLE = 2,
};

enum VyrtJointType {
    VYRT_JOINT_UNKNOWN = -1,
    VYRT_JOINT_WELD = 0,
    VYRT_JOINT_REVOLUTE = 1,
    VYRT_JOINT_PRISMATIC = 2,
    VYRT_JOINT_CYLINDRICAL = 3,
    VYRT_JOINT_PLANAR = 4,
    VYRT_JOINT_SPHERICAL = 5,
    VYRT_JOINT_UNIVERSAL = 6,
    VYRT_JOINT_SIXDOF = 7,
    VYRT_JOINT_RECTANGULAR = 8,
    VYRT_JOINT_BEARING = 9,
};

enum VyrtPrimType {
    VYRT_PRIM_UNKNOWN = -1,
    VYRT_PRIM_REVOLUTE = 0,
    VYRT_PRIM_PRISMATIC = 1,
    VYRT_PRIM_SPHERICAL = 2,
    VYRT_PRIM_WELD = 3,
};
