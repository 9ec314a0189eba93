#ifndef VYR_API_VYR_API_H
#define VYR_API_VYR_API_H

/* The flat interface of the model toolkit: build a CAD model tree through opaque handles, get it
   as XML text, and drive the host (connect, help, demos). Every function returns a status:
   0 no error, 1 unknown error (an exception was caught, or a handle, text, array or result pointer
   that the function needs was null or of the wrong kind), 5 invalid input, 6 invalid units,
   7 host not reachable or command refused; vyrt_write_xml may also return a toolkit status. */

#if defined(VYR_API_BUILD)
#define VYRT_API __attribute__((visibility("default")))
#else
#define VYRT_API
#endif

/* Visual material (vyrt_vis_mat_prop): colour red, green, blue, then ambient, diffuse, highlight,
   shininess, transparency, reflection; the toolkit's own record, plain C. */
#include "vyr_toolkit/VyrtVisMatProp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One reference to a toolkit object; release every handle received with vyrt_release_object. */
typedef void* vyrt_handle;

/* inertia: xx, yy, zz, xy, zx, yz; centre of mass: 3 values; visual may be null. */
VYRT_API int vyrt_create_cadmodel(vyrt_handle* out, const char* name, double mass, const double* inertia,
                                  const double* centerOfMass, double volume, double area,
                                  const char* geomFileName, const vyrt_vis_mat_prop* visual);
/* rotation: 9 values row by row; translation: 3 values; flags are true when non-zero. */
VYRT_API int vyrt_create_cadmodelref(vyrt_handle* out, const char* name, const char* path, vyrt_handle model,
                                     const double* rotation, const double* translation, double scale,
                                     int flexible, int fixed, const vyrt_vis_mat_prop* visual);
VYRT_API int vyrt_cadmodelref_getcadmodel(vyrt_handle* out, vyrt_handle modelRef);
VYRT_API int vyrt_create_assemcomp(vyrt_handle* out);
VYRT_API int vyrt_create_assemcomp_fromstr(vyrt_handle* out, const char* text, vyrt_handle model);
/* Either component may be null, not both (status 5, out untouched); positions and axes: 3 values. */
VYRT_API int vyrt_create_constrain(vyrt_handle* out, const char* name, int constrainType,
                                   vyrt_handle component1, vyrt_handle component2, int geomType1,
                                   int geomType2, const double* position1, const double* axis1,
                                   const double* position2, const double* axis2);
/* axes: x, y and z direction (9 values); origin: 3 values. */
VYRT_API int vyrt_create_cadcs(vyrt_handle* out, const char* name, const char* secondName, const double* axes,
                               const double* origin);
VYRT_API int vyrt_create_cad2mb(vyrt_handle* out, vyrt_handle rootModel, const char* generator,
                                const char* cadVersion, const char* dateTime, const char* user,
                                const char* modelName);

VYRT_API int vyrt_add_refincadmodel(vyrt_handle model, vyrt_handle modelRef);
VYRT_API int vyrt_add_refincomp(vyrt_handle component, vyrt_handle modelRef);
VYRT_API int vyrt_add_constrain(vyrt_handle model, vyrt_handle constrain);
VYRT_API int vyrt_add_cadcs(vyrt_handle model, vyrt_handle coordinateSystem);
VYRT_API int vyrt_cadmodel_setfilename(vyrt_handle model, const char* fileName);

VYRT_API int vyrt_set_reffixedflag(vyrt_handle modelRef, int flag);
VYRT_API int vyrt_set_refflexibleflag(vyrt_handle modelRef, int flag);
VYRT_API int vyrt_get_reffixedflag(int* flag, vyrt_handle modelRef);
VYRT_API int vyrt_get_refflexibleflag(int* flag, vyrt_handle modelRef);

VYRT_API int vyrt_set_units(int massUnit, int lengthUnit);
VYRT_API int vyrt_set_tolerances(vyrt_handle converter, double linear, double angular, double relative);
/* Hands out the XML text (release it with vyrt_release_buffer), also with a toolkit status other
   than 0; without a reachable host returns 7 and hands out nothing. */
VYRT_API int vyrt_write_xml(char** text, vyrt_handle converter, const char* target);

VYRT_API int vyrt_release_buffer(char** text);
VYRT_API int vyrt_release_object(vyrt_handle handle);

VYRT_API int vyrt_connectto_talvox(void);
VYRT_API int vyrt_disconnectfrom_talvox(void);
/* topic: letters, digits, blanks and ". _ - / :" only (else 5); null opens the default help. */
VYRT_API int vyrt_open_help(const char* topic);
VYRT_API int vyrt_open_demo(void);

#ifdef __cplusplus
}
#endif

#endif
