#ifndef VYR_TOOLKIT_VYRT_VIS_MAT_PROP_H
#define VYR_TOOLKIT_VYRT_VIS_MAT_PROP_H

/* The visual-material record of a model, a model reference or a body. Plain C, because the flat
   interface's C header carries the same record; the guard below keeps one definition when both are
   included. */
#ifndef VYRT_VIS_MAT_PROP_DEFINED
#define VYRT_VIS_MAT_PROP_DEFINED
typedef struct vyrt_vis_mat_prop {
    double red;
    double green;
    double blue;
    double ambient;
    double diffuse;
    double highlight;
    double shininess;
    double transparency;
    double reflection;
} vyrt_vis_mat_prop;
#endif

#endif
