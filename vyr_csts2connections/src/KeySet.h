#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The set of key texts of a list of constraints; equal texts count once. A list holds two or three
// constraints, so the texts sit sorted in one vector rather than in a tree of nodes.
class KeySet {
  public:
    using const_iterator = std::vector<std::string>::const_iterator;

    void insert(std::string key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at == keys_.end() || *at != key)
            keys_.insert(at, std::move(key));
    }
    const_iterator find(std::string_view key) const {
        auto at = std::lower_bound(
            keys_.begin(), keys_.end(), key,
            [](const std::string& k, std::string_view text) { return std::string_view(k) < text; });
        return at != keys_.end() && std::string_view(*at) == key ? at : keys_.end();
    }
    const_iterator begin() const { return keys_.begin(); }
    const_iterator end() const { return keys_.end(); }

  private:
    std::vector<std::string> keys_;
};

inline KeySet keySetOf(const std::vector<Constraint>& list) {
    KeySet keys;
    for (const Constraint& c : list) {
        keys.insert(c.getConstraintType());
    }
    return keys;
}

// True when the set equals one of the candidate sets, each written as a list of texts (a text may
// repeat). Compared in place: the rules run once per group and should not allocate.
inline bool matchesAny(const KeySet& keys,
                       std::initializer_list<std::initializer_list<std::string_view>> candidates) {
    for (const auto& candidate : candidates) {
        bool allInKeys = true;
        for (std::string_view text : candidate) {
            allInKeys = allInKeys && keys.find(text) != keys.end();
        }
        bool allInCandidate = allInKeys;
        for (auto key = keys.begin(); allInCandidate && key != keys.end(); ++key) {
            bool found = false;
            for (std::string_view text : candidate) {
                found = found || std::string_view(*key) == text;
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
