/*
 * Counts live objects per kind and in total. A LiveCounter adds one when constructed or copied and
 * removes one when destroyed, while LiveObjects reads the same mutex-guarded table.
 */
#include "vyr_toolkit/LiveCounter.h"

#include "vyr_toolkit/LiveObjects.h"

#include <map>
#include <mutex>

namespace vyr_toolkit {
namespace {

struct Counts {
    std::mutex mutex;
    std::map<std::string, std::size_t> perKind;
    std::size_t total = 0;
};

Counts& counts() {
    // The table is created during the first counter's construction, so it outlives a static object
    // that contains that counter.
    static Counts value;
    return value;
}

void change(const char* kind, bool up) {
    Counts& c = counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The first use of a kind inserts it with count 0. Later it may fall back to 0 but its entry
    // stays.
    std::size_t& n = c.perKind[kind];
    if (up) {
        ++n;
        ++c.total;
    } else {
        --n;
        --c.total;
    }
}

}  // namespace

LiveCounter::LiveCounter(const char* kind) : kind_(kind) {
    change(kind_, true);
}

LiveCounter::LiveCounter(const LiveCounter& other) : kind_(other.kind_) {
    // A copy is another live object, and its destructor will subtract one.
    change(kind_, true);
}

// The object keeps its own kind: assignment copies values, not identity.
LiveCounter& LiveCounter::operator=(const LiveCounter&) {
    return *this;
}

LiveCounter::~LiveCounter() {
    change(kind_, false);
}

std::size_t LiveObjects::count(const std::string& kind) {
    Counts& c = counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.perKind.find(kind);
    return it == c.perKind.end() ? 0 : it->second;
}

std::size_t LiveObjects::total() {
    Counts& c = counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.total;
}

}  // namespace vyr_toolkit
