#pragma once

#include "creo_toolkit/Types.h"

// Appearance of a model's surfaces. Coefficients lie between 0 and 1.
typedef struct {
    double ambient;
    double diffuse;
    double highlite;
    double shininess;
    double transparency;
    ProVector color_rgb;
    ProVector highlight_color;
    double reflection;
} ProSurfaceAppearanceProps;

CREO_TOOLKIT_API ProError ProSurfaceSideAppearancepropsGet(ProModelitem* item, int side,
                                                           ProSurfaceAppearanceProps* props);

// The older surface-properties call: returns 1 when the properties were filled. Code 69 asks for
// an appearance; with an assembly and a component id it is that component's, with a part and id 0
// the part's own.
#define PRODB_SURFACE_PROPS_APPEARANCE 69
typedef struct {
    double ambient;
    double diffuse;
    double highlite;
    double shininess;
    double transparency;
    double color_rgb[3];
    double highlight_color[3];
} Pro_surf_props;

CREO_TOOLKIT_API int prodb_get_surface_props(ProMdl model, int code, int componentId, int side,
                                             Pro_surf_props* props);
