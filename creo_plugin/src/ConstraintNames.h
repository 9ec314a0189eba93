#pragma once

#include <string>

#include "creo_toolkit/Toolkit.h"

// The element name of a constraint type code: "Coincident", "Distance", "Concentric", "Parallel",
// "Angle", or "UnknownConstraint" for a type no element fits.
std::string ConstraintKindName(int typeCode);

// kind + "_" + component id + "_" + index, for example Coincident_12_0.
std::string MakeConstraintName(const std::string& kind, int componentId, int index);

// The ids of a component path joined by `separator` (empty text for a path with no ids).
std::string JoinPathIds(const ProAsmcomppath& path, const char* separator);

// As the error report names a reference: ids joined by "/".
inline std::string InstancePathText(const ProAsmcomppath& path) {
    return JoinPathIds(path, "/");
}

// What tells two reference paths apart in the weld map: ids joined by "/".
inline std::string PathKey(const ProAsmcomppath& path) {
    return JoinPathIds(path, "/");
}
