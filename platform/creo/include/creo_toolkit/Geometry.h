#pragma once

#include "creo_toolkit/Types.h"

// Matrices, outlines and coordinate systems of solids.
CREO_TOOLKIT_API ProError ProMatrixInit(ProVector x, ProVector y, ProVector z, ProPoint3d origin,
                                        ProMatrix matrix);
CREO_TOOLKIT_API ProError ProSolidOutlineGet(ProSolid solid, ProOutline outline);

typedef struct {
    ProVector x_vector;
    ProVector y_vector;
    ProVector z_vector;
    ProPoint3d origin;
} ProCsysdata;

typedef struct ProCurvedata ProCurvedata;
typedef struct ProSurfacedata ProSurfacedata;

// Geometry data of one item; which member is set follows from `obj_type` (curve data for edges,
// curves and axes, surface data for surfaces; see GeometryItems.h).
typedef struct {
    int obj_type;
    ProCsysdata* p_csys_data;
    ProCurvedata* p_curve_data;
    ProSurfacedata* p_surface_data;
} ProGeomitemdata;

typedef ProError (*ProCsysFilterAction)(ProCsys csys, ProAppData data);
typedef ProError (*ProCsysVisitAction)(ProCsys csys, ProError status, ProAppData data);

// The filter and action follow the rules of ProSolidFeatVisit.
CREO_TOOLKIT_API ProError ProSolidCsysVisit(ProSolid solid, ProCsysVisitAction action,
                                            ProCsysFilterAction filter, ProAppData data);
CREO_TOOLKIT_API ProError ProCsysToGeomitem(ProSolid solid, ProCsys csys, ProGeomitem* item);
// Allocates the data; freed with ProGeomitemdataFree.
CREO_TOOLKIT_API ProError ProCsysDataGet(ProCsys csys, ProGeomitemdata** data);
CREO_TOOLKIT_API ProError ProCsysIdGet(ProCsys csys, int* id);
CREO_TOOLKIT_API ProError ProGeomitemdataFree(ProGeomitemdata** data);
