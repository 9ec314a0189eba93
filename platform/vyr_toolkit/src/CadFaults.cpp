/*
 * Keeps one process-wide table of scheduled failures and call counts, both keyed by operation name
 * and guarded by one mutex. An operation is armed through throwNext, failNext or throwAfter. When
 * it then runs, enter counts the call and throws if a throwing fault is due, while statusOf
 * returns a due error status. An operation holds one scheduled fault at a time, so arming it again
 * replaces the former one.
 */
#include "vyr_toolkit/CadFaults.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace vyr_toolkit {
namespace {

struct Due {
    bool throws = true;
    VyrtError status = VYRT_UNKNOWN_ERROR;
    int count = 0;
    int passFirst = 0;
};

struct Table {
    std::mutex mutex;
    std::map<std::string, Due> due;
    std::map<std::string, int> calls;
};

Table& table() {
    static Table t;
    return t;
}

// Takes one due fault of the wanted kind, if any.
bool take(const std::string& operation, bool throws, VyrtError& status) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.due.find(operation);
    // A fault of the other kind stays untouched, so enter cannot use up one that is meant for
    // statusOf.
    if (it == t.due.end() || it->second.throws != throws)
        return false;
    // With passFirst 2 and count 1, two calls pass, the third takes the fault and the entry is
    // erased.
    if (it->second.passFirst > 0) {
        --it->second.passFirst;
        return false;
    }
    status = it->second.status;
    if (--it->second.count <= 0)
        t.due.erase(it);
    return true;
}

}  // namespace

void CadFaults::throwNext(const std::string& operation, int count) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due[operation] = Due{true, VYRT_UNKNOWN_ERROR, count};
}

void CadFaults::failNext(const std::string& operation, VyrtError status, int count) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due[operation] = Due{false, status, count};
}

void CadFaults::throwAfter(const std::string& operation, int passFirst, int count) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due[operation] = Due{true, VYRT_UNKNOWN_ERROR, count, passFirst};
}

int CadFaults::calls(const std::string& operation) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.calls.find(operation);
    return it == t.calls.end() ? 0 : it->second;
}

void CadFaults::resetCalls() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.calls.clear();
}

void CadFaults::clear() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due.clear();
}

void CadFaults::enter(const std::string& operation) {
    {
        // This scope releases the mutex before take locks it again; std::mutex is not recursive,
        // so holding it across that call would deadlock.
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        ++t.calls[operation];
    }
    VyrtError ignored;
    if (take(operation, true, ignored))
        throw std::runtime_error(operation + " failed");
}

VyrtError CadFaults::statusOf(const std::string& operation) {
    VyrtError status = VYRT_NO_ERROR;
    return take(operation, false, status) ? status : VYRT_NO_ERROR;
}

}  // namespace vyr_toolkit
