#pragma once

// Format of the geometry file written for each distinct part. Other codes write no geometry.
enum class GeometryFormat : int { STL = 0, STEP = 1 };

// The format the environment asks for: STL when `CADOption` is exactly "STL" (case-sensitive,
// nothing around it), STEP otherwise, also when the variable is unset. Read at each call, so a
// caller that reads it per export sees the environment as it is then.
GeometryFormat GeometryFormatFromEnvironment();
