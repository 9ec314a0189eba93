#include "vyr_toolkit/LiveCounter.h"

namespace vyr_toolkit {
namespace {
std::atomic<long long>& total() {
    static std::atomic<long long> value{0};
    return value;
}
}  // namespace

std::size_t liveObjectCount() {
    return static_cast<std::size_t>(total().load());
}

void addLiveObject(int delta) {
    total() += delta;
}

}  // namespace vyr_toolkit
