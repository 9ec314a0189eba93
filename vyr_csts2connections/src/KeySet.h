#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <cstddef>
#include <vector>

#include "KeyRank.h"
#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// Key texts are eight characters: compared as one 64-bit word, with no call to compare bytes.
inline bool sameKeyText(std::string_view a, std::string_view b) {
    if (a.size() != 8 || b.size() != 8) {
        return a == b;
    }
    std::uint64_t wordA = 0;
    std::uint64_t wordB = 0;
    std::memcpy(&wordA, a.data(), 8);
    std::memcpy(&wordB, b.data(), 8);
    return wordA == wordB;
}

// The set of key texts of a list of constraints; equal texts count once. The rules read lists of
// two or three, and no candidate set has more than a few texts: the set keeps up to eight in place
// and only notes that there were more, which no candidate equals. The texts are views of the
// library's table of key texts, so building the set makes no text.
class KeySet {
  public:
    static constexpr std::size_t kCapacity = 8;

    void insert(std::string_view key) {
        if (contains(key)) {
            return;
        }
        if (count_ == kCapacity) {
            overflow_ = true;
            return;
        }
        keys_[count_++] = key;
    }
    bool contains(std::string_view key) const {
        for (std::size_t i = 0; i < count_; ++i) {
            if (sameKeyText(keys_[i], key))
                return true;
        }
        return false;
    }
    bool overflowed() const { return overflow_; }
    const std::string_view* begin() const { return keys_; }
    const std::string_view* end() const { return keys_ + count_; }

  private:
    std::string_view keys_[kCapacity];
    std::size_t count_ = 0;
    bool overflow_ = false;
};

inline KeySet keySetOf(const std::vector<Constraint>& list) {
    KeySet keys;
    for (const Constraint& c : list) {
        keys.insert(keyTextOf(keyRankOf(c)));
    }
    return keys;
}

// True when the set equals one of the candidate sets, each written as a list of texts (a text may
// repeat). Compared in place: the rules run once per group and should not allocate.
inline bool matchesAny(const KeySet& keys,
                       std::initializer_list<std::initializer_list<std::string_view>> candidates) {
    if (keys.overflowed()) {
        return false;
    }
    for (const auto& candidate : candidates) {
        bool allInKeys = true;
        for (std::string_view text : candidate) {
            allInKeys = allInKeys && keys.contains(text);
        }
        bool allInCandidate = allInKeys;
        for (auto key = keys.begin(); allInCandidate && key != keys.end(); ++key) {
            bool found = false;
            for (std::string_view text : candidate) {
                found = found || sameKeyText(*key, text);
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
