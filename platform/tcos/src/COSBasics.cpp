/*
 * Provides the ground layer of the host's class system: errors, interned names, method signatures,
 * the default answers of descriptions, and registration. A package enters the registry through
 * `addPackage`, together with a registrar that carries its name. When the package's classes are
 * asked for, that registrar's `addClass` turns each description into a class object, stored under
 * its package and indexed by its interned full name. Both calls own what they are given from the
 * start, so a rejected description is destroyed and the caller must not touch it again.
 */
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "Registry.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSError.h"
#include "tcos/COSInterned.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/COSMethodSignature.h"
#include "tcos/COSPackage.h"
#include "tcos/COSPackageInfo.h"
#include "tcos/COSRegistrar.h"
#include "tcos/HostFaults.h"

namespace {
// Constructors raise these counts and destructors lower them, so a count that does not return to
// its earlier value points to a leaked object. They are atomic because objects may be made and
// destroyed on different threads.
std::atomic<std::size_t> liveSignatures{0};
std::atomic<std::size_t> liveMethods{0};
std::atomic<std::size_t> liveClassInfos{0};
std::atomic<std::size_t> livePackages{0};
}  // namespace

COSError::COSError(const std::string& message) : std::runtime_error(message) {}

void cosRaiseError(const std::string& message) {
    throw COSError(message);
}

// Interned names

COSInternedBase::COSInternedBase(std::string text) : text_(std::move(text)) {}
const std::string& COSInternedBase::text() const {
    return text_;
}
const char* COSInternedBase::c_str() const {
    return text_.c_str();
}

COSInterned makeInterned(const std::string& text) {
    // The mutex and the table are allocated once and never freed, so interned names stay valid
    // even while static objects are destroyed at exit.
    static std::mutex* mutex = new std::mutex;
    static auto* table = new std::map<std::string, std::unique_ptr<COSInternedBase>>;
    std::lock_guard<std::mutex> lock(*mutex);
    // The lookup inserts an empty entry for a new text, which is filled just below. Asking for
    // "double" twice thus returns the same address, and comparing pointers is enough to compare
    // names.
    auto& entry = (*table)[text];
    if (!entry)
        entry = std::make_unique<COSInternedBase>(text);
    return entry.get();
}

// Signatures

COSMethodSignature::COSMethodSignature() {
    ++liveSignatures;
}
COSMethodSignature::~COSMethodSignature() {
    --liveSignatures;
}
COSMethodSignature* COSMethodSignature::createMethodSignature() {
    // The constructor is protected, so code outside the class gets its signatures here; the caller
    // owns the result.
    return new COSMethodSignature;
}
void COSMethodSignature::addInputType(COSInterned type) {
    inputs_.push_back(type);
}
void COSMethodSignature::addOutputType(COSInterned type) {
    outputs_.push_back(type);
}
COSInterned COSMethodSignature::getInputType(std::size_t index) const {
    // Indexes start at 0: with two inputs, index 2 raises "Signature has no input 2".
    if (index >= inputs_.size())
        cosRaiseError("Signature has no input " + std::to_string(index));
    return inputs_[index];
}
COSInterned COSMethodSignature::getOutputType(std::size_t index) const {
    if (index >= outputs_.size())
        cosRaiseError("Signature has no output " + std::to_string(index));
    return outputs_[index];
}
std::size_t COSMethodSignature::inputCount() const {
    return inputs_.size();
}
std::size_t COSMethodSignature::outputCount() const {
    return outputs_.size();
}
std::size_t COSMethodSignature::liveCount() {
    return liveSignatures;
}

// Method descriptions

COSMethodInfo::COSMethodInfo() {
    ++liveMethods;
}
COSMethodInfo::~COSMethodInfo() {
    --liveMethods;
}
int COSMethodInfo::getAccess() const {
    return 0;
}
int COSMethodInfo::getExtendedAccess() const {
    return 0;
}
bool COSMethodInfo::isStatic() const {
    return false;
}
std::size_t COSMethodInfo::liveCount() {
    return liveMethods;
}

// Class descriptions: the host's defaults differ from what the bindings answer, so a missing override
// shows.

COSClassInfo::COSClassInfo() {
    ++liveClassInfos;
}
COSClassInfo::~COSClassInfo() {
    --liveClassInfos;
}
const char* COSClassInfo::getDescription() const {
    return "";
}
const char* COSClassInfo::getDetailedDescription() const {
    return "";
}
int COSClassInfo::getAccess() const {
    return 0;
}
int COSClassInfo::classInfoOption1() const {
    return -1;
}
void COSClassInfo::updateInstance(void*) {}
bool COSClassInfo::classInfoOption2() const {
    return false;
}
bool COSClassInfo::isHidden() const {
    return false;
}
bool COSClassInfo::isPropertyNameReservedByThisClass(const char*) const {
    return false;
}
bool COSClassInfo::classInfoOption3() const {
    return false;
}
bool COSClassInfo::classInfoOption4() const {
    return true;
}
bool COSClassInfo::classInfoOption5() const {
    return false;
}
bool COSClassInfo::isHandleCompatible() const {
    return false;
}
bool COSClassInfo::isEnumeration() const {
    return false;
}
int COSClassInfo::classInfoOption6() const {
    return 0;
}
int COSClassInfo::classInfoOption7() const {
    return 1;
}
bool COSClassInfo::areChildrenSaved() const {
    return false;
}
bool COSClassInfo::classInfoOption8() const {
    return true;
}
bool COSClassInfo::useClassDefaultsOnLoad() const {
    return false;
}
void* COSClassInfo::operator new(std::size_t size) {
    // Asking also counts the call, so a test can choose which allocation fails. Both forms of new
    // use the name "allocate" and so share that count.
    if (tcos::HostFaults::shouldFail("allocate"))
        throw std::bad_alloc();
    void* memory = std::malloc(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}
void* COSClassInfo::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // As this form is noexcept, a null result makes the new expression skip the constructor and
    // yield null, and the live count stays unchanged.
    if (tcos::HostFaults::shouldFail("allocate"))
        return nullptr;
    return std::malloc(size);
}
void COSClassInfo::operator delete(void* memory) noexcept {
    // Pairs with the malloc in both forms of new; a change of allocator must be made in all three
    // places.
    std::free(memory);
}
std::size_t COSClassInfo::liveCount() {
    return liveClassInfos;
}

// Packages

COSPackageInfo::COSPackageInfo() {
    ++livePackages;
}
COSPackageInfo::~COSPackageInfo() {
    --livePackages;
}
int COSPackageInfo::getMethodSelector() const {
    return 0;
}
std::size_t COSPackageInfo::liveCount() {
    return livePackages;
}

void COSPackage::addPackage(COSPackageInfo* package) {
    if (package == nullptr)
        cosRaiseError("addPackage: no package");
    // Ownership is taken before anything else can throw, so an error on the way destroys the
    // package.
    std::unique_ptr<COSPackageInfo> owned(package);
    // The name is copied, since the text returned by getName belongs to a description that may be
    // destroyed or moved below.
    std::string name = owned->getName();
    auto& registry = tcos::Registry::instance();
    if (registry.findPackage(name) != nullptr)
        return;  // the first registration stays; the duplicate is destroyed
    auto entry = std::make_unique<tcos::Registry::Package>();
    entry->name = name;
    entry->info = std::move(owned);
    // The registrar holds only the name, by which `addClass` later finds this entry again. The
    // package is not asked for its classes here.
    entry->registrar = std::make_unique<COSRegistrar>(name);
    registry.packages.push_back(std::move(entry));
}

// Registrar

COSRegistrar::COSRegistrar(std::string packageName) : packageName_(std::move(packageName)) {}

const std::string& COSRegistrar::packageName() const {
    return packageName_;
}

void COSRegistrar::addClass(COSClassInfo* classInfo, int option) {
    if (classInfo == nullptr)
        cosRaiseError("addClass: no class description");
    // Each error raised below still destroys the description, because it is released only when the
    // class object is made.
    std::unique_ptr<COSClassInfo> owned(classInfo);
    auto& registry = tcos::Registry::instance();
    auto* package = registry.findPackage(packageName_);
    if (package == nullptr)
        cosRaiseError("addClass: package " + packageName_ + " is not registered");
    // Package "vyrimport" and class "Body" give "vyrimport.Body", so two packages may use the same
    // short class name.
    COSInterned name = makeInterned(packageName_ + "." + owned->getName());
    if (registry.classes.count(name) != 0)
        cosRaiseError("addClass: class " + name->text() + " exists already");
    package->classes.push_back(std::make_unique<COSClass>(name, owned.release(), option));
    // The map only points to the class, which the package's list owns. The list holds pointers, so
    // the class keeps its address when the list grows. An entry must not outlive its package.
    registry.classes[name] = package->classes.back().get();
}
