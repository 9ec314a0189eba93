/*
 * Turns a CAD model tree into XML text and, on request, a file. The converter holds the header
 * texts, tolerances and root model; a short-lived writer walks the models from that root and
 * appends to one growing string. Models are written flat, not nested: a reference gives the number
 * of the model it places, and asking for that number also queues the model for writing. The units
 * come from the shared default unit, not from the converter, so that must be set before writing.
 */
#include "vyr_toolkit/Cad2MB.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/CadUnit.h"
#include "vyr_toolkit/Constrain.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit {
namespace {

// Attribute text: the five entities, TAB, LF and CR as character references, other control
// characters that XML cannot carry as U+FFFD. Input is local-code-page text.
std::string escaped(const std::string& localText) {
    // Conversion comes first, so the escaping works on UTF-8 bytes and the replacement character
    // added below is not converted again.
    const std::string text = util::to_utf8_String(localText);
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // An XML parser turns a raw tab or line break inside an attribute into a space, so
            // these three go out as references to survive being read back.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative, compare below 0x20 and be replaced.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

// The success result is dropped: an absent run gives an empty text, so the attribute is still
// written, with nothing in it.
std::string numbers(const double* values, int count) {
    std::string text;
    util::to_string(text, values, count);
    return text;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

// Writes the tree: every distinct model once, the root first, the others in the order they are
// first placed; references name their model by its number.
class TreeWriter {
  public:
    explicit TreeWriter(const Cad2MB& converter) : converter_(converter) {}

    // Meant for one call per writer, since the text and the model numbers gather in members that
    // are not reset.
    std::string write() {
        const CadUnit& unit = s_getDefaultCadUnit();
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<CadModelTree generator=\"" + escaped(converter_.generator) + "\" cadVersion=\"" +
                escaped(converter_.cadVersion) + "\" dateTime=\"" + escaped(converter_.dateTime) +
                "\" user=\"" + escaped(converter_.user) + "\" modelName=\"" + escaped(converter_.modelName) +
                "\">\n";
        out_ += "  <Units mass=\"" + util::fromMassUnitToStr(unit.massUnit) + "\" length=\"" +
                util::fromLengthUnitToStr(unit.lengthUnit) + "\"/>\n";
        out_ += "  <Tolerances linear=\"" + util::to_string(converter_.linearTolerance) + "\" angular=\"" +
                util::to_string(converter_.angularTolerance) + "\" relative=\"" +
                util::to_string(converter_.relativeTolerance) + "\"/>\n";
        const CadModel* root = converter_.getRoot().get();
        if (root == nullptr) {
            out_ += "  <Models/>\n";
        } else {
            // Numbers the root before any other model, so that it gets 1, which the fixed root="1"
            // below relies on.
            numberOf(root);
            out_ += "  <Models root=\"1\">\n";
            // The list grows while it is written: a model is queued when it is first placed.
            for (std::size_t i = 0; i < order_.size(); ++i)
                writeModel(*order_[i], i + 1);
            out_ += "  </Models>\n";
        }
        out_ += "</CadModelTree>\n";
        return out_;
    }

  private:
    // Gives a model its number, queuing it on first sight. The push comes before the size is
    // taken, so numbers start at 1 and equal the list position plus one: the third new model sits
    // at index 2 and gets 3. Models are told apart by address, so two with equal names stay
    // separate.
    std::size_t numberOf(const CadModel* model) {
        auto it = numbers_.find(model);
        if (it != numbers_.end())
            return it->second;
        order_.push_back(model);
        return numbers_[model] = order_.size();
    }

    void writeVisual(const vyrt_vis_mat_prop& v, const std::string& indent) {
        // Red, green and blue must stay the first three entries, because only those are written as
        // a run; the rest go out as attributes of their own.
        const double values[9] = {v.red,       v.green,     v.blue,         v.ambient,   v.diffuse,
                                  v.highlight, v.shininess, v.transparency, v.reflection};
        out_ += indent + "<Visual colour=\"" + numbers(values, 3) + "\" ambient=\"" +
                util::to_string(v.ambient) + "\" diffuse=\"" + util::to_string(v.diffuse) +
                "\" highlight=\"" + util::to_string(v.highlight) + "\" shininess=\"" +
                util::to_string(v.shininess) + "\" transparency=\"" + util::to_string(v.transparency) +
                "\" reflection=\"" + util::to_string(v.reflection) + "\"/>\n";
    }

    void writeModel(const CadModel& model, std::size_t number) {
        // The run lengths of six and three must match those the reader asks for, as it rejects a
        // run of any other length.
        out_ += "    <Model id=\"" + std::to_string(number) + "\" name=\"" + escaped(model.name) +
                "\" mass=\"" + util::to_string(model.mass) + "\" inertia=\"" + numbers(model.inertia, 6) +
                "\" centerOfMass=\"" + numbers(model.centerOfMass, 3) + "\" volume=\"" +
                util::to_string(model.volume) + "\" area=\"" + util::to_string(model.area) +
                "\" geometryFile=\"" + escaped(model.geomFileName) + "\">\n";
        if (model.hasVisual)
            writeVisual(model.visual, "      ");
        for (const auto& ref : model.getCadModelRefs())
            writeRef(*ref);
        for (const auto& constrain : model.getConstrains())
            writeConstrain(*constrain);
        for (const auto& cs : model.getCSs())
            out_ += "      <CoordinateSystem name=\"" + escaped(cs->name) + "\" secondName=\"" +
                    escaped(cs->secondName) + "\" axes=\"" + numbers(cs->axes, 9) + "\" origin=\"" +
                    numbers(cs->origin, 3) + "\"/>\n";
        out_ += "    </Model>\n";
    }

    void writeRef(const CadModelRef& ref) {
        // Asking for the number may lengthen the list that write() is walking. That walk goes by
        // index and the list holds pointers, so the model being written stays valid when the list
        // grows.
        out_ += "      <ModelRef name=\"" + escaped(ref.name) + "\" path=\"" + escaped(ref.path) +
                "\" model=\"" + std::to_string(numberOf(ref.placedModel().get())) + "\" rotation=\"" +
                numbers(ref.rotation, 9) + "\" translation=\"" + numbers(ref.translation, 3) + "\" scale=\"" +
                util::to_string(ref.scale) + "\" flexible=\"" + flag(ref.isFlexible) + "\" fixed=\"" +
                flag(ref.isFixed) + "\"";
        if (!ref.hasVisual) {
            out_ += "/>\n";
            return;
        }
        out_ += ">\n";
        writeVisual(ref.visual, "        ");
        out_ += "      </ModelRef>\n";
    }

    // The component flag is written apart from the paths, so a side whose component has no
    // references can be told from a side without a component.
    void writeSide(const Constrain::Side& side, int index) {
        out_ += "        <Side index=\"" + std::to_string(index) + "\" geometry=\"" +
                util::fromGeomTypeToStr(side.geomType) + "\" position=\"" + numbers(side.position, 3) +
                "\" axis=\"" + numbers(side.axis, 3) + "\" component=\"" + flag(side.hasComponent) + "\"";
        if (side.refs.empty()) {
            out_ += "/>\n";
            return;
        }
        out_ += ">\n";
        for (const auto& ref : side.refs)
            out_ += "          <InstancePath path=\"" + escaped(ref->path) + "\" name=\"" +
                    escaped(ref->name) + "\"/>\n";
        out_ += "        </Side>\n";
    }

    void writeConstrain(const Constrain& constrain) {
        out_ += "      <Constraint name=\"" + escaped(constrain.name) + "\" type=\"" +
                util::fromConstrainTypeToStr(constrain.type) + "\">\n";
        writeSide(constrain.side1, 1);
        writeSide(constrain.side2, 2);
        out_ += "      </Constraint>\n";
    }

    // Held by reference, so the converter must outlive the writer; writeToXML() uses a temporary
    // writer for a single call.
    const Cad2MB& converter_;
    std::string out_;
    std::vector<const CadModel*> order_;
    std::map<const CadModel*, std::size_t> numbers_;
};

}  // namespace

// The parameters share names with members: in each initialiser the name outside the brackets is
// the member, the one inside the parameter.
Cad2MB::Cad2MB(const boost::shared_ptr<CadModel>& root, const std::string& generator,
               const std::string& cadVersion, const std::string& dateTime, const std::string& user,
               const std::string& modelName)
    : generator(generator),
      cadVersion(cadVersion),
      dateTime(dateTime),
      user(user),
      modelName(modelName),
      root_(root) {
    CadFaults::enter("Cad2MB");
    if (!root_)
        throw std::invalid_argument("a converter needs its root model");
}

Cad2MB::~Cad2MB() = default;

void Cad2MB::setTolerances(double linear, double angular, double relative) {
    CadFaults::enter("Cad2MB::setTolerances");
    linearTolerance = linear;
    angularTolerance = angular;
    relativeTolerance = relative;
}

// Fills the text before touching the file, so after a file error the caller still has the whole
// text. An empty target means no file is written.
VyrtError Cad2MB::writeToXML(std::string& text, const std::string& target) const {
    CadFaults::enter("Cad2MB::writeToXML");
    text = TreeWriter(*this).write();
    if (!target.empty()) {
        // Binary mode keeps each line end a single LF on platforms that would translate it, and an
        // existing file is replaced.
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        if (!file)
            return VYRT_FILE_OPEN_ERROR;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the last buffered bytes, so the stream is tested after it to catch a
        // write that fails only then.
        file.close();
        if (!file)
            return VYRT_FILE_WRITE_ERROR;
    }
    return CadFaults::statusOf("Cad2MB::writeToXML");
}

}  // namespace vyr_toolkit
