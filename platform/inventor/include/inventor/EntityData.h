#pragma once

#include <string>

#include "com/ComTypes.h"
#include "inventor/Matrix4.h"

namespace inventor {

enum class EntityKind { Face, Edge, Vertex, WorkPlane, WorkAxis, WorkPoint };

// A face, edge, vertex or work feature of a document, with its geometry in the document's own
// coordinates (centimetres). `geometryType` is the surface or curve type code (faces, edges); work
// planes are planes, work axes lines, vertices and work points points.
struct EntityData {
    std::wstring name;
    EntityKind kind = EntityKind::WorkPoint;
    LONG geometryType = 0;
    Vector3 position{0, 0, 0};  // root, base, centre or start point; the point itself
    Vector3 axis{0, 0, 1};      // normal, axis or direction
    Vector3 endPoint{0, 0, 0};  // line segments and arcs
    double radius = 0.0;
    double minorRadius = 0.0;
    double halfAngleDegrees = 0.0;
};

}  // namespace inventor
