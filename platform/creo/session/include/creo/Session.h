#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "creo/CallRecord.h"
#include "creo/CallSlot.h"
#include "creo/Failures.h"
#include "creo/MessageLog.h"
#include "creo/Model.h"
#include "creo/PointerTable.h"

struct CreoConstraintHandle;  // the toolkit's

namespace creo {

// One call of a file exporter, as the session received it.
struct ExportCall {
    std::string call;
    std::string model;     // the model's name
    std::string fileName;  // as written on disk (UTF-8)
    int type = 0;
    double quality[3] = {0, 0, 0};
    int flags = 0;
    double chordHeight = 0;
    double angleControl = 0;
    Matrix4 transform = identityMatrix();
    bool written = false;
};

// One mass-property query, with what was passed.
struct MassCall {
    std::string call;
    std::string model;
    bool withDensity = false;
    int mode = 0;
    double density = 0;
    bool csysNamed = false;
};

// The CAD session behind the toolkit functions: models, the current model, the message area, the
// exporters' record, failures on demand and the count of what the toolkit allocated.
//
// The toolkit functions work on the session made last that is still alive (one per process at a
// time; a test makes its own).
class VYR_VISIBLE Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session* current();

    Model& addPart(const std::wstring& name, UnitSystem units = {});
    Model& addAssembly(const std::wstring& name, UnitSystem units = {});
    Model* findModel(const std::wstring& name);
    // The model behind a handle, or null when the handle names no model of this session. Nearly
    // every call asks, mostly for the model asked for last; models stay as long as the session, so
    // the last one found needs no second lookup.
    Model* model(ProMdl handle) const {
        if (handle != lastModel_) {
            if (handle == nullptr || modelHandles_.find(handle) == nullptr)
                return nullptr;
            lastModel_ = handle;
        }
        return reinterpret_cast<Model*>(handle);
    }
    std::size_t modelCount() const { return models_.size(); }

    void setCurrentModel(Model* model) { currentModel_ = model; }
    Model* currentModel() const { return currentModel_; }

    Failures& failures() { return failures_; }
    MessageLog& messages() { return messages_; }
    const std::vector<ExportCall>& exportCalls() const { return exportCalls_; }
    const std::vector<MassCall>& massCalls() const { return massCalls_; }
    // How often a toolkit function was called.
    std::size_t callCount(std::string_view call) const;
    // From now on (true) every call is recorded with its place in the caller, the records of an
    // earlier recording dropped; false stops recording. Costs a stack walk per call, so off by
    // default.
    void recordCalls(bool on);
    const std::vector<CallRecord>& recordedCalls() const { return recorded_; }

    // Toolkit allocations not freed yet, in all or of one kind ("array", "verstamp", ...).
    std::size_t liveAllocations() const { return live_.size(); }
    std::size_t liveAllocations(const std::string& kind) const;
    std::size_t totalAllocations() const { return totalAllocations_; }

    // Used by the toolkit functions. `objectKey` names the object for failures that are due on one
    // object only; it is made only while some failure is due, so counting a call stays cheap.
    template <class ObjectKey>
    ProError enter(const CallSlot& slot, ObjectKey&& objectKey) {
        if (slot.index() >= callCounts_.size())
            callCounts_.resize(CallSlot::count());
        ++callCounts_[slot.index()];
        if (recording_)
            recordCall(slot.call());
        if (failures_.empty())
            return PRO_TK_NO_ERROR;
        return failures_.check(slot.call(), std::function<std::string()>(std::forward<ObjectKey>(objectKey)));
    }
    // `release` frees the allocation when the session ends with it still alive (a release call made
    // to fail keeps it); null leaves it to the caller.
    void track(const void* allocation, const char* kind, void (*release)(const void*) = nullptr);
    bool untrack(const void* allocation);
    bool tracked(const void* allocation) const { return live_.find(allocation) != nullptr; }
    // The handle of a constraint, null until one is made. A handle is made at the first query of its
    // constraint and handed out again by later ones (live while an array holds it), so that a query
    // allocates no handles; the session deletes them.
    CreoConstraintHandle*& constraintHandle(const Constraint* constraint) {
        return constraintHandles_[constraint];
    }
    void recordExport(ExportCall call) { exportCalls_.push_back(std::move(call)); }
    void recordMass(MassCall call) { massCalls_.push_back(std::move(call)); }

  private:
    Model& addModel(const std::wstring& name, int type, UnitSystem units);
    void recordCall(const char* call);

    std::vector<std::unique_ptr<Model>> models_;
    PointerTable<bool> modelHandles_;
    mutable ProMdl lastModel_ = nullptr;
    Model* currentModel_ = nullptr;
    Failures failures_;
    MessageLog messages_;
    std::vector<ExportCall> exportCalls_;
    std::vector<MassCall> massCalls_;
    std::vector<std::size_t> callCounts_;  // by call slot
    bool recording_ = false;
    std::vector<CallRecord> recorded_;
    std::unordered_map<std::string, std::size_t> recordedCounts_;
    struct Allocation {
        const char* kind = nullptr;
        void (*release)(const void*) = nullptr;
    };
    PointerTable<Allocation> live_;
    PointerTable<CreoConstraintHandle*> constraintHandles_;
    std::size_t totalAllocations_ = 0;
    Session* previous_ = nullptr;
};

// Metres in one unit of the given length unit name (Creo's short names), 0 when unknown.
VYR_VISIBLE double metresPerLengthUnit(const std::wstring& unit);

}  // namespace creo
