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

enum VyrtLengthUnit {
    VYRT_LENGTH_UNKNOWN = -1,
    VYRT_M = 0,
    VYRT_CM = 1,
    VYRT_MM = 2,
    VYRT_IN = 4,
    VYRT_FT = 5,
};

enum VyrtConstrainType {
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
