/*
 * Keeps the state behind the toolkit calls: models, live allocations, constraint handles and call
 * counts. Creating a session makes it current, and destroying it brings back the one before, so
 * sessions should be nested like a stack. Call slots are shared by all sessions and give each
 * counted call an index, which a session uses for its own counts. When recording is on, calls can
 * also be listed with the place they came from.
 */
#include "creo/Session.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "Internal.h"
#include "platform/CodePage.h"

namespace creo {

namespace {

Session* currentSession = nullptr;

// The names of the call slots taken, by index. Slots are taken while functions first run, possibly
// on several threads.
std::mutex slotsMutex;
// A static inside the function exists from its first use, even for a slot made during static
// initialization. Callers hold slotsMutex while using the vector.
std::vector<const char*>& slotNames() {
    static std::vector<const char*> names;
    return names;
}

// The first return address on the stack outside this library: the place that called the toolkit.
std::string callerOutsideToolkit() {
    Dl_info own{};
    // The address of a function in this library gives the library's load base, which the loop
    // compares with that of each frame.
    if (::dladdr(reinterpret_cast<void*>(&Session::current), &own) == 0)
        return std::string();
    void* frames[32];
    const int count = ::backtrace(frames, 32);
    // Frame 0 is this function itself. At most 32 frames are searched, and if none lies outside
    // the result is empty.
    for (int i = 1; i < count; ++i) {
        Dl_info where{};
        if (::dladdr(frames[i], &where) == 0 || where.dli_fbase == own.dli_fbase)
            continue;
        std::string module = where.dli_fname ? where.dli_fname : "?";
        // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
        // name.
        module = module.substr(module.find_last_of('/') + 1);
        char offset[32];
        // The offset from the load base is the same in each run, unlike the address. A frame at
        // 0x7f0000001a2b in a module based at 0x7f0000000000 gives +0x1a2b.
        std::snprintf(offset, sizeof offset, "+0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(frames[i]) -
                                                      reinterpret_cast<std::uintptr_t>(where.dli_fbase)));
        return module + offset;
    }
    return std::string();
}

}  // namespace

CallSlot::CallSlot(const char* call) : call_(call) {
    std::lock_guard<std::mutex> lock(slotsMutex);
    // Names are only ever appended, so an index stays valid for the rest of the process.
    index_ = slotNames().size();
    slotNames().push_back(call);
}

std::size_t CallSlot::count() {
    std::lock_guard<std::mutex> lock(slotsMutex);
    return slotNames().size();
}

const char* CallSlot::nameOf(std::size_t index) {
    std::lock_guard<std::mutex> lock(slotsMutex);
    return index < slotNames().size() ? slotNames()[index] : "";
}

Session::Session() : previous_(currentSession) {
    currentSession = this;
}

Session::~Session() {
    // Releases what callers left behind. Entries without a release function are only counted, not
    // owned through this table.
    live_.forEach([](const void* allocation, const Allocation& entry) {
        if (entry.release != nullptr)
            entry.release(allocation);
    });
    // Deletes every constraint handle made, including those whose last holder has already let go.
    constraintHandles_.forEach([](const void*, CreoConstraintHandle* handle) { delete handle; });
    if (currentSession == this)
        currentSession = previous_;
}

Session* Session::current() {
    return currentSession;
}

Model& Session::addModel(const std::wstring& name, int type, UnitSystem units) {
    // Each model is allocated on its own, so its address, which serves as the key below, doesn't
    // change when the list grows.
    models_.push_back(std::make_unique<Model>(name, type, std::move(units)));
    Model& model = *models_.back();
    modelHandles_[&model] = true;
    return model;
}

Model& Session::addPart(const std::wstring& name, UnitSystem units) {
    return addModel(name, 2, std::move(units));
}

Model& Session::addAssembly(const std::wstring& name, UnitSystem units) {
    return addModel(name, 1, std::move(units));
}

Model* Session::findModel(const std::wstring& name) {
    for (auto& model : models_)
        if (model->name == name)
            return model.get();
    return nullptr;
}

std::size_t Session::callCount(std::string_view call) const {
    std::size_t count = 0;
    // Several slots can carry the same name, so their counts are added up. Slots taken since this
    // session last grew its counts are simply not reached.
    for (std::size_t slot = 0; slot < callCounts_.size(); ++slot)
        if (call == CallSlot::nameOf(slot))
            count += callCounts_[slot];
    return count;
}

void Session::recordCalls(bool on) {
    recording_ = on;
    // Turning recording on starts afresh, while turning it off keeps what was recorded for
    // reading.
    if (on) {
        recorded_.clear();
        recordedCounts_.clear();
    }
}

void Session::recordCall(const char* call) {
    // The second field numbers calls of the same name from 0, so the third such call gets 2.
    recorded_.push_back({call, recordedCounts_[call]++, callerOutsideToolkit()});
}

void Session::track(const void* allocation, const char* kind, void (*release)(const void*)) {
    if (allocation == nullptr)
        return;  // nothing was allocated
    live_[allocation] = Allocation{kind, release};
    // A running total that untrack() doesn't lower, unlike the number of live entries.
    ++totalAllocations_;
}

// Only forgets the entry and does not run its release function; freeing is up to the caller. The
// result is false for null and for an address that isn't tracked.
bool Session::untrack(const void* allocation) {
    return allocation != nullptr && live_.erase(allocation);
}

std::size_t Session::liveAllocations(const std::string& kind) const {
    std::size_t n = 0;
    live_.forEach([&](const void*, const Allocation& entry) {
        if (kind == entry.kind)
            ++n;
    });
    return n;
}

double metresPerLengthUnit(const std::wstring& unit) {
    static const std::map<std::wstring, double> table = {
        {L"mm", 0.001},  {L"cm", 0.01},   {L"m", 1.0},       {L"km", 1000.0},   {L"in", 0.0254},
        {L"ft", 0.3048}, {L"yd", 0.9144}, {L"mi", 1609.344}, {L"micron", 1e-6}, {L"mil", 2.54e-5},
    };
    auto found = table.find(unit);
    // Zero stands for an unknown unit, so callers must test for it before dividing. Names must
    // match exactly, including case.
    return found == table.end() ? 0.0 : found->second;
}

namespace detail {

std::string narrow(const std::wstring& text) {
    return platform::CodePage::wideToUtf8(text);
}

Model* modelOf(Session& session, ProMdl handle) {
    return session.model(handle);
}

// Gives owner name and id, such as frame:42, or ?:42 when the session doesn't know the owner.
std::string componentKey(const ProModelitem* item) {
    if (item == nullptr)
        return std::string();
    Session* session = Session::current();
    Model* owner = session ? session->model(item->owner) : nullptr;
    return (owner ? owner->narrowName() : std::string("?")) + ":" + std::to_string(item->id);
}

Component* featureOf(Session& session, const ProModelitem* item) {
    if (item == nullptr)
        return nullptr;
    Model* owner = session.model(item->owner);
    return owner ? owner->findFeature(item->id) : nullptr;
}

}  // namespace detail
}  // namespace creo
