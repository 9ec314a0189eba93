#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// The set of key texts of a list of constraints; equal texts count once.
using KeySet = std::set<std::string>;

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
                       std::initializer_list<std::initializer_list<const char*>> candidates) {
    for (const auto& candidate : candidates) {
        bool allInKeys = true;
        for (const char* text : candidate) {
            allInKeys = allInKeys && keys.find(text) != keys.end();
        }
        bool allInCandidate = allInKeys;
        for (auto key = keys.begin(); allInCandidate && key != keys.end(); ++key) {
            bool found = false;
            for (const char* text : candidate) {
                found = found || *key == text;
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
