#pragma once

#include "creo_toolkit/Types.h"

// Mass properties of a solid in its own units, about its default coordinate system unless a
// coordinate-system name is given.
typedef struct {
    double volume;
    double surface_area;
    double density;
    double mass;
    double center_of_gravity[3];
    double coor_sys_inertia[3][3];
    double cg_inertia_tensor[3][3];
    double principal_moments[3];
    double principal_axes[3][3];
} ProMassProperty;

CREO_TOOLKIT_API ProError ProSolidMassPropertyGet(ProSolid solid, const wchar_t* csysName,
                                                  ProMassProperty* properties);
// As ProSolidMassPropertyGet, with a computation mode and the density to assume.
CREO_TOOLKIT_API ProError ProSolidMassPropertyWithDensityGet(ProSolid solid, const wchar_t* csysName,
                                                             int mode, double density,
                                                             ProMassProperty* properties);
