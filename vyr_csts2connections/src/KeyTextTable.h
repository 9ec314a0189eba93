#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The constraints of one group filed by key text, in key-text order. A group holds a handful of
// kinds, so a sorted vector serves better than a tree of nodes; the constraints are the group's own,
// held by address.
class KeyTextTable {
  public:
    using Entry = std::pair<std::string, std::vector<const Constraint*>>;

    // The entry of `key`, made empty when there is none.
    std::vector<const Constraint*>& entry(std::string key) {
        auto at = lowerBound(key);
        if (at == entries_.end() || at->first != key)
            at = entries_.insert(at, Entry{std::move(key), {}});
        return at->second;
    }

    // The entry of `key`, or null. Entries are never removed (an emptied one counts as absent), so
    // the address of one stays valid while others are changed.
    std::vector<const Constraint*>* find(std::string_view key) {
        auto at = lowerBound(key);
        return at != entries_.end() && std::string_view(at->first) == key ? &at->second : nullptr;
    }

    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry>::iterator lowerBound(std::string_view key) {
        return std::lower_bound(
            entries_.begin(), entries_.end(), key,
            [](const Entry& entry, std::string_view k) { return std::string_view(entry.first) < k; });
    }

    std::vector<Entry> entries_;
};

}  // namespace csts2connections
}  // namespace vyr
