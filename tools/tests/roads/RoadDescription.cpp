/*
 * Reads an exported XML description into one neutral form, with lengths in metres and masses in
 * kilograms, so that descriptions from different roads can be compared. The instance tree is read
 * first, because joints and sub-assemblies are resolved by walking it. Parts, joints and frames
 * follow, each converted with the units that apply to its model. Joints are keyed by instance
 * names and not by uids, and constraints are turned into joints by the connection engine.
 * Malformed input ends the reading with a std::runtime_error.
 */
#include "RoadDescription.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "vyr_csts2connections/Constraints2Connections.h"

namespace c2c = vyr::csts2connections;

namespace {

// The unit constants every stand-in shares; each road spells the names its own way.
const std::map<std::string, double> lengthUnits = {
    {"mm", 1e-3},   {"millimeter", 1e-3}, {"cm", 1e-2},     {"centimeter", 1e-2}, {"m", 1.0},
    {"meter", 1.0}, {"in", 0.0254},       {"inch", 0.0254}, {"ft", 0.3048},       {"foot", 0.3048}};
// One pound-force in newtons. It has to be defined before massUnits, where dividing it by the foot
// in metres gives the slug, about 14.594 kg.
const double lbf = 4.4482216152605;
const std::map<std::string, double> massUnits = {
    {"kg", 1.0},         {"kilogram", 1.0},      {"g", 1e-3},           {"gram", 1e-3},
    {"lbm", 0.45359237}, {"lbmass", 0.45359237}, {"slug", lbf / 0.3048}};

// Names must match exactly, case included. A missing unit attribute arrives as an empty string and
// is refused like any unknown name.
double factor(const std::map<std::string, double>& table, const std::string& unit) {
    const auto found = table.find(unit);
    if (found == table.end())
        throw std::runtime_error("unknown unit \"" + unit + "\"");
    return found->second;
}

// Reads up to the first thing that is not a number, so "1 2 x 3" gives two values, and a missing
// element gives none. The classic locale keeps the point as decimal sign whatever the program's
// locale is.
std::vector<double> numbers(const pugi::xml_node node) {
    std::vector<double> values;
    std::istringstream in(node.text().get());
    in.imbue(std::locale::classic());
    double value = 0;
    while (in >> value)
        values.push_back(value);
    return values;
}

// Exactly N numbers are required, so a missing element fails here as "0 numbers" under the name in
// what. Pass 1.0 as the factor for rotations and directions, which have no unit.
template <std::size_t N>
std::array<double, N> scaled(const pugi::xml_node node, double by, const std::string& what) {
    const std::vector<double> values = numbers(node);
    if (values.size() != N)
        throw std::runtime_error(what + ": " + std::to_string(values.size()) + " numbers");
    std::array<double, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = values[i] * by;
    return result;
}

// Factors to metres and kilograms; the default of 1 means the numbers are in these already.
struct Units {
    double length = 1;
    double mass = 1;
};

// The fallback applies only when the whole ModelUnits element is missing. If it is there, both of
// its units must be known.
Units unitsOf(const pugi::xml_node holder, const Units& otherwise) {
    const pugi::xml_node units = holder.child("ModelUnits");
    if (!units)
        return otherwise;
    return {lengthFactor(units.attribute("length").value()), massFactor(units.attribute("mass").value())};
}

// Copies the tree depth first. One length factor serves all levels, since placements do not follow
// the units of the model being placed.
void readInstances(const pugi::xml_node parent, double length, std::vector<RoadInstance>& into) {
    for (const pugi::xml_node node : parent.children("Instance")) {
        RoadInstance instance;
        instance.name = node.attribute("name").value();
        instance.uid = node.attribute("uid").value();
        instance.entityUid = node.attribute("entityUid").value();
        // A missing attribute reads as an empty string, so an instance is visible unless told
        // "false", but grounded or rigid only when told "true".
        instance.visible = std::string(node.attribute("visible").value()) != "false";
        instance.grounded = std::string(node.attribute("grounded").value()) == "true";
        instance.rigid = std::string(node.attribute("rigid").value()) == "true";
        const pugi::xml_node transform = node.child("Transform");
        instance.rotation = scaled<9>(transform.child("Rotation"), 1.0, instance.name + " Rotation");
        instance.translation =
            scaled<3>(transform.child("Translation"), length, instance.name + " Translation");
        // The children are filled in before the instance is moved into the list; afterwards
        // instance must not be used.
        readInstances(node, length, instance.children);
        into.push_back(std::move(instance));
    }
}

// Returns the first match, testing an instance before its children, or null. The pointer leads
// into the tree, so it holds only while the tree is not changed.
const RoadInstance* findModel(const std::vector<RoadInstance>& tree, const std::string& entityUid) {
    for (const RoadInstance& instance : tree) {
        if (instance.entityUid == entityUid)
            return &instance;
        if (const RoadInstance* found = findModel(instance.children, entityUid))
            return found;
    }
    return nullptr;
}

c2c::Vector3 vector(const std::array<double, 3>& v) {
    return c2c::Vector3(v[0], v[1], v[2]);
}

// The instances an InstancePath steps through, by name, and their placement in the holder.
struct Located {
    std::vector<std::string> names;
    c2c::Transform3 placement;
};

// Goes down one level for each Uid and searches only that level, so a uid has to be unique among
// siblings only. An empty path gives no names and leaves the placement at its default. A uid that
// is not found throws, as the rest of the path would have no meaning.
Located locate(const pugi::xml_node path, const std::vector<RoadInstance>& holderChildren) {
    Located located;
    const std::vector<RoadInstance>* level = &holderChildren;
    for (const pugi::xml_node uid : path.children("Uid")) {
        const RoadInstance* step = nullptr;
        for (const RoadInstance& candidate : *level)
            if (candidate.uid == uid.text().get())
                step = &candidate;
        if (!step)
            throw std::runtime_error(std::string("InstancePath names no instance \"") + uid.text().get() +
                                     "\"");
        // The nine numbers are regrouped in steps of three: with 1 to 9 in the file, the first
        // vector is (1, 4, 7).
        const std::array<double, 9>& r = step->rotation;
        const c2c::Matrix3x3 rotation(c2c::Vector3(r[0], r[3], r[6]), c2c::Vector3(r[1], r[4], r[7]),
                                      c2c::Vector3(r[2], r[5], r[8]), true);
        // The outer placement comes first and the step is composed onto it, so the result leads
        // from the last instance to the holder. Swapping the two would break paths of more than
        // one step.
        located.placement =
            located.placement.compose(c2c::Transform3(c2c::Quaternion(rotation), vector(step->translation)));
        located.names.push_back(step->name);
        level = &step->children;
    }
    return located;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "/") + name;
    return text;
}

// The smaller name goes first, so a pair has one key whichever side a road writes first: "B" with
// "A/P" and "A/P" with "B" both give "A/P|B".
std::string pairKey(const std::vector<std::string>& one, const std::vector<std::string>& two) {
    const std::string a = joined(one), b = joined(two);
    return a < b ? a + "|" + b : b + "|" + a;
}

// The child elements decide what is passed on: without a Position a default vector, without an
// Axis the position alone, otherwise both. The position is scaled by the holder's length unit.
c2c::ConstraintGeometry geometryOf(const pugi::xml_node node, double length,
                                   const std::vector<RoadInstance>& holderChildren) {
    const Located located = locate(node.child("InstancePath"), holderChildren);
    const c2c::ConstraintGeometry::Type type =
        c2c::ConstraintGeometry::getType(node.attribute("geomType").value());
    const std::string kind = node.attribute("geomType").value();
    if (!node.child("Position"))
        return c2c::ConstraintGeometry(type, located.names, located.placement, c2c::Vector3());
    const c2c::Vector3 position = vector(scaled<3>(node.child("Position"), length, kind + " Position"));
    if (!node.child("Axis"))
        return c2c::ConstraintGeometry(type, located.names, located.placement, position);
    // Directions only: one road writes an axis as its datum's full length.
    std::array<double, 3> axis = scaled<3>(node.child("Axis"), 1.0, kind + " Axis");
    // An axis written as (0, 0, 25) becomes (0, 0, 1). A zero axis is left as it is, which avoids
    // dividing by zero.
    const double norm = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& value : axis)
        value = norm > 0 ? value / norm : value;
    return c2c::ConstraintGeometry(type, located.names, located.placement, position, vector(axis));
}

// Gathers joints from three sources into one map: rigid groups, connections computed from
// constraints, and joints the file states itself. They are stored in that order, so for the same
// pair a later source replaces an earlier one.
std::map<std::string, RoadJoint> jointsOf(const pugi::xml_node holder, double length,
                                          const std::vector<RoadInstance>& holderChildren) {
    std::map<std::string, RoadJoint> joints;
    c2c::Constraints2Connections engine;
    for (const pugi::xml_node element : holder.child("Constraints").children()) {
        const std::string kind = element.name();
        // A rigid group names two instances and has no geometry, so it goes straight into the map
        // as a weld and the engine never sees it.
        if (kind == "Rigid") {
            const pugi::xml_node one = element.child("InstancePath");
            const pugi::xml_node two = one.next_sibling("InstancePath");
            joints[pairKey(locate(one, holderChildren).names, locate(two, holderChildren).names)] = {
                "Weld", "rigid group"};
            continue;
        }
        const pugi::xml_node one = element.child("ConstraintGeometry");
        const pugi::xml_node two = one.next_sibling("ConstraintGeometry");
        // Only collected here. Several constraints can act on one pair, so the engine has to hold
        // them all before it computes.
        engine.add(c2c::Constraint(c2c::Constraint::getType(kind), element.attribute("name").value(),
                                   geometryOf(one, length, holderChildren),
                                   geometryOf(two, length, holderChildren)));
    }
    engine.computeConnections();
    for (const c2c::Connection& connection : engine.getConnections()) {
        // Any constraint of the connection would name the same pair, so the first will do.
        // getInstUids gives back the names that geometryOf passed in, which makes this key match
        // those of the other two sources.
        const c2c::Constraint& first = connection.getConstraints().front();
        joints[pairKey(first.getGeometryOne().getInstUids(), first.getGeometryTwo().getInstUids())] = {
            connection.getTypeName(), std::to_string(connection.getConstraintsToConnectionStatus())};
    }
    // Joints a road writes itself.
    for (const pugi::xml_node joint : holder.child("Joints").children()) {
        // The element's own name serves as the joint type, and the key is built as for the other
        // sources.
        const Located base = locate(joint.child("BaseFrame").child("InstancePath"), holderChildren);
        const Located follower = locate(joint.child("FollowerFrame").child("InstancePath"), holderChildren);
        joints[pairKey(base.names, follower.names)] = {joint.name(), "written"};
    }
    return joints;
}

// Filed under the model's name and then the frame's. A model without frames gets no entry, and a
// repeated frame name keeps the last one.
void readFrames(const pugi::xml_node model, double length, RoadDescription& description) {
    for (const pugi::xml_node frame : model.child("Frames").children("Frame")) {
        const std::string name = frame.attribute("name").value();
        RoadFrame entry;
        entry.rotation = scaled<9>(frame.child("Transform").child("Rotation"), 1.0, name + " Rotation");
        entry.translation =
            scaled<3>(frame.child("Transform").child("Translation"), length, name + " Translation");
        description.frames[model.attribute("name").value()][name] = entry;
    }
}

}  // namespace

// lengthFactor("in") gives 0.0254, so 2 inches become 0.0508 m.
double lengthFactor(const std::string& unit) {
    return factor(lengthUnits, unit);
}
double massFactor(const std::string& unit) {
    return factor(massUnits, unit);
}

RoadDescription readRoadDescription(const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed)
        throw std::runtime_error(path + ": " + parsed.description());
    const pugi::xml_node root = document.child("KestraneMultibodyImportXML");
    RoadDescription description;
    description.file = path;
    // Without ModelUnits on the root the numbers count as metres and kilograms.
    const Units documentUnits = unitsOf(root, Units());
    // A road that names its data units gives every number in them; the other gives translations in
    // the document's units and a model's numbers in that model's own.
    const pugi::xml_node dataUnits = root.child("DataUnits");
    const bool hasDataUnits = dataUnits;
    const Units data = hasDataUnits ? Units{lengthFactor(dataUnits.attribute("length").value()),
                                            massFactor(dataUnits.attribute("mass").value())}
                                    : documentUnits;
    // For a document in millimetres holding a part in inches, a part's centre at 2 becomes 0.0508
    // m, while an instance moved by 2 moves 0.002 m. With DataUnits both would use the same
    // factor, and the part's own units would be ignored.
    auto modelUnits = [&](const pugi::xml_node model) { return hasDataUnits ? data : unitsOf(model, data); };

    const pugi::xml_node rootAssembly = root.child("RootAssembly");
    // Must come before addJoints and findModel, which look instances up in this tree and keep
    // pointers into it.
    readInstances(rootAssembly.child("InstanceTree"), data.length, description.tree);
    description.modelNames[rootAssembly.attribute("uid").value()] = rootAssembly.attribute("name").value();

    for (const pugi::xml_node part : root.child("Parts").children("Part")) {
        const Units units = modelUnits(part);
        RoadPart entry;
        entry.name = part.attribute("name").value();
        const pugi::xml_node mass = part.child("MassProperties");
        entry.mass = scaled<1>(mass.child("Mass"), units.mass, entry.name + " Mass")[0];
        entry.centre = scaled<3>(mass.child("CenterOfMass"), units.length, entry.name + " CenterOfMass");
        // Inertia is mass times length squared: for grams and millimetres the factor is 1e-3 *
        // 1e-3 * 1e-3 = 1e-9.
        entry.inertia = scaled<6>(mass.child("Inertia"), units.mass * units.length * units.length,
                                  entry.name + " Inertia");
        entry.geometryFile = part.child("GeometryFile").attribute("name").value();
        if (const pugi::xml_node visual = part.child("VisualProperties")) {
            entry.hasVisual = true;
            // Four colours of four components fill places 0 to 15, and the shininess goes into
            // place 16. A missing colour component reads as 0, but a missing shininess throws.
            std::size_t at = 0;
            for (const char* colour : {"Ambient", "Diffuse", "Specular", "Emissive"})
                for (const char* component : {"r", "g", "b", "a"})
                    entry.visual[at++] = visual.child(colour).attribute(component).as_double();
            entry.visual[at] = scaled<1>(visual.child("Shininess"), 1.0, entry.name + " Shininess")[0];
        }
        description.modelNames[part.attribute("uid").value()] = entry.name;
        readFrames(part, units.length, description);
        description.parts[part.attribute("uid").value()] = entry;
    }

    // An empty Constraints or Joints element still gives the holder an entry, with no joints in
    // it, but only one with content sets writesConstraints. children is the level at which the
    // holder's instance paths begin.
    auto addJoints = [&](const pugi::xml_node holder, const std::vector<RoadInstance>& children) {
        if (holder.child("Constraints").first_child() || holder.child("Joints").first_child())
            description.writesConstraints = true;
        if (holder.child("Constraints") || holder.child("Joints"))
            description.joints[holder.attribute("name").value()] =
                jointsOf(holder, modelUnits(holder).length, children);
    };
    addJoints(rootAssembly, description.tree);
    readFrames(rootAssembly, modelUnits(rootAssembly).length, description);
    for (const pugi::xml_node assembly : root.child("Assemblies").children("Assembly")) {
        description.assemblies.push_back(assembly.attribute("name").value());
        description.modelNames[assembly.attribute("uid").value()] = assembly.attribute("name").value();
        // Paths inside a sub-assembly begin at its own children, so one placed instance of it is
        // needed to resolve them. The assembly's uid is matched against the instances' entityUid,
        // and the first one found stands for the rest.
        const RoadInstance* instance = findModel(description.tree, assembly.attribute("uid").value());
        if (!instance)
            throw std::runtime_error(std::string("no instance of assembly ") +
                                     assembly.attribute("name").value());
        addJoints(assembly, instance->children);
        readFrames(assembly, modelUnits(assembly).length, description);
    }
    return description;
}
