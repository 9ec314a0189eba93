#include "vyr_csts2connections/Constraints2Connections.h"

#include "KeyRank.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <string_view>
#include <tuple>

namespace vyr {
namespace csts2connections {

namespace {

struct ParallelRule {
    std::string_view reference;
    std::string_view other;
    // A line against a cylinder axis or a line coincidence is redundant only when coaxial with it:
    // an offset pin or an offset line distance locks the rotation.
    bool coaxialOnly;
};

struct RankedRule {
    KeyRank reference;
    KeyRank other;
    bool coaxialOnly;
};

using Filed = FiledConstraint;

const ParallelRule kParallelRules[] = {
    {"PlnPlnCn", "PlnPlnDt", false}, {"PlnPlnCn", "PlnPlnPl", false}, {"PlnPlnCn", "PlnPlnPp", false},
    {"PlnPlnCn", "PlnPlnAn", false}, {"PlnPlnCn", "LinLinPl", false}, {"PlnPlnDt", "PlnPlnPl", false},
    {"PlnPlnDt", "PlnPlnPp", false}, {"PlnPlnDt", "PlnPlnAn", false}, {"PlnPlnDt", "LinLinPl", false},
    {"CylCylCc", "LinLinCn", true},  {"CylCylCc", "LinLinDt", true},  {"CylCylCc", "LinLinPl", false},
    {"CylCylCc", "PlnPlnPl", false}, {"CylCylCc", "PlnPlnPp", false}, {"LinLinCn", "LinLinPl", false},
    {"LinLinCn", "LinLinDt", true},  {"LinLinDt", "LinLinPl", false}, {"LinLinCn", "PlnPlnPl", false},
    {"LinLinCn", "PlnPlnPp", false},
};

const std::vector<RankedRule>& rankedRules() {
    static const std::vector<RankedRule> rules = [] {
        std::vector<RankedRule> ranked;
        for (const ParallelRule& rule : kParallelRules) {
            ranked.push_back(RankedRule{keyRankOf(rule.reference), keyRankOf(rule.other), rule.coaxialOnly});
        }
        return ranked;
    }();
    return rules;
}

// The first eight bytes of a text, the first the most significant and missing ones zero: numbers
// that order as the texts' beginnings do.
std::uint64_t textPrefix(const std::string& text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return prefix;
}

using FiledRange = std::pair<std::vector<Filed>::iterator, std::vector<Filed>::iterator>;

FiledRange rankRange(std::vector<Filed>& filed, KeyRank rank) {
    return std::equal_range(filed.begin(), filed.end(), Filed{rank, nullptr, false},
                            [](const Filed& a, const Filed& b) { return a.rank < b.rank; });
}

// Drops the live constraints of the rule's other kind that a live constraint of its reference kind
// makes redundant: the other's geometry on either instance is parallel (or coaxial) to the
// reference's geometry there; either side alone can make it so.
bool removeIfParallel(std::vector<Filed>& filed, const RankedRule& rule) {
    const FiledRange references = rankRange(filed, rule.reference);
    const FiledRange others = rankRange(filed, rule.other);
    auto redundantOn = [&](const ConstraintGeometry& ref, const Constraint& candidate) {
        const ConstraintGeometry& geometry = candidate.getGeometryOnInstance(ref.getInstUidPath());
        if (!Constraint::isParallel(geometry.getAxis(), ref.getAxis())) {
            return false;
        }
        return !rule.coaxialOnly ||
               Constraint::isPointOnLine(ref.getPosition(), ref.getAxis(), geometry.getPosition());
    };
    bool removed = false;
    for (auto reference = references.first; reference != references.second; ++reference) {
        if (!reference->live) {
            continue;
        }
        const Constraint& ref = *reference->constraint;
        for (auto other = others.first; other != others.second; ++other) {
            if (other->live && (redundantOn(ref.getGeometryOne(), *other->constraint) ||
                                redundantOn(ref.getGeometryTwo(), *other->constraint))) {
                other->live = false;
                removed = true;
            }
        }
    }
    return removed;
}

}  // namespace

bool Constraints2Connections::GroupOrder::operator<(const GroupOrder& other) const {
    return std::tie(keyText, pathLow, pathHigh) < std::tie(other.keyText, other.pathLow, other.pathHigh);
}

Constraints2Connections::Constraints2Connections() = default;
Constraints2Connections::Constraints2Connections(const Constraints2Connections&) = default;
Constraints2Connections::Constraints2Connections(Constraints2Connections&&) noexcept = default;
Constraints2Connections& Constraints2Connections::operator=(const Constraints2Connections&) = default;
Constraints2Connections& Constraints2Connections::operator=(Constraints2Connections&&) noexcept = default;
Constraints2Connections::~Constraints2Connections() = default;

Constraints2Connections::Group& Constraints2Connections::groupFor(const Constraint& constraint) {
    const std::string& pathOne = constraint.getGeometryOne().getInstUidPath();
    const std::string& pathTwo = constraint.getGeometryTwo().getInstUidPath();
    // The geometries' keys hash their paths already; in either order they name the same group.
    const ConstraintKey key = constraint.getKey();
    const std::uint32_t low = key.one < key.two ? key.one : key.two;
    const std::uint32_t high = key.one < key.two ? key.two : key.one;
    const std::size_t hash = (static_cast<std::size_t>(high) << 32) | low;
    const std::size_t found = groupIndex.find(hash, [&](std::size_t index) {
        const GroupOrder& order = groups[index].order;
        return (order.pathLow == pathOne && order.pathHigh == pathTwo) ||
               (order.pathLow == pathTwo && order.pathHigh == pathOne);
    });
    if (found != GroupIndex::kNone) {
        return groups[found];
    }
    const bool oneFirst = pathOne < pathTwo;
    const std::string& pathLow = oneFirst ? pathOne : pathTwo;
    const std::string& pathHigh = oneFirst ? pathTwo : pathOne;
    groups.push_back(
        Group{GroupOrder{std::to_string(low) + std::to_string(high), pathLow, pathHigh}, key, {}});
    groupIndex.insert(hash, groups.size() - 1);
    // Most pairs are joined by a few constraints: one allocation serves them.
    groups.back().members.reserve(4);
    return groups.back();
}

void Constraints2Connections::add(const Constraint& constraint) {
    file(stored.add(constraint));
}

void Constraints2Connections::add(Constraint&& constraint) {
    file(stored.add(std::move(constraint)));
}

void Constraints2Connections::file(std::size_t index) {
    Constraint& constraint = stored[index];
    Group& group = groupFor(constraint);
    if (!group.members.empty()) {
        constraint.shareInstancesWith(stored[group.members.front()]);
    }
    group.members.push_back(index);
}

void Constraints2Connections::computeConnections() {
    // Made in the order the groups were filed, which walks the stored constraints front to back,
    // then placed in group order. Sorted by the first eight characters of the key text packed into
    // a number; only equal prefixes compare the texts and paths.
    struct Made {
        std::uint64_t prefix;
        const Group* group;
        std::size_t connection;
    };
    std::vector<Made> ordered;
    std::vector<Connection> made;
    ordered.reserve(groups.size());
    made.reserve(groups.size());
    Members scratch;
    for (const Group& group : groups) {
        // A group whose first constraint could not be filed (out of memory) has nothing to join.
        if (!group.members.empty()) {
            ordered.push_back(Made{textPrefix(group.order.keyText), &group, made.size()});
            made.push_back(computeConnection(group, scratch));
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const Made& a, const Made& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.group->order < b.group->order;
    });
    connections.reserve(connections.size() + made.size());
    for (const Made& entry : ordered) {
        connections.push_back(std::move(made[entry.connection]));
    }
}

Connection Constraints2Connections::computeConnection(const Group& group, Members& members) const {
    members.clear();
    for (std::size_t index : group.members) {
        const Constraint& constraint = stored[index];
        members.push_back(Filed{keyRankOf(constraint), &constraint, true});
    }
    // The constraints the rules read become the connection's own: made once, then moved in. The
    // group's names are kept beside them when some were left out.
    Constraints used;
    std::vector<std::string> originalNames;
    if (removeRedundant(members)) {
        used.reserve(static_cast<std::size_t>(
            std::count_if(members.begin(), members.end(), [](const Filed& member) { return member.live; })));
        for (const Filed& member : members) {
            if (member.live) {
                used.push_back(*member.constraint);
            }
        }
        originalNames.reserve(group.members.size());
        for (std::size_t index : group.members) {
            originalNames.push_back(stored[index].getName());
        }
    } else {
        used.reserve(group.members.size());
        for (std::size_t index : group.members) {
            used.push_back(stored[index]);
        }
    }
    if (used.size() == 1) {
        used.front().revertGeometryTypeIfNeeded();
    }
    Connection connection = [&] {
        switch (used.size()) {
            case 1:
                return processSingle(used);
            case 2:
                return processTwo(used);
            case 3:
                return processThree(used);
            default:
                return processGeneral(used);
        }
    }();
    connection.setConstraints(std::move(used), std::move(originalNames));
    return connection;
}

bool Constraints2Connections::removeRedundant(Members& filed) const {
    std::bitset<kKeyRankCount> present;
    for (const Filed& member : filed) {
        present.set(member.rank);
    }
    std::stable_sort(filed.begin(), filed.end(),
                     [](const Filed& a, const Filed& b) { return a.rank < b.rank; });
    bool changed = false;
    for (auto at = filed.begin(); at != filed.end(); ++at) {
        for (auto kept = rankRange(filed, at->rank).first; kept != at; ++kept) {
            if (kept->live && kept->constraint->isEquivalent(*at->constraint)) {
                at->live = false;
                changed = true;
                break;
            }
        }
    }
    // Every rule gets its turn, and the list is run again until a whole pass removes nothing, so
    // a constraint made redundant by two references is dropped whichever rule sees it first.
    bool removedInPass = true;
    while (removedInPass) {
        removedInPass = false;
        for (const RankedRule& rule : rankedRules()) {
            if (present.test(rule.reference) && present.test(rule.other) && removeIfParallel(filed, rule)) {
                removedInPass = true;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace csts2connections
}  // namespace vyr
