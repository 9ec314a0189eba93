// The toolkit's own XML form of a model: one flat list of elements, each object once with an id, and
// references between them by id. Reading builds the objects children first, so a file whose references
// form a cycle (which shared ownership could never free) or point nowhere is refused as a whole.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/pointer_cast.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"
#include "vyr_toolkit/Body.h"
#include "vyr_toolkit/BodyRef.h"
#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/FrameRef.h"
#include "vyr_toolkit/Ground.h"
#include "vyr_toolkit/Joint.h"
#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/Primitive.h"
#include "vyr_toolkit/Subsystem.h"
#include "vyr_toolkit/SubsystemRef.h"
#include "vyr_toolkit/util.h"

namespace vyr_toolkit {
namespace {

// The writer creates the root under this name and the reader refuses a file with any other root.
const char* const kRoot = "MultibodyModel";
// Compared as exact text on reading. A layout change that this reader cannot handle needs a new
// value here.
const char* const kFormat = "1";
// Larger files are refused rather than read into memory.
const std::size_t kMaxFileSize = 256u * 1024u * 1024u;

using Node = boost::shared_ptr<MBBase>;

// The object kinds the file can hold. A new kind needs a row in kKinds, a test in kindOf, and its
// cases in heldBy, Writer::write and Reader::make.
enum class Kind { Node, Frame, Primitive, Body, FrameRef, Ground, BodyRef, Joint, Subsystem, SubsystemRef };

struct KindName {
    Kind kind;
    const char* element;
};
// Used in both directions: for element names when writing and for recognising elements when
// reading.
const KindName kKinds[] = {
    {Kind::Node, "Node"},           {Kind::Frame, "Frame"},
    {Kind::Primitive, "Primitive"}, {Kind::Body, "Body"},
    {Kind::FrameRef, "FrameRef"},   {Kind::Ground, "Ground"},
    {Kind::BodyRef, "BodyRef"},     {Kind::Joint, "Joint"},
    {Kind::Subsystem, "Subsystem"}, {Kind::SubsystemRef, "SubsystemRef"},
};

const char* elementOf(Kind kind) {
    for (const auto& k : kKinds) {
        if (k.kind == kind)
            return k.element;
    }
    return "Node";
}

// Finds the kind from the dynamic type. The first match wins, so a class derived from another one
// in this list must be tested before it. A plain MBBase, or a type not listed, ends as Kind::Node
// and keeps only the common attributes.
Kind kindOf(const MBBase& node) {
    if (dynamic_cast<const Subsystem*>(&node))
        return Kind::Subsystem;
    if (dynamic_cast<const SubsystemRef*>(&node))
        return Kind::SubsystemRef;
    if (dynamic_cast<const Joint*>(&node))
        return Kind::Joint;
    if (dynamic_cast<const Primitive*>(&node))
        return Kind::Primitive;
    if (dynamic_cast<const BodyRef*>(&node))
        return Kind::BodyRef;
    if (dynamic_cast<const Body*>(&node))
        return Kind::Body;
    if (dynamic_cast<const Ground*>(&node))
        return Kind::Ground;
    if (dynamic_cast<const FrameRef*>(&node))
        return Kind::FrameRef;
    if (dynamic_cast<const Frame*>(&node))
        return Kind::Frame;
    return Kind::Node;
}

// The result goes into one attribute and must stay in the comma-separated form that readDoubles
// splits.
std::string numbers(const double* values, int count) {
    std::string text;
    util::to_string(text, values, count);
    return text;
}

// Names and texts are kept in the local code page in memory but the document is UTF-8. The
// function local reverses this on reading.
std::string utf8(const std::string& local) {
    return platform::CodePage::localToUtf8(local);
}

// ---------------------------------------------------------------------------------------------------
// Writing

// The objects a node holds, in the order they are written.
std::vector<Node> heldBy(const MBBase& node) {
    // This list must cover each object that Writer::write refers to. An object left out gets no
    // id, so its reference would be written empty and the reader would refuse the file.
    std::vector<Node> held;
    // Null links are dropped here, which lets collect dereference what it gets without a test.
    auto add = [&held](const Node& n) {
        if (n)
            held.push_back(n);
    };
    switch (kindOf(node)) {
        case Kind::Body: {
            const auto& body = static_cast<const Body&>(node);
            // The getters return pointers to const while the common list needs plain ones. The
            // casts only make the types fit; the writer does not change the objects.
            for (std::size_t i = 0; i < body.getLinkCount(); ++i)
                add(boost::const_pointer_cast<Frame>(body.getLinkAt(static_cast<std::int64_t>(i))));
            add(boost::const_pointer_cast<Frame>(body.getOriginFrame()));
            add(boost::const_pointer_cast<Frame>(body.getCGFrame()));
            break;
        }
        case Kind::FrameRef:
            add(static_cast<const FrameRef&>(node).getFrame());
            break;
        case Kind::Ground:
            add(static_cast<const Ground&>(node).getFrame());
            break;
        case Kind::BodyRef:
            add(static_cast<const BodyRef&>(node).getBody());
            break;
        case Kind::SubsystemRef:
            add(static_cast<const SubsystemRef&>(node).getSubsystem());
            break;
        case Kind::Joint: {
            const auto& joint = static_cast<const Joint&>(node);
            // The base and follower are held as plain nodes, so they can be of any kind.
            add(joint.getBase());
            add(joint.getFollower());
            add(joint.getBaseFrame());
            add(joint.getFollowerFrame());
            for (std::size_t i = 0; i < joint.getPrimitiveCount(); ++i)
                add(boost::const_pointer_cast<Primitive>(joint.getPrimitiveAt(i)));
            break;
        }
        case Kind::Subsystem: {
            const auto& s = static_cast<const Subsystem&>(node);
            for (std::size_t i = 0; i < s.getBodyRefCount(); ++i)
                add(s.getBodyRefAt(i));
            for (std::size_t i = 0; i < s.getPortCount(); ++i)
                add(boost::const_pointer_cast<FrameRef>(s.getPortAt(i)));
            for (std::size_t i = 0; i < s.getGroundCount(); ++i)
                add(s.getGroundAt(i));
            for (std::size_t i = 0; i < s.getJointCount(); ++i)
                add(s.getJointAt(i));
            for (std::size_t i = 0; i < s.getSubsystemRefCount(); ++i)
                add(s.getSubsystemRefAt(i));
            // The root may also be among the body references above. Such duplicates do no harm,
            // because collect numbers an object once.
            add(s.getRootBodyRef());
            add(boost::const_pointer_cast<Frame>(s.getCGFrame()));
            add(boost::const_pointer_cast<Frame>(s.getOriginFrame()));
            break;
        }
        default:
            break;
    }
    // A node keeps its parent alive, so the parent is held like the rest.
    add(node.getParent());
    return held;
}

// Turns linked objects into the flat list. collect must run first, because it assigns the ids that
// id, ref and list look up; writeAll then writes one element per collected object.
class Writer {
  public:
    explicit Writer(pugi::xml_node root) : root_(root) {}

    // Every object reachable from `start`, children before their holders; each once, also when the
    // live objects link in a circle.
    void collect(const Node& start) {
        if (!start || ids_.count(start.get()))
            return;
        // An explicit stack replaces recursion, so a deep model cannot exhaust the call stack. The
        // flag tells whether a node's held objects were already pushed. For a FrameRef that holds
        // a Frame, the reference is pushed again as expanded with the frame on top, so the frame
        // gets id 1 and the reference id 2.
        std::vector<std::pair<Node, bool>> stack{{start, false}};
        std::set<const MBBase*> entered;
        while (!stack.empty()) {
            auto [node, expanded] = stack.back();
            stack.pop_back();
            // A node can be on the stack several times through different holders; the entries left
            // after it got its id are dropped here.
            if (ids_.count(node.get()))
                continue;
            if (expanded) {
                // The right side is evaluated before operator[] inserts the new key, so the first
                // object gets "1" and not "2".
                ids_[node.get()] = std::to_string(ids_.size() + 1);
                order_.push_back(node);
                continue;
            }
            // An entered node without an id is still waiting for its held objects, so meeting it
            // again means a circle. Skipping it lets the loop end.
            if (!entered.insert(node.get()).second)
                continue;
            stack.push_back({node, true});
            auto held = heldBy(*node);
            // The stack reverses the order, so pushing from the back makes the first held object
            // come off first.
            for (auto it = held.rbegin(); it != held.rend(); ++it) {
                // This test only keeps the stack small. The checks after popping are still needed,
                // since an object can be entered after it was pushed.
                if (!ids_.count(it->get()) && !entered.count(it->get()))
                    stack.push_back({*it, false});
            }
        }
    }

    std::string id(const MBBase* node) const {
        auto it = ids_.find(node);
        return it == ids_.end() ? std::string() : it->second;
    }

    void writeAll() {
        for (const auto& node : order_)
            write(*node);
    }

  private:
    // A null link leaves the attribute out, and optionalRef reads its absence as null. An empty
    // attribute would be refused as a reference to nothing.
    void ref(pugi::xml_node element, const char* attribute, const MBBase* node) {
        if (node != nullptr)
            element.append_attribute(attribute) = id(node).c_str();
    }
    // List members become child elements, since an attribute name can occur only once per element
    // while a list can have many entries.
    void list(pugi::xml_node element, const char* child, const MBBase* node) {
        element.append_child(child).append_attribute("ref") = id(node).c_str();
    }

    void write(const MBBase& node) {
        // The static casts below rely on kindOf having proved the type with a dynamic_cast.
        Kind kind = kindOf(node);
        pugi::xml_node e = root_.append_child(elementOf(kind));
        // pugixml copies attribute values, so the temporary strings may end with each statement.
        e.append_attribute("id") = id(&node).c_str();
        e.append_attribute("name") = utf8(node.getName()).c_str();
        e.append_attribute("nodeId") = utf8(node.getNodeID()).c_str();
        ref(e, "parent", node.getParent().get());
        switch (kind) {
            case Kind::Frame: {
                const auto& f = static_cast<const Frame&>(node);
                // This is the frame's own number from the model's counter. It is separate from the
                // "id" attribute, which exists only to link elements within the file.
                e.append_attribute("number") = std::to_string(f.id).c_str();
                // Values are written in the unit they are stored in and the unit's name goes
                // beside them, so nothing is converted.
                e.append_attribute("position") = numbers(f.position, 3).c_str();
                e.append_attribute("positionUnit") = util::fromLengthUnitToStr(f.positionUnit).c_str();
                e.append_attribute("positionRef") = utf8(f.posRefFrame).c_str();
                e.append_attribute("orientation") = numbers(f.orientation, 9).c_str();
                e.append_attribute("orientationUnit") = util::fromAngleUnitToStr(f.orientationUnit).c_str();
                e.append_attribute("orientationType") = util::fromRotTypeToStr(f.orientationType).c_str();
                e.append_attribute("orientationRef") = utf8(f.orientationRefFrame).c_str();
                break;
            }
            case Kind::Primitive: {
                const auto& p = static_cast<const Primitive&>(node);
                e.append_attribute("type") = util::fromPrimTypeToStr(p.type).c_str();
                e.append_attribute("axis") = numbers(p.axis, 3).c_str();
                e.append_attribute("refFrame") = utf8(p.refFrame).c_str();
                break;
            }
            case Kind::Body: {
                const auto& b = static_cast<const Body&>(node);
                e.append_attribute("mass") = util::to_string(b.mass).c_str();
                e.append_attribute("massUnit") = util::fromMassUnitToStr(b.massUnit).c_str();
                e.append_attribute("inertia") = numbers(b.inertia, 9).c_str();
                e.append_attribute("inertiaUnit") = util::fromInertiaUnitToStr(b.inertiaUnit).c_str();
                e.append_attribute("volume") = util::to_string(b.volume).c_str();
                e.append_attribute("volumeUnit") = util::fromVolUnitToStr(b.volumeUnit).c_str();
                e.append_attribute("area") = util::to_string(b.sArea).c_str();
                e.append_attribute("areaUnit") = util::fromSAreaUnitToStr(b.sAreaUnit).c_str();
                e.append_attribute("file") = utf8(b.fileName).c_str();
                // The attribute exists only for a body with a visual record, so its absence
                // restores a body without one.
                if (b.hasVisual) {
                    // The reader fills the structure by position, so this order must match the
                    // member order of vyrt_vis_mat_prop.
                    const double v[9] = {b.visual.red,       b.visual.green,        b.visual.blue,
                                         b.visual.ambient,   b.visual.diffuse,      b.visual.highlight,
                                         b.visual.shininess, b.visual.transparency, b.visual.reflection};
                    e.append_attribute("visual") = numbers(v, 9).c_str();
                }
                ref(e, "origin", b.getOriginFrame().get());
                ref(e, "cg", b.getCGFrame().get());
                for (std::size_t i = 0; i < b.getLinkCount(); ++i)
                    list(e, "Link", b.getLinkAt(static_cast<std::int64_t>(i)).get());
                break;
            }
            case Kind::FrameRef:
                ref(e, "frame", static_cast<const FrameRef&>(node).getFrame().get());
                break;
            case Kind::Ground:
                ref(e, "frame", static_cast<const Ground&>(node).getFrame().get());
                break;
            case Kind::BodyRef: {
                const auto& r = static_cast<const BodyRef&>(node);
                ref(e, "body", r.getBody().get());
                writePlacement(e, r);
                break;
            }
            case Kind::SubsystemRef: {
                const auto& r = static_cast<const SubsystemRef&>(node);
                ref(e, "subsystem", r.getSubsystem().get());
                writePlacement(e, r);
                break;
            }
            case Kind::Joint: {
                const auto& j = static_cast<const Joint&>(node);
                e.append_attribute("type") = util::fromJointTypeToStr(j.type).c_str();
                e.append_attribute("status") = utf8(j.status).c_str();
                // These two may point to any kind of element, unlike the frames below, which must
                // be FrameRef elements when read.
                ref(e, "base", j.getBase().get());
                ref(e, "follower", j.getFollower().get());
                ref(e, "baseFrame", j.getBaseFrame().get());
                ref(e, "followerFrame", j.getFollowerFrame().get());
                for (std::size_t i = 0; i < j.getPrimitiveCount(); ++i)
                    list(e, "Primitive", j.getPrimitiveAt(i).get());
                break;
            }
            case Kind::Subsystem: {
                const auto& s = static_cast<const Subsystem&>(node);
                // The reader accepts exactly these two texts.
                e.append_attribute("rigid") = s.rigid ? "1" : "0";
                ref(e, "root", s.getRootBodyRef().get());
                ref(e, "cg", s.getCGFrame().get());
                ref(e, "origin", s.getOriginFrame().get());
                for (std::size_t i = 0; i < s.getBodyRefCount(); ++i)
                    list(e, "BodyRef", s.getBodyRefAt(i).get());
                // The child name gives the role and not always the kind: a "Port" entry refers to
                // a FrameRef element.
                for (std::size_t i = 0; i < s.getPortCount(); ++i)
                    list(e, "Port", s.getPortAt(i).get());
                for (std::size_t i = 0; i < s.getGroundCount(); ++i)
                    list(e, "Ground", s.getGroundAt(i).get());
                for (std::size_t i = 0; i < s.getJointCount(); ++i)
                    list(e, "Joint", s.getJointAt(i).get());
                for (std::size_t i = 0; i < s.getSubsystemRefCount(); ++i)
                    list(e, "SubsystemRef", s.getSubsystemRefAt(i).get());
                break;
            }
            case Kind::Node:
                break;
        }
    }

    // Shared by body and subsystem references; readPlacement expects the same three attributes
    // with nine, three and one values.
    static void writePlacement(pugi::xml_node e, const Transform& t) {
        e.append_attribute("rotation") = numbers(t.rotation, 9).c_str();
        e.append_attribute("translation") = numbers(t.translation, 3).c_str();
        e.append_attribute("scale") = util::to_string(t.scale).c_str();
    }

    pugi::xml_node root_;
    // The keys are object addresses, so an object shared by several holders is found under one id.
    std::unordered_map<const MBBase*, std::string> ids_;
    // The shared pointers keep the objects alive while their addresses serve as keys above.
    std::vector<Node> order_;
};

// ---------------------------------------------------------------------------------------------------
// Reading

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reports any problem with the content by an exception that parse turns into a status. The
// noreturn mark lets functions such as find and make end here without returning a value.
[[noreturn]] void refuse(const std::string& why) {
    throw Refused(why);
}

std::string local(const char* utf8Text) {
    return platform::CodePage::utf8ToLocal(utf8Text);
}

// Accepts a text only if all of it is one number. "1.5" passes, while "1.5x" and " 1.5" are
// refused, since from_chars stops at the x and does not skip blanks. It ignores the locale, so the
// decimal sign is always a point. An absent attribute reads as empty text and is refused too,
// which makes numeric attributes mandatory.
double readDouble(const char* text, const char* what) {
    double value = 0;
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end || text == end)
        refuse(std::string("bad number in ") + what);
    return value;
}

int readInt(const char* text, const char* what) {
    int value = 0;
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, value);
    // The error code also covers a value too large for int, so it is refused and not cut down.
    if (result.ec != std::errc() || result.ptr != end || text == end)
        refuse(std::string("bad integer in ") + what);
    return value;
}

// Splits the text at commas and needs exactly count values.
void readDoubles(const char* text, double* out, int count, const char* what) {
    std::string all = text;
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t comma = all.find(',', start);
        bool last = i == count - 1;
        // Each value except the last must be followed by a comma, and the last must not be. For
        // count 3, "1,2" fails at the second value because no comma follows, and "1,2,3,4" fails
        // at the third because one does.
        if (last != (comma == std::string::npos))
            refuse(std::string("wrong number of values in ") + what);
        std::string one = all.substr(start, last ? std::string::npos : comma - start);
        out[i] = readDouble(one.c_str(), what);
        // After the last value comma is npos and this wraps to 0, but the loop ends before start
        // is used again.
        start = comma + 1;
    }
}

// A name of the enumeration, or "Unknown" for its unknown value; anything else is refused.
template <class E>
E readEnum(const char* text, E (*fromText)(const std::string&), E unknown, const char* what) {
    // The lookup returns the unknown value for a misspelt name as well, so the one legal spelling
    // of it must be recognised first.
    if (std::strcmp(text, "Unknown") == 0)
        return unknown;
    E value = fromText(text);
    if (value == unknown)
        refuse(std::string("unknown name in ") + what);
    return value;
}

// Working state for one element of the file. Records refer to each other by index in records_,
// which also works for an element that comes later in the file.
struct Record {
    Kind kind;
    // A handle into the parsed document, which must therefore outlive the record.
    pugi::xml_node element;
    std::vector<std::size_t> held;  // records this one holds
    // Null until build has finished the record.
    Node object;
    int state = 0;  // 0 new, 1 being built, 2 built
};

// Rebuilds a model in fixed steps: index registers the ids, heldIds resolves the references, build
// creates the objects and simplify prunes them. A refusal in any step throws, so no partial model
// is returned. A Reader serves one read, since its records and ids are not cleared.
class Reader {
  public:
    explicit Reader(const pugi::xml_document& document) : document_(document) {}

    boost::shared_ptr<MBModel> read(MechanismSimplifier::Option option) {
        pugi::xml_node root = document_.document_element();
        for (pugi::xml_node n = document_.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_doctype)
                refuse("document type declarations are not accepted");
        }
        // A document without a root element has an empty name here and is refused as well.
        if (std::strcmp(root.name(), kRoot) != 0)
            refuse("not a model file");
        if (std::strcmp(root.attribute("format").value(), kFormat) != 0)
            refuse("unknown format");
        // All ids must be known before references are resolved, because an element may refer to a
        // later one.
        index(root);
        for (auto& r : records_)
            r.held = heldIds(r);
        // Covers records that nothing refers to as well, so an error in an unused element still
        // refuses the file. Records already built as part of another are skipped.
        for (std::size_t i = 0; i < records_.size(); ++i)
            build(i);

        boost::shared_ptr<Subsystem> top;
        // A model without a top subsystem has no such attribute and gets a null one. When present,
        // it must name a Subsystem element.
        if (pugi::xml_attribute a = root.attribute("top"))
            top = boost::static_pointer_cast<Subsystem>(expect(a.value(), Kind::Subsystem, "top"));
        boost::shared_ptr<MBModel> model(
            new MBModel(local(root.attribute("name").value()), local(root.attribute("source").value()),
                        local(root.attribute("version").value()), local(root.attribute("author").value()),
                        local(root.attribute("date").value()), top));
        model->setNodeID(local(root.attribute("nodeId").value()));
        // Restores the counter so that nextFrameId goes on after the numbers already given out.
        // Without the attribute it stays at 0.
        if (pugi::xml_attribute a = root.attribute("frameCounter"))
            model->frameCounter = readInt(a.value(), "frameCounter");
        // The model shares its objects with the records, so pruning them here also changes what is
        // reachable from its top subsystem.
        simplify(option);
        return model;
    }

  private:
    void index(pugi::xml_node root) {
        for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
            // Text directly under the root is ignored; the elements themselves are checked more
            // strictly by onlyChildren.
            if (e.type() != pugi::node_element)
                continue;
            Kind kind = Kind::Node;
            bool known = false;
            for (const auto& k : kKinds) {
                if (std::strcmp(e.name(), k.element) == 0) {
                    kind = k.kind;
                    known = true;
                }
            }
            if (!known)
                refuse(std::string("unknown element ") + e.name());
            std::string id = e.attribute("id").value();
            // The stored index is that of the record pushed just below, so nothing may be added to
            // records_ in between. Empty ids are refused, which means an empty or absent reference
            // can never find a target.
            if (id.empty() || !ids_.emplace(id, records_.size()).second)
                refuse("missing or repeated id");
            records_.push_back({kind, e, {}, Node()});
        }
    }

    // Turns an id from the file into a record index. The attribute or element name is passed along
    // only for the message.
    std::size_t find(const char* id, const char* what) const {
        auto it = ids_.find(id);
        if (it == ids_.end())
            refuse(std::string("reference to a missing object in ") + what);
        return it->second;
    }

    // The ids an element refers to, whatever their kind (checked when the holder is built).
    std::vector<std::size_t> heldIds(const Record& r) const {
        std::vector<std::size_t> held;
        for (pugi::xml_attribute a = r.element.first_attribute(); a; a = a.next_attribute()) {
            // Must name each attribute that the writer fills through ref. If one were left out,
            // its target might not be built before the holder, which would then receive a null
            // object.
            static const std::set<std::string> refs = {"origin",        "cg",   "frame",    "body",
                                                       "subsystem",     "base", "follower", "baseFrame",
                                                       "followerFrame", "root", "parent"};
            if (refs.count(a.name()))
                held.push_back(find(a.value(), a.name()));
        }
        for (pugi::xml_node c = r.element.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            if (c.first_child())
                refuse("unexpected content in a list entry");
            // Each child element counts as a list entry whatever its name; onlyChildren checks the
            // names when the record is built. An entry without a "ref" attribute is refused by
            // find.
            held.push_back(find(c.attribute("ref").value(), c.name()));
        }
        return held;
    }

    // Builds a record after everything it holds, without recursion; a record met again while it is
    // being built closes a cycle.
    void build(std::size_t start) {
        // Each entry holds a record index and the position of the next held record to look at.
        std::vector<std::pair<std::size_t, std::size_t>> stack{{start, 0}};
        while (!stack.empty()) {
            auto& [index, next] = stack.back();
            Record& r = records_[index];
            // Position 0 marks the first look at a record. It can be finished already only if it
            // is the start record and an earlier call built it.
            if (next == 0) {
                if (r.state == 2) {
                    stack.pop_back();
                    continue;
                }
                r.state = 1;
            }
            if (next < r.held.size()) {
                // The position is advanced before the push below, because push_back may move the
                // stack's storage and leave index and next dangling. The loop then binds them
                // anew.
                std::size_t child = r.held[next++];
                // A record in state 1 is on the stack below or is this one. With A holding B and B
                // holding A, B finds A in state 1 and the file is refused.
                if (records_[child].state == 1)
                    refuse("objects that hold each other");
                // A finished record is not built again, so objects shared in the file are shared
                // in memory too.
                if (records_[child].state == 0)
                    stack.push_back({child, 0});
                continue;
            }
            // At this point everything the record holds is built, so make finds finished objects.
            // The node id and parent are set here because they are common to all kinds.
            r.object = make(r);
            r.object->setNodeID(local(r.element.attribute("nodeId").value()));
            // Any kind of node may be a parent; a chain of parents back to this one was refused above.
            if (pugi::xml_attribute parent = r.element.attribute("parent"))
                r.object->setParent(records_[find(parent.value(), "parent")].object);
            r.state = 2;
            stack.pop_back();
        }
    }

    // The kind must be checked before the callers' static_pointer_cast, which would accept a wrong
    // object without notice.
    Node expect(const char* id, Kind kind, const char* what) const {
        const Record& r = records_[find(id, what)];
        if (r.kind != kind)
            refuse(std::string("reference of the wrong kind in ") + what);
        return r.object;
    }

    // An absent attribute means no object and gives null. A present one must name an existing
    // record of the right kind.
    template <class T>
    boost::shared_ptr<T> optionalRef(const Record& r, const char* attribute, Kind kind) const {
        pugi::xml_attribute a = r.element.attribute(attribute);
        if (!a)
            return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(expect(a.value(), kind, attribute));
    }

    // Keeps the order of the file, so positions in a list survive writing and reading.
    template <class T>
    std::vector<boost::shared_ptr<T>> listOf(const Record& r, const char* child, Kind kind) const {
        std::vector<boost::shared_ptr<T>> items;
        for (pugi::xml_node c = r.element.child(child); c; c = c.next_sibling(child))
            items.push_back(boost::static_pointer_cast<T>(expect(c.attribute("ref").value(), kind, child)));
        return items;
    }

    // Accepts blank text between elements and the named children; other text, CDATA or elements
    // refuse the file. For a Body, a "Link" child passes and a "Joint" child does not.
    void onlyChildren(const Record& r, std::initializer_list<const char*> allowed) const {
        for (pugi::xml_node c = r.element.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata &&
                std::string(c.value()).find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            bool ok = c.type() == pugi::node_element;
            if (ok) {
                ok = false;
                for (const char* name : allowed)
                    ok = ok || std::strcmp(c.name(), name) == 0;
            }
            if (!ok)
                refuse(std::string("unexpected content in ") + r.element.name());
        }
    }

    // The three attributes are mandatory, since an absent one reads as empty text and fails in the
    // number parsing.
    static void readPlacement(const pugi::xml_node e, double* rotation, double* translation, double& scale) {
        readDoubles(e.attribute("rotation").value(), rotation, 9, "rotation");
        readDoubles(e.attribute("translation").value(), translation, 3, "translation");
        scale = readDouble(e.attribute("scale").value(), "scale");
    }

    // Creates the object for one record and relies on build having finished everything it holds.
    // Attributes it does not ask for are ignored, whereas unexpected children are refused.
    Node make(const Record& r) const {
        const pugi::xml_node e = r.element;
        std::string name = local(e.attribute("name").value());
        switch (r.kind) {
            case Kind::Node:
                onlyChildren(r, {});
                return Node(new MBBase(name));
            case Kind::Frame: {
                onlyChildren(r, {});
                // These arrays are local, so they are valid only for the constructor call below.
                double position[3], orientation[9];
                readDoubles(e.attribute("position").value(), position, 3, "position");
                readDoubles(e.attribute("orientation").value(), orientation, 9, "orientation");
                return Node(
                    new Frame(name, readInt(e.attribute("number").value(), "number"), position,
                              readEnum(e.attribute("positionUnit").value(), util::fromStrToLengthUnit,
                                       VYRT_LENGTH_UNKNOWN, "positionUnit"),
                              local(e.attribute("positionRef").value()), orientation,
                              readEnum(e.attribute("orientationUnit").value(), util::fromStrToAngleUnit,
                                       VYRT_ANGLE_UNKNOWN, "orientationUnit"),
                              readEnum(e.attribute("orientationType").value(), util::fromStrToRotType,
                                       VYRT_ROT_UNKNOWN, "orientationType"),
                              local(e.attribute("orientationRef").value())));
            }
            case Kind::Primitive: {
                onlyChildren(r, {});
                double axis[3];
                readDoubles(e.attribute("axis").value(), axis, 3, "axis");
                boost::shared_ptr<Primitive> p(new Primitive(
                    readEnum(e.attribute("type").value(), util::fromStrToPrimType, VYRT_PRIM_UNKNOWN, "type"),
                    axis, local(e.attribute("refFrame").value())));
                // The constructor takes no name, so it is set afterwards.
                p->setName(name);
                return p;
            }
            case Kind::Body: {
                onlyChildren(r, {"Link"});
                double inertia[9];
                readDoubles(e.attribute("inertia").value(), inertia, 9, "inertia");
                vyrt_vis_mat_prop visual{};
                bool hasVisual = false;
                // The attribute's presence alone decides whether the body has a visual record;
                // when present it must have nine values.
                if (pugi::xml_attribute a = e.attribute("visual")) {
                    double v[9];
                    readDoubles(a.value(), v, 9, "visual");
                    visual = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
                    hasVisual = true;
                }
                boost::shared_ptr<Body> b(
                    new Body(name, readDouble(e.attribute("mass").value(), "mass"),
                             readEnum(e.attribute("massUnit").value(), util::fromStrToMassUnit,
                                      VYRT_MASS_UNKNOWN, "massUnit"),
                             inertia,
                             readEnum(e.attribute("inertiaUnit").value(), util::fromStrToInertiaUnit,
                                      VYRT_INERTIA_UNKNOWN, "inertiaUnit"),
                             readDouble(e.attribute("volume").value(), "volume"),
                             readEnum(e.attribute("volumeUnit").value(), util::fromStrToVolUnit,
                                      VYRT_VOL_UNKNOWN, "volumeUnit"),
                             readDouble(e.attribute("area").value(), "area"),
                             readEnum(e.attribute("areaUnit").value(), util::fromStrToSAreaUnit,
                                      VYRT_SAREA_UNKNOWN, "areaUnit"),
                             local(e.attribute("file").value()), hasVisual ? &visual : nullptr));
                // The links are added in file order, which is the index order the writer took them
                // from.
                for (const auto& link : listOf<Frame>(r, "Link", Kind::Frame))
                    b->addLink(link);
                b->setOriginFrame(optionalRef<Frame>(r, "origin", Kind::Frame));
                b->setCGFrame(optionalRef<Frame>(r, "cg", Kind::Frame));
                return b;
            }
            case Kind::FrameRef: {
                onlyChildren(r, {});
                return Node(new FrameRef(optionalRef<Frame>(r, "frame", Kind::Frame)));
            }
            case Kind::Ground:
                onlyChildren(r, {});
                return Node(new Ground(name, optionalRef<Frame>(r, "frame", Kind::Frame)));
            case Kind::BodyRef: {
                onlyChildren(r, {});
                double rotation[9], translation[3], scale;
                readPlacement(e, rotation, translation, scale);
                return Node(new BodyRef(name, optionalRef<Body>(r, "body", Kind::Body), rotation, translation,
                                        scale));
            }
            case Kind::SubsystemRef: {
                onlyChildren(r, {});
                double rotation[9], translation[3], scale;
                readPlacement(e, rotation, translation, scale);
                return Node(new SubsystemRef(name, optionalRef<Subsystem>(r, "subsystem", Kind::Subsystem),
                                             rotation, translation, scale));
            }
            case Kind::Joint: {
                onlyChildren(r, {"Primitive"});
                Node base, follower;
                // Looked up with find and not expect, because a joint may connect nodes of any
                // kind.
                if (pugi::xml_attribute a = e.attribute("base"))
                    base = records_[find(a.value(), "base")].object;
                if (pugi::xml_attribute a = e.attribute("follower"))
                    follower = records_[find(a.value(), "follower")].object;
                boost::shared_ptr<Joint> j(
                    new Joint(name, base, follower, optionalRef<FrameRef>(r, "baseFrame", Kind::FrameRef),
                              optionalRef<FrameRef>(r, "followerFrame", Kind::FrameRef)));
                // This constructor leaves the type unknown, so type, status and primitives are
                // restored one by one. No primitives are derived from the type; the joint gets
                // just those the file lists.
                j->type = readEnum(e.attribute("type").value(), util::fromStrToJointType, VYRT_JOINT_UNKNOWN,
                                   "type");
                j->status = local(e.attribute("status").value());
                for (const auto& p : listOf<Primitive>(r, "Primitive", Kind::Primitive))
                    j->addPrimitive(p);
                return j;
            }
            case Kind::Subsystem: {
                onlyChildren(r, {"BodyRef", "Port", "Ground", "Joint", "SubsystemRef"});
                boost::shared_ptr<Subsystem> s(new Subsystem(name));
                std::string rigid = e.attribute("rigid").value();
                // An absent flag reads as empty text and is refused, so no default is assumed.
                if (rigid != "0" && rigid != "1")
                    refuse("bad rigid flag");
                s->rigid = rigid == "1";
                // The root is restored from its own reference. If it is also listed as a BodyRef
                // child, both lead to the same object.
                s->setRootBodyRef(optionalRef<BodyRef>(r, "root", Kind::BodyRef));
                s->setCGFrame(optionalRef<Frame>(r, "cg", Kind::Frame));
                s->setOriginFrame(optionalRef<Frame>(r, "origin", Kind::Frame));
                for (const auto& x : listOf<BodyRef>(r, "BodyRef", Kind::BodyRef))
                    s->addBodyRef(x);
                for (const auto& x : listOf<FrameRef>(r, "Port", Kind::FrameRef))
                    s->addPort(x);
                for (const auto& x : listOf<Ground>(r, "Ground", Kind::Ground))
                    s->addGround(x);
                for (const auto& x : listOf<Joint>(r, "Joint", Kind::Joint))
                    s->addJoint(x);
                for (const auto& x : listOf<SubsystemRef>(r, "SubsystemRef", Kind::SubsystemRef))
                    s->addSubsystemRef(x);
                return s;
            }
        }
        // Reached only for a kind without a case above; it also ends the function without a return
        // value.
        refuse("unknown element");
    }

    // Prunes the built subsystems in place. Records are visited in file order, and the writer puts
    // inner subsystems before their holders, so in such a file a holder is tested after its inner
    // ones were pruned.
    void simplify(MechanismSimplifier::Option option) {
        if (option == MechanismSimplifier::KEEP_ALL)
            return;
        for (auto& r : records_) {
            if (r.kind != Kind::Subsystem)
                continue;
            auto s = boost::static_pointer_cast<Subsystem>(r.object);
            // Counting down keeps the remaining indexes valid. If entry 2 of three is removed,
            // entries 1 and 0 have not moved.
            for (std::size_t i = s->getSubsystemRefCount(); i-- > 0;) {
                auto target = s->getSubsystemRefAt(i)->getSubsystem();
                // A reference without a target goes as well as one to an empty subsystem.
                if (!target || target->isEmpty())
                    s->removeSubsystemRefAt(i);
            }
            // Only this option touches joints. A joint without primitives is removed whatever its
            // type, which includes six-degree joints made by mbCreateSixDOFJoint.
            if (option == MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS_AND_JOINTS) {
                for (std::size_t i = s->getJointCount(); i-- > 0;) {
                    if (s->getJointAt(i)->getPrimitiveCount() == 0)
                        s->removeJointAt(i);
                }
            }
        }
    }

    // Held by reference, so the document must outlive the reader; parse keeps both as locals in
    // that order.
    const pugi::xml_document& document_;
    std::vector<Record> records_;
    std::unordered_map<std::string, std::size_t> ids_;
};

boost::shared_ptr<MBModel> parse(VyrtError& status, const char* data, std::size_t size,
                                 MechanismSimplifier::Option option) {
    // Set in advance, so each early return below reports a parse error unless a handler changes
    // it.
    status = VYRT_FILE_PARSE_ERROR;
    pugi::xml_document document;
    // Document type declarations are kept as nodes so that they can be refused; entities are never
    // expanded and nothing outside the text is read.
    pugi::xml_parse_result parsed =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed)
        return boost::shared_ptr<MBModel>();
    try {
        Reader reader(document);
        boost::shared_ptr<MBModel> model = reader.read(option);
        // Success is reported only after the whole read, including the simplification, has
        // finished.
        status = VYRT_NO_ERROR;
        return model;
    } catch (const Refused&) {
        return boost::shared_ptr<MBModel>();
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing about the file, so it gets another status. This handler must
        // come before the general one, since bad_alloc is also a std::exception.
        status = VYRT_UNKNOWN_ERROR;
        return boost::shared_ptr<MBModel>();
    } catch (const std::exception&) {
        // Catches exceptions thrown while the objects are built, such as those for an invalid
        // argument, and treats them as bad content.
        return boost::shared_ptr<MBModel>();
    }
}

}  // namespace

// Writes the model's own attributes on the root and then each object reachable from the top
// subsystem. Exceptions do not leave the function; they become a status with an empty text.
VyrtError MBModel::writeToXMLText(std::string& text) const {
    text.clear();
    try {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child(kRoot);
        root.append_attribute("format") = kFormat;
        root.append_attribute("name") = utf8(getName()).c_str();
        root.append_attribute("nodeId") = utf8(getNodeID()).c_str();
        root.append_attribute("source") = utf8(source_).c_str();
        root.append_attribute("version") = utf8(version_).c_str();
        root.append_attribute("author") = utf8(author_).c_str();
        root.append_attribute("date") = utf8(date_).c_str();
        root.append_attribute("frameCounter") = std::to_string(frameCounter).c_str();
        Writer writer(root);
        // Must come before the "top" attribute and writeAll, which both need the ids. With a null
        // top nothing is collected and the root stays without elements.
        writer.collect(top_);
        if (top_)
            root.append_attribute("top") = writer.id(top_.get()).c_str();
        writer.writeAll();
        std::ostringstream out;
        document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        if (!out)
            return VYRT_FILE_WRITE_ERROR;
        // Assigned only when the output is complete, so a failed call leaves the text empty.
        text = out.str();
        return VYRT_NO_ERROR;
    } catch (const std::exception&) {
        text.clear();
        return VYRT_UNKNOWN_ERROR;
    }
}

// Builds the full text before any file is touched, so a failure in the conversion leaves an
// existing file as it was.
VyrtError MBModel::writeToXML(const std::string& path) const {
    std::string text;
    VyrtError made = writeToXMLText(text);
    if (made != VYRT_NO_ERROR)
        return made;
    // Without this test an empty path would still create a temporary file in the current
    // directory.
    if (path.empty())
        return VYRT_FILE_OPEN_ERROR;
    // Written beside the target and renamed over it once complete, so the name never shows half a file.
    std::string temporary = path + ".partXXXXXX";
    // mkstemp replaces the six X characters in place and needs a writable, zero-terminated buffer.
    // Since the name extends the target path, both files lie in one directory and the rename need
    // not cross file systems.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return VYRT_FILE_OPEN_ERROR;
    bool ok = true;
    const char* p = text.data();
    std::size_t left = text.size();
    while (ok && left > 0) {
        // A write may take only part of the data. If 4096 of 10000 bytes go out, p moves on by
        // 4096 and left becomes 5904.
        ssize_t n = ::write(fd, p, left);
        // A signal interrupted the call before it wrote anything, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        // A count of zero is treated as a failure, because repeating such a call could loop for
        // ever.
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // The data is flushed before the rename, so the target name does not come to stand for content
    // still waiting to be written. The call stands before "&& ok" here and below so that it runs
    // even after an earlier failure; otherwise a failed write would leave the descriptor open.
    ok = ::fsync(fd) == 0 && ok;
    // mkstemp makes the file private; a model file gets the usual mode.
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The rename is tried only if all steps worked. On failure the temporary file is removed and
    // an existing target keeps its old content.
    if (!ok || ::rename(name.data(), path.c_str()) != 0) {
        ::unlink(name.data());
        return VYRT_FILE_WRITE_ERROR;
    }
    return VYRT_NO_ERROR;
}

boost::shared_ptr<MBModel> MBModel::readFromXMLBuffer(VyrtError& status, const char* data, std::size_t size,
                                                      MechanismSimplifier::Option option) {
    // Null is accepted only together with size 0. That pair is parsed as empty text and ends in a
    // parse error, not in VYRT_INVALID_INPUT.
    if (data == nullptr && size != 0) {
        status = VYRT_INVALID_INPUT;
        return boost::shared_ptr<MBModel>();
    }
    return parse(status, data == nullptr ? "" : data, size, option);
}

boost::shared_ptr<MBModel> MBModel::readFromXML(VyrtError& status, const std::string& path,
                                                MechanismSimplifier::Option option) {
    // Stands for each early return below; parse sets its own status once the data has been read.
    status = VYRT_FILE_OPEN_ERROR;
    // Only regular files: a pipe or a device could block or never end.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return boost::shared_ptr<MBModel>();
    struct stat info {};
    // The check uses the open descriptor, so it concerns the very file that is read even if the
    // path is replaced meanwhile. A directory can be opened for reading but fails the regular-file
    // test.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        ::close(fd);
        return boost::shared_ptr<MBModel>();
    }
    // The size is fixed here, so bytes appended to the file later are not read.
    std::string data(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        // A read may return less than was asked for, so each round continues at offset got.
        ssize_t n = ::read(fd, &data[got], data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early and a negative count is an error; both leave got short.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank or could not be read fully is reported as VYRT_FILE_OPEN_ERROR and not
    // parsed in part.
    if (got != data.size())
        return boost::shared_ptr<MBModel>();
    return parse(status, data.data(), data.size(), option);
}

}  // namespace vyr_toolkit
