/*
 * Keeps one table of planned failures by function name for the whole process, guarded by a mutex,
 * from which a function takes its failure when it runs.
 */
#include "com/ComFaults.h"

#include <map>
#include <mutex>

namespace com {
namespace {

struct Due {
    HRESULT result = E_FAIL;
    int count = 0;
};

struct FaultTable {
    std::mutex mutex;
    std::map<std::string, Due> due;
};

FaultTable& table() {
    static FaultTable t;
    return t;
}

}  // namespace

void ComFaults::failNext(const std::string& function, HRESULT result, int count) {
    FaultTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due[function] = Due{result, count};
}

void ComFaults::clear() {
    FaultTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.due.clear();
}

bool ComFaults::take(const std::string& function, HRESULT& result) {
    FaultTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.due.find(function);
    if (it == t.due.end() || it->second.count <= 0)
        return false;
    result = it->second.result;
    // With a count of 2, the first take leaves 1 and the second erases the entry; a third returns
    // false and leaves result untouched.
    if (--it->second.count == 0)
        t.due.erase(it);
    return true;
}

}  // namespace com
