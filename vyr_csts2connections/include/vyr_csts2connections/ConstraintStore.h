#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The constraints an engine was given, in the order added, kept in chunks of fixed capacity: adding
// one never moves the others, and they lie side by side in memory the way they came. Beside each
// sits the index of the next constraint of its group, so that groups are chains through the store.
class ConstraintStore {
  public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    template <typename C>
    std::size_t add(C&& constraint) {
        if (chunks_.empty() || chunks_.back().size() == kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunk);
        }
        chunks_.back().emplace_back(std::forward<C>(constraint));
        return (chunks_.size() - 1) * kChunk + chunks_.back().size() - 1;
    }
    const Constraint& operator[](std::size_t index) const { return entry(index).constraint; }
    Constraint& operator[](std::size_t index) { return entry(index).constraint; }
    // The next constraint of the same group, or kNone.
    std::size_t next(std::size_t index) const { return entry(index).next; }
    void setNext(std::size_t index, std::size_t next) { entry(index).next = next; }

  private:
    struct Entry {
        // Made in place from the caller's constraint: one copy (or move), no temporary.
        explicit Entry(const Constraint& from) : constraint(from) {}
        explicit Entry(Constraint&& from) : constraint(std::move(from)) {}
        Constraint constraint;
        std::size_t next = kNone;
    };
    static constexpr std::size_t kChunk = 512;

    const Entry& entry(std::size_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    Entry& entry(std::size_t index) { return chunks_[index / kChunk][index % kChunk]; }

    std::vector<std::vector<Entry>> chunks_;
};

}  // namespace csts2connections
}  // namespace vyr
