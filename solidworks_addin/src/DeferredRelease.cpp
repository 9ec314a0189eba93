#include "DeferredRelease.h"

#include <vector>

namespace sldwks2mb {

namespace {

std::vector<com::ComPtr<IUnknown>>& deferred() {
    static std::vector<com::ComPtr<IUnknown>> objects;
    return objects;
}

}  // namespace

void ReleaseAfterThisCall(com::ComPtr<IUnknown> object) {
    deferred().push_back(std::move(object));
}

void ReleaseDeferredObjects() {
    // Released outside the list, since a release may run code that defers again.
    std::vector<com::ComPtr<IUnknown>> objects;
    objects.swap(deferred());
}

}  // namespace sldwks2mb
