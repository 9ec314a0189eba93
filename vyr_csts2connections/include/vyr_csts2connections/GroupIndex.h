#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vyr {
namespace csts2connections {

// Group numbers by a hash of their two instance paths, in one open-addressing table: finding the
// group of an added constraint allocates nothing and follows no node pointers. Hashes may collide;
// the caller tells the groups under one hash apart.
class GroupIndex {
  public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // The first group filed under `hash` for which `matches(group)` holds, or kNone.
    template <typename Matches>
    std::size_t find(std::uint64_t hash, Matches matches) const {
        if (slots_.empty()) {
            return kNone;
        }
        for (std::size_t at = home(hash);; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.group == kNone) {
                return kNone;
            }
            if (slot.hash == hash && matches(slot.group)) {
                return slot.group;
            }
        }
    }

    void insert(std::uint64_t hash, std::size_t group) {
        // At most half full, so a search meets an empty slot soon.
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
        }
        place(Slot{hash, group});
        ++used_;
    }

  private:
    struct Slot {
        std::uint64_t hash;
        std::size_t group;
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint64_t hash) const {
        return static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15ull) >> 32) & mask();
    }
    void place(const Slot& slot) {
        std::size_t at = home(slot.hash);
        while (slots_[at].group != kNone) {
            at = (at + 1) & mask();
        }
        slots_[at] = slot;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() < 16 ? 32 : slots_.size() * 2, Slot{0, kNone});
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.group != kNone) {
                place(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace csts2connections
}  // namespace vyr
