#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The constraints an engine was given, in the order added, kept in chunks of fixed capacity: adding
// one never moves the others, and they lie side by side in memory the way they came.
class ConstraintStore {
  public:
    template <typename C>
    std::size_t add(C&& constraint) {
        if (chunks_.empty() || chunks_.back().size() == kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunk);
        }
        chunks_.back().push_back(std::forward<C>(constraint));
        return (chunks_.size() - 1) * kChunk + chunks_.back().size() - 1;
    }
    const Constraint& operator[](std::size_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    Constraint& operator[](std::size_t index) { return chunks_[index / kChunk][index % kChunk]; }

  private:
    static constexpr std::size_t kChunk = 512;
    std::vector<std::vector<Constraint>> chunks_;
};

}  // namespace csts2connections
}  // namespace vyr
