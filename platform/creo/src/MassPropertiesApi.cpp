#include "Internal.h"

using namespace creo;
using namespace creo::detail;

namespace {

ProError fillMassProperties(Session& session, Model* model, ProMassProperty* out) {
    if (model == nullptr || out == nullptr)
        return PRO_TK_BAD_INPUTS;
    std::optional<MassProperties> properties = model->massProperties;
    if (!properties && model->geometry)
        properties = model->geometry->massProperties(model->density);
    if (!properties)
        return PRO_TK_E_NOT_FOUND;
    (void)session;
    *out = ProMassProperty{};
    out->volume = properties->volume;
    out->surface_area = properties->surfaceArea;
    out->density = properties->density;
    out->mass = properties->mass;
    for (int r = 0; r < 3; ++r) {
        out->center_of_gravity[r] = properties->centerOfGravity[r];
        for (int c = 0; c < 3; ++c)
            out->cg_inertia_tensor[r][c] = properties->inertia[r][c];
        out->principal_axes[r][r] = 1.0;
        out->principal_moments[r] = properties->inertia[r][r];
    }
    // About the model's origin: the parallel-axis theorem.
    const auto& g = properties->centerOfGravity;
    const double gg = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out->coor_sys_inertia[r][c] =
                properties->inertia[r][c] + properties->mass * ((r == c ? gg : 0.0) - g[r] * g[c]);
    return PRO_TK_NO_ERROR;
}

}  // namespace

CREO_TOOLKIT_API ProError ProSolidMassPropertyGet(ProSolid solid, const wchar_t* csysName,
                                                  ProMassProperty* properties) {
    CREO_ENTER("ProSolidMassPropertyGet", [&] {
        Model* model = session->model(solid);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(solid);
    MassCall call;
    call.call = "ProSolidMassPropertyGet";
    call.model = model ? model->narrowName() : std::string();
    call.csysNamed = csysName != nullptr;
    session->recordMass(call);
    return fillMassProperties(*session, model, properties);
}

CREO_TOOLKIT_API ProError ProSolidMassPropertyWithDensityGet(ProSolid solid, const wchar_t* csysName,
                                                             int mode, double density,
                                                             ProMassProperty* properties) {
    CREO_ENTER("ProSolidMassPropertyWithDensityGet", [&] {
        Model* model = session->model(solid);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(solid);
    MassCall call;
    call.call = "ProSolidMassPropertyWithDensityGet";
    call.model = model ? model->narrowName() : std::string();
    call.withDensity = true;
    call.mode = mode;
    call.density = density;
    call.csysNamed = csysName != nullptr;
    session->recordMass(call);
    return fillMassProperties(*session, model, properties);
}
