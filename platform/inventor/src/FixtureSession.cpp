/*
 * Fills a session with documents, occurrences, constraints and joints made from a fixture.
 * fillSession settles the geometry cache and runs a Filler, which makes three passes: documents
 * first, then the occurrences that place them, then the constraints that refer to occurrences.
 * Lengths are turned into centimetres and masses into kilograms on the way in, with factors found
 * for each model. Values in an inventor block override what is worked out from the fixture. The
 * maps the passes share are keyed by model name, and looking up a missing key throws. The unit
 * lookups at the end use the same tables.
 */
#include "inventor/FixtureSession.h"

#include <cmath>
#include <map>

#include "InventorBlock.h"
#include "fixture/Fixture.h"
#include "fixture/GeometryCache.h"
#include "fixture/GeometryError.h"
#include "inventor/OccurrenceData.h"
#include "inventor/Session.h"
#include "platform/CodePage.h"

namespace inventor {

namespace {

std::wstring wide(const std::string& utf8) {
    return platform::CodePage::utf8ToWide(utf8);
}

// One row of a unit table: the name used in a fixture, the Inventor unit code and the size of one
// unit in the table's base unit.
struct NamedFactor {
    const char* name;
    LONG code;
    double factor;
};

// Length names with their codes and centimetres per unit.
constexpr NamedFactor kLengths[] = {
    {"mm", code::Millimeter, 0.1}, {"cm", code::Centimeter, 1.0},  {"m", code::Meter, 100.0},
    {"um", code::Micron, 1e-4},    {"micron", code::Micron, 1e-4}, {"in", code::Inch, 2.54},
    {"ft", code::Foot, 30.48},     {"yd", code::Yard, 91.44},      {"mi", code::Mile, 160934.4},
};
// Mass names with their codes and kilograms per unit.
constexpr NamedFactor kMasses[] = {
    {"kg", code::Kilogram, 1.0},         {"g", code::Gram, 1e-3},
    {"lbm", code::LbMass, 0.45359237},   {"slug", code::Slug, 0.45359237 * 9.80665 / 0.3048},
    {"oz", code::Ounce, 0.028349523125},
};
// Forces in newtons; a force-based system's mass unit is force x s^2 / length.
constexpr NamedFactor kForces[] = {{"N", code::Kilogram, 1.0}, {"lbf", code::LbMass, 4.4482216152605}};

// Compares names exactly, so "MM" is not "mm". Null means the name is unknown, and callers choose
// their own fallback.
const NamedFactor* find(const NamedFactor* table, std::size_t size, const std::string& name) {
    for (std::size_t i = 0; i < size; ++i)
        if (name == table[i].name)
            return &table[i];
    return nullptr;
}

// Takes the row count from the array type, so adding a row to a table needs no other change.
template <std::size_t N>
const NamedFactor* find(const NamedFactor (&table)[N], const std::string& name) {
    return find(table, N, name);
}

// Also converts the fixture's vector type to Vector3; a factor of 1.0 is used for that alone.
Vector3 scaled(const fixture::Vec3& v, double factor) {
    return {v[0] * factor, v[1] * factor, v[2] * factor};
}

// A zero vector is returned as it is, which avoids dividing by zero; callers then get a zero
// direction.
Vector3 unit(const Vector3& v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return l > 0 ? Vector3{v[0] / l, v[1] / l, v[2] / l} : v;
}

// Clamps before rounding, so values outside 0 to 1 cannot wrap in a BYTE: 0.5 gives 127.5 and so
// 128, and 1.2 gives 255.
BYTE byte(double fraction) {
    const double clamped = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
    return static_cast<BYTE>(std::lround(clamped * 255.0));
}

// Each colour channel is multiplied by its strength before it becomes a byte: a colour of 0.8 with
// diffuse 0.5 gives 0.4 and so 102. Specular takes the highlight colour instead of the main one.
// Opacity is the complement of transparency, and shininess is scaled by 100.
StyleData styleOf(const fixture::Appearance& a, const std::string& name) {
    StyleData style;
    style.name = wide(name);
    for (int i = 0; i < 3; ++i) {
        style.diffuse[i] = byte(a.color[i] * a.diffuse);
        style.ambient[i] = byte(a.color[i] * a.ambient);
        style.specular[i] = byte(a.highlightColor[i] * a.specular);
        style.emissive[i] = byte(a.color[i] * a.emission);
    }
    style.opacity = 1.0 - a.transparency;
    style.shininess = a.shininess * 100.0;
    return style;
}

// Does the work for one fillSession call. It keeps references to the session and the fixture, so
// both must outlive it, and its maps carry results from one pass to the next.
class Filler {
  public:
    Filler(Session& session, const fixture::Fixture& f, std::shared_ptr<fixture::GeometryCache> cache)
        : session_(session), fixture_(f), cache_(std::move(cache)) {}

    std::shared_ptr<DocumentData> run() {
        // The passes must stay in this order. An occurrence needs its child's document, which may
        // come later in the model list, and a constraint's path may run through occurrences of
        // another assembly.
        for (std::size_t i = 0; i < fixture_.models.size(); ++i)
            addDocument(fixture_.models[i], "/models/" + std::to_string(i));
        for (std::size_t i = 0; i < fixture_.models.size(); ++i)
            if (fixture_.models[i].isAssembly())
                addOccurrences(fixture_.models[i], "/models/" + std::to_string(i));
        for (std::size_t i = 0; i < fixture_.models.size(); ++i)
            if (fixture_.models[i].isAssembly())
                addConstraints(fixture_.models[i], "/models/" + std::to_string(i));
        // Throws if the root has no document. addDocument hides each document it makes, so the
        // root has to be shown here before it becomes the active one.
        const std::shared_ptr<DocumentData> root = documents_.at(fixture_.rootModel().name);
        root->visible = true;
        session_.activate(root);
        return root;
    }

  private:
    // The source name and a pointer such as "/models/0/points/2" go along with the block to say
    // where it stands in the fixture.
    InventorBlock block(const nlohmann::json& json, const std::string& pointer) const {
        return InventorBlock(json, fixture_.sourceName, pointer);
    }

    // Makes the document for one model: names, units, style and entities, and for a part its
    // solid. The unit factors found here are applied at once to entities and mass, and the length
    // factor is kept for the later passes.
    void addDocument(const fixture::Model& model, const std::string& pointer) {
        const InventorBlock extra = block(model.cad.inventor, pointer);
        extra.allowOnly(
            {"displayName", "fileName", "internalName", "revisionId", "lengthUnits", "massUnits"});
        auto d = model.isAssembly() ? session_.addAssembly(model.name) : session_.addPart(model.name);
        d->visible = false;
        if (auto name = extra.text("displayName"))
            d->displayName = wide(*name);
        // Built after displayName may have been replaced, so it follows the new name; a fileName
        // in the block then replaces the whole path.
        d->fullFileName = L"C:\\models\\" + d->displayName;
        if (auto file = extra.text("fileName"))
            d->fullFileName = wide(*file);
        if (auto internal = extra.text("internalName"))
            d->internalName = wide(*internal);
        if (auto revision = extra.text("revisionId"))
            d->revisionId = wide(*revision);

        const fixture::Units& units = model.units;
        const NamedFactor* length = find(kLengths, units.length);
        // An unknown length name keeps factor 1.0 and code 0, so its numbers are taken as
        // centimetres.
        const double toCm = length != nullptr ? length->factor : 1.0;
        double toKg = 1.0;
        LONG massCode = 0;
        if (units.type == fixture::UnitSystemType::MassLengthTime) {
            const NamedFactor* mass = find(kMasses, units.mass);
            toKg = mass != nullptr ? mass->factor : 1.0;
            massCode = mass != nullptr ? mass->code : 0;
        } else if (const NamedFactor* force = find(kForces, units.force)) {
            // toCm / 100 is the length unit in metres: with lbf and inches one mass unit is 4.4482
            // / 0.0254, about 175.13 kg.
            toKg = force->factor / (toCm / 100.0);
            massCode = force->code;
        }
        // A code from the block changes what the document reports, not the scaling: toCm still
        // comes from the fixture's unit.
        d->lengthUnits =
            static_cast<LONG>(extra.integer("lengthUnits").value_or(length != nullptr ? length->code : 0));
        d->massUnits = static_cast<LONG>(extra.integer("massUnits").value_or(massCode));
        lengthFactor_[model.name] = toCm;

        // Stays unset without an appearance, which addOccurrences checks when it picks a style
        // source.
        if (model.appearance)
            d->style = styleOf(*model.appearance, model.name);
        addEntities(*d, model, toCm, pointer);
        if (!model.isAssembly())
            addSolid(*d, model, toCm, toKg);
        // Listed as a file too, so the document can be found by its path after it is closed.
        session_.data().files.push_back(d);
        documents_[model.name] = d;
    }

    void addSolid(DocumentData& d, const fixture::Model& model, double toCm, double toKg) {
        // Set before the mass is worked out, so a part keeps its shape even when that fails.
        d.shape = std::make_shared<const fixture::Model>(model);
        try {
            const fixture::MassProperties m = cache_->massProperties(model);
            MassData mass;
            mass.mass = m.mass * toKg;
            mass.centerOfMass = scaled(m.centerOfMass, toCm);
            // Inertia is mass times length squared, so kilograms and millimetres give 1 x 0.1 x
            // 0.1 = 0.01. Volume takes the length factor three times, here 0.001.
            const double inertia = toKg * toCm * toCm;
            mass.xx = m.inertia[0][0] * inertia;
            mass.yy = m.inertia[1][1] * inertia;
            mass.zz = m.inertia[2][2] * inertia;
            // The products of inertia keep the sign they have in the fixture's matrix.
            mass.xy = m.inertia[0][1] * inertia;
            mass.yz = m.inertia[1][2] * inertia;
            mass.zx = m.inertia[2][0] * inertia;
            mass.volume = m.volume * toCm * toCm * toCm;
            // Kilograms per cubic centimetre; a shape without volume gets 0 instead of a division
            // by zero.
            d.density = mass.volume > 0 ? mass.mass / mass.volume : 0.0;
            // Stored last, so a failure on the way leaves no half-filled mass behind.
            d.mass = mass;
        } catch (const std::exception&) {
            // A shape that cannot be built leaves the mass properties unreadable.
        }
    }

    // Datums become work features; edges, curves and surfaces faces and edges of the part's body.
    void addEntities(DocumentData& d, const fixture::Model& model, double toCm, const std::string& pointer) {
        // The braces passed to this fill EntityData in order: name, kind, geometry type, position,
        // axis, end point, radius, minor radius and half angle in degrees. Changing the field
        // order there breaks these lists.
        const auto add = [&d](EntityData e) { d.entities.push_back(std::move(e)); };
        for (std::size_t i = 0; i < model.points.size(); ++i) {
            const auto& p = model.points[i];
            // Called for its check alone: the type it returns is not used for points, coordinate
            // systems, axes or planes.
            checkDatum(p.cad.inventor, pointer + "/points/" + std::to_string(i));
            add({wide(p.name),
                 EntityKind::WorkPoint,
                 0,
                 scaled(p.position, toCm),
                 {0, 0, 1},
                 {0, 0, 0},
                 0,
                 0,
                 0});
        }
        for (std::size_t i = 0; i < model.coordinateSystems.size(); ++i) {
            const auto& c = model.coordinateSystems[i];
            checkDatum(c.cad.inventor, pointer + "/coordinateSystems/" + std::to_string(i));
            // Keeps the origin alone, as a work point; the directions of the frame are not stored.
            add({wide(c.name),
                 EntityKind::WorkPoint,
                 0,
                 scaled(c.frame.origin, toCm),
                 {0, 0, 1},
                 {0, 0, 0},
                 0,
                 0,
                 0});
        }
        for (std::size_t i = 0; i < model.axes.size(); ++i) {
            const auto& a = model.axes[i];
            checkDatum(a.cad.inventor, pointer + "/axes/" + std::to_string(i));
            const Vector3 start = scaled(a.start, toCm), end = scaled(a.end, toCm);
            // Start and end must differ, or unit leaves a zero direction.
            const Vector3 direction = unit({end[0] - start[0], end[1] - start[1], end[2] - start[2]});
            add({wide(a.name), EntityKind::WorkAxis, code::LineCurve, start, direction, end, 0, 0, 0});
            // The ends get entities of their own, under the suffixes that reference adds for a
            // start or end point.
            add({wide(a.name) + L"/start", EntityKind::WorkPoint, 0, start, {0, 0, 1}, {0, 0, 0}, 0, 0, 0});
            add({wide(a.name) + L"/end", EntityKind::WorkPoint, 0, end, {0, 0, 1}, {0, 0, 0}, 0, 0, 0});
        }
        for (std::size_t i = 0; i < model.planes.size(); ++i) {
            const auto& p = model.planes[i];
            checkDatum(p.cad.inventor, pointer + "/planes/" + std::to_string(i));
            // The frame's z axis becomes the plane's normal.
            add({wide(p.name),
                 EntityKind::WorkPlane,
                 code::PlaneSurface,
                 scaled(p.frame.origin, toCm),
                 unit(scaled(p.frame.zAxis, 1.0)),
                 {0, 0, 0},
                 0,
                 0,
                 0});
        }
        // Shared by edges and curves; where is the pointer segment that tells them apart. A curve
        // adds an edge and then two vertices.
        const auto curves = [&](const std::vector<fixture::Curve>& list, const std::string& where) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& c = list[i];
                const std::string at = pointer + where + std::to_string(i);
                EntityData e{
                    wide(c.name), EntityKind::Edge, code::LineSegmentCurve, {}, {0, 0, 1}, {}, 0, 0, 0};
                if (c.kind == fixture::CurveKind::Line) {
                    e.position = scaled(c.start, toCm);
                    e.endPoint = scaled(c.end, toCm);
                    e.axis = unit({e.endPoint[0] - e.position[0], e.endPoint[1] - e.position[1],
                                   e.endPoint[2] - e.position[2]});
                } else {
                    const double pi = std::acos(-1.0);
                    // Angles are in radians, and the small tolerance lets a full turn with a
                    // rounding error count as whole: 0 to 2 pi is whole, 0 to pi is not.
                    const bool whole = std::fabs(c.endAngle - c.startAngle) >= 2 * pi - 1e-12;
                    e.position = scaled(c.frame.origin, toCm);
                    e.axis = unit(scaled(c.frame.zAxis, 1.0));
                    e.radius = c.radius * toCm;
                    e.minorRadius = c.minorRadius * toCm;
                    // An ellipse is full or an arc by its sweep. A circle is taken as full
                    // whatever its angles, and another kind becomes a circle when its sweep is
                    // whole.
                    if (c.kind == fixture::CurveKind::Ellipse)
                        e.geometryType = whole ? code::EllipseFullCurve : code::EllipticalArcCurve;
                    else
                        e.geometryType = c.kind == fixture::CurveKind::Circle || whole
                                             ? code::CircleCurve
                                             : code::CircularArcCurve;
                    // The position is the centre here, so the end point has to be computed from
                    // the curve.
                    e.endPoint = scaled(fixture::pointAt(c, 1.0), toCm);
                }
                // Applied last, so a type in the block wins; position, axis and radii stay as
                // computed.
                e.geometryType = checkDatum(c.cad.inventor, at).value_or(e.geometryType);
                // Passed as a copy, since e.name is still needed for the two vertices.
                add(e);
                // Both vertices are added even for a closed curve, so a reference to either end
                // finds an entity.
                add({e.name + L"/start",
                     EntityKind::Vertex,
                     0,
                     scaled(fixture::pointAt(c, 0.0), toCm),
                     {0, 0, 1},
                     {0, 0, 0},
                     0,
                     0,
                     0});
                add({e.name + L"/end",
                     EntityKind::Vertex,
                     0,
                     scaled(fixture::pointAt(c, 1.0), toCm),
                     {0, 0, 1},
                     {0, 0, 0},
                     0,
                     0,
                     0});
            }
        };
        // findEntity returns the first match, so the order of these steps decides which entity a
        // repeated name means: an edge comes before a curve, and both before a surface.
        curves(model.edges, "/edges/");
        curves(model.curves, "/curves/");
        for (std::size_t i = 0; i < model.surfaces.size(); ++i) {
            const auto& s = model.surfaces[i];
            // The same fields are filled for each kind of surface, whether or not it uses them.
            // The half angle goes from radians to degrees, so pi / 4 is stored as 45.
            EntityData e{wide(s.name),
                         EntityKind::Face,
                         code::PlaneSurface,
                         scaled(s.frame.origin, toCm),
                         unit(scaled(s.frame.zAxis, 1.0)),
                         {0, 0, 0},
                         s.radius * toCm,
                         s.minorRadius * toCm,
                         s.halfAngle * 180.0 / std::acos(-1.0)};
            switch (s.kind) {
                case fixture::SurfaceKind::Plane:
                    e.geometryType = code::PlaneSurface;
                    break;
                case fixture::SurfaceKind::Cylinder:
                    e.geometryType = code::CylinderSurface;
                    break;
                case fixture::SurfaceKind::Cone:
                    e.geometryType = code::ConeSurface;
                    break;
                case fixture::SurfaceKind::Torus:
                    e.geometryType = code::TorusSurface;
                    break;
                case fixture::SurfaceKind::Spline:
                    e.geometryType = code::BSplineSurface;
                    break;
            }
            // The block's type wins here too, which is how a face can become a sphere with this
            // frame's origin as its centre.
            e.geometryType = checkDatum(s.cad.inventor, pointer + "/surfaces/" + std::to_string(i))
                                 .value_or(e.geometryType);
            add(e);
        }
    }

    // A datum's block may give Inventor's surface or curve type code (for kinds the fixture lacks, such
    // as spheres or elliptical cylinders).
    std::optional<LONG> checkDatum(const nlohmann::json& json, const std::string& pointer) const {
        // Returns nothing when no type is given, so callers can keep their own.
        const InventorBlock extra = block(json, pointer);
        extra.allowOnly({"geometryType"});
        if (auto type = extra.integer("geometryType"))
            return static_cast<LONG>(*type);
        return std::nullopt;
    }

    // Looks for an underconstrained component at any depth below the model. It calls itself for
    // sub-assemblies, so the models must not contain each other in a loop; a component whose model
    // is not found is passed over.
    static bool anyUnderconstrained(const fixture::Fixture& f, const fixture::Model& model) {
        for (const auto& component : model.components) {
            if (component.underconstrained)
                return true;
            const fixture::Model* child = f.findModel(component.model);
            if (child != nullptr && child->isAssembly() && anyUnderconstrained(f, *child))
                return true;
        }
        return false;
    }

    // Tells whether a fix or default constraint touches the component, on either side. The first
    // step of the path is compared, so a reference to something deeper inside the component counts
    // too; an empty path means the assembly itself and is skipped.
    static bool fixedByConstraint(const fixture::Model& assembly, int id) {
        for (const auto& c : assembly.constraints) {
            if (c.kind != fixture::ConstraintKind::Fix && c.kind != fixture::ConstraintKind::Default)
                continue;
            for (const auto* side : {&c.first, &c.second})
                if (!side->path.empty() && side->path.front() == id)
                    return true;
        }
        return false;
    }

    // Places the components of one assembly and records each occurrence for the constraint pass.
    // Settings in a component's block win over values from the fixture.
    void addOccurrences(const fixture::Model& model, const std::string& pointer) {
        DocumentData& assembly = *documents_.at(model.name);
        const double toCm = lengthFactor_.at(model.name);
        for (std::size_t j = 0; j < model.components.size(); ++j) {
            const fixture::Component& component = model.components[j];
            const InventorBlock extra =
                block(component.cad.inventor, pointer + "/components/" + std::to_string(j));
            extra.allowOnly({"name", "grounded", "flexible", "bodyCapture", "adaptive", "suppressed",
                             "visible", "styleSource", "color"});
            fixture::Frame frame = component.placement;
            // The origin is the one part with a length unit, so the rotation is left alone: 10 mm
            // becomes 1 cm.
            frame.origin = {frame.origin[0] * toCm, frame.origin[1] * toCm, frame.origin[2] * toCm};
            const fixture::Matrix4 m = fixture::toMatrix(frame);
            // Copied cell by cell into the session's matrix type, with the same row and column
            // order.
            Matrix4 placement{};
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    placement[r][c] = m[r][c];
            // Throws for a component whose model has no document, so the childModel lookup below
            // has a model to find.
            const auto& child = documents_.at(component.model);
            auto o = session_.place(assembly, child, placement);
            if (auto name = extra.text("name"))
                o->name = wide(*name);
            const fixture::Model& childModel = *fixture_.findModel(component.model);
            o->suppressed = extra.boolean("suppressed")
                                .value_or(component.status == fixture::ComponentStatus::Suppressed);
            o->visible = extra.boolean("visible").value_or(component.visible);
            // Grounding stands in for fix and default constraints, which addConstraints does not
            // turn into constraints.
            o->grounded = extra.boolean("grounded")
                              .value_or(component.frozen || fixedByConstraint(model, component.id));
            // Unless the block says otherwise, a sub-assembly is flexible when it has an
            // underconstrained component at some depth.
            o->flexible = extra.boolean("flexible")
                              .value_or(childModel.isAssembly() && anyUnderconstrained(fixture_, childModel));
            o->bodyCapture = extra.boolean("bodyCapture").value_or(false);
            o->adaptive = extra.boolean("adaptive").value_or(false);
            if (auto source = extra.choice("styleSource", {"part", "material", "override", "none"})) {
                // The choice gives an index, so this array must keep the order of the names above.
                const LONG sources[] = {code::PartStyleSource, code::MaterialStyleSource,
                                        code::OverrideStyleSource, code::NoStyleSource};
                o->styleSource = sources[*source];
            } else if (!child->style) {
                o->styleSource = code::NoStyleSource;
            }
            if (auto colour = extra.triple("color")) {
                // A colour is handled after styleSource and overrides it. The appearance keeps its
                // defaults apart from the colour.
                fixture::Appearance look;
                look.color = *colour;
                o->style = styleOf(look, narrow(o->name));
                o->styleSource = code::OverrideStyleSource;
            }
            // Keyed by model as well as id, because a component id is looked up within its own
            // assembly.
            occurrences_[model.name][component.id] = o;
        }
    }

    static std::string narrow(const std::wstring& text) { return platform::CodePage::wideToUtf8(text); }

    // Follows the component ids downwards from the assembly, collecting occurrences. For the path
    // 3, 7 it takes component 3 of the assembly, moves to the model that 3 places and takes
    // component 7 there. An id without an occurrence throws at the lookup, before the component is
    // used.
    EntityReference reference(const fixture::Model& assembly, const fixture::ConstraintReference& r) const {
        EntityReference out;
        const fixture::Model* at = &assembly;
        for (int id : r.path) {
            const auto& o = occurrences_.at(at->name).at(id);
            out.path.push_back(o);
            at = fixture_.findModel(at->findComponent(id)->model);
        }
        // Start and end use the suffixes from addEntities: datum "A" with a start point becomes
        // "A/start".
        out.entity = wide(r.datum);
        if (r.point == fixture::CurvePoint::Start)
            out.entity += L"/start";
        else if (r.point == fixture::CurvePoint::End)
            out.entity += L"/end";
        return out;
    }

    // A reference written in a block as the fixture writes them: "component" (id or name) or "path",
    // "datum", optional "point".
    EntityReference blockReference(const fixture::Model& assembly, const InventorBlock& extra,
                                   const nlohmann::json& json, const std::string& key) const {
        // fail must not return: the code after these checks uses the values they have just tested.
        if (!json.is_object() || !json.contains("datum") || !json["datum"].is_string())
            extra.fail(key, "must be a reference with \"datum\" and \"component\" or \"path\"");
        for (const auto& item : json.items())
            if (item.key() != "component" && item.key() != "path" && item.key() != "datum" &&
                item.key() != "point")
                extra.fail(key + "/" + item.key(), "unknown member");
        // A component wins if both are given; with neither, the path is empty and the datum
        // belongs to the assembly itself.
        nlohmann::json steps = nlohmann::json::array();
        if (json.contains("component"))
            steps.push_back(json["component"]);
        else if (json.contains("path") && json["path"].is_array())
            steps = json["path"];
        EntityReference out;
        const fixture::Model* at = &assembly;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const nlohmann::json& step = steps[i];
            // A whole number is an id and a string a name; any other value gives null and so the
            // error below.
            const fixture::Component* component =
                step.is_number_integer() ? at->findComponent(step.get<int>())
                : step.is_string()       ? at->findComponent(step.get<std::string>())
                                         : nullptr;
            if (component == nullptr)
                extra.fail(key, "no component " + step.dump() + " in model " + at->name);
            out.path.push_back(occurrences_.at(at->name).at(component->id));
            at = fixture_.findModel(component->model);
        }
        const std::string datum = json["datum"].get<std::string>();
        // Checked in the model the path ends at, so a misspelt name is reported here and not at a
        // later lookup.
        if (!at->findDatum(datum))
            extra.fail(key + "/datum", "no datum \"" + datum + "\" in model " + at->name);
        out.entity = wide(datum);
        if (json.contains("point")) {
            // A point that is not a string is read as empty text, so it ends in the same error as
            // a wrong word.
            const std::string point = json["point"].is_string() ? json["point"].get<std::string>() : "";
            if (point != "start" && point != "end")
                extra.fail(key + "/point", "must be \"start\" or \"end\"");
            out.entity += L"/" + wide(point);
        }
        return out;
    }

    // The members of one joint side a block can give: alignment, origin kind, offsets (a length, or a
    // reference whose geometry the origin is projected onto) and the two faces of a between-faces origin.
    void jointSide(const fixture::Model& assembly, const InventorBlock& extra, const std::string& side,
                   double toCm, JointSideData& out) const {
        // Member names are built from the side, so "One" gives "alignmentOne", "originKindOne",
        // "offsetOneX" and "facesOne". They must match the list in addConstraints.
        const std::string alignment = "alignment" + side;
        if (const nlohmann::json* json = extra.member(alignment.c_str()))
            out.alignment = blockReference(assembly, extra, *json, alignment);
        const std::string kind = "originKind" + side;
        if (auto choice = extra.choice(kind.c_str(), {"plain", "offsets", "betweenTwoFaces"})) {
            // In the order of the names above, since the choice is an index.
            const LONG kinds[] = {code::PlainOrigin, code::OffsetOrigin, code::BetweenTwoFacesOrigin};
            out.originKind = kinds[*choice];
        }
        for (const char axis : {'X', 'Y'}) {
            const std::string key = "offset" + side + axis;
            const nlohmann::json* json = extra.member(key.c_str());
            if (json == nullptr)
                continue;
            // A number is scaled to centimetres and sets the offset; any other value is read as a
            // reference and sets the geometry, so one call fills at most one of the two for an
            // axis.
            std::optional<double>& value = axis == 'X' ? out.offsetX : out.offsetY;
            std::optional<EntityReference>& geometry =
                axis == 'X' ? out.offsetXGeometry : out.offsetYGeometry;
            if (json->is_number())
                value = json->get<double>() * toCm;
            else
                geometry = blockReference(assembly, extra, *json, key);
        }
        const std::string faces = "faces" + side;
        if (const nlohmann::json* json = extra.member(faces.c_str())) {
            if (!json->is_array() || json->size() != 2)
                extra.fail(faces, "must be a list of two references");
            // The index in the key, such as "facesOne/0", shows which of the two references is
            // wrong.
            out.faceOne = blockReference(assembly, extra, (*json)[0], faces + "/0");
            out.faceTwo = blockReference(assembly, extra, (*json)[1], faces + "/1");
        }
    }

    // Turns the assembly's constraints into constraints or joints. A joint member in the block
    // makes a joint whatever the kind; otherwise fix and default constraints are dropped, rigid
    // and coordinate system ones become rigid joints, and the rest become constraints.
    void addConstraints(const fixture::Model& model, const std::string& pointer) {
        DocumentData& assembly = *documents_.at(model.name);
        const double toCm = lengthFactor_.at(model.name);
        for (std::size_t k = 0; k < model.constraints.size(); ++k) {
            const fixture::Constraint& c = model.constraints[k];
            const InventorBlock extra = block(c.cad.inventor, pointer + "/constraints/" + std::to_string(k));
            extra.allowOnly({"type", "joint", "suppressed", "proxy", "gap", "flipAlignment", "flipOrigin",
                             "alignmentOne", "alignmentTwo", "originKindOne", "originKindTwo", "offsetOneX",
                             "offsetOneY", "offsetTwoX", "offsetTwoY", "facesOne", "facesTwo"});
            // Unnamed ones are numbered from what is already in the list: after two constraints
            // the next is "Constraint3".
            const std::wstring name = c.name.empty()
                                          ? L"Constraint" + std::to_wstring(assembly.constraints.size() + 1)
                                          : wide(c.name);
            if (auto jointKind = extra.choice("joint", {"rigid", "rotational", "slide", "cylindrical",
                                                        "planar", "ball", "automatic"})) {
                JointData j;
                j.name =
                    c.name.empty() ? L"Joint" + std::to_wstring(assembly.joints.size() + 1) : wide(c.name);
                // Relies on the joint codes running on from RigidJoint in the order of the names
                // above: "slide" has index 2 and gives RigidJoint + 2.
                j.type = code::RigidJoint + static_cast<LONG>(*jointKind);
                j.suppressed = extra.boolean("suppressed").value_or(false);
                // The sides are swapped: one comes from the fixture's second reference and two
                // from its first, here and for constraints below.
                j.one.origin = reference(model, c.second);
                j.two.origin = reference(model, c.first);
                if (auto gap = extra.number("gap"))
                    j.gap = *gap * toCm;
                j.flipAlignment = extra.boolean("flipAlignment").value_or(false);
                j.flipOrigin = extra.boolean("flipOrigin").value_or(false);
                jointSide(model, extra, "One", toCm, j.one);
                jointSide(model, extra, "Two", toCm, j.two);
                assembly.joints.push_back(j);
                continue;
            }
            // Comes before the skip of fix and default constraints, so those report a misplaced
            // joint member as well.
            for (const char* member : {"gap", "flipAlignment", "flipOrigin", "alignmentOne", "alignmentTwo",
                                       "originKindOne", "originKindTwo", "offsetOneX", "offsetOneY",
                                       "offsetTwoX", "offsetTwoY", "facesOne", "facesTwo"})
                if (extra.member(member) != nullptr)
                    extra.fail(member, "only a joint (\"joint\") takes this member");
            if (c.kind == fixture::ConstraintKind::Fix || c.kind == fixture::ConstraintKind::Default)
                continue;  // Inventor grounds the occurrence instead
            ConstraintData out;
            out.name = name;
            out.suppressed = extra.boolean("suppressed").value_or(false);
            out.proxy = extra.boolean("proxy").value_or(false);
            out.one = reference(model, c.second);
            out.two = reference(model, c.first);
            // Matters for the default case below, where it picks flush over mate.
            const bool aligned = c.orientation == fixture::Orientation::Aligned;
            switch (c.kind) {
                case fixture::ConstraintKind::Concentric:
                    out.type = code::InsertConstraint;
                    break;
                case fixture::ConstraintKind::Angle:
                case fixture::ConstraintKind::Parallel:
                case fixture::ConstraintKind::Perpendicular:
                    out.type = code::AngleConstraint;
                    break;
                case fixture::ConstraintKind::Tangent:
                case fixture::ConstraintKind::Unsupported:
                    out.type = code::TangentConstraint;
                    break;
                case fixture::ConstraintKind::Rigid:
                case fixture::ConstraintKind::CoordinateSystem:
                    // Inventor expresses these as rigid joints.
                    {
                        JointData j;
                        j.name = name;
                        j.type = code::RigidJoint;
                        j.one.origin = out.one;
                        j.two.origin = out.two;
                        assembly.joints.push_back(j);
                    }
                    // Moves on to the next constraint, so out is not added as a plain constraint
                    // as well.
                    continue;
                default:
                    out.type = aligned ? code::FlushConstraint : code::MateConstraint;
                    break;
            }
            // Angles stay in radians, so perpendicular is pi / 2, about 1.5708, while a distance
            // is scaled: 25 mm becomes 2.5 cm. Without an offset in the fixture the other kinds
            // keep the default.
            if (c.kind == fixture::ConstraintKind::Perpendicular)
                out.offset = std::acos(-1.0) / 2;
            else if (c.kind == fixture::ConstraintKind::Parallel)
                out.offset = 0.0;
            else if (c.offset)
                out.offset = c.kind == fixture::ConstraintKind::Angle ? *c.offset : *c.offset * toCm;
            // Replaces the type alone; the offset still follows from the fixture's kind.
            if (auto type = extra.choice("type", {"mate", "flush", "insert", "angle", "tangent"})) {
                const LONG types[] = {code::MateConstraint, code::FlushConstraint, code::InsertConstraint,
                                      code::AngleConstraint, code::TangentConstraint};
                out.type = types[*type];
            }
            assembly.constraints.push_back(out);
        }
    }

    Session& session_;
    const fixture::Fixture& fixture_;
    std::shared_ptr<fixture::GeometryCache> cache_;
    // By model name; filled by addDocument and read by the later passes.
    std::map<std::string, std::shared_ptr<DocumentData>> documents_;
    // Centimetres per length unit, by model name.
    std::map<std::string, double> lengthFactor_;
    // By model name, then component id.
    std::map<std::string, std::map<int, std::shared_ptr<OccurrenceData>>> occurrences_;
};

}  // namespace

// An unknown name gives 0.
LONG lengthUnitCode(const std::string& name) {
    const NamedFactor* found = find(kLengths, name);
    return found != nullptr ? found->code : 0;
}

// The reverse lookup, by code. Micron appears in two rows with the same factor, so taking the
// first is enough; an unknown code gives 1.0, as for centimetres.
double centimetresPer(LONG lengthCode) {
    for (const NamedFactor& entry : kLengths)
        if (entry.code == lengthCode)
            return entry.factor;
    return 1.0;
}

// Searches the mass names alone, so a force name such as "lbf" gives 0.
LONG massUnitCode(const std::string& name) {
    const NamedFactor* found = find(kMasses, name);
    return found != nullptr ? found->code : 0;
}

std::shared_ptr<DocumentData> fillSession(Session& session, const fixture::Fixture& f,
                                          std::shared_ptr<fixture::GeometryCache> cache) {
    // A null cache is replaced before use, so the session and the Filler share one cache in either
    // case.
    if (!cache)
        cache = std::make_shared<fixture::GeometryCache>();
    session.data().geometry = cache;
    return Filler(session, f, cache).run();
}

}  // namespace inventor
