#pragma once

#include "creo_toolkit/Geometry.h"
#include "creo_toolkit/Types.h"

// Geometry items that constraints reference, and their evaluation. Positions and vectors are in
// the coordinates of the model that owns the item; vectors are not normalised.

typedef struct CreoPointHandle* ProPoint;
typedef struct CreoEdgeHandle* ProEdge;
typedef struct CreoCurveHandle* ProCurve;
typedef struct CreoAxisHandle* ProAxis;

CREO_TOOLKIT_API ProError ProGeomitemToPoint(ProGeomitem* item, ProPoint* point);
CREO_TOOLKIT_API ProError ProPointCoordGet(ProPoint point, ProVector coordinates);
// Items of type 6, 71 and 72 name an edge; 62, 74 and 75 a curve.
CREO_TOOLKIT_API ProError ProGeomitemToEdge(ProGeomitem* item, ProEdge* edge);
CREO_TOOLKIT_API ProError ProGeomitemToCurve(ProGeomitem* item, ProCurve* curve);
// The point at parameter t (0 start, 1 end) and, when asked, the first and second derivative.
CREO_TOOLKIT_API ProError ProEdgeXyzdataEval(ProEdge edge, double t, ProVector point, ProVector deriv1,
                                             ProVector deriv2);
CREO_TOOLKIT_API ProError ProCurveXyzdataEval(ProCurve curve, double t, ProVector point, ProVector deriv1,
                                              ProVector deriv2);
CREO_TOOLKIT_API ProError ProAxisInit(ProSolid owner, int id, ProAxis* axis);
// Allocates line data; freed with ProGeomitemdataFree.
CREO_TOOLKIT_API ProError ProAxisDataGet(ProAxis axis, ProGeomitemdata** data);
// The item's geometry data (curve data for edges and curves, surface data for surfaces); freed with
// ProGeomitemdataFree.
CREO_TOOLKIT_API ProError ProGeomitemdataGet(ProGeomitem* item, ProGeomitemdata** data);

typedef enum {
    PRO_ENT_POINT = 1,
    PRO_ENT_LINE = 2,
    PRO_ENT_ARC = 3,
    PRO_ENT_SPLINE = 4,
    PRO_ENT_CIRCLE = 10,
    PRO_ENT_ELLIPSE = 30,
} ProEnttype;

struct ProCurvedata {
    int type;
    ProPoint3d point;
    ProPoint3d end1;
    ProPoint3d end2;
    ProVector vector1;
    ProVector vector2;
    ProPoint3d origin;
    double start_angle;
    double end_angle;
    double radius;
    double minor_radius;
};

CREO_TOOLKIT_API ProError ProCurvedataTypeGet(ProCurvedata* data, ProEnttype* type);
CREO_TOOLKIT_API ProError ProPointdataGet(ProCurvedata* data, ProPoint3d point);
CREO_TOOLKIT_API ProError ProLinedataGet(ProCurvedata* data, ProPoint3d end1, ProPoint3d end2);
// Arcs and circles: the plane vectors, the centre, the angles and the radius.
CREO_TOOLKIT_API ProError ProArcdataGet(ProCurvedata* data, ProVector vector1, ProVector vector2,
                                        ProPoint3d origin, double* startAngle, double* endAngle,
                                        double* radius);
CREO_TOOLKIT_API ProError ProEllipsedataGet(ProCurvedata* data, ProPoint3d center, ProVector vector1,
                                            ProVector vector2, double* majorRadius, double* minorRadius,
                                            double* startAngle, double* endAngle);

typedef enum {
    PRO_SRF_PLANE = 34,
    PRO_SRF_CYL = 36,
    PRO_SRF_CONE = 37,
    PRO_SRF_TORUS = 38,
    PRO_SRF_B_SPL = 41,
} ProSrftype;

// The shape of a surface: its frame (e3 is the axis or the normal) and its size.
typedef struct {
    ProVector e1;
    ProVector e2;
    ProVector e3;
    ProPoint3d origin;
    double radius;
    double minor_radius;
    double alpha;
} ProSurfaceshapedata;

struct ProSurfacedata {
    int type;
    int id;
    ProSurfaceshapedata shape;
};

CREO_TOOLKIT_API ProError ProSurfacedataGet(ProSurfacedata* data, ProSrftype* type,
                                            ProSurfaceshapedata** shape, int* id);
CREO_TOOLKIT_API ProError ProPlanedataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2,
                                          ProVector e3, ProPoint3d origin);
CREO_TOOLKIT_API ProError ProCylinderdataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2,
                                             ProVector e3, ProPoint3d origin, double* radius);
// `alpha` is the half angle of the cone at its apex, the origin.
CREO_TOOLKIT_API ProError ProConedataGet(ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3,
                                         ProPoint3d origin, double* alpha);
