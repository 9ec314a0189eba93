/*
 * Makes chosen host operations fail on request. HostHarness stores the requests in one
 * mutex-guarded plan, and operations ask shouldFail, leaving it to the caller to raise the error.
 * A countdown fires once, while a per-object entry lasts until clearFailures.
 */
#include "tcos/HostFaults.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tcos/HostHarness.h"

namespace tcos {
namespace {

struct Plan {
    std::mutex mutex;
    std::map<std::string, int> countdown;  // operation -> calls left before the failing one
    std::set<std::pair<std::string, const void*>> perObject;
};

Plan& plan() {
    static Plan* value = new Plan;
    return *value;
}

}  // namespace

bool HostFaults::shouldFail(const char* operation, const void* target) {
    Plan& p = plan();
    std::lock_guard<std::mutex> lock(p.mutex);
    // Returns before the countdown is touched, so a per-object failure uses up no count.
    if (target != nullptr && p.perObject.count({operation, target}) != 0)
        return true;
    auto it = p.countdown.find(operation);
    if (it == p.countdown.end())
        return false;
    // With nth = 3 the count goes 2, 1, 0: the third call fails, the entry is erased and the
    // fourth call passes.
    if (--it->second > 0)
        return false;
    p.countdown.erase(it);
    return true;
}

void HostHarness::failOperation(const std::string& operation, int nth) {
    Plan& p = plan();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.countdown[operation] = nth < 1 ? 1 : nth;
}

void HostHarness::failOperationOn(const std::string& operation, const void* target) {
    Plan& p = plan();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.perObject.insert({operation, target});
}

void HostHarness::clearFailures() {
    Plan& p = plan();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.countdown.clear();
    p.perObject.clear();
}

}  // namespace tcos
