#pragma once

// The kind of geometry behind a constraint or joint entity.
enum GeometryKind {
    GeometryUnknown = 0,
    GeometryPlane = 1,
    GeometryCylinder = 2,
    GeometryEllipticalCylinder = 3,
    GeometryCone = 4,
    GeometryEllipticalCone = 5,
    GeometryTorus = 6,
    GeometrySphere = 7,
    GeometryBSplineSurface = 8,
    GeometryLine = 9,
    GeometryLineSegment = 10,
    GeometryCircle = 11,
    GeometryCircularArc = 12,
    GeometryEllipse = 13,
    GeometryEllipticalArc = 14,
    GeometryBSplineCurve = 15,
    GeometryPoint = 16,
};
