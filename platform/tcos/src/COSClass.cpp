/*
 * Resolves class names to host classes and answers questions about their methods and ancestors.
 * getClass looks in the registry and, on a miss, lets the owning package register its classes
 * once. A class starts without contents: methods() and superclasses() first run define(), which
 * hands the class to its description to be filled. isa() follows superclass names back through
 * getClass, so it may register and define further classes.
 */
#include "tcos/COSClass.h"

#include <set>

#include "Registry.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSError.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/HostFaults.h"

COSClass::COSClass(COSInterned name, COSClassInfo* info, int option)
    : name_(name), info_(info), option_(option) {}

COSClass::~COSClass() {
    methods_.clear();
    info_.reset();
}

COSClass* COSClass::getClass(COSInterned name) {
    if (name == nullptr)
        return nullptr;
    auto& registry = tcos::Registry::instance();
    auto found = registry.classes.find(name);
    if (found != registry.classes.end())
        return found->second;
    const std::string& full = name->text();
    // The package is everything before the last dot: "a.b.C" belongs to "a.b".
    auto dot = full.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    auto* package = registry.findPackage(full.substr(0, dot));
    // The flag is set before registration runs, so a lookup made while the package registers
    // returns null here instead of recursing.
    if (package == nullptr || package->registered)
        return nullptr;
    registry.ensureRegistered(*package);
    found = registry.classes.find(name);
    return found == registry.classes.end() ? nullptr : found->second;
}

COSInterned COSClass::getInternedName() const {
    return name_;
}

COSInterfacePtr COSClass::newInstance() {
    if (tcos::HostFaults::shouldFail("newInstance", this))
        throw std::bad_alloc();
    return COSInterfacePtr(new COSInterface(this));
}

void COSClass::addSuperclass(COSInterned name, bool first, const void* extra, bool second) {
    superclasses_.push_back({name, first, extra, second});
}

// Takes ownership of the method.
void COSClass::addMethod(COSMethodInfo* method) {
    if (method == nullptr)
        cosRaiseError("addMethod: no method description");
    methods_.emplace_back(method);
}

COSClassInfo* COSClass::classInfo() const {
    return info_.get();
}

int COSClass::registrationOption() const {
    return option_;
}

void COSClass::define() {
    // A call that comes back while defineClass is running returns at once and sees the lists as
    // filled so far.
    if (defined_ || defining_)
        return;
    defining_ = true;
    try {
        info_->defineClass(this);
    } catch (...) {
        defining_ = false;
        // Drops half-filled lists, so a later attempt starts empty and adds no entry twice.
        methods_.clear();
        superclasses_.clear();
        throw;
    }
    defining_ = false;
    defined_ = true;
}

const std::vector<COSClass::Superclass>& COSClass::superclasses() {
    define();
    return superclasses_;
}

const std::vector<std::unique_ptr<COSMethodInfo>>& COSClass::methods() {
    define();
    return methods_;
}

bool COSClass::isDefined() const {
    return defined_;
}

bool COSClass::isa(const COSClass* other) {
    // Walks the superclasses without recursion, so that classes naming each other cannot loop.
    std::vector<COSClass*> pending{this};
    std::set<COSClass*> seen;
    while (!pending.empty()) {
        COSClass* cls = pending.back();
        pending.pop_back();
        if (cls == other)
            return true;
        if (!seen.insert(cls).second)
            continue;
        for (const auto& super : cls->superclasses()) {
            // A superclass whose name cannot be resolved is skipped.
            if (COSClass* superClass = getClass(super.name))
                pending.push_back(superClass);
        }
    }
    return false;
}
