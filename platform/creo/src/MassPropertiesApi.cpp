/*
 * Works out the mass properties of a model and writes them in the toolkit's layout. massOf picks
 * the source, and for an assembly it recurses through assemblyMass into the components. Each
 * component's values are converted to the assembly's units and axes before they are summed. Both
 * public calls record their arguments in the session and then share fillMassProperties.
 */
#include <cmath>

#include "Internal.h"
#include "MatrixMath.h"
#include "UnitTable.h"

using namespace creo;
using namespace creo::detail;

namespace {

// Declared ahead because massOf and assemblyMass call each other, which is how nested assemblies
// are resolved.
std::optional<MassProperties> massOf(const Model& model);

// An assembly's mass properties are those of its active components together, in the assembly's
// units: each placed (with its unit scale), its mass converted, its inertia turned into the
// assembly's axes and moved to the common centre of gravity.
std::optional<MassProperties> assemblyMass(const Model& assembly) {
    std::vector<MassProperties> placed;
    const double ownKg = kilogramsPerMassUnit(assembly.units);
    for (const Component& component : assembly.features()) {
        // Suppressed components, features that are not components and components without a model
        // add nothing.
        if (component.featureType != PRO_FEAT_COMPONENT || component.model == nullptr ||
            component.status == PRO_FEAT_SUPPRESSED)
            continue;
        std::optional<MassProperties> own = massOf(*component.model);
        // One active component without mass properties leaves the whole assembly without them,
        // rather than giving a total that is too small.
        if (!own)
            return std::nullopt;
        const double kg = kilogramsPerMassUnit(component.model->units);
        // A component in grams within an assembly in kilograms gives 0.001 / 1, so a mass of 500
        // becomes 0.5. When either factor is not positive, the mass stays unconverted.
        const double massScale = kg > 0 && ownKg > 0 ? kg / ownKg : 1.0;
        const Matrix4 m = scaledPlacement(component, assembly);
        // The length of the first row is the unit scale, which takes the scale to be the same
        // along every axis. A scale of 10 multiplies areas by 100 and volumes by 1000.
        const double lengthScale = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
        MassProperties p;
        p.mass = own->mass * massScale;
        p.volume = own->volume * std::pow(lengthScale, 3);
        p.surfaceArea = own->surfaceArea * lengthScale * lengthScale;
        for (int c = 0; c < 3; ++c)
            p.centerOfGravity[c] = own->centerOfGravity[0] * m[0][c] + own->centerOfGravity[1] * m[1][c] +
                                   own->centerOfGravity[2] * m[2][c] + m[3][c];
        // Row vectors: a direction d of the component is d M in the assembly, so I' = M^T I M.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // The matrix includes the unit scale and enters twice, so the sum already carries
                // the square of the length scale. Only the mass scale is still needed: an inertia
                // of 2 with length scale 10 and mass scale 0.001 becomes 0.2.
                double sum = 0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        sum += m[i][r] * own->inertia[i][j] * m[j][c];
                p.inertia[r][c] = sum * massScale;
            }
        placed.push_back(p);
    }
    MassProperties total;
    for (const MassProperties& p : placed) {
        total.mass += p.mass;
        total.volume += p.volume;
        total.surfaceArea += p.surfaceArea;
        // Centres are weighted by mass here and divided by the total mass below.
        for (int c = 0; c < 3; ++c)
            total.centerOfGravity[c] += p.mass * p.centerOfGravity[c];
    }
    // Without mass there is nothing to divide by, so the division is skipped.
    if (total.mass > 0)
        for (double& c : total.centerOfGravity)
            c /= total.mass;
    // A second pass is needed, because the shift of each inertia depends on the common centre
    // found by the first.
    for (const MassProperties& p : placed) {
        double d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = p.centerOfGravity[c] - total.centerOfGravity[c];
        const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Parallel-axis shift to the common centre. Two masses of 2 at x = 0 and x = 4 have their
        // centre at x = 2; each adds 2 * 4 = 8 about y and z, 16 together, and nothing about x.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                total.inertia[r][c] += p.inertia[r][c] + p.mass * ((r == c ? dd : 0.0) - d[r] * d[c]);
    }
    total.density = total.volume > 0 ? total.mass / total.volume : 0.0;
    return total;
}

// Properties set on the model win, then those computed from its geometry at the model's density,
// and only then the sum over an assembly's components.
std::optional<MassProperties> massOf(const Model& model) {
    if (model.massProperties)
        return model.massProperties;
    if (model.geometry)
        return model.geometry->massProperties(model.density);
    if (model.isAssembly())
        return assemblyMass(model);
    return std::nullopt;
}

ProError fillMassProperties(Session& session, Model* model, ProMassProperty* out) {
    if (model == nullptr || out == nullptr)
        return PRO_TK_BAD_INPUTS;
    std::optional<MassProperties> properties = massOf(*model);
    // Returns before `out` is touched, so a failed call leaves the caller's structure as it was.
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
    // Squared distance from the origin to the centre of gravity. With mass 2 and centre (3, 0, 0)
    // it is 9, which adds 18 to the y and z diagonal terms and 2 * (9 - 9) = 0 to the x term.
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
    // Recorded before the arguments are checked, so a call with an unknown solid is logged too,
    // with an empty model name. A failure injected by CREO_ENTER returns earlier and leaves no
    // record.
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
    // Marks the record as coming from the density variant, so that `mode` and `density` can be
    // told from values that were not given.
    call.withDensity = true;
    call.mode = mode;
    call.density = density;
    call.csysNamed = csysName != nullptr;
    session->recordMass(call);
    return fillMassProperties(*session, model, properties);
}
