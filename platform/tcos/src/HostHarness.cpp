/*
 * Drives registered classes from outside the way a host would: it finds a method, packs the
 * arguments into slots, invokes it and takes over the outputs. call() picks the first candidate
 * from findMethods whose signature accepts the arguments, callOverload() picks by index, and
 * callOn() puts the object in front of the arguments. All three end in run(). Errors leave these
 * entry points as HostError. reset() empties the registry and may only run once no host object is
 * alive.
 */
#include "tcos/HostHarness.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>

#include "Registry.h"
#include "tcos/COSArrays.h"
#include "tcos/COSClass.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSInterface.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/COSMethodSignature.h"

namespace tcos {
namespace {

// These types travel as bits in the slot itself; other types are passed as array pointers.
bool isScalarType(const std::string& type) {
    return type == "double scalar" || type == "int32 scalar" || type == "uint32 scalar" ||
           type == "logical scalar";
}

bool accepts(const std::string& type, const HostValue& value) {
    using Kind = HostValue::Kind;
    // A raw slot does not know its type, so it fits any scalar input but no array input.
    if (value.kind() == Kind::RawSlot)
        return isScalarType(type);
    // Scalars must match exactly: an Int32 value is not taken for a double input.
    if (type == "double scalar")
        return value.kind() == Kind::Double;
    if (type == "int32 scalar")
        return value.kind() == Kind::Int32;
    if (type == "uint32 scalar")
        return value.kind() == Kind::UInt32;
    if (type == "logical scalar")
        return value.kind() == Kind::Logical;
    if (!value.isArray())
        return false;
    txClassID id = value.arrayClass();
    if (type == "char vector")
        return id == txCHAR_CLASS;
    // Any array other than text or objects passes, so an int32 array also reaches a method that
    // declares "double matrix".
    if (type == "double vector" || type == "double matrix")
        return id != txCHAR_CLASS && id != txOBJECT_CLASS;
    return id == txOBJECT_CLASS;  // an object of some class: the method checks which
}

std::string simpleName(const std::string& fullName) {
    auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

COSClass* requireClass(const std::string& fullName) {
    COSClass* cls = HostHarness::findClass(fullName);
    if (cls == nullptr)
        throw HostError("Undefined class '" + fullName + "'");
    return cls;
}

template <class F>
auto asHostError(F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const HostError&) {
        // HostError is itself a std::exception, so it is caught first. Errors from nested calls
        // thus pass through unchanged.
        throw;
    } catch (const std::exception& e) {
        throw HostError(e.what());
    } catch (...) {
        throw HostError("Unknown error");
    }
}

// Invokes one method without checking the arguments against its signature; choosing a fitting
// method is up to the caller. The slots of array arguments only borrow, so args must stay alive
// during the call.
CallResult run(COSClass* cls, COSMethodInfo* method, const std::vector<HostValue>& args) {
    const COSMethodSignature* signature = method->getSignature();
    const std::size_t outputCount = signature->outputCount();
    // A constructor is a non-static method named like the last part of its class name, such as "C"
    // in "a.b.C".
    const bool constructor =
        !method->isStatic() && simpleName(cls->getInternedName()->text()) == method->getName();

    std::vector<COSSlot> inputs;
    for (const auto& arg : args)
        inputs.push_back(arg.slot());
    // There is at least one slot, even for a method without declared outputs, because a
    // constructor finds its new object in slot 0. Zero marks a slot as not written.
    std::vector<COSSlot> outputs(std::max<std::size_t>(outputCount, 1), 0);

    HostValue constructed;
    if (constructor) {
        constructed = HostValue::object(cls->newInstance());
        outputs[0] = constructed.slot();
    }

    CallResult result;
    int produced = -1;
    auto adoptOutputs = [&]() {
        result.outputs.resize(outputCount);
        for (std::size_t i = 0; i < outputCount; ++i) {
            // Slot 0 still points to the array that constructed owns. Adopting it again would give
            // it two independent owners and destroy it twice. If the method put another array
            // there, that one is adopted below instead.
            if (constructor && i == 0 && outputs[0] == constructed.slot()) {
                result.outputs[0] = constructed;
                continue;
            }
            const std::string& type = signature->getOutputType(i)->text();
            if (isScalarType(type)) {
                // The exact bits the method wrote; read them with asDouble, asInt32, asLogical.
                result.outputs[i] = HostValue::rawSlot(outputs[i]);
            } else if (outputs[i] != 0) {
                // A slot still at zero was not written, so its output stays a default HostValue.
                result.outputs[i] = HostValue::adopt(cosArrayFromSlot(outputs[i]));
            }
        }
    };
    try {
        method->invoke(static_cast<int>(outputs.size()), produced, outputs.data(),
                       static_cast<int>(inputs.size()), inputs.data());
    } catch (...) {
        adoptOutputs();  // the host owns whatever was written, also when the call fails
        throw;
    }
    adoptOutputs();
    result.produced = produced;
    return result;
}

}  // namespace

HostError::HostError(const std::string& message) : std::runtime_error(message) {}

const HostValue& CallResult::at(std::size_t index) const {
    // The index counts declared outputs, not slots: a method that declares none has no output 0,
    // although run() passed it a slot.
    if (index >= outputs.size())
        throw HostError("Output " + std::to_string(index) + " does not exist");
    return outputs[index];
}

std::vector<std::string> HostHarness::packageNames() {
    std::vector<std::string> names;
    for (const auto& package : Registry::instance().packages)
        names.push_back(package->name);
    return names;
}

std::vector<std::string> HostHarness::classNames(const std::string& package) {
    return asHostError([&]() {
        auto& registry = Registry::instance();
        auto* entry = registry.findPackage(package);
        if (entry == nullptr)
            throw HostError("Undefined package '" + package + "'");
        // Packages register lazily, so without this the list would be empty for a package not yet
        // used.
        registry.ensureRegistered(*entry);
        std::vector<std::string> names;
        for (const auto& cls : entry->classes)
            names.push_back(cls->getInternedName()->text());
        return names;
    });
}

COSClass* HostHarness::findClass(const std::string& fullName) {
    return asHostError([&]() { return COSClass::getClass(makeInterned(fullName)); });
}

// Searches breadth first: the class itself, then its superclasses in the order they were added,
// then theirs. A class's own methods therefore come before inherited ones, and a class reached by
// two paths is listed once. The returned pointers stay owned by their classes.
std::vector<COSMethodInfo*> HostHarness::findMethods(const std::string& fullName, const std::string& method) {
    return asHostError([&]() {
        std::vector<COSMethodInfo*> found;
        std::deque<COSClass*> queue{requireClass(fullName)};
        std::set<COSClass*> seen;
        // True only for the first class taken from the queue, the one that was asked for.
        bool own = true;
        while (!queue.empty()) {
            COSClass* cls = queue.front();
            queue.pop_front();
            if (!seen.insert(cls).second)
                continue;
            for (const auto& m : cls->methods()) {
                // Constructors belong to their own class only.
                bool constructor =
                    !m->isStatic() && simpleName(cls->getInternedName()->text()) == m->getName();
                if (m->getName() == method && (own || !constructor))
                    found.push_back(m.get());
            }
            for (const auto& super : cls->superclasses()) {
                if (COSClass* superClass = COSClass::getClass(super.name))
                    queue.push_back(superClass);
            }
            own = false;
        }
        return found;
    });
}

CallResult HostHarness::call(const std::string& fullName, const std::string& method,
                             const std::vector<HostValue>& args) {
    return asHostError([&]() {
        COSClass* cls = requireClass(fullName);
        // The order matters: the first fitting candidate wins, so an override is preferred to the
        // inherited method with the same inputs.
        for (COSMethodInfo* candidate : findMethods(fullName, method)) {
            const COSMethodSignature* signature = candidate->getSignature();
            if (signature->inputCount() != args.size())
                continue;
            bool match = true;
            for (std::size_t i = 0; i < args.size() && match; ++i)
                match = accepts(signature->getInputType(i)->text(), args[i]);
            if (match)
                return run(cls, candidate, args);
        }
        throw HostError("No method '" + method + "' of class '" + fullName + "' takes these arguments");
    });
}

// The index follows the order of findMethods, inherited methods included. With two own overloads,
// index 2 is the first inherited one. Neither the number nor the types of the arguments are
// checked.
CallResult HostHarness::callOverload(const std::string& fullName, const std::string& method,
                                     std::size_t overload, const std::vector<HostValue>& args) {
    return asHostError([&]() {
        COSClass* cls = requireClass(fullName);
        auto methods = findMethods(fullName, method);
        if (overload >= methods.size())
            throw HostError("Class '" + fullName + "' has no overload " + std::to_string(overload) + " of '" +
                            method + "'");
        return run(cls, methods[overload], args);
    });
}

CallResult HostHarness::callOn(const HostValue& self, const std::string& method,
                               std::vector<HostValue> rest) {
    std::string cls = self.className();
    if (cls.empty())
        throw HostError("Not an object");
    // The object counts as an input: a call with one further argument needs a signature with two
    // inputs.
    rest.insert(rest.begin(), self);
    return call(cls, method, rest);
}

void HostHarness::reset() {
    // A dying object looks up classes to destroy its data, so the classes must outlive every
    // object.
    if (COSInterface::liveCount() != 0)
        throw HostError("Host objects are still alive");
    auto& registry = Registry::instance();
    // This map holds plain pointers to classes that the packages own, so it is emptied before they
    // are destroyed.
    registry.classes.clear();
    // Methods and class descriptions first, then the packages that made them.
    for (auto& package : registry.packages)
        package->classes.clear();
    registry.packages.clear();
}

}  // namespace tcos
