/*
 * Answers toolkit calls about a solid's outline and its coordinate systems, and builds placement
 * matrices. Calls enter through CREO_ENTER, which supplies `session`, and then check their
 * arguments before writing any output. Coordinate-system handles come from the visit and are
 * turned back into records by the other calls, once ownerOf has found the model that holds them.
 * ProCsysDataGet allocates a data block that the session tracks, and ProGeomitemdataFree takes it
 * off the session and releases it.
 */
#include "Internal.h"

using namespace creo;
using namespace creo::detail;

// A coordinate-system handle is the address of the session's own record.
struct CreoCsysHandle {};

namespace {

// Reverses handleOf. Since the handle is a plain address, the record has to stay where it is for
// as long as a handle to it is in use.
CoordinateSystem* csysOf(ProCsys csys) {
    return reinterpret_cast<CoordinateSystem*>(csys);
}

ProCsys handleOf(CoordinateSystem& csys) {
    return reinterpret_cast<ProCsys>(&csys);
}

// The model that holds a coordinate system, or null when it is none of the session's.
Model* ownerOf(Session& session, ProCsys csys) {
    if (csys == nullptr)
        return nullptr;
    // The owner is looked up again by its own handle, so a record counts only while the session
    // still knows its model.
    return session.model(csysOf(csys)->owner == nullptr ? nullptr : csysOf(csys)->owner->handle());
}

// Failure key of a coordinate system, model name first, such as "PART:CS0"; empty when no owner is
// found.
std::string csysKey(Session& session, ProCsys csys) {
    Model* owner = ownerOf(session, csys);
    return owner ? owner->narrowName() + ":" + narrow(csysOf(csys)->name) : std::string();
}

}  // namespace

// Writes the axes as rows and the origin as the fourth row, so points multiply from the left as
// row vectors. With unit axes and origin (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
CREO_TOOLKIT_API ProError ProMatrixInit(ProVector x, ProVector y, ProVector z, ProPoint3d origin,
                                        ProMatrix matrix) {
    CREO_ENTER("ProMatrixInit", std::string());
    if (x == nullptr || y == nullptr || z == nullptr || origin == nullptr || matrix == nullptr)
        return PRO_TK_BAD_INPUTS;
    for (int c = 0; c < 3; ++c) {
        matrix[0][c] = x[c];
        matrix[1][c] = y[c];
        matrix[2][c] = z[c];
        matrix[3][c] = origin[c];
    }
    // The last column is 0, 0, 0, 1, which keeps the matrix affine.
    matrix[0][3] = matrix[1][3] = matrix[2][3] = 0.0;
    matrix[3][3] = 1.0;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProSolidOutlineGet(ProSolid solid, ProOutline outline) {
    CREO_ENTER("ProSolidOutlineGet", [&] {
        Model* model = session->model(solid);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(solid);
    if (model == nullptr || outline == nullptr)
        return PRO_TK_BAD_INPUTS;
    // An outline set on the model wins over one worked out from its geometry. This is a copy, so
    // the fallback below does not store its result in the model.
    std::optional<Outline> box = model->outline;
    if (!box && model->geometry)
        box = model->geometry->outline();
    if (!box)
        return PRO_TK_E_NOT_FOUND;
    for (int corner = 0; corner < 2; ++corner)
        for (int c = 0; c < 3; ++c)
            outline[corner][c] = (*box)[corner][c];
    return PRO_TK_NO_ERROR;
}

// Calls `action` on the coordinate systems in stored order, after the optional filter has let each
// one through.
CREO_TOOLKIT_API ProError ProSolidCsysVisit(ProSolid solid, ProCsysVisitAction action,
                                            ProCsysFilterAction filter, ProAppData data) {
    CREO_ENTER("ProSolidCsysVisit", [&] {
        Model* model = session->model(solid);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(solid);
    if (model == nullptr || action == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The count is read once, before any callback runs, so systems appended by a callback are not
    // visited.
    const std::size_t count = model->coordinateSystems.size();
    for (std::size_t i = 0; i < count; ++i) {
        ProCsys csys = handleOf(model->coordinateSystems[i]);
        if (filter != nullptr) {
            ProError status = filter(csys, data);
            // PRO_TK_CONTINUE from the filter skips just this system; any other status except
            // PRO_TK_NO_ERROR ends the visit and goes to the caller.
            if (status == PRO_TK_CONTINUE)
                continue;
            if (status != PRO_TK_NO_ERROR)
                return status;
        }
        // The action has no skip status: whatever it returns other than PRO_TK_NO_ERROR,
        // PRO_TK_CONTINUE included, stops the visit.
        ProError status = action(csys, PRO_TK_NO_ERROR, data);
        if (status != PRO_TK_NO_ERROR)
            return status;
    }
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProCsysToGeomitem(ProSolid solid, ProCsys csys, ProGeomitem* item) {
    CREO_ENTER("ProCsysToGeomitem", csysKey(*session, csys));
    Model* owner = ownerOf(*session, csys);
    // The coordinate system must belong to the very solid passed in, not just to some model of the
    // session.
    if (owner == nullptr || owner != session->model(solid) || item == nullptr)
        return PRO_TK_BAD_INPUTS;
    item->type = PRO_CSYS;
    item->id = csysOf(csys)->id;
    item->owner = solid;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProCsysDataGet(ProCsys csys, ProGeomitemdata** data) {
    CREO_ENTER("ProCsysDataGet", csysKey(*session, csys));
    if (ownerOf(*session, csys) == nullptr || data == nullptr)
        return PRO_TK_BAD_INPUTS;
    const CoordinateSystem& source = *csysOf(csys);
    // Value initialisation leaves the curve and surface pointers null, so releaseGeometryData can
    // delete all of them whatever was filled.
    auto* item = new ProGeomitemdata{};
    item->obj_type = PRO_CSYS;
    item->p_csys_data = new ProCsysdata{};
    for (int c = 0; c < 3; ++c) {
        item->p_csys_data->x_vector[c] = source.x[c];
        item->p_csys_data->y_vector[c] = source.y[c];
        item->p_csys_data->z_vector[c] = source.z[c];
        item->p_csys_data->origin[c] = source.origin[c];
    }
    // Tracking names the release function and must come before the block is handed out, because
    // ProGeomitemdataFree refuses a pointer the session does not track.
    session->track(item, "geomitemdata", releaseGeometryData);
    *data = item;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProCsysIdGet(ProCsys csys, int* id) {
    CREO_ENTER("ProCsysIdGet", csysKey(*session, csys));
    if (ownerOf(*session, csys) == nullptr || id == nullptr)
        return PRO_TK_BAD_INPUTS;
    *id = csysOf(csys)->id;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProGeomitemdataFree(ProGeomitemdata** data) {
    CREO_ENTER("ProGeomitemdataFree", std::string());
    // Untracking is the last test, so it happens only for a non-null pointer, and the memory is
    // released only when it succeeds.
    if (data == nullptr || *data == nullptr || !session->untrack(*data))
        return PRO_TK_BAD_INPUTS;
    releaseGeometryData(*data);
    *data = nullptr;
    return PRO_TK_NO_ERROR;
}

// Takes `const void*` to serve as the release callback given to Session::track. The parts go
// before the item, as their pointers are read from it; deleting a null one does nothing.
void creo::detail::releaseGeometryData(const void* data) {
    const auto* item = static_cast<const ProGeomitemdata*>(data);
    delete item->p_csys_data;
    delete item->p_curve_data;
    delete item->p_surface_data;
    delete item;
}
