/*
 * Builds a toolkit session from a fixture. fillSession checks the toolkit-specific blocks, then
 * makes three passes: models with their datums, components with their constraints, and last the
 * references of those constraints. Part geometry is not computed here but asked of a shared cache
 * when a caller wants mass, extent or a file. Values in a "creo" block take precedence over what
 * is derived from the neutral description.
 */
#include "creo/FixtureSession.h"

#include "creo/FixtureCreoBlocks.h"
#include "creo/FixtureDatums.h"

#include "creo_toolkit/Toolkit.h"

#include <map>

#include "fixture/Fixture.h"
#include "fixture/GeometryCache.h"
#include "platform/CodePage.h"

namespace creo {

namespace {

std::wstring wide(const std::string& utf8) {
    return platform::CodePage::utf8ToWide(utf8);
}

Vector3 vector(const fixture::Vec3& v) {
    return {v[0], v[1], v[2]};
}

// A fixture frame as the toolkit's matrix: rows 0 to 2 the axes, row 3 the origin.
Matrix4 rowMatrix(const fixture::Frame& frame) {
    // Starting from the identity leaves the last column at 0, 0, 0, 1, as the loop fills three
    // columns only. An origin of (10, 0, 5) makes row 3 read 10, 0, 5, 1.
    Matrix4 m = identityMatrix();
    const fixture::Vec3* rows[4] = {&frame.xAxis, &frame.yAxis, &frame.zAxis, &frame.origin};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = (*rows[r])[c];
    return m;
}

// The solid of one fixture part, kept by the shared cache.
class FixturePartGeometry : public PartGeometry {
  public:
    // Holds its own copy of the part and a share of the cache, so it does not depend on the
    // fixture outliving the session.
    FixturePartGeometry(fixture::Model part, std::shared_ptr<fixture::GeometryCache> cache)
        : part_(std::move(part)), cache_(std::move(cache)) {}

    // When the fixture states mass properties, the density argument is not passed to the cache. An
    // exception from the cache becomes an empty result.
    std::optional<MassProperties> massProperties(double density) const override {
        try {
            fixture::MassProperties given =
                part_.massProperties ? cache_->massProperties(part_) : cache_->massProperties(part_, density);
            MassProperties result;
            result.volume = given.volume;
            result.surfaceArea = given.surfaceArea;
            // The density is worked back from the result so that it agrees with the mass: mass 15
            // and volume 2 give 7.5. Without a positive volume the argument is returned, which
            // avoids dividing by zero.
            result.density = given.volume > 0 ? given.mass / given.volume : density;
            result.mass = given.mass;
            result.centerOfGravity = vector(given.centerOfMass);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    result.inertia[r][c] = given.inertia[r][c];
            return result;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::optional<Outline> outline() const override {
        try {
            fixture::BoundingBox box = cache_->boundingBox(part_);
            return Outline{{vector(box.min), vector(box.max)}};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    bool writeStep(const std::string& path) const override {
        return static_cast<bool>(cache_->writeStep(part_, path));
    }

    bool writeStl(const std::string& path, double chordHeight, double angleControl) const override {
        fixture::StlOptions options;
        // A chord height of zero or less is passed on as 0, while such an angle leaves the default
        // of StlOptions in place.
        options.linearDeflection = chordHeight > 0 ? chordHeight : 0.0;
        if (angleControl > 0)
            options.angularDeflection = angleControl;
        return static_cast<bool>(cache_->writeStl(part_, path, options));
    }

  private:
    fixture::Model part_;
    std::shared_ptr<fixture::GeometryCache> cache_;
};

// One field serves both kinds of system: it holds the force unit when the type is 2 and the mass
// unit when it is 1.
UnitSystem unitSystem(const fixture::Units& units) {
    UnitSystem result;
    result.name = wide(units.system);
    const bool forceBased = units.type == fixture::UnitSystemType::ForceLengthTime;
    result.type = forceBased ? 2 : 1;
    result.massOrForce = wide(forceBased ? units.force : units.mass);
    result.length = wide(units.length);
    result.time = wide(units.time);
    return result;
}

Appearance appearance(const fixture::Appearance& a) {
    Appearance result;
    result.ambient = a.ambient;
    result.diffuse = a.diffuse;
    result.highlight = a.specular;
    result.shininess = a.shininess;
    result.transparency = a.transparency;
    result.color = vector(a.color);
    result.highlightColor = vector(a.highlightColor);
    result.reflection = a.reflection;
    return result;
}

// The toolkit's type code of a neutral constraint kind.
int constraintType(const fixture::Constraint& constraint) {
    // Orientation selects between the mate and align codes for coincident, distance, angle and
    // perpendicular constraints; the other kinds have a single code. An opposed distance gives
    // PRO_ASM_MATE_OFF, any other distance PRO_ASM_ALIGN_OFF.
    const bool opposed = constraint.orientation == fixture::Orientation::Opposed;
    switch (constraint.kind) {
        case fixture::ConstraintKind::Coincident:
            return opposed ? PRO_ASM_MATE : PRO_ASM_ALIGN;
        case fixture::ConstraintKind::Distance:
            return opposed ? PRO_ASM_MATE_OFF : PRO_ASM_ALIGN_OFF;
        case fixture::ConstraintKind::Concentric:
            return PRO_ASM_INSERT;
        case fixture::ConstraintKind::Parallel:
            return PRO_ASM_ORIENT;
        case fixture::ConstraintKind::Angle:
        case fixture::ConstraintKind::Perpendicular:
            return opposed ? PRO_ASM_MATE_ANG_OFF : PRO_ASM_ALIGN_ANG_OFF;
        case fixture::ConstraintKind::Tangent:
            return PRO_ASM_TANGENT;
        case fixture::ConstraintKind::Fix:
            return PRO_ASM_FIX;
        case fixture::ConstraintKind::Default:
            return PRO_ASM_DEF_PLACEMENT;
        case fixture::ConstraintKind::CoordinateSystem:
            return PRO_ASM_CSYS;
        case fixture::ConstraintKind::PointOnSurface:
            return PRO_ASM_PNT_ON_SRF;
        case fixture::ConstraintKind::EdgeOnSurface:
            return PRO_ASM_EDGE_ON_SRF;
        case fixture::ConstraintKind::PointOnLine:
            return PRO_ASM_PNT_ON_LINE;
        case fixture::ConstraintKind::Rigid:
        case fixture::ConstraintKind::Unsupported:
            break;
    }
    return 11;  // a code no exporter translates
}

// The fallback covers both a missing block and a missing key. A value of the wrong JSON type would
// throw in get, which is why checkCreoBlocks runs first.
template <class T>
T creoValue(const nlohmann::json& block, const char* key, T fallback) {
    if (block.is_object() && block.contains(key))
        return block.at(key).get<T>();
    return fallback;
}

}  // namespace

// Returns the root model, which is also made the session's current one. A component or root that
// names an unknown model ends in std::out_of_range from the map.
Model& fillSession(Session& session, const fixture::Fixture& source,
                   std::shared_ptr<fixture::GeometryCache> cache) {
    checkCreoBlocks(source);
    // One cache serves all parts of the fixture, whether handed in or made here.
    if (!cache)
        cache = std::make_shared<fixture::GeometryCache>();
    // Keyed by the fixture's UTF-8 names. The pointers are used after further models have been
    // added, so the session must keep its models at fixed addresses.
    std::map<std::string, Model*> models;
    for (const fixture::Model& m : source.models) {
        Model& model = m.isAssembly() ? session.addAssembly(wide(m.name), unitSystem(m.units))
                                      : session.addPart(wide(m.name), unitSystem(m.units));
        models[m.name] = &model;
        if (m.cad.creo.is_object() && m.cad.creo.contains("versionStamp"))
            model.versionStamp = m.cad.creo.at("versionStamp").get<std::string>();
        if (m.appearance)
            model.appearance = appearance(*m.appearance);
        // Assemblies get no geometry: their STL is put together from their parts, and a STEP
        // export of one answers PRO_TK_E_NOT_FOUND.
        if (!m.isAssembly()) {
            model.density = m.density.value_or(1.0);
            model.geometry = std::make_shared<FixturePartGeometry>(m, cache);
        }
        for (const fixture::CoordinateSystem& c : m.coordinateSystems) {
            CoordinateSystem& csys = model.addCoordinateSystem(wide(c.name), creoValue(c.cad.creo, "id", 0));
            csys.x = vector(c.frame.xAxis);
            csys.y = vector(c.frame.yAxis);
            csys.z = vector(c.frame.zAxis);
            csys.origin = vector(c.frame.origin);
        }
        addFixtureDatums(model, m);
    }
    // A second pass, because a component may use a model that comes later in the fixture than its
    // assembly.
    for (const fixture::Model& m : source.models) {
        Model& owner = *models.at(m.name);
        for (const fixture::Component& c : m.components) {
            Component& component = owner.addComponent(models.at(c.model), wide(c.name), c.id);
            component.featureType = creoValue(c.cad.creo, "featureType", 1000);
            component.placement = rowMatrix(c.placement);
            component.status = c.status == fixture::ComponentStatus::Suppressed      ? PRO_FEAT_SUPPRESSED
                               : c.status == fixture::ComponentStatus::Unregenerated ? PRO_FEAT_UNREGENERATED
                                                                                     : PRO_FEAT_ACTIVE;
            component.visible = c.visible;
            component.frozen = c.frozen;
            component.underconstrained = c.underconstrained;
            // A list given in the block replaces the neutral constraints entirely, even when it is
            // empty. These constraints get no references, as addFixtureReferences passes such
            // components over.
            if (c.cad.creo.is_object() && c.cad.creo.contains("constraints")) {
                for (const nlohmann::json& entry : c.cad.creo.at("constraints")) {
                    Constraint given;
                    given.type = creoValue(entry, "type", 0);
                    given.attributes = creoValue(entry, "attributes", 0);
                    component.constraints.push_back(given);
                }
                continue;
            }
            // The toolkit keeps each constraint with the component its placed side belongs to.
            for (const fixture::Constraint& constraint : m.constraints) {
                // The first id on the placed side's path names the component directly in this
                // assembly, even if the datum lies deeper: path 5, 2 belongs to component 5.
                if (constraint.second.path.empty() || constraint.second.path.front() != c.id)
                    continue;
                Constraint placed;
                placed.type = creoValue(constraint.cad.creo, "type", constraintType(constraint));
                placed.attributes = creoValue(constraint.cad.creo, "attributes", 0);
                // Stored without references for now; addFixtureReferences fills them in by
                // position, so the order of this list must stay as it is.
                component.constraints.push_back(placed);
            }
        }
    }
    // References name items inside components, so every assembly has its components first.
    for (const fixture::Model& m : source.models)
        addFixtureReferences(*models.at(m.name), m);
    Model& root = *models.at(source.root);
    session.setCurrentModel(&root);
    return root;
}

}  // namespace creo
