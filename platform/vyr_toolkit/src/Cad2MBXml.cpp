/*
 * Rebuilds a converter and its models from the XML text of a CAD model tree. Small helpers read
 * one attribute each and throw on malformed numbers or flags; a reader object uses them to build
 * the models first, then the references between them, then constraints and coordinate systems. It
 * keeps models by number and instances by path, so that later steps can find what earlier ones
 * made. The public entry point turns exceptions into a status and a null result.
 */
#include <charconv>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

#include "platform/CodePage.h"
#include "vyr_toolkit/AssemComp.h"
#include "vyr_toolkit/Cad2MB.h"
#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/CadUnit.h"
#include "vyr_toolkit/Constrain.h"
#include "vyr_toolkit/util.h"

// The reader of the CAD model tree text: the converter's own format, read back so that a caller
// can see what a tree held.
namespace vyr_toolkit {
namespace {

// Derives from a standard exception, so the single handler in readFromXML() catches it together
// with what the model constructors throw.
struct BadTree : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Undoes the writer's conversion, giving text in the local code page again. A missing attribute
// reads as empty text and is no error.
std::string text(const pugi::xml_node& node, const char* name) {
    return platform::CodePage::utf8ToLocal(node.attribute(name).value());
}

// Parses without regard to the locale, so "." is the decimal point everywhere. The number must
// fill the whole range: "1.5x" stops at the "x" and throws, as do an empty range and a value too
// large for a double.
double number(const char* value, const char* end) {
    double result = 0;
    auto parsed = std::from_chars(value, end, result);
    if (parsed.ec != std::errc() || parsed.ptr != end || value == end)
        throw BadTree(std::string("bad number: ") + value);
    return result;
}

// A missing attribute has an empty value here, so it is rejected like a malformed one.
double number(const pugi::xml_node& node, const char* name) {
    const char* value = node.attribute(name).value();
    return number(value, value + std::strlen(value));
}

// A run of exactly `count` numbers separated by ",".
void numbers(const pugi::xml_node& node, const char* name, double* out, int count) {
    const std::string all = node.attribute(name).value();
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t comma = all.find(',', start);
        // A comma must follow each number but the last. For a count of 3, "1,2" fails at the
        // second number, which has no comma after it, and "1,2,3,4" fails at the third, which has
        // one.
        if ((comma == std::string::npos) != (i == count - 1))
            throw BadTree(std::string("bad number run: ") + name);
        std::size_t end = comma == std::string::npos ? all.size() : comma;
        out[i] = number(all.data() + start, all.data() + end);
        start = end + 1;
    }
}

// Accepts just the two words the writer uses, so a missing flag throws and is not taken as false.
bool flag(const pugi::xml_node& node, const char* name) {
    const std::string value = node.attribute(name).value();
    if (value != "true" && value != "false")
        throw BadTree(std::string("bad flag: ") + name);
    return value == "true";
}

// Returns false and leaves the record untouched when there is no visual element, which the callers
// turn into a null pointer. An element that is present must have all its values.
bool visual(const pugi::xml_node& owner, vyrt_vis_mat_prop& out) {
    pugi::xml_node node = owner.child("Visual");
    if (!node)
        return false;
    double colour[3];
    numbers(node, "colour", colour, 3);
    // The values are given by position, so their order must follow the fields of the record.
    out = vyrt_vis_mat_prop{colour[0],
                            colour[1],
                            colour[2],
                            number(node, "ambient"),
                            number(node, "diffuse"),
                            number(node, "highlight"),
                            number(node, "shininess"),
                            number(node, "transparency"),
                            number(node, "reflection")};
    return true;
}

class TreeReader {
  public:
    // Works in three passes over the same model elements, and their order matters: a reference
    // needs its model to exist, and a constraint needs the instances registered while the
    // references were read.
    boost::shared_ptr<Cad2MB> read(const pugi::xml_node& tree, CadUnit& units) {
        pugi::xml_node unitNode = tree.child("Units");
        // The unit texts are not checked here: one that is missing or not known becomes the
        // unknown unit and the reading goes on.
        units.set(util::fromStrToMassUnit(unitNode.attribute("mass").value()),
                  util::fromStrToLengthUnit(unitNode.attribute("length").value()));
        pugi::xml_node list = tree.child("Models");
        for (pugi::xml_node node : list.children("Model"))
            models_[node.attribute("id").as_int()] = readModel(node);
        // References may name models listed after them, and constraints instances anywhere below.
        for (pugi::xml_node node : list.children("Model"))
            for (pugi::xml_node ref : node.children("ModelRef"))
                models_[node.attribute("id").as_int()]->addCadModelRef(readRef(ref));
        // Runs after all references are in place, because a constraint can name an instance that
        // sits in a model listed later.
        for (pugi::xml_node node : list.children("Model")) {
            const boost::shared_ptr<CadModel>& model = models_[node.attribute("id").as_int()];
            for (pugi::xml_node constraint : node.children("Constraint"))
                model->addConstrain(readConstraint(constraint));
            for (pugi::xml_node cs : node.children("CoordinateSystem")) {
                double axes[9], origin[3];
                numbers(cs, "axes", axes, 9);
                numbers(cs, "origin", origin, 3);
                model->addCS(boost::shared_ptr<CadCS>(
                    new CadCS(text(cs, "name"), text(cs, "secondName"), axes, origin)));
            }
        }
        // A missing root attribute reads as 0, which throws unless a model has that number; the
        // writer starts at 1.
        boost::shared_ptr<CadModel> root = modelNumbered(list.attribute("root").as_int());
        boost::shared_ptr<Cad2MB> converter(new Cad2MB(root, text(tree, "generator"),
                                                       text(tree, "cadVersion"), text(tree, "dateTime"),
                                                       text(tree, "user"), text(tree, "modelName")));
        pugi::xml_node tolerances = tree.child("Tolerances");
        converter->setTolerances(number(tolerances, "linear"), number(tolerances, "angular"),
                                 number(tolerances, "relative"));
        return converter;
    }

  private:
    // Looks the number up without the map's index operator, which would add a null model for a
    // number that is not there.
    boost::shared_ptr<CadModel> modelNumbered(int number) {
        auto found = models_.find(number);
        if (found == models_.end())
            throw BadTree("no model " + std::to_string(number));
        return found->second;
    }

    // Makes the model without its references, constraints or coordinate systems, since those may
    // depend on models not yet read.
    static boost::shared_ptr<CadModel> readModel(const pugi::xml_node& node) {
        double inertia[6], centre[3];
        numbers(node, "inertia", inertia, 6);
        numbers(node, "centerOfMass", centre, 3);
        vyrt_vis_mat_prop look{};
        const bool hasVisual = visual(node, look);
        return boost::shared_ptr<CadModel>(
            new CadModel(text(node, "name"), number(node, "mass"), inertia, centre, number(node, "volume"),
                         number(node, "area"), text(node, "geometryFile"), hasVisual ? &look : nullptr));
    }

    boost::shared_ptr<CadModelRef> readRef(const pugi::xml_node& node) {
        double rotation[9], translation[3];
        numbers(node, "rotation", rotation, 9);
        numbers(node, "translation", translation, 3);
        vyrt_vis_mat_prop look{};
        const bool hasVisual = visual(node, look);
        boost::shared_ptr<CadModelRef> ref(new CadModelRef(
            text(node, "name"), text(node, "path"), modelNumbered(node.attribute("model").as_int()), rotation,
            translation, number(node, "scale"), flag(node, "flexible"), flag(node, "fixed"),
            hasVisual ? &look : nullptr));
        // Files the instance by path for the constraints. A multimap is used because several
        // instances may have the same path; it keeps equal keys in the order they were added.
        refs_.emplace(ref->path, ref);
        return ref;
    }

    boost::shared_ptr<Constrain> readConstraint(const pugi::xml_node& node) {
        std::vector<pugi::xml_node> sides;
        for (pugi::xml_node side : node.children("Side"))
            sides.push_back(side);
        // Must come before the loop below, which indexes both sides without a further check.
        if (sides.size() != 2)
            throw BadTree("a constraint needs two sides");
        // Both start as null, and a side whose component flag is false passes that null on to the
        // constraint.
        boost::shared_ptr<AssemComp> components[2];
        double position[2][3], axis[2][3];
        for (int i = 0; i < 2; ++i) {
            numbers(sides[i], "position", position[i], 3);
            numbers(sides[i], "axis", axis[i], 3);
            if (!flag(sides[i], "component"))
                continue;
            // Made from the flag alone, so a component without any paths comes back as an empty
            // component and not as null.
            components[i].reset(new AssemComp);
            for (pugi::xml_node path : sides[i].children("InstancePath"))
                components[i]->addCadModelRef(refAt(text(path, "path"), text(path, "name")));
        }
        return boost::shared_ptr<Constrain>(new Constrain(
            text(node, "name"), util::fromStrToConstrainType(node.attribute("type").value()), components[0],
            components[1], util::fromStrToGeomType(sides[0].attribute("geometry").value()),
            util::fromStrToGeomType(sides[1].attribute("geometry").value()), position[0], axis[0],
            position[1], axis[1]));
    }

    // The first instance read with this path and name.
    boost::shared_ptr<CadModelRef> refAt(const std::string& path, const std::string& name) {
        // Instances sharing the path are tried in reading order and the name decides between them;
        // a path without a matching name throws.
        auto range = refs_.equal_range(path);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->name == name)
                return it->second;
        throw BadTree("no instance " + path);
    }

    std::map<int, boost::shared_ptr<CadModel>> models_;
    std::multimap<std::string, boost::shared_ptr<CadModelRef>> refs_;
};

}  // namespace

// Reads a tree from text in memory. The status starts as a parse error and changes only on
// success, so each early return already reports failure along with its null result.
boost::shared_ptr<Cad2MB> Cad2MB::readFromXML(VyrtError& status, const std::string& xml, CadUnit& units) {
    status = VYRT_FILE_PARSE_ERROR;
    pugi::xml_document document;
    // The encoding is fixed as UTF-8, so the parser does not guess it from the first bytes.
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return boost::shared_ptr<Cad2MB>();
    pugi::xml_node tree = document.child("CadModelTree");
    if (!tree)
        return boost::shared_ptr<Cad2MB>();
    try {
        // The reader is a temporary and its lookup maps go with it; what lives on is held through
        // the returned converter.
        boost::shared_ptr<Cad2MB> converter = TreeReader().read(tree, units);
        status = VYRT_NO_ERROR;
        return converter;
    } catch (const std::exception&) {
        // The message is dropped, so the caller learns that the tree was rejected but not which
        // element caused it.
        return boost::shared_ptr<Cad2MB>();
    }
}

}  // namespace vyr_toolkit
