#include "DeferredRelease.h"

#include <vector>

namespace sldwks2mb {

namespace {

std::vector<com::ComPtr<IUnknown>>& deferred() {
    static std::vector<com::ComPtr<IUnknown>> objects;
    return objects;
}

std::vector<com::ComPtr<IUnknown>>& kept() {
    static auto* objects = new std::vector<com::ComPtr<IUnknown>>();
    return *objects;
}

}  // namespace

void KeepForItsSource(com::ComPtr<IUnknown> object) {
    kept().push_back(std::move(object));
}

std::size_t ObjectsKeptForTheirSources() {
    return kept().size();
}

void ReleaseAfterThisCall(com::ComPtr<IUnknown> object) {
    deferred().push_back(std::move(object));
}

void ReleaseDeferredObjects() {
    // Released outside the list, since a release may run code that defers again.
    std::vector<com::ComPtr<IUnknown>> objects;
    objects.swap(deferred());
}

}  // namespace sldwks2mb
