/*
 * Counts toolkit operations by name in one process-wide map, with a mutex held for each update and
 * lookup.
 */
#include "vyr_toolkit/ToolkitCalls.h"

#include <map>
#include <mutex>

namespace vyr_toolkit {
namespace {

struct Counts {
    std::mutex mutex;
    std::map<std::string, std::size_t> perOperation;
};

// Built on first use, so recording works even during static initialisation elsewhere.
Counts& counts() {
    static Counts value;
    return value;
}

}  // namespace

void ToolkitCalls::record(const std::string& operation) {
    Counts& c = counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.perOperation[operation];
}

std::size_t ToolkitCalls::count(const std::string& operation) {
    Counts& c = counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    // Uses find because operator[] would add an entry for a name that was only asked about.
    auto it = c.perOperation.find(operation);
    return it == c.perOperation.end() ? 0 : it->second;
}

}  // namespace vyr_toolkit
