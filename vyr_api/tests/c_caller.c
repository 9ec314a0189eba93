/* A caller written in C: the header must compile as C and the functions link by their plain names. */
#include "vyr_api/vyr_api.h"

int c_caller_build_and_release(void) {
    const double inertia[6] = {1, 1, 1, 0, 0, 0};
    const double point[3] = {0, 0, 0};
    const vyrt_vis_mat_prop grey = {0.5, 0.5, 0.5, 0.1, 0.8, 0.2, 0.3, 0, 0};
    vyrt_handle model = 0;
    int status = vyrt_create_cadmodel(&model, "c part", 1.0, inertia, point, 1.0, 1.0, "", &grey);
    if (status != 0)
        return status;
    return vyrt_release_object(model);
}
