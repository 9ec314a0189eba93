#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <cstddef>
#include <vector>

#include "KeyRank.h"
#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The set of key ranks of a list of constraints; equal ranks count once. The rules read lists of
// two or three, and no candidate set has more than a few kinds: the set keeps up to eight in place
// and only notes that there were more, which no candidate equals.
class KeySet {
  public:
    static constexpr std::size_t kCapacity = 8;

    void insert(KeyRank key) {
        if (contains(key)) {
            return;
        }
        if (count_ == kCapacity) {
            overflow_ = true;
            return;
        }
        keys_[count_++] = key;
    }
    bool contains(KeyRank key) const {
        for (std::size_t i = 0; i < count_; ++i) {
            if (keys_[i] == key)
                return true;
        }
        return false;
    }
    bool overflowed() const { return overflow_; }
    const KeyRank* begin() const { return keys_; }
    const KeyRank* end() const { return keys_ + count_; }

  private:
    KeyRank keys_[kCapacity] = {};
    std::size_t count_ = 0;
    bool overflow_ = false;
};

inline KeySet keySetOf(const std::vector<Constraint>& list) {
    KeySet keys;
    for (const Constraint& c : list) {
        keys.insert(keyRankOf(c));
    }
    return keys;
}

// True when the set equals one of the candidate sets, each written as a list of kinds (a kind may
// repeat, and no candidate lists more than kCapacity). Compared in place: the rules run once per
// group and should not allocate.
inline bool matchesAny(const KeySet& keys, std::initializer_list<std::initializer_list<KeyRank>> candidates) {
    if (keys.overflowed()) {
        return false;
    }
    for (const auto& candidate : candidates) {
        bool allInKeys = true;
        for (KeyRank rank : candidate) {
            allInKeys = allInKeys && keys.contains(rank);
        }
        bool allInCandidate = allInKeys;
        for (auto key = keys.begin(); allInCandidate && key != keys.end(); ++key) {
            bool found = false;
            for (KeyRank rank : candidate) {
                found = found || *key == rank;
            }
            allInCandidate = found;
        }
        if (allInCandidate) {
            return true;
        }
    }
    return false;
}

}  // namespace csts2connections
}  // namespace vyr
