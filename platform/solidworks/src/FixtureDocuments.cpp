/*
 * Turns a neutral fixture into the application's documents, component trees, features and mates.
 * openFixture checks the blocks, hands a copy of the fixture to the application and runs a
 * DocumentBuilder over that copy. The builder works in passes over the models, sharing documents_
 * and trees_: documents first, then component trees, then features, whose mates need the placed
 * components. Values in a solidworks block win over those derived from the neutral data. Lengths
 * and masses are converted from each model's own units to metres and kilograms on the way.
 */
#include "solidworks/FixtureDocuments.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "fixture/Fixture.h"
#include "fixture/GeometryCache.h"
#include "platform/CodePage.h"
#include "solidworks/Application.h"
#include "solidworks/Component.h"
#include "solidworks/Configuration.h"
#include "solidworks/Document.h"
#include "solidworks/Feature.h"
#include "solidworks/FixtureBlocks.h"
#include "solidworks/Mate.h"
#include "solidworks/MateEntity.h"

namespace sw {

namespace {

using Vec3 = std::array<double, 3>;

std::wstring wide(const std::string& utf8) {
    return platform::CodePage::utf8ToWide(utf8);
}

// The application's code of a length unit name; 2 (metres) for names it has none for.
long lengthCode(const std::string& unit) {
    // This code is only what a document reports as its unit; conversions use metresPer. So "km"
    // has a factor there but gets code 2 here.
    static const std::map<std::string, long> codes = {{"mm", 0}, {"cm", 1}, {"m", 2},     {"in", 3},
                                                      {"ft", 4}, {"um", 8}, {"micron", 8}};
    const auto found = codes.find(unit);
    return found != codes.end() ? found->second : 2;
}

// Throws on an unknown unit instead of falling back as lengthCode does, because a wrong factor
// would silently distort positions, masses and moments.
double metresPer(const std::string& length) {
    static const std::map<std::string, double> factors = {{"mm", 0.001},  {"cm", 0.01},    {"m", 1.0},
                                                          {"km", 1000.0}, {"in", 0.0254},  {"ft", 0.3048},
                                                          {"um", 1e-6},   {"micron", 1e-6}};
    const auto found = factors.find(length);
    if (found == factors.end())
        throw std::runtime_error("no length factor for \"" + length + "\"");
    return found->second;
}

double secondsPer(const std::string& time) {
    static const std::map<std::string, double> factors = {{"sec", 1.0},  {"s", 1.0},    {"msec", 0.001},
                                                          {"ms", 0.001}, {"min", 60.0}, {"hr", 3600.0}};
    const auto found = factors.find(time);
    if (found == factors.end())
        throw std::runtime_error("no time factor for \"" + time + "\"");
    return found->second;
}

// Kilograms per mass unit of a model's unit system (for a force-based one, force x time^2 / length).
double kilogramsPer(const fixture::Units& units) {
    static const std::map<std::string, double> masses = {
        {"kg", 1.0}, {"g", 0.001}, {"mg", 1e-6}, {"tonne", 1000.0}, {"lbm", 0.45359237}};
    static const std::map<std::string, double> forces = {
        {"N", 1.0}, {"kN", 1000.0}, {"mN", 0.001}, {"lbf", 4.4482216152605}, {"kip", 4448.2216152605}};
    // Only a mass-based system names its mass unit directly; otherwise the mass unit follows from
    // force, time and length.
    if (units.type == fixture::UnitSystemType::MassLengthTime) {
        const auto found = masses.find(units.mass);
        if (found == masses.end())
            throw std::runtime_error("no mass factor for \"" + units.mass + "\"");
        return found->second;
    }
    const auto found = forces.find(units.force);
    if (found == forces.end())
        throw std::runtime_error("no force factor for \"" + units.force + "\"");
    const double seconds = secondsPer(units.time);
    // From F = m * a. With N, mm and sec this is 1 * 1 * 1 / 0.001 = 1000 kg; with lbf, in and sec
    // it is 4.4482 / 0.0254, about 175.13 kg.
    return found->second * seconds * seconds / metresPer(units.length);
}

Vec3 scaled(const fixture::Vec3& v, double factor) {
    return {v[0] * factor, v[1] * factor, v[2] * factor};
}

Vec3 unit(const Vec3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero, which avoids dividing by zero and passing NaN on into mate
    // parameters. (0, 3, 4) becomes (0, 0.6, 0.8).
    return length > 0 ? Vec3{v[0] / length, v[1] / length, v[2] / length} : Vec3{0, 0, 0};
}

// A fixture frame in its holder's length unit as the application's transform in metres.
Transform transformOf(const fixture::Frame& frame, double metres) {
    return Transform::fromAxes(frame.xAxis, frame.yAxis, frame.zAxis, scaled(frame.origin, metres));
}

// The fallback covers both a null block and a missing key. A value of the wrong type would make
// get throw, which is one reason the blocks are checked before building.
std::string blockText(const nlohmann::json& block, const char* key, const std::string& fallback) {
    return block.is_object() && block.contains(key) ? block.at(key).get<std::string>() : fallback;
}

// T is deduced from the fallback unless the caller names it, so the fallback's type decides how
// the JSON value is read.
template <class T>
T blockValue(const nlohmann::json& block, const char* key, T fallback) {
    return block.is_object() && block.contains(key) ? block.at(key).get<T>() : fallback;
}

// Keeps the order of the block, because callers take front() as the active configuration when the
// block names none.
std::vector<std::string> configurationsOf(const fixture::Model& model) {
    const nlohmann::json& block = model.cad.solidworks;
    if (block.is_object() && block.contains("configurations"))
        return block.at("configurations").get<std::vector<std::string>>();
    return {"Default"};
}

// The order is part of the result: red, green, blue, ambient, diffuse, specular, shininess,
// transparency, emission.
std::vector<double> materialValues(const fixture::Appearance& a) {
    return {a.color[0], a.color[1],  a.color[2],     a.ambient, a.diffuse,
            a.specular, a.shininess, a.transparency, a.emission};
}

// Flexible as the other CAD stand-ins see it: a component below it, at any depth, underconstrained.
bool isFlexible(const fixture::Fixture& source, const fixture::Model& model) {
    for (const fixture::Component& c : model.components) {
        // Skips the whole subtree of a suppressed component. Only the neutral status counts here,
        // not a suppression given in the block.
        if (c.status == fixture::ComponentStatus::Suppressed)
            continue;
        if (c.underconstrained)
            return true;
        const fixture::Model* placed = source.findModel(c.model);
        // The recursion ends at parts, so it relies on no assembly containing itself, directly or
        // deeper down.
        if (placed != nullptr && placed->isAssembly() && isFlexible(source, *placed))
            return true;
    }
    return false;
}

// Held in place: frozen, or placed by a fix or default constraint of its owner.
bool isFixed(const fixture::Model& owner, const fixture::Component& c) {
    if (c.frozen)
        return true;
    for (const fixture::Constraint& constraint : owner.constraints) {
        const bool holds = constraint.kind == fixture::ConstraintKind::Fix ||
                           constraint.kind == fixture::ConstraintKind::Default;
        // The second side of the constraint names what is held, and only the first id of its path
        // is compared: a path {4, 2} marks component 4 of this owner as fixed, not component 2
        // inside it.
        if (holds && !constraint.second.path.empty() && constraint.second.path.front() == c.id)
            return true;
    }
    return false;
}

// A choice in the block wins over the neutral status. Without one, the status can only lead to
// suppressed or fully resolved.
long suppressionOf(const fixture::Component& c) {
    const std::string given = blockText(c.cad.solidworks, "suppression", "");
    if (given == "suppressed")
        return swComponentSuppressed;
    if (given == "lightweight")
        return swComponentLightweight;
    if (given == "resolved")
        return swComponentResolved;
    if (given == "fullyResolved")
        return swComponentFullyResolved;
    return c.status == fixture::ComponentStatus::Suppressed ? swComponentSuppressed
                                                            : swComponentFullyResolved;
}

// The mate type of a neutral constraint kind; kinds the application has no mate for get a type of
// their own above the supported ones.
long mateType(const fixture::Constraint& constraint) {
    switch (constraint.kind) {
        case fixture::ConstraintKind::Coincident:
        case fixture::ConstraintKind::PointOnSurface:
        case fixture::ConstraintKind::EdgeOnSurface:
        case fixture::ConstraintKind::PointOnLine:
        case fixture::ConstraintKind::CoordinateSystem:
            return 0;
        case fixture::ConstraintKind::Concentric:
            return 1;
        case fixture::ConstraintKind::Perpendicular:
            return 2;
        case fixture::ConstraintKind::Parallel:
            return 3;
        case fixture::ConstraintKind::Tangent:
            return 4;
        case fixture::ConstraintKind::Distance:
            return 5;
        case fixture::ConstraintKind::Angle:
            return 6;
        case fixture::ConstraintKind::Rigid:
            return 16;  // lock
        case fixture::ConstraintKind::Fix:
        case fixture::ConstraintKind::Default:
        case fixture::ConstraintKind::Unsupported:
            break;
    }
    // Fix and Default also end here, but addFeatures skips those constraints before asking for a
    // type, so there 20 comes only from Unsupported.
    return 20;
}

const wchar_t* mateTypeName(long type) {
    static const wchar_t* names[] = {L"MateCoincident",    L"MateConcentric", L"MatePerpendicular",
                                     L"MateParallel",      L"MateTangent",    L"MateDistanceDim",
                                     L"MatePlanarAngleDim"};
    // The type can come straight from a block, where any non-negative number is allowed, so it
    // must be checked before it is used as an index. Type 5 gives MateDistanceDim, 16 gives
    // MateLock and 12 gives MateUnsupported.
    if (type >= 0 && type < 7)
        return names[type];
    return type == 16 ? L"MateLock" : L"MateUnsupported";
}

// Geometry of a datum as a mate entity gives it: reference type and the numbers (point, direction,
// two radii) in the model's own coordinates and unit.
struct EntityGeometry {
    long referenceType{0};
    Vec3 point{0, 0, 0};
    Vec3 direction{0, 0, 0};
    double radius{0};
    double radius2{0};
    // False when radius holds an angle, as for a cone; addEntity then leaves it unscaled.
    bool radiusIsLength{true};
};

// Stays in the model's own unit and coordinates; addEntity converts and places the result.
EntityGeometry curveGeometry(const fixture::Curve& curve, fixture::CurvePoint end) {
    EntityGeometry g;
    // A chosen end turns any curve into a plain point, whatever its kind, so direction and radii
    // stay zero. The curve parameter runs from 0 at the start to 1 at the end.
    if (end != fixture::CurvePoint::Whole) {
        g.referenceType = 0;
        g.point = fixture::pointAt(curve, end == fixture::CurvePoint::Start ? 0.0 : 1.0);
        return g;
    }
    switch (curve.kind) {
        case fixture::CurveKind::Line:
            g.referenceType = 1;
            g.point = curve.start;
            // Points from start to end, so swapping the ends of the line flips the direction.
            g.direction = unit({curve.end[0] - curve.start[0], curve.end[1] - curve.start[1],
                                curve.end[2] - curve.start[2]});
            return g;
        case fixture::CurveKind::Circle:
        case fixture::CurveKind::Arc:
            g.referenceType = curve.kind == fixture::CurveKind::Circle ? 2 : 11;
            break;
        case fixture::CurveKind::Ellipse:
            g.referenceType = 12;  // a kind of its own
            g.radius2 = curve.minorRadius;
            break;
    }
    // Reached by circle, arc and ellipse alike, which take their centre and normal from the frame.
    // Lines have returned already, as their data lies in start and end.
    g.point = curve.frame.origin;
    g.direction = curve.frame.zAxis;
    g.radius = curve.radius;
    return g;
}

EntityGeometry datumGeometry(const fixture::Model& model, const fixture::ConstraintReference& side) {
    const std::optional<fixture::DatumLocation> where = model.findDatum(side.datum);
    EntityGeometry g;
    // An unknown datum gives the default geometry: a point at the origin with no direction.
    if (!where)
        return g;
    switch (where->kind) {
        case fixture::DatumKind::Point:
            g.referenceType = 0;
            g.point = model.points[where->index].position;
            break;
        case fixture::DatumKind::Axis: {
            const fixture::DatumAxis& axis = model.axes[where->index];
            // As with curves, a chosen end reduces the axis to a point without a direction.
            if (side.point != fixture::CurvePoint::Whole) {
                g.referenceType = 0;
                g.point = side.point == fixture::CurvePoint::Start ? axis.start : axis.end;
                break;
            }
            g.referenceType = 1;
            g.point = axis.start;
            g.direction =
                unit({axis.end[0] - axis.start[0], axis.end[1] - axis.start[1], axis.end[2] - axis.start[2]});
            break;
        }
        case fixture::DatumKind::Plane:
            g.referenceType = 3;
            g.point = model.planes[where->index].frame.origin;
            g.direction = model.planes[where->index].frame.zAxis;
            break;
        case fixture::DatumKind::Edge:
            g = curveGeometry(model.edges[where->index], side.point);
            break;
        case fixture::DatumKind::Curve:
            g = curveGeometry(model.curves[where->index], side.point);
            break;
        case fixture::DatumKind::Surface: {
            const fixture::Surface& surface = model.surfaces[where->index];
            g.point = surface.frame.origin;
            g.direction = surface.frame.zAxis;
            switch (surface.kind) {
                case fixture::SurfaceKind::Plane:
                    g.referenceType = 3;
                    break;
                case fixture::SurfaceKind::Cylinder:
                    g.referenceType = 4;
                    g.radius = surface.radius;
                    break;
                case fixture::SurfaceKind::Cone:
                    g.referenceType = 7;
                    // A cone's half angle travels in the radius field, so the flag below must be
                    // cleared, or a model in mm would have its angle multiplied by 0.001.
                    g.radius = surface.halfAngle;
                    g.radiusIsLength = false;
                    break;
                case fixture::SurfaceKind::Torus:
                    g.referenceType = 9;  // a kind of its own
                    g.radius = surface.radius;
                    g.radius2 = surface.minorRadius;
                    break;
                case fixture::SurfaceKind::Spline:
                    g.referenceType = 10;  // a kind of its own
                    // The first control point replaces the frame's origin; the direction remains
                    // the frame's z axis. Without control points the origin stays.
                    if (!surface.controlPoints.empty())
                        g.point = surface.controlPoints.front();
                    break;
            }
            break;
        }
        case fixture::DatumKind::CoordinateSystem:
            g.referenceType = 6;  // a kind of its own
            g.point = model.coordinateSystems[where->index].frame.origin;
            g.direction = model.coordinateSystems[where->index].frame.zAxis;
            break;
    }
    return g;
}

// Builds the documents of one fixture; lives only while the fixture is opened.
class DocumentBuilder {
  public:
    // Both references must outlive the builder, and the fixture must outlive the documents too,
    // since each document keeps a pointer to its model.
    DocumentBuilder(Application& application, const fixture::Fixture& source)
        : application_(application), source_(source) {}

    // The order of the passes matters. A component refers to the document of its model, which may
    // come later in the list, so all documents must exist before the first tree. Mates look up
    // components in trees_, so features come last.
    Document& build() {
        for (const fixture::Model& model : source_.models)
            addDocument(model);
        for (const fixture::Model& model : source_.models)
            if (model.isAssembly())
                addTrees(model);
        for (const fixture::Model& model : source_.models)
            addFeatures(model);
        Document& root = *documents_.at(source_.root);
        application_.setActiveDocument(&root);
        return root;
    }

  private:
    // The component of a tree reached by a path of component ids from the tree's document.
    using PathIndex = std::map<std::vector<int>, Component*>;

    void addDocument(const fixture::Model& model) {
        const nlohmann::json& block = model.cad.solidworks;
        const bool assembly = model.isAssembly();
        // A part named "bracket" without a path in its block gets C:\Models\bracket.SLDPRT. The
        // model type picks the extension.
        const std::string defaultPath = "C:\\Models\\" + model.name + (assembly ? ".SLDASM" : ".SLDPRT");
        const bool isRoot = model.name == source_.root;
        // Only the root is visible by default; the block can show or hide any document.
        Document& document = application_.addDocument(assembly ? swDocASSEMBLY : swDocPART,
                                                      wide(blockText(block, "path", defaultPath)),
                                                      blockValue(block, "visible", isRoot));
        // Points into the fixture rather than copying the model, so the fixture must stay where it
        // is while the document lives.
        document.model = &model;
        document.units[0] = blockValue<long>(block, "lengthUnit", lengthCode(model.units.length));
        document.updateStamp = blockValue<long>(block, "updateStamp", 1);
        for (const std::string& name : configurationsOf(model))
            document.addConfiguration(wide(name));
        const std::string active = blockText(block, "activeConfiguration", configurationsOf(model).front());
        // Compares the widened names. If none matches, the index keeps the value the document
        // started with.
        for (std::size_t i = 0; i < document.configurations.size(); ++i)
            if (document.configurations[i]->name == wide(active))
                document.activeConfigurationIndex = i;
        if (model.appearance)
            document.materialValues = materialValues(*model.appearance);
        const double metres = metresPer(model.units.length);
        for (const fixture::CoordinateSystem& cs : model.coordinateSystems)
            document.coordinateSystems.push_back(
                CoordinateSystemEntry{wide(cs.name), transformOf(cs.frame, metres)});
        // Only parts get mass values here; an assembly's are left as they were created.
        if (!assembly)
            setMass(document, model);
        // Later passes find the document by model name, so two models with the same name would
        // overwrite each other's entry.
        documents_[model.name] = &document;
    }

    // Takes mass properties in the model's units and stores them in kilograms and metres.
    void setMass(Document& document, const fixture::Model& model) {
        const fixture::MassProperties given = application_.geometry().massProperties(model);
        const double metres = metresPer(model.units.length);
        const double kilograms = kilogramsPer(model.units);
        // Moments scale with mass times length squared: in tonne and mm, an inertia of 1 becomes
        // 1000 * 0.001 * 0.001 = 0.001. The tensor is stored row by row, so entry (1, 2) goes to
        // index 5.
        MassValues& mass = document.massValues;
        mass.mass = given.mass * kilograms;
        mass.centerOfMass = scaled(given.centerOfMass, metres);
        // The application gives the moments on the diagonal and the products of inertia off it: the
        // tensor's off-diagonal entries negated.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mass.inertia[static_cast<std::size_t>(3 * r + c)] =
                    (r == c ? 1.0 : -1.0) * given.inertia[r][c] * kilograms * metres * metres;
    }

    void addTrees(const fixture::Model& model) {
        Document& document = *documents_.at(model.name);
        // Each configuration gets component objects of its own, built from the same model data.
        for (std::size_t i = 0; i < document.configurations.size(); ++i) {
            Configuration& configuration = *document.configurations[i].get();
            configuration.rootComponent = make<Component>(document.key(), L"");
            configuration.rootComponent->document = &document;
            PathIndex paths;
            // The root starts with the identity, an empty path and no suppression, so placements
            // below it are relative to this document.
            addChildren(*configuration.rootComponent.get(), model, Transform::identity(), {}, false, paths);
            // Mates are tied to the components of the active configuration, so only that tree's
            // index is kept for addEntity.
            if (i == document.activeConfigurationIndex)
                trees_[model.name] = paths;
        }
    }

    // Adds the owner's components below parent and descends into subassemblies. Placement, id path
    // and suppression are handed down, so each child is recorded relative to the root of the tree.
    void addChildren(Component& parent, const fixture::Model& owner, const Transform& ownerPlacement,
                     const std::vector<int>& ownerPath, bool suppressed, PathIndex& paths) {
        const double metres = metresPer(owner.units.length);
        // Counts per model and starts anew in each owner. Only unnamed components advance it:
        // unnamed bolt, named bolt, unnamed bolt gives bolt-1, the given name, bolt-2.
        std::map<std::string, int> ordinals;
        for (const fixture::Component& c : owner.components) {
            const fixture::Model& placed = *source_.findModel(c.model);
            // Named components keep their names, so every road names an instance alike; the others
            // are numbered as the application numbers them.
            const std::wstring instance =
                wide(c.name.empty() ? c.model + "-" + std::to_string(++ordinals[c.model]) : c.name);
            Component& child = parent.addChild(instance, documents_.at(c.model));
            // A suppressed ancestor overrides whatever the component itself says, including its
            // block.
            child.suppression = suppressed ? swComponentSuppressed : suppressionOf(c);
            child.visible = c.visible ? 1 : 0;
            // The neutral rule in isFixed is only the fallback; the block can also free a
            // component that a constraint holds.
            child.fixed = blockValue(c.cad.solidworks, "fixed", isFixed(owner, c)) ? 1 : 0;
            // Parts are rigid by default; a subassembly is flexible if something inside it can
            // still move.
            const bool flexible = placed.isAssembly() && isFlexible(source_, placed);
            child.solving =
                blockText(c.cad.solidworks, "solving", flexible ? "flexible" : "rigid") == "flexible";
            // Without a configuration in the block, the component shows the one that is active in
            // the placed model's own document.
            child.referencedConfiguration =
                wide(blockText(c.cad.solidworks, "configuration", activeConfiguration(placed)));
            // The placement is given in the owner's unit and relative to the owner, so it is
            // converted first and then carried on by the owner's placement. Without rotation, 10
            // mm inside a subassembly that sits at 50 mm ends at 0.06 m.
            child.transform = transformOf(c.placement, metres).followedBy(ownerPlacement);
            if (placed.appearance)
                child.materialValues = materialValues(*placed.appearance);
            // Copied for each child, so that siblings do not see each other's ids. Component 3
            // inside component 1 is indexed under {1, 3}.
            std::vector<int> path = ownerPath;
            path.push_back(c.id);
            paths[path] = &child;
            // child.transform already leads to the root, so it serves as the owner placement one
            // level down.
            if (placed.isAssembly())
                addChildren(child, placed, child.transform, path, child.suppression == swComponentSuppressed,
                            paths);
        }
    }

    // Must follow the same rule as addDocument, or components would refer to another configuration
    // than the document has active.
    std::string activeConfiguration(const fixture::Model& model) const {
        return blockText(model.cad.solidworks, "activeConfiguration", configurationsOf(model).front());
    }

    // Creates the origin, planes and coordinate systems for each model, and for an assembly also a
    // mate group, even if it ends up empty.
    void addFeatures(const fixture::Model& model) {
        Document& document = *documents_.at(model.name);
        document.addFeature(L"Origin", L"OriginProfileFeature");
        for (const fixture::DatumPlane& plane : model.planes)
            document.addFeature(wide(plane.name), L"RefPlane");
        for (const fixture::CoordinateSystem& cs : model.coordinateSystems)
            document.addFeature(wide(cs.name), L"CoordSys");
        if (!model.isAssembly())
            return;
        Feature& mates = document.addFeature(L"Mates", L"MateGroup");
        // Counts only the unnamed constraints that become mates: a fix, an unnamed one, "Seat" and
        // another unnamed one give Mate1, Seat, Mate2.
        int unnamed = 0;
        for (const fixture::Constraint& constraint : model.constraints) {
            if (constraint.kind == fixture::ConstraintKind::Fix ||
                constraint.kind == fixture::ConstraintKind::Default)
                continue;  // the application holds such a component fixed instead
            // A type from the block replaces the derived one and also decides the feature's type
            // name below.
            const long type = blockValue<long>(constraint.cad.solidworks, "type", mateType(constraint));
            const std::wstring name =
                constraint.name.empty() ? wide("Mate" + std::to_string(++unnamed)) : wide(constraint.name);
            Feature& feature = mates.addSubFeature(name, mateTypeName(type));
            feature.suppressed = blockValue(constraint.cad.solidworks, "suppressed", false);
            feature.mate = make<Mate>(feature.key(), type);
            // The entities keep the order of the sides: first becomes entity 0, second becomes
            // entity 1.
            addEntity(*feature.mate.get(), model, constraint.first);
            addEntity(*feature.mate.get(), model, constraint.second);
        }
    }

    // Describes one side of a constraint in the assembly's coordinates and in metres, whichever
    // component the datum belongs to.
    void addEntity(Mate& mate, const fixture::Model& holder, const fixture::ConstraintReference& side) {
        const PathIndex& paths = trees_[holder.name];
        Component* component = nullptr;
        const fixture::Model* model = &holder;
        // An empty path means a datum of the assembly itself: no component, and the identity as
        // placement.
        if (!side.path.empty()) {
            const auto found = paths.find(side.path);
            if (found != paths.end())
                component = found->second;
            model = source_.findModel(reachedModel(holder, side.path));
        }
        const EntityGeometry g = datumGeometry(*model, side);
        // The unit is that of the model holding the datum, which can differ from the assembly's. A
        // part in inches inside a mm assembly is scaled by 0.0254.
        const double metres = metresPer(model->units.length);
        const Transform placement = component != nullptr ? component->transform : Transform::identity();
        const Vec3 point = placement.applyToPoint(scaled(g.point, metres));
        // Directions are not multiplied by metres: they carry no length, and scaling would spoil
        // the unit vector.
        const Vec3 direction = placement.applyToVector(g.direction);
        com::ComPtr<MateEntity> entity =
            make<MateEntity>(mate.key + ":" + std::to_string(mate.entities.size()), g.referenceType);
        entity->component = com::ComPtr<Component>(component);
        // The order is fixed: point, direction, then the two radii. A cylinder of radius 5 in mm
        // gives 0.005 in the seventh place, while a cone's half angle is passed on unchanged.
        entity->parameters = {point[0],
                              point[1],
                              point[2],
                              direction[0],
                              direction[1],
                              direction[2],
                              g.radiusIsLength ? g.radius * metres : g.radius,
                              g.radius2 * metres};
        mate.entities.push_back(entity);
    }

    // Follows the ids down from the holder: {2, 5} takes component 2 of the holder, then component
    // 5 of the model placed there. Each id must exist at its level, as the lookups are
    // dereferenced. An empty path gives the holder itself.
    std::string reachedModel(const fixture::Model& holder, const std::vector<int>& path) const {
        const fixture::Model* model = &holder;
        for (int id : path)
            model = source_.findModel(model->findComponent(id)->model);
        return model->name;
    }

    Application& application_;
    const fixture::Fixture& source_;
    // Filled by the first pass and read by the later ones, keyed by model name.
    std::map<std::string, Document*> documents_;
    // Per assembly name, the components of its active configuration's tree; the pointers refer to
    // objects held by that tree.
    std::map<std::string, PathIndex> trees_;
};

}  // namespace

Document& openFixture(Application& application, const fixture::Fixture& source) {
    // Runs before anything is handed to the application, because the builder reads the blocks
    // without checking ranges or names again.
    checkSolidWorksBlocks(source);
    // The documents point into the fixture, so they get a copy that the application keeps,
    // independent of the caller's object.
    auto kept = std::make_unique<fixture::Fixture>(source);
    // Taken before the move: kept is empty afterwards, but the fixture it owned stays at the same
    // address, so the reference remains good for as long as the application holds it.
    const fixture::Fixture& fixture = *kept;
    application.keepFixture(std::move(kept));
    return DocumentBuilder(application, fixture).build();
}

}  // namespace sw
